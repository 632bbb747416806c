#pragma once
// The "About" page. Its table, one row per control.
#include <span>

#include "toolkit/layout.h"

std::span<const ControlSpec> AboutLayout();
