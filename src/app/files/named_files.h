#pragma once
// Files the user named for a mode's results (plots, metrics), checked before its measurements: one
// that cannot be written is said at once, not after the seconds of measuring.
#include <initializer_list>
#include <string>

#include "app/files/console.h"

// Empty names are skipped. Says the first file that cannot be written, as "kestrovia: <why>" on the
// console's error stream, and returns false; true when every named file can be written.
bool NamedFilesWritable(std::initializer_list<std::string> files, ReportConsole& console);
