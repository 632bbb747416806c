#pragma once
// The benchmark page. Its table, one row per control.
#include <span>

#include "toolkit/layout.h"

std::span<const ControlSpec> BenchmarkLayout();
