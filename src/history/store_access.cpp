#include "history/store_access.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "history/run_id.h"
#include "history/store_copy.h"
#include "history/store_file.h"
#include "history/store_schema.h"

namespace history {

namespace {

int SchemaOf(Database& db) {
    Statement version = db.Prepare("PRAGMA user_version");
    return version.Step() ? int(version.Integer(0)) : 0;
}

bool HasTables(Database& db) {
    Statement tables = db.Prepare("SELECT count(*) FROM sqlite_master");
    return tables.Step() && tables.Integer(0) > 0;
}

bool HasTable(Database& db, std::string_view table) {
    Statement found =
        db.Prepare("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?1");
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
    if (schema >= kStressSince) {
        if (!HasTable(db, "stress_runs")) return false;
        const Statement stress = db.Prepare("SELECT * FROM stress_runs LIMIT 0");
        for (const auto& column : kStressColumns) {
            if (column.since <= schema && !stress.HasColumn(column.name)) return false;
        }
    }
    return true;
}

void CreateSchema(Database& db) {
    db.Execute(kCreateRuns);
    db.Execute(kCreateWorkloads);
    db.Execute(kCreateMachineIndex);
    db.Execute(kCreateRunIdIndex);
    db.Execute(kCreateStressRuns);
    db.Execute(kAddStressHostName);
    db.Execute(kAddStressMachineId);
    db.Execute(kCreateMachineIdIndex);
    db.Execute(kCreateLocalIndex);
    db.Execute("PRAGMA user_version = " + std::to_string(kStoreSchema));
}

// The runs of a store written before runs had ids get the ids a reading of it shows.
void GiveRunsContentIds(Database& db) {
    const std::map<std::int64_t, std::string> ids = ContentIds(db);
    Statement update = db.Prepare("UPDATE runs SET uuid = ?1 WHERE id = ?2");
    for (const auto& [id, uuid] : ids) {
        update.Bind(1, uuid).Bind(2, id);
        update.Run();
    }
}

// Inside the caller's transaction: a step that fails leaves the store at its old version.
void Upgrade(Database& db, int from) {
    for (const UpgradeStep& step : kUpgrades) {
        if (step.to <= from) continue;
        for (const std::string_view statement : step.statements) {
            if (!statement.empty()) db.Execute(statement);
        }
        if (step.to == RunIdsSince) {
            GiveRunsContentIds(db);
            db.Execute(kCreateRunIdIndex);
        }
        db.Execute("PRAGMA user_version = " + std::to_string(step.to));
    }
}

// A read connection, and the private copy it reads when it needs one (closed before it goes).
struct ReadConnection {
    std::unique_ptr<StoreCopy> copy;
    std::unique_ptr<Database> db;
};

// Nothing of the runs changes, and the folder holds only the store afterwards. Immutable (no lock,
// no log replayed) where the folder cannot be written, since SQLite could not even make its lock
// file there; a log with runs in it is then read from a private copy, since immutable would leave
// them out. A store we may write is opened for writing though only read: a read-only connection
// makes the write-ahead log and its index when they are absent and can never remove them, while
// the last connection that may write folds the log in and removes both on closing, as after a
// save. A store we may not write, without a log, holds every run in its file: read as it is.
ReadConnection OpenForReading(const std::filesystem::path& file,
                              std::chrono::milliseconds busyTimeout, bool folderWritable) {
    ReadConnection connection;
    if (folderWritable) {
        const bool writable = access(file.c_str(), R_OK | W_OK) == 0;
        const auto mode = writable                 ? Database::Mode::ReadWrite
                          : HasWriteAheadLog(file) ? Database::Mode::ReadOnly
                                                   : Database::Mode::Immutable;
        connection.db = std::make_unique<Database>(file, mode, busyTimeout);
    } else if (HasWriteAheadLog(file)) {
        connection.copy = std::make_unique<StoreCopy>(file);
        connection.db = std::make_unique<Database>(connection.copy->File(),
                                                   Database::Mode::ReadOnly, busyTimeout);
    } else {
        connection.db = std::make_unique<Database>(file, Database::Mode::Immutable, busyTimeout);
    }
    return connection;
}

// A full disk keeps SQLite from making the log's index (-shm) even where the folder may be
// written ("disk I/O error"): such a store is read as one in a folder that cannot be.
bool IndexNotMade(const SqliteError& error) {
    return error.Code() == SQLITE_IOERR || error.Code() == SQLITE_FULL ||
           error.Code() == SQLITE_CANTOPEN;
}

// Switching a new store to the write-ahead log needs the file to itself for a moment. When another
// program switched it first, SQLite answers "database is locked" at once instead of waiting in the
// busy handler, so the wait is here, within the same timeout; once the switch is seen the pragma
// does nothing.
void UseWriteAheadLog(Database& db, std::chrono::milliseconds busyTimeout) {
    const auto giveUp = std::chrono::steady_clock::now() + busyTimeout;
    for (;;) {
        try {
            db.Execute("PRAGMA journal_mode = WAL");
            return;
        } catch (const SqliteError& error) {
            if (error.Code() != SQLITE_BUSY || std::chrono::steady_clock::now() >= giveUp) throw;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Removes the store `db` has open, with its log and index, when it holds no table: made by this
// program a moment ago for a write that failed. Within a write lock, so that no other program is
// writing into it at that moment.
void RemoveIfEmpty(Database& db, const std::filesystem::path& file) {
    try {
        db.Execute("BEGIN IMMEDIATE");
        if (HasTables(db)) {
            db.Execute("ROLLBACK");
            return;
        }
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            unlink((file.native() + suffix).c_str());
        db.Execute("ROLLBACK");
    } catch (const SqliteError&) {
        // Held by another program: it is that program's store now.
    }
}

std::string CannotRead(const std::filesystem::path& file, const std::string& cause) {
    return "the result history in " + file.string() + " cannot be read: " + cause;
}

}  // namespace

std::map<std::int64_t, std::string> ContentIds(Database& db) {
    std::map<std::int64_t, std::string> ids;
    std::set<std::string> taken;
    Statement select = db.Prepare("SELECT * FROM runs ORDER BY id");
    VisitRows(db, select, [&](const RunRecord& run) {
        std::string uuid = ContentRunId(run);
        for (int occurrence = 2; taken.count(uuid) > 0; ++occurrence)
            uuid = ContentRunId(run, occurrence);
        taken.insert(uuid);
        ids.emplace(run.id, std::move(uuid));
    });
    return ids;
}

int CheckSchema(Database& db) {
    const int schema = SchemaOf(db);
    if (schema > kStoreSchema) {
        throw ForeignStore("it was written by a newer version of the program (schema " +
                           std::to_string(schema) + "; this one knows up to " +
                           std::to_string(kStoreSchema) + ")");
    }
    if (schema <= 0) {
        if (HasTables(db)) throw ForeignStore("it is not a Kestrovia result store");
        return 0;
    }
    if (!HasColumnsOf(db, schema)) throw ForeignStore("it is not a Kestrovia result store");
    return schema;
}

std::string WriteStore(const std::filesystem::path& file, std::chrono::milliseconds busyTimeout,
                       const std::string& failed, const std::function<void(Database&)>& write) {
    const std::string leftAlone = "; the file was left as it is";
    const FileCheck check = CheckStoreFile(file);
    if (check.state == FileState::Refused)
        return failed + check.reason + (check.exists ? leftAlone : std::string());
    if (const std::string cause = CheckCompanionFiles(file); !cause.empty())
        return failed + cause + leftAlone;
    if (const std::string cause = PrepareStoreFile(file); !cause.empty()) return failed + cause;
    // A store this call created and that holds nothing when the write fails (a refused import) is
    // removed again, so that a failure leaves no empty store behind.
    const bool created = check.state == FileState::Absent;
    bool upgrading = false;
    try {
        Database db(file, Database::Mode::ReadWrite, busyTimeout);
        // Before anything that writes: the switch to the write-ahead log rewrites the header. One
        // read transaction, so that a store another program is creating is seen whole or not at
        // all.
        db.Execute("BEGIN");
        const int seen = CheckSchema(db);
        db.Execute("COMMIT");
        // Another program may be bringing this older store up to date, which takes a while for
        // many runs: wait for it longer than for a save.
        upgrading = seen > 0 && seen < kStoreSchema;
        const auto wait = upgrading ? std::max(busyTimeout, kUpgradeWait) : busyTimeout;
        db.SetBusyTimeout(wait);
        UseWriteAheadLog(db, wait);
        // IMMEDIATE takes the write lock at once, so two programs creating the store at the same
        // moment queue behind each other instead of failing on an upgrade from a read lock.
        db.Execute("BEGIN IMMEDIATE");
        const int schema = CheckSchema(db);  // again: another program may have created it
        if (schema == 0)
            CreateSchema(db);
        else
            Upgrade(db, schema);
        try {
            write(db);
        } catch (...) {
            // SQLite may have rolled back already (a full disk): then there is nothing to undo.
            try {
                db.Execute("ROLLBACK");
            } catch (const SqliteError&) {
            }
            if (created) RemoveIfEmpty(db, file);
            throw;
        }
        db.Execute("COMMIT");  // closing without it rolls everything back
        MakePrivate(file);
        return {};
    } catch (const SqliteError& error) {
        const std::string locked =
            error.Code() != SQLITE_BUSY && error.Code() != SQLITE_LOCKED ? ""
            : upgrading ? " (another program held it for too long; an older store is brought up "
                          "to date on its first save, which takes a while for many runs)"
                        : " (another program held it for too long)";
        return failed + error.what() + locked + leftAlone;
    } catch (const ForeignStore& error) {
        return failed + error.what() + leftAlone;
    }
}

std::string ReadStore(const std::filesystem::path& file, std::chrono::milliseconds busyTimeout,
                      const std::function<void(Database&, int schema)>& read) {
    if (file.empty()) return {};
    const FileCheck check = CheckStoreFile(file);
    if (check.state == FileState::Absent) return {};
    if (check.state == FileState::Refused) return CannotRead(file, check.reason);
    try {
        const bool writable = FolderWritable(file);
        ReadConnection connection = OpenForReading(file, busyTimeout, writable);
        int schema = 0;
        try {
            schema = CheckSchema(*connection.db);
        } catch (const SqliteError& error) {
            if (!writable || !IndexNotMade(error)) throw;
            connection.db.reset();
            connection = OpenForReading(file, busyTimeout, false);
            schema = CheckSchema(*connection.db);
        }
        Database* db = connection.db.get();
        if (schema == 0) return {};
        // One snapshot for every query of this reader, even while another program adds runs.
        db->Execute("BEGIN");
        read(*db, schema);
        db->Execute("COMMIT");
        return {};
    } catch (const std::runtime_error& error) {
        return CannotRead(file, error.what());
    }
}

RunWriter::RunWriter(Database& db)
    : db_(db),
      run_(db.Prepare(kInsertRun)),
      workload_(db.Prepare(kInsertWorkload)),
      stored_(db.Prepare(kRunIdStored)) {}

bool RunWriter::Stored(std::string_view uuid) {
    stored_.Bind(1, uuid);
    const bool stored = stored_.Step() && stored_.Integer(0) > 0;
    stored_.Reset();
    return stored;
}

void RunWriter::Insert(RunRecord& record) {
    if (record.uuid.empty()) record.uuid = NewRunId();
    Statement& run = run_;
    const Machine& m = record.machine;
    run.Bind(1, record.finishedAt).Bind(2, record.programVersion).Bind(3, record.source);
    BindMachine(run, 4, m);
    run.Bind(8, std::int64_t(record.aluScore)).Bind(9, std::int64_t(record.fpuScore));
    run.Bind(10, std::int64_t(record.mtScore)).Bind(11, std::int64_t(record.totalScore));
    run.Bind(12, std::int64_t(record.mtInstances)).Bind(13, record.coreClockMhz);
    run.Bind(14, record.uuid);
    run.BindText(15, record.importedAt.empty()
                         ? std::nullopt
                         : std::optional<std::string_view>(record.importedAt));
    BindMachineNames(run, 16, m);
    run.Run();
    record.id = db_.LastInsertId();

    Statement& workload = workload_;
    for (std::size_t i = 0; i < record.workloads.size(); ++i) {
        const WorkloadResult& w = record.workloads[i];
        std::optional<std::int64_t> ms;
        if (w.ms) ms = *w.ms;
        workload.Bind(1, record.id).Bind(2, std::int64_t(i)).Bind(3, w.group).Bind(4, w.name);
        workload.Bind(5, ms).Bind(6, std::int64_t(w.figure));
        workload.Run();
    }
}

void InsertRun(Database& db, RunRecord& record) {
    RunWriter(db).Insert(record);
}

bool RunIdStored(Database& db, std::string_view uuid) {
    Statement stored = db.Prepare(kRunIdStored);
    stored.Bind(1, uuid);
    return stored.Step() && stored.Integer(0) > 0;
}

namespace {
int ColumnIfAny(const Statement& s, std::string_view name) {
    return s.HasColumn(name) ? s.Column(name) : -1;
}
}  // namespace

MachineColumns::MachineColumns(const Statement& s)
    : processor(s.Column("processor_name")),
      logical(s.Column("logical_processors")),
      memory(s.Column("physical_memory")),
      kernel(s.Column("kernel_release")),
      hostName(ColumnIfAny(s, "host_name")),
      machineId(ColumnIfAny(s, "machine_id")) {}

Machine MachineColumns::Read(const Statement& row) const {
    Machine machine{
        row.Text(processor), int(row.Integer(logical, 0, kInt32Max, "number of processors")),
        std::uint64_t(row.Integer(memory, 0, INT64_MAX, "memory size")), row.Text(kernel)};
    if (hostName >= 0) machine.hostName = row.Text(hostName);
    if (machineId >= 0) machine.machineId = row.Text(machineId);
    return machine;
}

void BindMachineNames(Statement& s, int first, const Machine& m) {
    const auto textOrNull = [](const std::string& text) {
        return text.empty() ? std::nullopt : std::optional<std::string_view>(text);
    };
    s.BindText(first, textOrNull(m.hostName)).BindText(first + 1, textOrNull(m.machineId));
}

void BindMachine(Statement& s, int first, const Machine& m) {
    s.Bind(first, m.processorName).Bind(first + 1, std::int64_t(m.logicalProcessors));
    s.Bind(first + 2, std::int64_t(m.physicalMemory)).Bind(first + 3, m.kernelRelease);
}

RunColumns::RunColumns(const Statement& s)
    : id(s.Column("id")),
      finishedAt(s.Column("finished_at")),
      version(s.Column("program_version")),
      source(s.Column("source")),
      alu(s.Column("alu_score")),
      fpu(s.Column("fpu_score")),
      mt(s.Column("mt_score")),
      total(s.Column("total_score")),
      instances(s.Column("mt_instances")),
      machine(s),
      clock(ColumnIfAny(s, "core_clock_mhz")),
      uuid(ColumnIfAny(s, "uuid")),
      importedAt(ColumnIfAny(s, "imported_at")) {}

namespace {
std::int32_t Score(const Statement& row, int column, std::string_view what) {
    return std::int32_t(row.Integer(column, 0, kInt32Max, what));
}
}  // namespace

RunRecord RunFromRow(const Statement& row, const RunColumns& c) {
    RunRecord record;
    record.id = row.Integer(c.id, 1, INT64_MAX, "run number");
    record.finishedAt = row.Text(c.finishedAt);
    record.programVersion = row.Text(c.version);
    record.source = row.Text(c.source);
    record.machine = c.machine.Read(row);
    record.aluScore = Score(row, c.alu, "ALU score");
    record.fpuScore = Score(row, c.fpu, "FPU score");
    record.mtScore = Score(row, c.mt, "MT score");
    record.totalScore = Score(row, c.total, "total score");
    record.mtInstances = int(row.Integer(c.instances, 0, kInt32Max, "instance count"));
    if (c.clock >= 0) record.coreClockMhz = row.OptionalReal(c.clock);
    if (c.uuid >= 0) record.uuid = row.Text(c.uuid);
    if (c.importedAt >= 0) record.importedAt = row.Text(c.importedAt);
    return record;
}

WorkloadReader::WorkloadReader(Database& db) : select_(db.Prepare(kSelectWorkloadsOf)) {}

void WorkloadReader::Fill(RunRecord& record) {
    select_.Bind(1, record.id);
    if (!columns_)
        columns_.emplace(Columns{select_.Column("group_name"), select_.Column("name"),
                                 select_.Column("ms"), select_.Column("figure")});
    const Columns& c = *columns_;
    while (select_.Step()) {
        std::optional<std::int32_t> ms;
        if (select_.OptionalInteger(c.ms))
            ms = std::int32_t(select_.Integer(c.ms, 0, kInt32Max, "time"));
        record.workloads.push_back(
            {select_.Text(c.group), select_.Text(c.name), ms,
             std::int32_t(select_.Integer(c.figure, INT32_MIN, kInt32Max, "figure"))});
    }
    select_.Reset();
}

void VisitRows(Database& db, Statement& runs, const std::function<void(const RunRecord&)>& each,
               const RunFilter& keep) {
    WorkloadReader workloads(db);
    std::optional<RunColumns> columns;
    while (runs.Step()) {
        if (!columns) columns.emplace(runs);
        RunRecord record = RunFromRow(runs, *columns);
        if (keep && !keep(record)) continue;
        workloads.Fill(record);
        // A store older than ids: the id its upgrade will give the run.
        if (record.uuid.empty()) record.uuid = ContentRunId(record);
        each(record);
    }
}

}  // namespace history
