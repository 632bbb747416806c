// The result store with 100,000 runs: how long a save, the window's tooltip and the --history views
// take, and how much memory the views need. Usage: history_store [RUNS] [KESTROVIA...]; each
// program named is timed on the same store, so an older build can stand beside this one.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "history/compare.h"
#include "history/result_store.h"
#include "history/sqlite_db.h"
#include "support/timed_process.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

history::Machine BenchMachine() {
    return {"Bench CPU 4000", 8, 16ULL << 30, "6.1.0-bench"};
}

// A run as the window stores it: eight workloads in each of the three groups.
history::RunRecord BenchRun(std::int32_t total) {
    history::RunRecord run;
    run.finishedAt = "2026-12-16T05:00:00Z";
    run.programVersion = "1.0.0 build 8";
    run.source = "window";
    run.machine = BenchMachine();
    for (const char* group : {"ALU Speed", "FPU Speed", "MultyThread Speed"}) {
        for (int i = 0; i < 8; ++i)
            run.workloads.push_back({group, "Workload " + std::to_string(i), 1000 + i, total + i});
    }
    run.aluScore = total;
    run.fpuScore = total;
    run.mtScore = total;
    run.totalScore = total;
    run.mtInstances = 8;
    return run;
}

// One run saved the normal way, then copied in one transaction until the store holds `runs`.
void FillStore(const std::filesystem::path& file, int runs) {
    history::RunRecord first = BenchRun(5000);
    const auto saved = history::SaveRun(file, first);
    if (!saved.saved) {
        std::fprintf(stderr, "%s\n", saved.warning.c_str());
        std::exit(1);
    }
    history::Database db(file, history::Database::Mode::ReadWrite, std::chrono::milliseconds(5000));
    db.Execute("BEGIN");
    history::Statement copy = db.Prepare(R"(
WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < ?1)
INSERT INTO runs (id, finished_at, program_version, source, processor_name, logical_processors,
                  physical_memory, kernel_release, alu_score, fpu_score, mt_score, total_score,
                  mt_instances)
SELECT i, finished_at, program_version, source, processor_name, logical_processors, physical_memory,
       kernel_release, alu_score, fpu_score, mt_score, total_score + i % 97, mt_instances
FROM runs, n WHERE id = 1)");
    copy.Bind(1, std::int64_t(runs));
    copy.Run();
    db.Execute(R"(
INSERT INTO workloads (run_id, position, group_name, name, ms, figure)
SELECT r.id, w.position, w.group_name, w.name, w.ms, w.figure FROM runs r, workloads w
WHERE w.run_id = 1 AND r.id > 1)");
    db.Execute("COMMIT");
}

template <typename F>
double MedianMs(int times, F&& f) {
    std::vector<double> ms;
    for (int i = 0; i < times; ++i) {
        const auto start = Clock::now();
        f();
        ms.push_back(MsSince(start));
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(2, std::atoi(argv[1])) : 100000;
    char pattern[] = "/tmp/kestrovia-bench-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    const std::filesystem::path home = pattern;
    const auto file = home / "kestrovia" / "results.sqlite";

    const auto filling = Clock::now();
    FillStore(file, runs);
    std::printf("store of %d runs (%d workloads each) made in %.0f ms, %.1f MiB\n", runs, 24,
                MsSince(filling), double(std::filesystem::file_size(file)) / (1 << 20));

    // The programs first: the saves below move the store on by a few runs only.
    for (int i = 2; i < argc; ++i) {
        const std::string program = argv[i];
        std::printf("\n%s\n", program.c_str());
        // --limit 10 beside --limit all: a listing written run by run needs the same memory
        // for both; the export likewise, whatever the store's size.
        const std::vector<std::vector<std::string>> views{
            {"--history"},
            {"--history", "--limit", "10", "--json"},
            {"--history", "--limit", "all", "--json"},
            {"--export", (home / "runs.jsonl").string()},
            {"--compare"}};
        for (auto args : views) {
            TimedProcess figures = TimeProcess(program, args, home, "/dev/null", false);
            if (figures.exitCode == 2 && args[0] == "--history" && args.size() == 4) {
                // a build without --limit lists all
                args = {"--history", "--json"};
                figures = TimeProcess(program, args, home, "/dev/null", false);
            }
            if (args[0] == "--export") args[1] = "FILE";
            std::string shown;
            for (const auto& arg : args) shown += arg + " ";
            std::printf("  %-32s %9.0f ms %9ld MiB max resident  exit %d\n", shown.c_str(),
                        figures.ms, figures.maxRssKib / 1024, figures.exitCode);
        }
    }

    std::printf("\nin this process\n");
    const double tooltip = MedianMs(5, [&] {
        history::MachineMedian median;
        history::ReadTotalMedian(file, BenchMachine(), 0, median);
    });
    std::printf("  window tooltip, one query        %9.1f ms\n", tooltip);
    const double all = MedianMs(1, [&] {
        const auto loaded = history::LoadRuns(file);
        history::TotalMedianOn(loaded.runs, BenchMachine());
    });
    std::printf("  window tooltip, every run loaded %9.1f ms\n", all);
    std::vector<double> saves;
    const double save = MedianMs(9, [&] {
        history::RunRecord run = BenchRun(5000);
        history::SaveRun(file, run);
    });
    std::printf("  one save                         %9.1f ms (median of 9)\n", save);

    // KESTROVIA_BENCH_KEEP=1 leaves the store for a closer look.
    if (const char* keep = std::getenv("KESTROVIA_BENCH_KEEP"); keep && *keep == '1') {
        std::printf("store kept in %s\n", file.c_str());
    } else {
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
    }
    return 0;
}
