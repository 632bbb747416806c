#pragma once
// The tables of the result store, and the steps that bring an older store up to date. Adding a
// column: a new step at the end of kUpgrades (its ALTER TABLE), the column in kCreate* for new
// stores, its name in kRunColumns, and its read in the store's RunFromRow (absent in older stores).
// A new table: its kCreate* in the step and in CreateSchema, its columns checked from that version.
#include <array>
#include <string_view>

namespace history {

// The schema this program writes (SQLite's user_version): the number of the last upgrade step.
inline constexpr int kStoreSchema = 5;

inline constexpr std::string_view kCreateRuns = R"(
CREATE TABLE runs (
    id INTEGER PRIMARY KEY,
    finished_at TEXT NOT NULL,
    program_version TEXT NOT NULL,
    source TEXT NOT NULL,
    processor_name TEXT NOT NULL,
    logical_processors INTEGER NOT NULL,
    physical_memory INTEGER NOT NULL,
    kernel_release TEXT NOT NULL,
    alu_score INTEGER NOT NULL,
    fpu_score INTEGER NOT NULL,
    mt_score INTEGER NOT NULL,
    total_score INTEGER NOT NULL,
    mt_instances INTEGER NOT NULL,
    core_clock_mhz REAL,
    uuid TEXT,
    imported_at TEXT,
    host_name TEXT,
    machine_id TEXT
))";

inline constexpr std::string_view kCreateWorkloads = R"(
CREATE TABLE workloads (
    run_id INTEGER NOT NULL REFERENCES runs(id),
    position INTEGER NOT NULL,
    group_name TEXT NOT NULL,
    name TEXT NOT NULL,
    ms INTEGER,
    figure INTEGER NOT NULL,
    PRIMARY KEY (run_id, position)
))";

// The earlier runs of one machine, for the tooltip and --compare.
inline constexpr std::string_view kCreateMachineIndex =
    "CREATE INDEX runs_machine ON runs (processor_name, logical_processors, physical_memory)";

// A run is known by its id wherever it travels: one store never holds it twice.
inline constexpr std::string_view kCreateRunIdIndex =
    "CREATE UNIQUE INDEX runs_uuid ON runs (uuid)";

// The runs of one installation, for --compare and --machines.
inline constexpr std::string_view kCreateMachineIdIndex =
    "CREATE INDEX runs_machine_id ON runs (machine_id)";
// The runs made here, newest first, without walking every imported run of a fleet.
inline constexpr std::string_view kCreateLocalIndex =
    "CREATE INDEX runs_local ON runs (id) WHERE imported_at IS NULL";

// Stress runs: what was asked, what was verified, what the watch saw. Their ids are their own.
inline constexpr std::string_view kCreateStressRuns = R"(
CREATE TABLE stress_runs (
    id INTEGER PRIMARY KEY,
    uuid TEXT NOT NULL UNIQUE,
    finished_at TEXT NOT NULL,
    program_version TEXT NOT NULL,
    source TEXT NOT NULL,
    processor_name TEXT NOT NULL,
    logical_processors INTEGER NOT NULL,
    physical_memory INTEGER NOT NULL,
    kernel_release TEXT NOT NULL,
    planned_seconds INTEGER NOT NULL,
    ran_seconds REAL NOT NULL,
    threads INTEGER NOT NULL,
    memory_bytes INTEGER NOT NULL,
    bytes_verified INTEGER NOT NULL,
    errors INTEGER NOT NULL,
    verdict TEXT NOT NULL,
    lowest_clock_mhz REAL,
    highest_celsius REAL,
    imported_at TEXT
))";

// Which installation made each stress run: added to the table above, in new stores too (the
// upgrade step that made the table makes it as it was then).
inline constexpr std::string_view kAddStressHostName =
    "ALTER TABLE stress_runs ADD COLUMN host_name TEXT";
inline constexpr std::string_view kAddStressMachineId =
    "ALTER TABLE stress_runs ADD COLUMN machine_id TEXT";

// The statements that take a store from version `to - 1` to `to`, run in one transaction.
struct UpgradeStep {
    int to;
    std::array<std::string_view, 6> statements;  // empty ones are skipped
};

// The version that gave runs their ids.
inline constexpr int RunIdsSince = 3;

inline constexpr std::array<UpgradeStep, 4> kUpgrades{{
    // The measured core clock with each run, and an index for the runs of one machine.
    {2, {"ALTER TABLE runs ADD COLUMN core_clock_mhz REAL", kCreateMachineIndex}},
    // Runs that travel: an id for every run, whether it came from another store, and the stress
    // runs. The runs already stored get their ids from their content after these statements
    // (store_access.cpp), and then the index that keeps ids unique.
    {3,
     {"ALTER TABLE runs ADD COLUMN uuid TEXT", "ALTER TABLE runs ADD COLUMN imported_at TEXT",
      kCreateStressRuns}},
    // Which installation made each run (older runs have none and keep their description), and
    // the indexes for fleets of imported runs.
    {4,
     {"ALTER TABLE runs ADD COLUMN host_name TEXT", "ALTER TABLE runs ADD COLUMN machine_id TEXT",
      kCreateMachineIdIndex, kCreateLocalIndex}},
    // The same for stress runs.
    {5, {kAddStressHostName, kAddStressMachineId}},
}};

// The columns each version's runs table must have: a file whose tables lack them is not a store.
struct VersionColumns {
    int since;
    std::string_view name;
};
inline constexpr std::array<VersionColumns, 18> kRunColumns{{
    {1, "id"},
    {1, "finished_at"},
    {1, "program_version"},
    {1, "source"},
    {1, "processor_name"},
    {1, "logical_processors"},
    {1, "physical_memory"},
    {1, "kernel_release"},
    {1, "alu_score"},
    {1, "fpu_score"},
    {1, "mt_score"},
    {1, "total_score"},
    {1, "mt_instances"},
    {2, "core_clock_mhz"},
    {3, "uuid"},
    {3, "imported_at"},
    {4, "host_name"},
    {4, "machine_id"},
}};
// The stress runs table, from version 3 on.
inline constexpr int kStressSince = 3;
inline constexpr std::array<VersionColumns, 21> kStressColumns{{
    {3, "id"},
    {3, "uuid"},
    {3, "finished_at"},
    {3, "program_version"},
    {3, "source"},
    {3, "processor_name"},
    {3, "logical_processors"},
    {3, "physical_memory"},
    {3, "kernel_release"},
    {3, "planned_seconds"},
    {3, "ran_seconds"},
    {3, "threads"},
    {3, "memory_bytes"},
    {3, "bytes_verified"},
    {3, "errors"},
    {3, "verdict"},
    {3, "lowest_clock_mhz"},
    {3, "highest_celsius"},
    {3, "imported_at"},
    {5, "host_name"},
    {5, "machine_id"},
}};
inline constexpr std::array<std::string_view, 6> kWorkloadColumns{
    "run_id", "position", "group_name", "name", "ms", "figure"};

inline constexpr std::string_view kInsertRun = R"(
INSERT INTO runs (finished_at, program_version, source, processor_name, logical_processors,
                  physical_memory, kernel_release, alu_score, fpu_score, mt_score, total_score,
                  mt_instances, core_clock_mhz, uuid, imported_at, host_name, machine_id)
VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17))";

inline constexpr std::string_view kInsertStressRun = R"(
INSERT INTO stress_runs (uuid, finished_at, program_version, source, processor_name, logical_processors,
                         physical_memory, kernel_release, planned_seconds, ran_seconds, threads,
                         memory_bytes, bytes_verified, errors, verdict, lowest_clock_mhz,
                         highest_celsius, imported_at, host_name, machine_id)
VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20))";

// Whether a run of that id is stored already (an import adds each run once).
inline constexpr std::string_view kRunIdStored = "SELECT count(*) FROM runs WHERE uuid = ?1";
inline constexpr std::string_view kStressIdStored =
    "SELECT count(*) FROM stress_runs WHERE uuid = ?1";

inline constexpr std::string_view kInsertWorkload = R"(
INSERT INTO workloads (run_id, position, group_name, name, ms, figure)
VALUES (?1, ?2, ?3, ?4, ?5, ?6))";

// Reads name their columns: a store of an older version is read as it is, without upgrading it.
inline constexpr std::string_view kSelectNewest = "SELECT * FROM runs ORDER BY id DESC LIMIT ?1";
inline constexpr std::string_view kSelectOldest = "SELECT * FROM runs ORDER BY id";
// This machine's own runs (not imported), for --compare and the tooltip; an older store holds no
// imported runs, and lacks the column.
inline constexpr std::string_view kSelectNewestLocal =
    "SELECT * FROM runs WHERE imported_at IS NULL ORDER BY id DESC LIMIT 1";
// Runs finished at or after ?1 (the text form of finished_at sorts as time does), for --export:
// oldest first by the time they ended, not in the order they were added (imported runs come late).
inline constexpr std::string_view kSelectSince =
    "SELECT * FROM runs WHERE finished_at >= ?1 ORDER BY finished_at, id";
inline constexpr std::string_view kSelectStressNewest =
    "SELECT * FROM stress_runs ORDER BY id DESC LIMIT ?1";
inline constexpr std::string_view kSelectStressSince =
    "SELECT * FROM stress_runs WHERE finished_at >= ?1 ORDER BY finished_at, id";
// The candidates for one machine: the memory range is wider than the rule, which is applied after.
inline constexpr std::string_view kSelectMachine = R"(
SELECT * FROM runs WHERE processor_name = ?1 AND logical_processors = ?2
    AND physical_memory BETWEEN ?3 AND ?4 AND id < ?5 ORDER BY id)";
inline constexpr std::string_view kSelectMachineTotals = R"(
SELECT id, physical_memory, total_score FROM runs WHERE processor_name = ?1 AND logical_processors = ?2
    AND physical_memory BETWEEN ?3 AND ?4 AND id < ?5)";
// The same for a store that knows imported runs: only the runs made here.
inline constexpr std::string_view kSelectMachineLocal = R"(
SELECT * FROM runs WHERE processor_name = ?1 AND logical_processors = ?2
    AND physical_memory BETWEEN ?3 AND ?4 AND id < ?5 AND imported_at IS NULL ORDER BY id)";
inline constexpr std::string_view kSelectMachineTotalsLocal = R"(
SELECT id, physical_memory, total_score FROM runs WHERE processor_name = ?1 AND logical_processors = ?2
    AND physical_memory BETWEEN ?3 AND ?4 AND id < ?5 AND imported_at IS NULL)";
// What --machines needs of every run (a store of version kMachineIdSince or later).
inline constexpr int kMachineIdSince = 4;
inline constexpr std::string_view kSelectFleet = R"(
SELECT id, finished_at, processor_name, logical_processors, physical_memory, kernel_release,
       total_score, mt_instances, imported_at, host_name, machine_id FROM runs ORDER BY id)";
// Every run but one, for a comparison with other machines.
inline constexpr std::string_view kSelectAllBut = "SELECT * FROM runs WHERE id <> ?1 ORDER BY id";
inline constexpr std::string_view kSelectWorkloadsOf =
    "SELECT * FROM workloads WHERE run_id = ?1 ORDER BY position";

}  // namespace history
