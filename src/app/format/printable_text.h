#pragma once
// Text from outside the program (the result store, a file, the system) made safe for a terminal
// and for formats that take only UTF-8. Qt-free.
#include <string>
#include <string_view>

// Control characters (C0, DEL, C1), format characters (the bidirectional controls such as U+202E,
// the zero-width ones such as U+200B, U+FEFF, the soft hyphen), the line and paragraph separators
// and bytes that are not UTF-8 become U+FFFD, so that no escape sequence reaches the terminal, no
// text shows in an order it does not have and no name hides a character the eye cannot see;
// everything else passes unchanged.
std::string PrintableText(std::string_view text);

// Every byte that does not belong to a well-formed UTF-8 sequence becomes U+FFFD; everything else,
// controls included, passes unchanged. For names the system gives as bytes (a host name) that go
// where only UTF-8 is valid (a Prometheus label, JSON).
std::string WellFormedUtf8(std::string_view text);
