#pragma once
// A run's stable identity across machines: a random (version 4) UUID in its lower-case text form,
// made once when the run is first stored and carried unchanged by exports and imports. The runs of
// a store written before runs had ids get one made from their content (version 5), so that every
// reading of that store and its upgrade give a run the same id. Qt-free.
#include <string>
#include <string_view>

#include "history/run_record.h"

namespace history {

// "0f8fad5b-d9cb-469f-a165-70867728950e"; from the kernel's random source.
std::string NewRunId();

// Whether `text` is a UUID in that form (any version, lower-case hexadecimal digits).
bool IsRunId(std::string_view text);

// The id of a run stored without one: a name-based UUID of everything stored of the run (its
// store's row number aside). `occurrence` tells apart runs whose content is the same (1, 2, ...).
std::string ContentRunId(const RunRecord& run, int occurrence = 1);

}  // namespace history
