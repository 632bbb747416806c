#pragma once
// A run's stable identity across machines: a random (version 4) UUID in its lower-case text form,
// made once when the run is first stored and carried unchanged by exports and imports. Qt-free.
#include <string>
#include <string_view>

namespace history {

// "0f8fad5b-d9cb-469f-a165-70867728950e"; from the kernel's random source.
std::string NewRunId();

// Whether `text` is a UUID in that form (any version, lower-case hexadecimal digits).
bool IsRunId(std::string_view text);

// The same statement in SQL, for the upgrade step that gives existing runs their ids: SQLite
// evaluates randomblob() once per row.
inline constexpr std::string_view kNewRunIdSql =
    "lower(hex(randomblob(4)) || '-' || hex(randomblob(2)) || '-4' || substr(hex(randomblob(2)), "
    "2) || '-' || "
    "substr('89ab', 1 + (abs(random()) % 4), 1) || substr(hex(randomblob(2)), 2) || '-' || "
    "hex(randomblob(6)))";

}  // namespace history
