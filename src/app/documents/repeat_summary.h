#pragma once
// --bench --runs N: how repeatable each result, group score and the total were over N complete
// runs. Qt-free: built from the runs' records.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/format/json.h"
#include "history/run_record.h"

// runs: one per run in order; nullopt for a run that ended with an error (not counted).
// The table's lines: a heading, one row per result and score (median, min, max, spread, a mark
// when the spread passes 5%), a legend, and one closing line on how repeatable the total was.
std::vector<std::string> RepeatSummaryLines(
    std::span<const std::optional<history::RunRecord>> runs);

// {"runs", "counted", "excluded", "threshold", "rows": [...], "total": {...}}
Json RepeatSummaryJson(std::span<const std::optional<history::RunRecord>> runs);
