#pragma once
// Shown on the task-bar button and as the caption of error boxes.
inline constexpr const char* kApplicationTitle = "Kestrovia M. C.";
