#pragma once
// One line of another machine's export read back into a run. Everything in it is taken as hostile:
// every member must be there with its type, every number within the range the store accepts, every
// text of bounded length; texts are kept as they are (they are made safe where they are printed).
#include <string_view>

#include "history/run_exchange.h"

// Throws history::ImportRefused saying what is wrong with the line (without its number).
history::ImportedRun ReadRunLine(std::string_view line);
