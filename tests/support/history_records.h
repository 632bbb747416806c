#pragma once
// Small runs for the result history's tests, and a temporary folder that is removed afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "bench/benchmark_run.h"
#include "bench/workload_records.h"
#include "history/run_record.h"

namespace history_records {

inline history::Machine MachineA() {
    return {"Test CPU 3000", 2, 8ULL << 30, "6.1.0-test"};
}

// A complete run as the benchmark stores it (every workload by its title, in run order),
// whose figures all derive from `total`: ALU figures from total * 2, FPU from total * 3,
// multi-thread from total * 4, each workload one more than the one before in its group.
inline history::RunRecord SampleRun(std::int32_t total, history::Machine machine = MachineA()) {
    history::RunRecord run;
    run.finishedAt = "2026-12-16T05:00:00Z";
    run.programVersion = "1.0.0 build 8";
    run.source = "report";
    run.machine = std::move(machine);
    for (std::size_t i = 0; i < WorkloadCount; ++i) {
        const bool alu = WorkloadRecords[i].group == WorkloadGroup::Alu;
        const auto place = std::int32_t(PlaceOf(WorkloadRecords, i).row);
        run.workloads.push_back({std::string(GroupNames[alu ? 0 : 1]),
                                 std::string(WorkloadRecords[i].title), (alu ? 3000 : 1500) + place,
                                 total * (alu ? 2 : 3) + place});
    }
    for (int slot = 1; slot <= int(MtCount); ++slot)
        run.workloads.push_back({std::string(GroupNames[2]),
                                 std::string(ThreadedRecord(slot).twin->title), std::nullopt,
                                 total * 4 + slot - 1});
    run.aluScore = total * 2;
    run.fpuScore = total * 3;
    run.mtScore = total * 4;
    run.totalScore = total;
    run.mtInstances = 2;
    return run;
}

}  // namespace history_records

// A fresh folder under the system's temporary folder; made writable again and removed at the end.
class TempFolder {
  public:
    TempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kestrovia-test-XXXXXX").string();
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "no temporary folder";
        folder_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        const auto writable = [&ignored](const std::filesystem::path& path) {
            std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
        };
        writable(folder_);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_, ignored))
            writable(entry.path());
        std::filesystem::remove_all(folder_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return folder_; }
    std::filesystem::path Store() const { return folder_ / "kestrovia" / "results.sqlite"; }

  private:
    std::filesystem::path folder_;
};
