#pragma once
// Text from outside the program (the result store, a file) made safe for a terminal. Qt-free.
#include <string>
#include <string_view>

// Control characters (C0, DEL, C1) and bytes that are not UTF-8 become U+FFFD, so that no
// escape sequence reaches the terminal; everything else passes unchanged.
std::string PrintableText(std::string_view text);
