#pragma once
// --history and --compare: the stored runs as text and JSON. Qt-free.
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "app/format/json.h"
#include "history/compare.h"
#include "history/run_record.h"
#include "history/stress_record.h"

// One line per run, in the order given, under a heading naming the store. Text from the store is
// printed with its control characters replaced.
class HistoryTable {
  public:
    void Add(const history::RunRecord& run);
    std::vector<std::string> Lines(const std::string& store) const;

  private:
    std::vector<std::vector<std::string>> rows_;  // keeps the cells only, not the workloads
};
std::vector<std::string> HistoryLines(std::span<const history::RunRecord> runs,
                                      const std::string& store);
Json HistoryJson(std::span<const history::RunRecord> runs, const std::string& store,
                 std::span<const history::StressRecord> stressRuns = {});

// The document of HistoryJson written run by run as they are read, in constant memory: the
// benchmark runs ("runs"), then the stress runs ("stressRuns"). Nothing is written before the
// first run or Finish, so a store that cannot be opened prints no document.
class HistoryJsonWriter {
  public:
    HistoryJsonWriter(std::FILE* out, std::string store);
    void Add(const history::RunRecord& run);
    void Add(const history::StressRecord& run);  // after the benchmark runs
    void Finish();                               // closes the lists and the document

  private:
    void Begin();
    void ListStressRuns();

    std::FILE* out_;
    std::string store_;
    bool begun_ = false;
    bool stressListed_ = false;
    long long entries_ = 0;  // in the list being written
};

// The last run (or the median of the recent runs) beside the median of the earlier runs on its
// machine, per result and score, with the ratio, the difference in percent and whether it lies
// beyond the noise; with `machines` (the pattern asked for), beside the runs of the machines that
// matched it.
std::vector<std::string> ComparisonLines(const history::Comparison& comparison,
                                         const std::string* machines = nullptr);
Json ComparisonJson(const history::Comparison& comparison, const std::string* machines = nullptr);

// Adds "pValue", "test" and "verdict" of a difference (null for none) to `entry`.
void DifferenceJson(Json& entry, const std::optional<history::Difference>& difference);

// The run as it is stored, for JSON: its machine, scores and workloads.
Json RunJson(const history::RunRecord& run);
