#pragma once
// --history and --compare: the stored runs as text and JSON. Qt-free.
#include <span>
#include <string>
#include <vector>

#include "app/output/json.h"
#include "history/compare.h"
#include "history/run_record.h"

// One line per run, oldest first, under a heading naming the store.
std::vector<std::string> HistoryLines(std::span<const history::RunRecord> runs, const std::string& store);
Json HistoryJson(std::span<const history::RunRecord> runs, const std::string& store);

// The last run beside the median of the earlier runs on its machine, per result and score, with
// the difference in percent.
std::vector<std::string> ComparisonLines(const history::Comparison& comparison);
Json ComparisonJson(const history::Comparison& comparison);

// The run as it is stored, for JSON: its machine, scores and workloads.
Json RunJson(const history::RunRecord& run);
