#pragma once
// The "CPU Info" panels' captions, set from the figures the window keeps (page_texts.h makes the
// texts, the same ones the report prints).
#include <string>

class TForm1;
struct StartupFigures;

// The user's decimal separator in UTF-8, the one the clock is written with.
std::string ClockSeparator();

// The cache sizes, speeds, core count and features, once the start-up sequence has taken them.
void ShowStartupFigures(TForm1& form, const StartupFigures& figures);

// The clock, and the name, identifier and vendor when the last activation could read them.
void ShowActivationFigures(TForm1& form);
