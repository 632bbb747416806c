/*
 * Answers requests on the run history by passes over one SQLite file. ReadStore or WriteStore
 * opens it and runs a callback with the database; readers also get the schema number, by which
 * several pick the statement that fits the store's age. Rows go one at a time to a visitor or a
 * builder, and a builder's result is taken out only after its last row. Queries for one machine
 * select by processor, count and a rough memory range, leaving the finer match to the code that
 * takes the rows. Failures come back as text, and comparisons, medians and fleet rows are emptied
 * first so that no earlier result survives one.
 */
#include "history/result_store.h"

#include <climits>
#include <cstdlib>
#include <set>

#include "history/store_access.h"

namespace history {

namespace {

// Memory totals of the same machine lie within this range (SameMemory narrows it down).
std::pair<std::int64_t, std::int64_t> MemoryRange(std::uint64_t bytes) {
    // SQLite integers are signed 64-bit, so a larger size is cut to INT64_MAX before the cast,
    // which would otherwise turn it negative.
    const auto value = std::int64_t(bytes > std::uint64_t(INT64_MAX) ? INT64_MAX : bytes);
    // Two percent either way: 8000 gives 7840 to 8160. The upper end stops at INT64_MAX, since the
    // addition could overflow there. The range must stay wider than SameMemory's one percent, or
    // the query would drop rows that SameMemory accepts.
    return {value - value / 50, value > INT64_MAX - value / 50 ? INT64_MAX : value + value / 50};
}

// Binds the five parameters that the machine queries share, in this order, so a statement passed
// here must number its own the same way. `before` is a run's row number; INT64_MAX sets no
// practical bound.
Statement MachineRuns(Database& db, std::string_view sql, const Machine& machine,
                      std::int64_t before) {
    Statement select = db.Prepare(sql);
    const auto [low, high] = MemoryRange(machine.physicalMemory);
    select.Bind(1, machine.processorName).Bind(2, std::int64_t(machine.logicalProcessors));
    select.Bind(3, low).Bind(4, high).Bind(5, before);
    return select;
}

// This machine's newest run: imported runs are another machine's, even of the same model.
std::optional<RunRecord> NewestLocalRun(Database& db, int schema) {
    std::optional<RunRecord> last;
    Statement newest = db.Prepare(schema >= kStressSince ? kSelectNewestLocal : kSelectNewest);
    // Only the statement for older stores takes a parameter here: its row limit, set to one.
    if (schema < kStressSince) newest.Bind(1, std::int64_t(1));
    VisitRows(db, newest, [&](const RunRecord& run) { last = run; });
    return last;
}

}  // namespace

std::filesystem::path StorePath(const char* xdgDataHome, const char* home) {
    std::filesystem::path base;
    // An empty variable counts as unset, and a relative XDG_DATA_HOME falls through to HOME, so
    // the store does not depend on the working directory.
    if (xdgDataHome && *xdgDataHome && std::filesystem::path(xdgDataHome).is_absolute()) {
        base = xdgDataHome;
    } else if (home && *home) {
        base = std::filesystem::path(home) / ".local" / "share";
    } else {
        return {};
    }
    return base / "kestrovia" / "results.sqlite";
}

std::filesystem::path StorePathFromEnvironment() {
    return StorePath(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

SaveOutcome SaveRun(const std::filesystem::path& file, RunRecord& record,
                    std::chrono::milliseconds busyTimeout) {
    if (file.empty()) return {false, std::string("the run was not saved: ") + kNoStorePlace};
    // WriteStore puts the given opening before the cause and returns an empty text on success,
    // which is why emptiness decides `saved`.
    const std::string failed =
        WriteStore(file, busyTimeout, "the run was not saved in " + file.string() + ": ",
                   [&record](Database& db) { InsertRun(db, record); });
    return {failed.empty(), failed};
}

std::string ReadNewestRuns(const std::filesystem::path& file, std::optional<std::int64_t> limit,
                           const RunVisitor& each, std::chrono::milliseconds busyTimeout) {
    return ReadStore(file, busyTimeout, [&](Database& db, int) {
        Statement runs = db.Prepare(kSelectNewest);
        runs.Bind(1, limit.value_or(-1));  // a negative LIMIT is none
        VisitRows(db, runs, each);
    });
}

std::string ReadComparison(const std::filesystem::path& file, Comparison& comparison, int recent,
                           std::chrono::milliseconds busyTimeout) {
    // Emptied before reading: a failure, or a store with no run made here, leaves an empty
    // comparison. The second case still returns "", as it is no error.
    comparison = {};
    return ReadStore(file, busyTimeout, [&](Database& db, int schema) {
        const std::optional<RunRecord> last = NewestLocalRun(db, schema);
        if (!last) return;
        ComparisonBuilder builder(*last, recent);
        Statement earlier =
            MachineRuns(db, schema >= kStressSince ? kSelectMachineLocal : kSelectMachine,
                        last->machine, last->id);
        VisitRows(db, earlier, [&](const RunRecord& run) { builder.Add(run); });
        comparison = builder.Finish();
    });
}

std::string ReadMachineComparison(const std::filesystem::path& file, const MachinePattern& pattern,
                                  Comparison& comparison, int recent,
                                  std::chrono::milliseconds busyTimeout) {
    comparison = {};
    return ReadStore(file, busyTimeout, [&](Database& db, int schema) {
        const std::optional<RunRecord> last = NewestLocalRun(db, schema);
        if (!last) return;
        ComparisonBuilder builder(*last, recent,
                                  [&pattern](const Machine& m) { return pattern.Matches(m); });
        // The runs made here before the last one, newest first: the recent ones, left out of the
        // other side.
        std::vector<RunRecord> before;
        // Bounded by the last run's own row number, so that the run is not compared with itself.
        Statement earlier =
            MachineRuns(db, schema >= kStressSince ? kSelectMachineLocal : kSelectMachine,
                        last->machine, last->id);
        VisitRows(db, earlier, [&](const RunRecord& run) {
            if (SameMachine(run.machine, last->machine)) before.push_back(run);
        });
        // This machine's own runs are never among the other machines', taken as recent or not.
        std::set<std::int64_t> ownIds{last->id};
        // `before` was filled newest first, so walking it backwards gives the builder the recent
        // runs oldest first. Their ids are collected on the way and must be complete before the
        // other side is read below.
        for (auto run = before.rbegin(); run != before.rend(); ++run) {
            builder.AddRecent(*run);
            ownIds.insert(run->id);
        }
        Statement others = db.Prepare(kSelectAllBut);
        others.Bind(1, last->id);
        VisitRows(
            db, others, [&](const RunRecord& run) { builder.Add(run); },
            [&](const RunRecord& run) {
                // The pattern may well match this machine too, so its own runs are held back by
                // row number, not by description. Without that they would stand on both sides of
                // the comparison.
                return !ownIds.contains(run.id) && pattern.Matches(run.machine);
            });
        comparison = builder.Finish();
    });
}

std::string ReadTotalMedian(const std::filesystem::path& file, const Machine& machine,
                            std::int64_t except, MachineMedian& median,
                            std::chrono::milliseconds busyTimeout) {
    median = {};
    return ReadStore(file, busyTimeout, [&](Database& db, int schema) {
        // Only the columns the median needs: this runs while the window starts.
        Statement runs = MachineRuns(
            db, schema >= kStressSince ? kSelectMachineTotalsLocal : kSelectMachineTotals, machine,
            INT64_MAX);
        std::vector<double> totals;
        while (runs.Step()) {
            // Columns are read by position: 0 the run's id, 1 its memory, 2 its total score. The
            // lower bound of 0 keeps the cast to unsigned from making a huge size of a negative
            // one.
            const auto memory = std::uint64_t(runs.Integer(1, 0, INT64_MAX, "memory size"));
            const auto total = runs.Integer(2, 0, kInt32Max, "total score");
            // The query's range is wider than the rule for one machine. With 8000 units here, a
            // run with 7900 passes the query (7840 to 8160) but is dropped, as the difference of
            // 100 is not below 80.
            if (runs.Integer(0) != except && SameMemory(memory, machine.physicalMemory))
                totals.push_back(double(total));
        }
        median = MedianOf(std::move(totals));
    });
}

std::string ReadFleet(const std::filesystem::path& file, std::vector<FleetRow>& rows,
                      std::chrono::milliseconds busyTimeout) {
    rows.clear();
    FleetBuilder builder;
    const std::string error = ReadStore(file, busyTimeout, [&](Database& db, int schema) {
        // The runs alone (their workloads are not needed here), and of a store that knows machine
        // ids only the columns the listing needs, read into one record: a fleet has many runs.
        if (schema < kMachineIdSince) {
            Statement runs = db.Prepare(kSelectOldest);
            std::optional<RunColumns> columns;
            while (runs.Step()) {
                // The columns are looked up at the first row and reused for the rest.
                if (!columns) columns.emplace(runs);
                builder.Add(RunFromRow(runs, *columns));
            }
            return;
        }
        Statement runs = db.Prepare(kSelectFleet);
        const MachineColumns machine(runs);
        // One record serves for each row, and only the fields set in the loop change. Whatever
        // FleetBuilder comes to need beyond them must be selected and assigned here too, or it
        // would see the default value.
        RunRecord run;
        while (runs.Step()) {
            run.id = runs.Integer(0);
            run.finishedAt = runs.Text(1);
            run.machine = machine.Read(runs);
            run.totalScore = std::int32_t(runs.Integer(6, 0, kInt32Max, "total score"));
            run.mtInstances = int(runs.Integer(7, 0, kInt32Max, "instance count"));
            run.importedAt = runs.Text(8);
            builder.Add(run);
        }
    });
    // The builder may hold part of the runs after a failed read, so its rows are taken only on
    // success.
    if (error.empty()) rows = builder.Finish();
    return error;
}

LoadOutcome LoadRuns(const std::filesystem::path& file, std::chrono::milliseconds busyTimeout) {
    LoadOutcome loaded;
    loaded.warning = ReadStore(file, busyTimeout, [&](Database& db, int) {
        Statement runs = db.Prepare(kSelectOldest);
        VisitRows(db, runs, [&](const RunRecord& run) { loaded.runs.push_back(run); });
    });
    // A failure half way drops the runs already read, so a caller gets the whole history or a
    // warning with none of it.
    if (!loaded.warning.empty()) loaded.runs.clear();
    return loaded;
}

}  // namespace history
