#pragma once
// The tables of the result store, version kStoreSchema.
#include <string_view>

namespace history {

inline constexpr std::string_view kCreateRuns = R"(
CREATE TABLE IF NOT EXISTS runs (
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
    mt_instances INTEGER NOT NULL
))";

inline constexpr std::string_view kCreateWorkloads = R"(
CREATE TABLE IF NOT EXISTS workloads (
    run_id INTEGER NOT NULL REFERENCES runs(id),
    position INTEGER NOT NULL,
    group_name TEXT NOT NULL,
    name TEXT NOT NULL,
    ms INTEGER,
    figure INTEGER NOT NULL,
    PRIMARY KEY (run_id, position)
))";

inline constexpr std::string_view kInsertRun = R"(
INSERT INTO runs (finished_at, program_version, source, processor_name, logical_processors,
                  physical_memory, kernel_release, alu_score, fpu_score, mt_score, total_score,
                  mt_instances)
VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12))";

inline constexpr std::string_view kInsertWorkload = R"(
INSERT INTO workloads (run_id, position, group_name, name, ms, figure)
VALUES (?1, ?2, ?3, ?4, ?5, ?6))";

inline constexpr std::string_view kSelectRuns = R"(
SELECT id, finished_at, program_version, source, processor_name, logical_processors,
       physical_memory, kernel_release, alu_score, fpu_score, mt_score, total_score, mt_instances
FROM runs ORDER BY id)";

inline constexpr std::string_view kSelectWorkloads = R"(
SELECT run_id, group_name, name, ms, figure FROM workloads ORDER BY run_id, position)";

}  // namespace history
