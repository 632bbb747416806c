#pragma once
// Figures of the result history as text and JSON: medians can be halves, spreads and differences
// are fractions. Qt-free.
#include <optional>
#include <string>

#include "app/format/json.h"

// "60873", "60873.5": an integer without a fraction, anything else with one decimal.
std::string FigureText(double value);
// "24.3%"; "-" for none. signedPlus: "+4.9%".
std::string PercentText(std::optional<double> fraction, bool signedPlus = false);

// The shortest text that reads back as the same double; null for none.
Json NumberJson(std::optional<double> value);

// A fraction rounded to 4 decimals, as JSON ("spread": 0.0243).
Json FractionJson(std::optional<double> fraction);
