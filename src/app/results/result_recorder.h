#pragma once
// Keeps every finished benchmark run: when a run that came to its final score has ended (its last
// worker instance included), its figures and times go into the result history, and the "Total
// Score" row's tooltip shows the median of the earlier runs on this machine. A store that cannot
// be written is reported once, through `warn`; the run stays on the screen either way.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "history/run_record.h"

class TForm1;
struct BenchmarkRun;

// The figures of a run as they stand once it has ended, every group's rows in run order; nothing
// for a run without a final score.
std::optional<history::RunRecord> RunRecordOf(const BenchmarkRun& run);

struct RecorderSettings {
    std::filesystem::path store;  // empty: the history is neither read nor written
    std::string source;           // "window" or "report"
    bool save = true;
    std::function<void(const std::string&)> warn;  // called at most once per recorder
};

class ResultRecorder {
  public:
    // Starts listening for the end of benchmark runs on `form`; only one recorder at a time.
    ResultRecorder(TForm1& form, RecorderSettings settings);
    ~ResultRecorder();
    ResultRecorder(const ResultRecorder&) = delete;
    ResultRecorder& operator=(const ResultRecorder&) = delete;

    // Each ended run: its record, or nullopt for a run that stopped with an error.
    std::function<void(const std::optional<history::RunRecord>&)> onRun;

    // Reads the history and sets the tooltip (at start-up; after each run it happens by itself).
    void ShowEarlierRuns();

  private:
    void RunEnded();
    void ShowEarlierRunsBut(std::int64_t runId);
    void Warn(const std::string& text);

    TForm1& form_;
    RecorderSettings settings_;
    history::Machine machine_;
    bool warned_ = false;
};

// The tooltip text for the total score: median and number of earlier runs on this machine.
std::string EarlierRunsText(int runs, std::optional<double> median);
