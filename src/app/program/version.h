#pragma once
// The program's version and build number, printed by --version, the reports and the result history.
#include <string_view>

inline constexpr std::string_view kProgramVersion = "1.0.0";
inline constexpr int kProgramBuild = 8;
