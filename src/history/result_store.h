#pragma once
// The result history: every finished benchmark run in one SQLite file. Several programs may add
// runs at the same moment (write-ahead log, one short transaction per run, a busy timeout). A store
// that cannot be read or written is reported, never repaired: the file is not deleted, recreated
// or overwritten, so whatever it holds stays there for the user to rescue. Reading opens the file
// read-only and never upgrades it; saving brings an older store up to date first.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "history/compare.h"
#include "history/fleet.h"
#include "history/machine_pattern.h"
#include "history/run_record.h"
#include "history/store_schema.h"

namespace history {

inline constexpr std::chrono::milliseconds kBusyTimeout{5000};

// The store's file for the given environment: $XDG_DATA_HOME/kestrovia/results.sqlite, with
// ~/.local/share in place of an unset or relative XDG_DATA_HOME (the XDG base directory rule).
// Empty when neither variable gives a place.
std::filesystem::path StorePath(const char* xdgDataHome, const char* home);
std::filesystem::path StorePathFromEnvironment();

// Said when StorePath is empty: the program goes on without keeping its results.
inline constexpr const char* kNoStorePlace =
    "there is no place to keep results (neither XDG_DATA_HOME nor HOME is set)";

struct SaveOutcome {
    bool saved = false;
    std::string warning;  // why not, for the user: names the file and the cause
};

// Adds the run (creating the folder and the file when absent) and sets record.id.
SaveOutcome SaveRun(const std::filesystem::path& file, RunRecord& record,
                    std::chrono::milliseconds busyTimeout = kBusyTimeout);

// Every reader returns why the store could not be read, "" when it could (an absent store holds
// no runs). A reader that fails half way may already have passed some runs on.
using RunVisitor = std::function<void(const RunRecord&)>;

// Runs newest first, at most `limit` of them (all for nullopt), one at a time.
std::string ReadNewestRuns(const std::filesystem::path& file, std::optional<std::int64_t> limit,
                           const RunVisitor& each,
                           std::chrono::milliseconds busyTimeout = kBusyTimeout);

// The last run made here (not imported), with the `recent - 1` before it on its machine, beside
// the earlier runs of its machine made here, with its instance count.
std::string ReadComparison(const std::filesystem::path& file, Comparison& comparison,
                           int recent = 1, std::chrono::milliseconds busyTimeout = kBusyTimeout);

// The last run made here (with the `recent - 1` before it on its machine) beside every other run,
// made here or imported, of the machines whose description matches, with its instance count.
std::string ReadMachineComparison(const std::filesystem::path& file, const MachinePattern& pattern,
                                  Comparison& comparison, int recent = 1,
                                  std::chrono::milliseconds busyTimeout = kBusyTimeout);

// The runs made here on `machine` but the one numbered `except`: their number and median total
// score.
std::string ReadTotalMedian(const std::filesystem::path& file, const Machine& machine,
                            std::int64_t except, MachineMedian& median,
                            std::chrono::milliseconds busyTimeout = kBusyTimeout);

// Every machine of the store beside the others of its model (fleet.h).
std::string ReadFleet(const std::filesystem::path& file, std::vector<FleetRow>& rows,
                      std::chrono::milliseconds busyTimeout = kBusyTimeout);

struct LoadOutcome {
    std::vector<RunRecord> runs;  // oldest first
    std::string warning;          // empty when the store was read (an absent file holds no runs)
};

// Every run at once: for small stores and tests; the views above read only what they show.
LoadOutcome LoadRuns(const std::filesystem::path& file,
                     std::chrono::milliseconds busyTimeout = kBusyTimeout);

}  // namespace history
