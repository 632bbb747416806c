/*
 * Fills the schema template from a workload record list: collects the titles of each group,
 * renders them as JSON arrays and counts, and puts these in place of the placeholders. Arrays and
 * counts come from the same vectors, so they cannot disagree.
 */
#include "app/documents/schema_lists.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include "app/format/json.h"

namespace {

std::string TitleArray(const std::vector<std::string_view>& titles) {
    std::string array = "[";
    // The array is longer than its bracket once a title is in, so the comma precedes all but the
    // first: A and B give ["A", "B"], no titles give [].
    for (const std::string_view title : titles)
        array += (array.size() > 1 ? ", " : "") + JsonQuoted(title);
    return array + "]";
}

std::vector<std::string_view> Titles(WorkloadList records, WorkloadGroup group) {
    std::vector<std::string_view> titles;
    for (const WorkloadRecord& record : GroupRecords(records, group))
        titles.push_back(record.title);
    return titles;
}

}  // namespace

std::string FilledSchema(std::string_view schemaTemplate, WorkloadList records) {
    const std::vector<std::string_view> alu = Titles(records, WorkloadGroup::Alu);
    const std::vector<std::string_view> fpu = Titles(records, WorkloadGroup::Fpu);
    std::vector<std::string_view> mt;
    // Slots count from 1, so the last one equals the twin count.
    for (int slot = 1; slot <= int(TwinCount(records)); ++slot)
        mt.push_back(ThreadedRecord(slot, records).twin->title);
    const std::pair<std::string_view, std::string> values[] = {
        {"@ALU_WORKLOADS@", TitleArray(alu)},
        {"@FPU_WORKLOADS@", TitleArray(fpu)},
        {"@MT_WORKLOADS@", TitleArray(mt)},
        {"@ALU_COUNT@", std::to_string(alu.size())},
        {"@FPU_COUNT@", std::to_string(fpu.size())},
        {"@MT_COUNT@", std::to_string(mt.size())},
        {"@RUN_WORKLOADS@", std::to_string(alu.size() + fpu.size() + mt.size())},
    };
    std::string schema(schemaTemplate);
    for (const auto& [placeholder, value] : values) {
        bool found = false;
        // The search resumes behind the inserted value, so repeated placeholders are all replaced
        // and inserted text is not searched again for the same one.
        for (std::size_t at = schema.find(placeholder); at != std::string::npos;
             at = schema.find(placeholder, at + value.size())) {
            schema.replace(at, placeholder.size(), value);
            found = true;
        }
        if (!found)
            throw std::invalid_argument("the schema template has no " + std::string(placeholder));
    }
    return schema;
}
