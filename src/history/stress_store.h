#pragma once
// Stress runs in the result history, beside the benchmark runs (the same file, its own table).
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "history/result_store.h"
#include "history/stress_record.h"

namespace history {

// Adds the stress run as SaveRun adds a benchmark run; sets record.id (and record.uuid when empty).
SaveOutcome SaveStressRun(const std::filesystem::path& file, StressRecord& record,
                          std::chrono::milliseconds busyTimeout = kBusyTimeout);

using StressVisitor = std::function<void(const StressRecord&)>;

// Stress runs newest first, at most `limit` of them (all for nullopt); none in a store older than
// the table. Returns why the store could not be read, or "".
std::string ReadNewestStressRuns(const std::filesystem::path& file,
                                 std::optional<std::int64_t> limit, const StressVisitor& each,
                                 std::chrono::milliseconds busyTimeout = kBusyTimeout);

}  // namespace history
