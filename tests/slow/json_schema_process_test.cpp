// The program's own JSON output, from the program run as a user runs it (with short durations and
// small sizes), validated against the published schema by a real JSON Schema validator.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include <string>
#include <utility>
#include <vector>

#include "support/schema_check.h"

namespace {

std::pair<int, std::string> RunProgram(const QStringList& args, const QString& dataHome) {
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) environment.remove(name);
    environment.insert("LC_ALL", "C.UTF-8");
    environment.insert("XDG_DATA_HOME", dataHome);
    program.setProcessEnvironment(environment);
    program.start(KESTROVIA_BINARY, args);
    EXPECT_TRUE(program.waitForFinished(10 * 60 * 1000)) << args.join(' ').toStdString();
    return {program.exitCode(), program.readAllStandardOutput().toStdString()};
}

TEST(JsonSchemaProcess, EveryModesJsonOutputFitsTheSchema) {
    QTemporaryDir dataHome;
    const std::vector<std::pair<std::string, QStringList>> modes{
        {"report.json", {"--report", "--json"}},
        {"stress.json", {"--stress", "2s", "--memory", "16M", "--json"}},
        {"stress-one-thread.json", {"--stress", "1s", "--threads", "1", "--memory", "8M", "--json"}},
        {"latency.json", {"--latency", "--json"}},
        {"bandwidth.json", {"--bandwidth", "--json"}},
        {"history.json", {"--history", "--json"}},
        {"compare.json", {"--compare", "--json"}},
    };
    std::vector<std::pair<std::string, std::string>> documents;
    for (const auto& [name, args] : modes) {
        auto [exitCode, out] = RunProgram(args, dataHome.path());
        EXPECT_EQ(exitCode, 0) << name;
        documents.emplace_back(name, std::move(out));
    }
    const CheckedFiles checked = ValidateAgainstSchema(documents);
    EXPECT_EQ(checked.exitCode, 0) << checked.output;
    for (const auto& [name, text] : documents) EXPECT_EQ(checked.Verdict(name), "ok") << name << "\n" << text;
}

}  // namespace
