/*
 * Puts a fresh document head and a kind in front of a run's JSON and renders it as one
 * newline-ended line, so that lines of both kinds can follow each other.
 */
#include "app/documents/run_lines.h"

#include "app/documents/history_listing.h"
#include "app/documents/stress_listing.h"
#include "app/format/json_document.h"

namespace {

std::string Line(const char* kind, Json run) {
    Json line = JsonDocument();
    line.Add("kind", Json::String(kind));
    line.Add("run", std::move(run));
    return line.Line() + "\n";
}

}  // namespace

std::string RunLine(const history::RunRecord& run) {
    return Line(kBenchmarkKind, RunJson(run));
}

std::string StressRunLine(const history::StressRecord& run) {
    return Line(kStressKind, StressRunJson(run));
}
