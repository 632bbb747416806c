#pragma once
// One finished benchmark run as the history keeps it. Qt-free.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace history {

inline constexpr std::size_t kMachineIdLength = 16;  // hexadecimal digits of the machine id's hash

struct Machine {
    std::string processorName;
    int logicalProcessors = 0;
    std::uint64_t physicalMemory = 0;  // bytes
    std::string kernelRelease;
    // Which installation it is: the host name, and a short hash of its machine id (kMachineIdLength
    // lower-case hexadecimal digits), never the id itself. Both empty for runs stored before they
    // were kept, and the hash where the id cannot be read.
    std::string hostName{};  // {}: a machine given in braces may leave both out
    std::string machineId{};
};

// Runs are compared only on the same machine. A kernel update is one of the changes a user wants
// to measure, so the kernel release is recorded but is not part of the machine's identity; and as
// a kernel update can move the memory total the kernel reports by a few KiB, memory totals less
// than 1% apart count as the same memory. Two identical servers are told apart by their machine
// ids where both runs have one.
bool SameMemory(std::uint64_t a, std::uint64_t b);
bool SameMachine(const Machine& a, const Machine& b);

struct WorkloadResult {
    std::string group;  // the group's name: "ALU Speed", "FPU Speed", "MultyThread Speed"
    std::string name;   // the row label
    // Elapsed milliseconds: the workload's own time, or for a multi-thread workload the longest
    // of its instances' times; nullopt when none was measured.
    std::optional<std::int32_t> ms;
    std::int32_t figure = 0;  // the result the panel shows
};

struct RunRecord {
    std::int64_t id = 0;  // given by the store, this store's own number
    std::string uuid;     // the run's identity everywhere (run_id.h); made by the store when empty
    std::string finishedAt;      // UTC, ISO 8601: "2026-12-16T05:20:00Z"
    std::string programVersion;  // "1.0.0 build 8"
    std::string source;          // where the run was started: "window" or "report"
    Machine machine;
    std::vector<WorkloadResult> workloads;  // in run order
    std::int32_t aluScore = 0;
    std::int32_t fpuScore = 0;
    std::int32_t mtScore = 0;
    std::int32_t totalScore = 0;
    int mtInstances = 0;                 // instances per multi-thread test
    std::optional<double> coreClockMhz;  // the measured core clock; nullopt when not measured
    std::string importedAt;  // when it came from another store by an import (as finishedAt); empty:
                             // made here
};

// The current time in the form of RunRecord::finishedAt.
std::string NowUtc();

// Whether `text` is a moment in that form ("2026-12-16T05:20:00Z"), or with dateOnly a day
// ("2026-12-16"), with a month, day, hour, minute and second that exist.
bool IsUtcTime(std::string_view text, bool dateOnly = false);

}  // namespace history
