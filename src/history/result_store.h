#pragma once
// The result history: every finished benchmark run in one SQLite file. Several programs may add
// runs at the same moment (write-ahead log, one short transaction per run, a busy timeout). A store
// that cannot be read or written is reported, never repaired: the file is not deleted, recreated
// or overwritten, so whatever it holds stays there for the user to rescue.
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "history/run_record.h"

namespace history {

// The schema this program writes and reads (SQLite's user_version).
inline constexpr int kStoreSchema = 1;
inline constexpr std::chrono::milliseconds kBusyTimeout{5000};

// The store's file for the given environment: $XDG_DATA_HOME/kestrovia/results.sqlite, with
// ~/.local/share in place of an unset or relative XDG_DATA_HOME (the XDG base directory rule).
// Empty when neither variable gives a place.
std::filesystem::path StorePath(const char* xdgDataHome, const char* home);
std::filesystem::path StorePathFromEnvironment();

struct SaveOutcome {
    bool saved = false;
    std::string warning;  // why not, for the user: names the file and the cause
};

// Adds the run (creating the folder and the file when absent) and sets record.id.
SaveOutcome SaveRun(const std::filesystem::path& file, RunRecord& record,
                    std::chrono::milliseconds busyTimeout = kBusyTimeout);

struct LoadOutcome {
    std::vector<RunRecord> runs;  // oldest first
    std::string warning;          // empty when the store was read (an absent file holds no runs)
};

LoadOutcome LoadRuns(const std::filesystem::path& file,
                     std::chrono::milliseconds busyTimeout = kBusyTimeout);

}  // namespace history
