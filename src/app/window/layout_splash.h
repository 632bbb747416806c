#pragma once
// The splash window shown while the start-up figures are measured. Its table, one row per control.
#include <span>

#include "toolkit/layout.h"

std::span<const ControlSpec> SplashLayout();
