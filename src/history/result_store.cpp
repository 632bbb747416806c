#include "history/result_store.h"

#include <cstdlib>
#include <map>
#include <memory>
#include <system_error>

#include "history/sqlite_db.h"
#include "history/store_schema.h"

namespace history {

namespace {

// A store this program must not write into: newer, or someone else's database.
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

// Throws ForeignStore when the file holds anything but a store this program understands.
// Returns false for an empty database (a new file).
bool CheckSchema(Database& db) {
    const int schema = SchemaOf(db);
    if (schema > kStoreSchema) {
        throw ForeignStore("it was written by a newer version of the program (schema " +
                           std::to_string(schema) + ")");
    }
    if (schema == kStoreSchema) return true;
    if (HasTables(db)) throw ForeignStore("it is not a Kestrovia result store");
    return false;
}

// A page-level check before writing: adding to a damaged file could spread the damage.
void CheckIntact(Database& db) {
    Statement check = db.Prepare("PRAGMA quick_check");
    if (check.Step() && check.Text(0) != "ok") throw ForeignStore("it is damaged (" + check.Text(0) + ")");
}

void CreateSchema(Database& db) {
    db.Execute(kCreateRuns);
    db.Execute(kCreateWorkloads);
    db.Execute("PRAGMA user_version = " + std::to_string(kStoreSchema));
}

void Insert(Database& db, RunRecord& record) {
    Statement run = db.Prepare(kInsertRun);
    const Machine& m = record.machine;
    run.Bind(1, record.finishedAt).Bind(2, record.programVersion).Bind(3, record.source);
    run.Bind(4, m.processorName).Bind(5, std::int64_t(m.logicalProcessors));
    run.Bind(6, std::int64_t(m.physicalMemory)).Bind(7, m.kernelRelease);
    run.Bind(8, std::int64_t(record.aluScore)).Bind(9, std::int64_t(record.fpuScore));
    run.Bind(10, std::int64_t(record.mtScore)).Bind(11, std::int64_t(record.totalScore));
    run.Bind(12, std::int64_t(record.mtInstances));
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

RunRecord RunFromRow(const Statement& row) {
    RunRecord record;
    record.id = row.Integer(0);
    record.finishedAt = row.Text(1);
    record.programVersion = row.Text(2);
    record.source = row.Text(3);
    record.machine = {row.Text(4), int(row.Integer(5)), std::uint64_t(row.Integer(6)), row.Text(7)};
    record.aluScore = std::int32_t(row.Integer(8));
    record.fpuScore = std::int32_t(row.Integer(9));
    record.mtScore = std::int32_t(row.Integer(10));
    record.totalScore = std::int32_t(row.Integer(11));
    record.mtInstances = int(row.Integer(12));
    return record;
}

std::vector<RunRecord> ReadAll(Database& db) {
    std::vector<RunRecord> runs;
    std::map<std::int64_t, std::size_t> byId;
    Statement selectRuns = db.Prepare(kSelectRuns);
    while (selectRuns.Step()) {
        byId[selectRuns.Integer(0)] = runs.size();
        runs.push_back(RunFromRow(selectRuns));
    }
    Statement selectWorkloads = db.Prepare(kSelectWorkloads);
    while (selectWorkloads.Step()) {
        const auto run = byId.find(selectWorkloads.Integer(0));
        if (run == byId.end()) continue;
        const auto ms = selectWorkloads.OptionalInteger(3);
        runs[run->second].workloads.push_back(
            {selectWorkloads.Text(1), selectWorkloads.Text(2),
             ms ? std::optional<std::int32_t>(std::int32_t(*ms)) : std::nullopt,
             std::int32_t(selectWorkloads.Integer(4))});
    }
    return runs;
}

// Reading wants write access only to replay a write-ahead log left behind; a read-only file or
// folder is read as it is.
std::unique_ptr<Database> OpenForReading(const std::filesystem::path& file,
                                         std::chrono::milliseconds busyTimeout) {
    try {
        return std::make_unique<Database>(file, Database::Mode::ReadWrite, busyTimeout);
    } catch (const SqliteError& error) {
        if (error.Code() != SQLITE_READONLY && error.Code() != SQLITE_CANTOPEN &&
            error.Code() != SQLITE_PERM)
            throw;
    }
    return std::make_unique<Database>(file, Database::Mode::ReadOnly, busyTimeout);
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
    const std::string where = "the run was not saved in " + file.string() + ": ";
    if (file.empty()) return {false, "the run was not saved: neither XDG_DATA_HOME nor HOME is set"};
    std::error_code created;
    std::filesystem::create_directories(file.parent_path(), created);
    if (created) return {false, where + "cannot create its folder (" + created.message() + ")"};
    try {
        Database db(file, Database::Mode::ReadWriteCreate, busyTimeout);
        // Before anything that writes: the switch to the write-ahead log rewrites the header.
        CheckIntact(db);
        CheckSchema(db);
        db.Execute("PRAGMA journal_mode = WAL");
        // IMMEDIATE takes the write lock at once, so two programs creating the store at the same
        // moment queue behind each other instead of failing on an upgrade from a read lock.
        db.Execute("BEGIN IMMEDIATE");
        if (!CheckSchema(db)) CreateSchema(db);  // again: another program may have created it
        Insert(db, record);
        db.Execute("COMMIT");  // closing without it rolls the whole run back
        return {true, {}};
    } catch (const SqliteError& error) {
        const std::string locked = error.Code() == SQLITE_BUSY || error.Code() == SQLITE_LOCKED
                                       ? " (another program held it for too long)"
                                       : "";
        return {false, where + Cause(error) + locked + "; the file was left as it is"};
    } catch (const ForeignStore& error) {
        return {false, where + Cause(error) + "; the file was left as it is"};
    }
}

LoadOutcome LoadRuns(const std::filesystem::path& file, std::chrono::milliseconds busyTimeout) {
    std::error_code missing;
    if (file.empty() || !std::filesystem::exists(file, missing)) return {};
    try {
        const auto db = OpenForReading(file, busyTimeout);
        if (!CheckSchema(*db)) return {};
        return {ReadAll(*db), {}};
    } catch (const std::runtime_error& error) {
        return {{}, "the result history in " + file.string() + " cannot be read: " + Cause(error)};
    }
}

}  // namespace history
