#include "app/modes/history_run.h"

#include <cstdio>

#include "app/cli/command_line.h"
#include "app/output/history_listing.h"
#include "history/compare.h"
#include "history/result_store.h"

namespace {

void Print(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) std::printf("%s\n", line.c_str());
}

}  // namespace

int RunHistoryReport(const CommandLine& options) {
    const auto store = history::StorePathFromEnvironment();
    const history::LoadOutcome loaded = history::LoadRuns(store);
    if (!loaded.warning.empty()) std::fprintf(stderr, "kestrovia: %s\n", loaded.warning.c_str());
    if (options.action == ProgramAction::Compare) {
        const history::Comparison comparison = history::CompareLast(loaded.runs);
        if (options.json) {
            std::fputs(ComparisonJson(comparison).Text().c_str(), stdout);
        } else {
            Print(ComparisonLines(comparison));
        }
    } else if (options.json) {
        std::fputs(HistoryJson(loaded.runs, store.string()).Text().c_str(), stdout);
    } else {
        Print(HistoryLines(loaded.runs, store.string()));
    }
    return loaded.warning.empty() ? 0 : 1;
}
