#pragma once
// The "CPU Info" page. Its table, one row per control.
#include <span>

#include "toolkit/layout.h"

std::span<const ControlSpec> CpuInfoLayout();
