#pragma once
// The window's frame: its page control, pages and the buttons under them. Its table, one row per
// control.
#include <span>

#include "toolkit/layout.h"

std::span<const ControlSpec> FrameLayout();
