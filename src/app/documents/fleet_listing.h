#pragma once
// --machines: every machine of the result history beside the other machines of its model, as text
// and JSON. Qt-free.
#include <span>
#include <string>
#include <vector>

#include "app/format/json.h"
#include "history/fleet.h"

// A heading with the number of machines and of those slow for their model, then one row each in
// the order given. Text from the store is printed with its control characters replaced.
std::vector<std::string> FleetLines(std::span<const history::FleetRow> rows);
Json FleetJson(std::span<const history::FleetRow> rows);

// The flag of a machine whose runs are significantly and clearly below its model's.
inline constexpr const char* kSlowForModelText = "slow for its model";

// The mark of a row whose runs may be several machines' (no machine id or host name).
inline constexpr const char* kNotToldApartText = "(not told apart)";
