#pragma once
// Opens the window on another page, for screenshots of the pages: "raminfo", "about",
// "benchmark" or "diagnostic"; "memory" opens the memory window over it. An empty or unknown name
// changes nothing.
#include <string_view>

class TForm1;

void ShowStartPage(TForm1& form, std::string_view page);
