#pragma once
// Runs that travel between stores: every run read for an export, and runs from another machine's
// export added without ever storing one twice (runs are known by their ids). Qt-free: the file's
// format is the caller's.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <variant>

#include "history/result_store.h"
#include "history/stress_store.h"

namespace history {

// Brings an older store up to date first where this user may write it (so that every run has its
// id, made once and kept; one it may not write is read as it is, with the ids the upgrade gives),
// then passes on the benchmark runs and then the stress runs finished at or after `since` (an ISO
// 8601 UTC text as RunRecord::finishedAt, or a prefix of one such as "2026-12-16"; empty for all),
// each oldest first. An absent store holds no runs.
std::string ReadForExport(const std::filesystem::path& file, const std::string& since,
                          const RunVisitor& runs, const StressVisitor& stressRuns,
                          std::chrono::milliseconds busyTimeout = kBusyTimeout);

using ImportedRun = std::variant<RunRecord, StressRecord>;

// Thrown by an import's source for an entry that cannot be taken: the whole import is undone.
class ImportRefused : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Fills `run` with the next entry and returns true, false at the end; throws ImportRefused.
using ImportSource = std::function<bool(ImportedRun& run)>;

struct ImportCounts {
    std::int64_t added = 0;
    std::int64_t alreadyStored =
        0;  // entries whose id the store holds (or held earlier in the file)
};

// Adds every entry of `next` whose id the store does not hold yet, marked as imported now, in one
// transaction: all of them or, when anything fails or is refused, none. Returns why not, or "".
std::string ImportRuns(const std::filesystem::path& file, const ImportSource& next,
                       ImportCounts& counts, std::chrono::milliseconds busyTimeout = kBusyTimeout);

}  // namespace history
