#pragma once
// --bench and --bench --runs N in a report: N complete runs, each exactly what "RUN" does. One run
// prints as --bench always did; several print one line each and then how repeatable every figure
// was.
#include <optional>
#include <vector>

#include "app/format/json.h"
#include "history/run_record.h"

class ReportConsole;
class ResultRecorder;
class TForm1;

// Adds "CPU Benchmark" (the page after the last run) and, for more than one run, "repeatedRuns"
// to the document. The recorder hands over each run's record as the run ends; returns them, in
// run order (nullopt for a run that ended with an error).
std::vector<std::optional<history::RunRecord>> RunBenchmarks(TForm1& form, ResultRecorder& recorder,
                                                             ReportConsole& console, bool printText,
                                                             int runs, Json& document);
