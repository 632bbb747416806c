#include "history/result_store.h"

#include <climits>
#include <cstdlib>
#include <memory>

#include "history/sqlite_db.h"
#include "history/store_file.h"

namespace history {

namespace {

// A store this program must not write into: newer, or someone else's file.
class ForeignStore : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

int SchemaOf(Database& db) {
    Statement version = db.Prepare("PRAGMA user_version");
    return version.Step() ? int(version.Integer(0)) : 0;
}

bool HasTables(Database& db) {
    Statement tables = db.Prepare("SELECT count(*) FROM sqlite_master");
    return tables.Step() && tables.Integer(0) > 0;
}

bool HasTable(Database& db, std::string_view table) {
    Statement found = db.Prepare("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?1");
    found.Bind(1, table);
    return found.Step() && found.Integer(0) > 0;
}

// Another program's database may carry any user_version: a store also has our tables and columns.
bool HasColumnsOf(Database& db, int schema) {
    if (!HasTable(db, "runs") || !HasTable(db, "workloads")) return false;
    const Statement runs = db.Prepare("SELECT * FROM runs LIMIT 0");
    for (const auto& column : kRunColumns) {
        if (column.since <= schema && !runs.HasColumn(column.name)) return false;
    }
    const Statement workloads = db.Prepare("SELECT * FROM workloads LIMIT 0");
    for (const auto name : kWorkloadColumns) {
        if (!workloads.HasColumn(name)) return false;
    }
    return true;
}

// Reads only, so a refused file keeps every byte. Throws ForeignStore for anything but a store
// this program understands; returns its version, 0 for an empty database (a new file).
int CheckSchema(Database& db) {
    const int schema = SchemaOf(db);
    if (schema > kStoreSchema) {
        throw ForeignStore("it was written by a newer version of the program (schema " +
                           std::to_string(schema) + "; this one knows up to " + std::to_string(kStoreSchema) +
                           ")");
    }
    if (schema <= 0) {
        if (HasTables(db)) throw ForeignStore("it is not a Kestrovia result store");
        return 0;
    }
    if (!HasColumnsOf(db, schema)) throw ForeignStore("it is not a Kestrovia result store");
    return schema;
}

void CreateSchema(Database& db) {
    db.Execute(kCreateRuns);
    db.Execute(kCreateWorkloads);
    db.Execute(kCreateMachineIndex);
    db.Execute("PRAGMA user_version = " + std::to_string(kStoreSchema));
}

// Inside the caller's transaction: a step that fails leaves the store at its old version.
void Upgrade(Database& db, int from) {
    for (const UpgradeStep& step : kUpgrades) {
        if (step.to <= from) continue;
        for (const std::string_view statement : step.statements) {
            if (!statement.empty()) db.Execute(statement);
        }
        db.Execute("PRAGMA user_version = " + std::to_string(step.to));
    }
}

void Insert(Database& db, RunRecord& record) {
    Statement run = db.Prepare(kInsertRun);
    const Machine& m = record.machine;
    run.Bind(1, record.finishedAt).Bind(2, record.programVersion).Bind(3, record.source);
    run.Bind(4, m.processorName).Bind(5, std::int64_t(m.logicalProcessors));
    run.Bind(6, std::int64_t(m.physicalMemory)).Bind(7, m.kernelRelease);
    run.Bind(8, std::int64_t(record.aluScore)).Bind(9, std::int64_t(record.fpuScore));
    run.Bind(10, std::int64_t(record.mtScore)).Bind(11, std::int64_t(record.totalScore));
    run.Bind(12, std::int64_t(record.mtInstances)).Bind(13, record.coreClockMhz);
    run.Run();
    record.id = db.LastInsertId();

    Statement workload = db.Prepare(kInsertWorkload);
    for (std::size_t i = 0; i < record.workloads.size(); ++i) {
        const WorkloadResult& w = record.workloads[i];
        std::optional<std::int64_t> ms;
        if (w.ms) ms = *w.ms;
        workload.Bind(1, record.id).Bind(2, std::int64_t(i)).Bind(3, w.group).Bind(4, w.name);
        workload.Bind(5, ms).Bind(6, std::int64_t(w.figure));
        workload.Run();
    }
}

std::string Cause(const std::exception& error) { return error.what(); }

// The columns of a runs query, found by name once per statement.
struct RunColumns {
    explicit RunColumns(const Statement& s)
        : id(s.Column("id")), finishedAt(s.Column("finished_at")), version(s.Column("program_version")),
          source(s.Column("source")), processor(s.Column("processor_name")),
          logical(s.Column("logical_processors")), memory(s.Column("physical_memory")),
          kernel(s.Column("kernel_release")), alu(s.Column("alu_score")), fpu(s.Column("fpu_score")),
          mt(s.Column("mt_score")), total(s.Column("total_score")), instances(s.Column("mt_instances")),
          clock(s.HasColumn("core_clock_mhz") ? s.Column("core_clock_mhz") : -1) {}
    int id, finishedAt, version, source, processor, logical, memory, kernel, alu, fpu, mt, total, instances;
    int clock;  // -1 in a store older than the column
};

constexpr std::int64_t kInt32Max = INT32_MAX;

std::int32_t Score(const Statement& row, int column, std::string_view what) {
    return std::int32_t(row.Integer(column, 0, kInt32Max, what));
}

RunRecord RunFromRow(const Statement& row, const RunColumns& c) {
    RunRecord record;
    record.id = row.Integer(c.id, 1, INT64_MAX, "run number");
    record.finishedAt = row.Text(c.finishedAt);
    record.programVersion = row.Text(c.version);
    record.source = row.Text(c.source);
    record.machine = {row.Text(c.processor), int(row.Integer(c.logical, 0, kInt32Max, "number of processors")),
                      std::uint64_t(row.Integer(c.memory, 0, INT64_MAX, "memory size")), row.Text(c.kernel)};
    record.aluScore = Score(row, c.alu, "ALU score");
    record.fpuScore = Score(row, c.fpu, "FPU score");
    record.mtScore = Score(row, c.mt, "MT score");
    record.totalScore = Score(row, c.total, "total score");
    record.mtInstances = int(row.Integer(c.instances, 0, kInt32Max, "instance count"));
    if (c.clock >= 0) record.coreClockMhz = row.OptionalReal(c.clock);
    return record;
}

class WorkloadReader {
public:
    explicit WorkloadReader(Database& db) : select_(db.Prepare(kSelectWorkloadsOf)) {}

    void Fill(RunRecord& record) {
        select_.Bind(1, record.id);
        if (!columns_) columns_.emplace(Columns{select_.Column("group_name"), select_.Column("name"),
                                                select_.Column("ms"), select_.Column("figure")});
        const Columns& c = *columns_;
        while (select_.Step()) {
            std::optional<std::int32_t> ms;
            if (select_.OptionalInteger(c.ms)) ms = std::int32_t(select_.Integer(c.ms, 0, kInt32Max, "time"));
            record.workloads.push_back({select_.Text(c.group), select_.Text(c.name), ms,
                                        std::int32_t(select_.Integer(c.figure, INT32_MIN, kInt32Max, "figure"))});
        }
        select_.Reset();
    }

private:
    struct Columns {
        int group, name, ms, figure;
    };
    Statement select_;
    std::optional<Columns> columns_;
};

// Steps through a runs query, passing each run with its workloads on.
void VisitRows(Database& db, Statement& runs, const RunVisitor& each) {
    WorkloadReader workloads(db);
    std::optional<RunColumns> columns;
    while (runs.Step()) {
        if (!columns) columns.emplace(runs);
        RunRecord record = RunFromRow(runs, *columns);
        workloads.Fill(record);
        each(record);
    }
}

// Nothing of the file changes: read-only, and immutable (no lock, no log replayed) where the
// folder cannot be written, since SQLite could not even make its lock file there.
std::unique_ptr<Database> OpenForReading(const std::filesystem::path& file,
                                         std::chrono::milliseconds busyTimeout) {
    const auto mode = FolderWritable(file) ? Database::Mode::ReadOnly : Database::Mode::Immutable;
    return std::make_unique<Database>(file, mode, busyTimeout);
}

std::string CannotRead(const std::filesystem::path& file, const std::string& cause) {
    return "the result history in " + file.string() + " cannot be read: " + cause;
}

// Opens the store for a reader and runs `read` on it; nothing for an absent or empty store.
std::string Read(const std::filesystem::path& file, std::chrono::milliseconds busyTimeout,
                 const std::function<void(Database&)>& read) {
    if (file.empty()) return {};
    const FileCheck check = CheckStoreFile(file);
    if (check.state == FileState::Absent) return {};
    if (check.state == FileState::Refused) return CannotRead(file, check.reason);
    try {
        const auto db = OpenForReading(file, busyTimeout);
        if (CheckSchema(*db) == 0) return {};
        // One snapshot for every query of this reader, even while another program adds runs.
        db->Execute("BEGIN");
        read(*db);
        db->Execute("COMMIT");
        return {};
    } catch (const std::runtime_error& error) {
        return CannotRead(file, Cause(error));
    }
}

// Memory totals of the same machine lie within this range (SameMemory narrows it down).
std::pair<std::int64_t, std::int64_t> MemoryRange(std::uint64_t bytes) {
    const auto value = std::int64_t(bytes > std::uint64_t(INT64_MAX) ? INT64_MAX : bytes);
    return {value - value / 50, value > INT64_MAX - value / 50 ? INT64_MAX : value + value / 50};
}

Statement MachineRuns(Database& db, std::string_view sql, const Machine& machine, std::int64_t before) {
    Statement select = db.Prepare(sql);
    const auto [low, high] = MemoryRange(machine.physicalMemory);
    select.Bind(1, machine.processorName).Bind(2, std::int64_t(machine.logicalProcessors));
    select.Bind(3, low).Bind(4, high).Bind(5, before);
    return select;
}

}  // namespace

std::filesystem::path StorePath(const char* xdgDataHome, const char* home) {
    std::filesystem::path base;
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
    const std::string where = "the run was not saved in " + file.string() + ": ";
    const std::string leftAlone = "; the file was left as it is";
    const FileCheck check = CheckStoreFile(file);
    if (check.state == FileState::Refused)
        return {false, where + check.reason + (check.exists ? leftAlone : std::string())};
    if (const std::string failed = PrepareStoreFile(file); !failed.empty()) return {false, where + failed};
    try {
        Database db(file, Database::Mode::ReadWrite, busyTimeout);
        // Before anything that writes: the switch to the write-ahead log rewrites the header. One
        // read transaction, so that a store another program is creating is seen whole or not at all.
        db.Execute("BEGIN");
        CheckSchema(db);
        db.Execute("COMMIT");
        db.Execute("PRAGMA journal_mode = WAL");
        // IMMEDIATE takes the write lock at once, so two programs creating the store at the same
        // moment queue behind each other instead of failing on an upgrade from a read lock.
        db.Execute("BEGIN IMMEDIATE");
        const int schema = CheckSchema(db);  // again: another program may have created it
        if (schema == 0) CreateSchema(db);
        else Upgrade(db, schema);
        Insert(db, record);
        db.Execute("COMMIT");  // closing without it rolls the whole run back
        MakePrivate(file);
        return {true, {}};
    } catch (const SqliteError& error) {
        const std::string locked = error.Code() == SQLITE_BUSY || error.Code() == SQLITE_LOCKED
                                       ? " (another program held it for too long)"
                                       : "";
        return {false, where + Cause(error) + locked + leftAlone};
    } catch (const ForeignStore& error) {
        return {false, where + Cause(error) + leftAlone};
    }
}

std::string ReadNewestRuns(const std::filesystem::path& file, std::optional<std::int64_t> limit,
                           const RunVisitor& each, std::chrono::milliseconds busyTimeout) {
    return Read(file, busyTimeout, [&](Database& db) {
        Statement runs = db.Prepare(kSelectNewest);
        runs.Bind(1, limit.value_or(-1));  // a negative LIMIT is none
        VisitRows(db, runs, each);
    });
}

std::string ReadComparison(const std::filesystem::path& file, Comparison& comparison,
                           std::chrono::milliseconds busyTimeout) {
    comparison = {};
    return Read(file, busyTimeout, [&](Database& db) {
        std::optional<RunRecord> last;
        Statement newest = db.Prepare(kSelectNewest);
        newest.Bind(1, std::int64_t(1));
        VisitRows(db, newest, [&](const RunRecord& run) { last = run; });
        if (!last) return;
        ComparisonBuilder builder(*last);
        Statement earlier = MachineRuns(db, kSelectMachine, last->machine, last->id);
        VisitRows(db, earlier, [&](const RunRecord& run) { builder.Add(run); });
        comparison = builder.Finish();
    });
}

std::string ReadTotalMedian(const std::filesystem::path& file, const Machine& machine, std::int64_t except,
                            MachineMedian& median, std::chrono::milliseconds busyTimeout) {
    median = {};
    return Read(file, busyTimeout, [&](Database& db) {
        // Only the columns the median needs: this runs while the window starts.
        Statement runs = MachineRuns(db, kSelectMachineTotals, machine, INT64_MAX);
        std::vector<double> totals;
        while (runs.Step()) {
            const auto memory = std::uint64_t(runs.Integer(1, 0, INT64_MAX, "memory size"));
            const auto total = Score(runs, 2, "total score");
            if (runs.Integer(0) != except && SameMemory(memory, machine.physicalMemory)) totals.push_back(total);
        }
        median = MedianOf(std::move(totals));
    });
}

LoadOutcome LoadRuns(const std::filesystem::path& file, std::chrono::milliseconds busyTimeout) {
    LoadOutcome loaded;
    loaded.warning = Read(file, busyTimeout, [&](Database& db) {
        Statement runs = db.Prepare(kSelectOldest);
        VisitRows(db, runs, [&](const RunRecord& run) { loaded.runs.push_back(run); });
    });
    if (!loaded.warning.empty()) loaded.runs.clear();
    return loaded;
}

}  // namespace history
