#pragma once
// What the store's readers and writers share: the file opened safely, its schema checked and
// brought up to date, rows turned into runs and runs into rows. Used inside the history folder.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "history/run_record.h"
#include "history/sqlite_db.h"

namespace history {

// A store this program must not write into: newer, or someone else's file.
class ForeignStore : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Reads only, so a refused file keeps every byte. Throws ForeignStore for anything but a store
// this program understands; returns its version, 0 for an empty database (a new file).
int CheckSchema(Database& db);

// The ids the upgrade gives the runs of a store written before runs had ids, by run number: from
// their content (ContentRunId), the same for the same store wherever and whenever it is upgraded.
std::map<std::int64_t, std::string> ContentIds(Database& db);

// Creates the store (folder and file) when absent or brings it up to date, then runs `write` in
// the same IMMEDIATE transaction and commits it; an exception from `write` rolls everything back.
// Returns "" when committed, else `failed` followed by the cause. Exceptions other than the
// store's own (SqliteError, ForeignStore) reach the caller, after the rollback. A store this call
// created is removed again when the write fails, so that a failure leaves no empty store. A save
// into an older store waits up to kUpgradeWait for another program (it may be upgrading it).
std::string WriteStore(const std::filesystem::path& file, std::chrono::milliseconds busyTimeout,
                       const std::string& failed, const std::function<void(Database&)>& write);

// Opens the store read-only (nothing of the file changes) and runs `read` on one snapshot with the
// store's version; nothing for an absent or empty store. Returns why it could not be read, or "".
std::string ReadStore(const std::filesystem::path& file, std::chrono::milliseconds busyTimeout,
                      const std::function<void(Database&, int schema)>& read);

// Adds the run, giving it an id (uuid) when it has none; sets record.id.
void InsertRun(Database& db, RunRecord& record);

// The same for many runs, with its statements prepared once (an import of a fleet's runs).
class RunWriter {
  public:
    explicit RunWriter(Database& db);
    void Insert(RunRecord& record);
    bool Stored(std::string_view uuid);  // as RunIdStored

  private:
    Database& db_;
    Statement run_;
    Statement workload_;
    Statement stored_;
};

// Whether a benchmark run of that id is stored (a store of version 3 or later).
bool RunIdStored(Database& db, std::string_view uuid);

// The machine's columns of a query over either table of runs, found by name once per statement.
struct MachineColumns {
    explicit MachineColumns(const Statement& s);
    // The machine of the current row; numbers are range-checked.
    Machine Read(const Statement& row) const;
    int processor, logical, memory, kernel;
    int hostName, machineId;  // -1 where the query has no such column (an older store, stress runs)
};

// Binds the machine's processor, processor count, memory and kernel from parameter `first` on.
void BindMachine(Statement& s, int first, const Machine& m);
// Binds its host name and machine id at `first` and `first + 1`, NULL where unknown.
void BindMachineNames(Statement& s, int first, const Machine& m);

// The columns of a runs query, found by name once per statement.
struct RunColumns {
    explicit RunColumns(const Statement& s);
    int id, finishedAt, version, source, alu, fpu, mt, total, instances;
    MachineColumns machine;
    int clock, uuid, importedAt;  // -1 in a store older than the column
};

// The run of a row, without its workloads (WorkloadReader adds them). Numbers are range-checked.
RunRecord RunFromRow(const Statement& row, const RunColumns& c);

class WorkloadReader {
  public:
    explicit WorkloadReader(Database& db);
    void Fill(RunRecord& record);

  private:
    struct Columns {
        int group, name, ms, figure;
    };
    Statement select_;
    std::optional<Columns> columns_;
};

using RunFilter = std::function<bool(const RunRecord&)>;  // before the workloads are read

// Steps through a runs query, passing each run (that `keep` accepts) with its workloads on.
void VisitRows(Database& db, Statement& runs, const std::function<void(const RunRecord&)>& each,
               const RunFilter& keep = {});

inline constexpr std::int64_t kInt32Max = 2147483647;

// How long a save waits for another program that may be bringing an older store up to date.
inline constexpr std::chrono::milliseconds kUpgradeWait{120000};

}  // namespace history
