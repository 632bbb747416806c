#pragma once
// The tables of the result store, and the steps that bring an older store up to date. Adding a
// column: a new step at the end of kUpgrades (its ALTER TABLE), the column in kCreate* for new
// stores, its name in kRunColumns, and its read in the store's RunFromRow (absent in older stores).
#include <array>
#include <string_view>

namespace history {

// The schema this program writes (SQLite's user_version): the number of the last upgrade step.
inline constexpr int kStoreSchema = 2;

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
    core_clock_mhz REAL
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

// The statements that take a store from version `to - 1` to `to`, run in one transaction.
struct UpgradeStep {
    int to;
    std::array<std::string_view, 2> statements;  // empty ones are skipped
};

inline constexpr std::array<UpgradeStep, 1> kUpgrades{{
    // The measured core clock with each run, and an index for the runs of one machine.
    {2, {"ALTER TABLE runs ADD COLUMN core_clock_mhz REAL", kCreateMachineIndex}},
}};

// The columns each version's runs table must have: a file whose tables lack them is not a store.
struct VersionColumns {
    int since;
    std::string_view name;
};
inline constexpr std::array<VersionColumns, 14> kRunColumns{{
    {1, "id"}, {1, "finished_at"}, {1, "program_version"}, {1, "source"}, {1, "processor_name"},
    {1, "logical_processors"}, {1, "physical_memory"}, {1, "kernel_release"}, {1, "alu_score"},
    {1, "fpu_score"}, {1, "mt_score"}, {1, "total_score"}, {1, "mt_instances"},
    {2, "core_clock_mhz"},
}};
inline constexpr std::array<std::string_view, 6> kWorkloadColumns{
    "run_id", "position", "group_name", "name", "ms", "figure"};

inline constexpr std::string_view kInsertRun = R"(
INSERT INTO runs (finished_at, program_version, source, processor_name, logical_processors,
                  physical_memory, kernel_release, alu_score, fpu_score, mt_score, total_score,
                  mt_instances, core_clock_mhz)
VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13))";

inline constexpr std::string_view kInsertWorkload = R"(
INSERT INTO workloads (run_id, position, group_name, name, ms, figure)
VALUES (?1, ?2, ?3, ?4, ?5, ?6))";

// Reads name their columns: a store of an older version is read as it is, without upgrading it.
inline constexpr std::string_view kSelectNewest = "SELECT * FROM runs ORDER BY id DESC LIMIT ?1";
inline constexpr std::string_view kSelectOldest = "SELECT * FROM runs ORDER BY id";
// The candidates for one machine: the memory range is wider than the rule, which is applied after.
inline constexpr std::string_view kSelectMachine = R"(
SELECT * FROM runs WHERE processor_name = ?1 AND logical_processors = ?2
    AND physical_memory BETWEEN ?3 AND ?4 AND id < ?5 ORDER BY id)";
inline constexpr std::string_view kSelectMachineTotals = R"(
SELECT id, physical_memory, total_score FROM runs WHERE processor_name = ?1 AND logical_processors = ?2
    AND physical_memory BETWEEN ?3 AND ?4 AND id < ?5)";
inline constexpr std::string_view kSelectWorkloadsOf =
    "SELECT * FROM workloads WHERE run_id = ?1 ORDER BY position";

}  // namespace history
