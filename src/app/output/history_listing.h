#pragma once
// --history and --compare: the stored runs as text and JSON. Qt-free.
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "app/output/json.h"
#include "history/compare.h"
#include "history/run_record.h"

// One line per run, in the order given, under a heading naming the store. Text from the store is
// printed with its control characters replaced.
class HistoryTable {
public:
    void Add(const history::RunRecord& run);
    std::vector<std::string> Lines(const std::string& store) const;

private:
    std::vector<std::vector<std::string>> rows_;  // keeps the cells only, not the workloads
};
std::vector<std::string> HistoryLines(std::span<const history::RunRecord> runs, const std::string& store);
Json HistoryJson(std::span<const history::RunRecord> runs, const std::string& store);

// The document of HistoryJson written run by run as they are read, in constant memory. Nothing is
// written before the first run or Finish, so a store that cannot be opened prints no document.
class HistoryJsonWriter {
public:
    HistoryJsonWriter(std::FILE* out, std::string store);
    void Add(const history::RunRecord& run);
    void Finish();  // closes the list and the document

private:
    void Begin();

    std::FILE* out_;
    std::string store_;
    bool begun_ = false;
    long long runs_ = 0;
};

// The last run beside the median of the earlier runs on its machine, per result and score, with
// the difference in percent.
std::vector<std::string> ComparisonLines(const history::Comparison& comparison);
Json ComparisonJson(const history::Comparison& comparison);

// The run as it is stored, for JSON: its machine, scores and workloads.
Json RunJson(const history::RunRecord& run);
