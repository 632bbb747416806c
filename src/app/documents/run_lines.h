#pragma once
// The runs of an export, one JSON object a line: the document's head ("schema", "version",
// "build"), "kind" ("benchmark" or "stress") and "run", the run as --history --json gives it (its
// id and machine included). Qt-free.
#include <string>

#include "history/run_record.h"
#include "history/stress_record.h"

inline constexpr const char* kBenchmarkKind = "benchmark";
inline constexpr const char* kStressKind = "stress";

// Each with its newline.
std::string RunLine(const history::RunRecord& run);
std::string StressRunLine(const history::StressRecord& run);
