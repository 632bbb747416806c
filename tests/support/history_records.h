#pragma once
// Small runs for the result history's tests, and a temporary folder that is removed afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "bench/workload_records.h"
#include "history/run_record.h"

namespace history_records {

inline history::Machine MachineA() {
    return {"Test CPU 3000", 2, 8ULL << 30, "6.1.0-test"};
}

// A complete run whose figures all derive from `total`.
inline history::RunRecord SampleRun(std::int32_t total, history::Machine machine = MachineA()) {
    history::RunRecord run;
    run.finishedAt = "2026-12-16T05:00:00Z";
    run.programVersion = "1.0.0 build 8";
    run.source = "report";
    run.machine = std::move(machine);
    run.workloads = {{"ALU Speed", "Fibonachi digits", 3000, total * 2},
                     {"FPU Speed", "Prime", 1500, total * 3},
                     {"MultyThread Speed", "Prime", std::nullopt, total * 4}};
    run.aluScore = total * 2;
    run.fpuScore = total * 3;
    run.mtScore = total * 4;
    run.totalScore = total;
    run.mtInstances = 2;
    return run;
}

// A run as the benchmark stores it: all 24 workloads by their titles, in run order.
inline history::RunRecord FullRun(std::int32_t total, history::Machine machine = MachineA()) {
    history::RunRecord run = SampleRun(total, std::move(machine));
    run.workloads.clear();
    for (std::size_t i = 0; i < WorkloadCount; ++i)
        run.workloads.push_back({i < GroupSize ? "ALU Speed" : "FPU Speed",
                                 std::string(WorkloadRecords[i].title), std::int32_t(100 + i),
                                 total + std::int32_t(i)});
    for (int slot = 1; slot <= int(GroupSize); ++slot)
        run.workloads.push_back({"MultyThread Speed", std::string(ThreadedRecord(slot).twin->title),
                                 std::nullopt, total * 2 + slot});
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
