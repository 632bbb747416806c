#pragma once
// The main window's tables (all but the splash), in the order they are built.
#include <array>
#include <span>

#include "app/window/layout_about.h"
#include "app/window/layout_benchmark.h"
#include "app/window/layout_cpu_info.h"
#include "app/window/layout_diagnostic.h"
#include "app/window/layout_frame.h"
#include "app/window/layout_ram_info.h"

inline std::array<std::span<const ControlSpec>, 6> MainWindowLayout() {
    return {FrameLayout(), CpuInfoLayout(),   RamInfoLayout(),
            AboutLayout(), BenchmarkLayout(), DiagnosticLayout()};
}
