#pragma once
// Text from outside the program (the result store, a file) made safe for a terminal. Qt-free.
#include <string>
#include <string_view>

// Control characters (C0, DEL, C1), bidirectional controls (U+202E, ...) and bytes that are not
// UTF-8 become U+FFFD, so that no escape sequence reaches the terminal and no text shows in an
// order it does not have; everything else passes unchanged.
std::string PrintableText(std::string_view text);
