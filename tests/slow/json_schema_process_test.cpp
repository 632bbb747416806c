// The program's own JSON output of every mode, from the program run as a user runs it (with short
// durations and small sizes), validated against the published schema by a real JSON Schema
// validators (python-jsonschema and ajv), formats checked.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>
#include <utility>
#include <vector>

#include "support/program_process.h"
#include "support/schema_check.h"

namespace {

TEST(JsonSchemaProcess, EveryModesJsonOutputFitsTheSchema) {
    QTemporaryDir dataHome;
    QTemporaryDir files;
    const QString exported = files.filePath("runs.jsonl");
    // The benchmark first, so that the history, the comparison and the export have a run to show.
    const std::vector<std::pair<std::string, QStringList>> modes{
        {"bench.json", {"--bench", "--json"}},
        {"diag.json", {"--diag", "--tests", "7", "--json"}},
        {"report.json", {"--report", "--json"}},
        {"stress.json", {"--stress", "2s", "--memory", "16M", "--json"}},
        {"stress-one-thread.json",
         {"--stress", "1s", "--threads", "1", "--memory", "8M", "--json"}},
        {"latency.json", {"--latency", "--json"}},
        {"bandwidth.json", {"--bandwidth", "--json"}},
        {"history.json", {"--history", "--json"}},
        {"compare.json", {"--compare", "--json"}},
        {"machine.json", {"--compare", "--machine", "a", "--json"}},
        {"machines.json", {"--machines", "--json"}},
        {"export", {"--export", exported}},
    };
    std::vector<std::pair<std::string, std::string>> documents;
    for (const auto& [name, args] : modes) {
        ProgramRun run = RunKestrovia(args, dataHome.path());
        EXPECT_EQ(run.exitCode, 0) << name << ": " << run.err;
        documents.emplace_back(name, std::move(run.out));
    }
    // The export's lines, a document each.
    QFile lines(exported);
    ASSERT_TRUE(lines.open(QIODevice::ReadOnly));
    documents.back() = {"export.jsonl", lines.readAll().toStdString()};
    EXPECT_NE(documents.back().second.find("\"kind\":\"benchmark\""), std::string::npos)
        << documents.back().second;
    EXPECT_NE(documents.back().second.find("\"kind\":\"stress\""), std::string::npos)
        << documents.back().second;
    // And the store's folder holds the store alone once they have all ended.
    EXPECT_EQ(QDir(dataHome.filePath("kestrovia")).entryList(QDir::Files | QDir::Hidden),
              QStringList{"results.sqlite"});
    const CheckedFiles checked = ValidateAgainstSchema(documents);
    EXPECT_EQ(checked.exitCode, 0) << checked.output;
    for (const auto& [name, text] : documents)
        EXPECT_EQ(checked.Verdict(name), "ok") << name << "\n" << text;
}

}  // namespace
