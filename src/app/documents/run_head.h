#pragma once
// What the listings of both kinds of stored run share: the members that open a run, its machine
// and where it was started, and the aligned table they are printed in. Qt-free.
#include <string>
#include <vector>

#include "app/format/json.h"
#include "history/run_record.h"

// The machine as one line of text, made safe for a terminal, and as JSON.
std::string MachineText(const history::Machine& machine);
Json MachineJson(const history::Machine& machine);

// The members that open a stored run of either kind (history::RunRecord, history::StressRecord):
// its number in this store, its id, when it finished, where it was started, the version and the
// machine. The kind's own members follow.
template <class Run>
Json RunHeadJson(const Run& run) {
    Json entry = Json::Object();
    entry.Add("run", Json::Integer(run.id));
    entry.Add("id", run.uuid.empty() ? Json::Null() : Json::String(run.uuid));
    entry.Add("finished", Json::String(run.finishedAt));
    entry.Add("source", Json::String(run.source));
    entry.Add("version", Json::String(run.programVersion));
    entry.Add("machine", MachineJson(run.machine));
    return entry;
}
// Where the run was started, with " (imported)" for a run from another store.
std::string SourceText(const std::string& source, const std::string& importedAt);
// Left-aligned columns under their heading, two blanks apart.
std::vector<std::string> AlignedTable(const std::vector<std::string>& heading,
                                      const std::vector<std::vector<std::string>>& rows);
