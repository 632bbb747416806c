#pragma once
// The JSON schema's workload lists, made from a workload record list: the published schema is its
// template with these filled in at build time, so a new record is a new name the schema allows.
// Qt-free.
#include <string>
#include <string_view>

#include "bench/workload_records.h"

// The template with each placeholder replaced: @ALU_WORKLOADS@, @FPU_WORKLOADS@ and @MT_WORKLOADS@
// by the group's titles as a JSON array in run order (the multi-thread group by slot);
// @ALU_COUNT@, @FPU_COUNT@, @MT_COUNT@ by the group's size and @RUN_WORKLOADS@ by their sum.
// Throws std::invalid_argument for a template that lacks one of them.
std::string FilledSchema(std::string_view schemaTemplate, WorkloadList records = WorkloadRecords);
