#pragma once
// The captions the main window's controls are built with, read from its layout tables: what a
// row label or a page's tab says, without asking a widget for its text.
#include <string>
#include <string_view>

// The caption of a control of the main window's tables; throws std::logic_error for a name that
// is in none of them.
std::string LayoutCaption(std::string_view control);

// The pages whose titles the report prints, by their tab sheets' names.
inline constexpr std::string_view kCpuInfoPage = "TabSheet1";
inline constexpr std::string_view kRamInfoPage = "TabSheet2";
inline constexpr std::string_view kBenchmarkPage = "TabSheet4";
inline constexpr std::string_view kDiagnosticPage = "TabSheet5";
