// The program's own JSON output, from the program run as a user runs it (with short durations and
// small sizes), validated against the published schema by a real JSON Schema validator.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <string>
#include <utility>
#include <vector>

#include "support/program_process.h"
#include "support/schema_check.h"

namespace {

TEST(JsonSchemaProcess, EveryModesJsonOutputFitsTheSchema) {
    QTemporaryDir dataHome;
    const std::vector<std::pair<std::string, QStringList>> modes{
        {"report.json", {"--report", "--json"}},
        {"stress.json", {"--stress", "2s", "--memory", "16M", "--json"}},
        {"stress-one-thread.json",
         {"--stress", "1s", "--threads", "1", "--memory", "8M", "--json"}},
        {"latency.json", {"--latency", "--json"}},
        {"bandwidth.json", {"--bandwidth", "--json"}},
        {"history.json", {"--history", "--json"}},
        {"compare.json", {"--compare", "--json"}},
    };
    std::vector<std::pair<std::string, std::string>> documents;
    for (const auto& [name, args] : modes) {
        ProgramRun run = RunKestrovia(args, dataHome.path());
        EXPECT_EQ(run.exitCode, 0) << name << ": " << run.err;
        documents.emplace_back(name, std::move(run.out));
    }
    const CheckedFiles checked = ValidateAgainstSchema(documents);
    EXPECT_EQ(checked.exitCode, 0) << checked.output;
    for (const auto& [name, text] : documents)
        EXPECT_EQ(checked.Verdict(name), "ok") << name << "\n" << text;
}

}  // namespace
