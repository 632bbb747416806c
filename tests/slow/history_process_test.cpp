// --history and --compare as the program prints them: a store that cannot be read gives its error
// alone, text from the store reaches the terminal harmless, long histories are listed in pages.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <fstream>

#include "history/result_store.h"
#include "history/sqlite_db.h"
#include "support/history_records.h"

namespace {

struct Printed {
    int exitCode = -1;
    QByteArray out, err;
};

// dataHome empty: neither XDG_DATA_HOME nor HOME is set.
Printed RunKestrovia(const QStringList& args, const std::filesystem::path& dataHome) {
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_DATA_HOME", "HOME"}) environment.remove(name);
    environment.insert("LC_ALL", "C.UTF-8");
    if (!dataHome.empty()) environment.insert("XDG_DATA_HOME", QString::fromStdString(dataHome.string()));
    program.setProcessEnvironment(environment);
    program.start(KESTROVIA_BINARY, args);
    EXPECT_TRUE(program.waitForFinished(60 * 1000)) << args.join(' ').toStdString();
    return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1, program.readAllStandardOutput(),
            program.readAllStandardError()};
}

struct Unreadable {
    const char* name;
    void (*make)(const std::filesystem::path& store);  // nullptr: no data home at all
    const char* said;
};

void Corrupt(const std::filesystem::path& store) {
    std::filesystem::create_directories(store.parent_path());
    std::ofstream(store) << std::string(4096, 'x');
}

void FolderIsAFile(const std::filesystem::path& store) { std::ofstream(store.parent_path()) << "in the way"; }

void StoreIsAFolder(const std::filesystem::path& store) { std::filesystem::create_directories(store); }

class HistoryUnreadable : public ::testing::TestWithParam<Unreadable> {};

TEST_P(HistoryUnreadable, SaysOnlyTheErrorAndEndsWithOne) {
    TempFolder temp;
    if (GetParam().make) GetParam().make(temp.Store());
    for (const char* mode : {"--history", "--compare"}) {
        for (const QStringList& args : {QStringList{mode}, QStringList{mode, "--json"}}) {
            const Printed printed = RunKestrovia(args, GetParam().make ? temp.Path() : std::filesystem::path());
            EXPECT_EQ(printed.exitCode, 1) << args.join(' ').toStdString();
            EXPECT_EQ(printed.out, "") << args.join(' ').toStdString();
            EXPECT_TRUE(printed.err.contains(GetParam().said)) << printed.err.toStdString();
            EXPECT_EQ(printed.err.count('\n'), 1) << printed.err.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Stores, HistoryUnreadable,
                         ::testing::Values(Unreadable{"Corrupt", Corrupt, "not a database"},
                                           Unreadable{"FolderIsAFile", FolderIsAFile, "is not a folder"},
                                           Unreadable{"StoreIsAFolder", StoreIsAFolder, "is a folder, not a file"},
                                           Unreadable{"NoDataHome", nullptr, "no place to keep results"}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(HistoryProcess, EscapeSequencesFromTheStoreAreNotPrinted) {
    TempFolder temp;
    history::RunRecord run = history_records::SampleRun(
        100, {"Evil \x1b]0;owned\x07 CPU \x1b[2J\xc2\x9b" "2J", 2, 8ULL << 30, "6.1\x1b[31m"});
    ASSERT_TRUE(history::SaveRun(temp.Store(), run).saved);
    for (const char* mode : {"--history", "--compare"}) {
        const Printed printed = RunKestrovia({mode}, temp.Path());
        ASSERT_EQ(printed.exitCode, 0) << printed.err.toStdString();
        EXPECT_FALSE(printed.out.contains('\x1b')) << mode;
        EXPECT_FALSE(printed.out.contains('\x07')) << mode;
        EXPECT_FALSE(printed.out.contains("\xc2\x9b")) << mode;
        EXPECT_TRUE(printed.out.contains("Evil \xef\xbf\xbd]0;owned\xef\xbf\xbd CPU")) << printed.out.toStdString();
    }
    // JSON keeps the text, escaped.
    const Printed json = RunKestrovia({"--history", "--json"}, temp.Path());
    const QJsonObject document = QJsonDocument::fromJson(json.out).object();
    EXPECT_EQ(document.value("runs").toArray().at(0).toObject().value("machine").toObject().value("processor").toString(),
              QString::fromStdString(run.machine.processorName));
}

TEST(HistoryProcess, ListsTheNewestRunsFirstInPages) {
    TempFolder temp;
    for (int total = 1; total <= 25; ++total) {
        history::RunRecord run = history_records::SampleRun(total);
        ASSERT_TRUE(history::SaveRun(temp.Store(), run).saved);
    }
    const auto rows = [&](const QStringList& args) {
        const Printed printed = RunKestrovia(args, temp.Path());
        EXPECT_EQ(printed.exitCode, 0) << printed.err.toStdString();
        return printed.out.count("Test CPU 3000");
    };
    EXPECT_EQ(rows({"--history"}), 20);
    EXPECT_EQ(rows({"--history", "--limit", "2"}), 2);
    EXPECT_EQ(rows({"--history", "--limit=all"}), 25);

    const Printed json = RunKestrovia({"--history", "--limit", "all", "--json"}, temp.Path());
    ASSERT_EQ(json.exitCode, 0);
    EXPECT_TRUE(json.out.startsWith("{\n  \"schema\": 2,\n  \"version\": \"")) << json.out.left(80).toStdString();
    QJsonParseError error{};
    const QJsonArray runs = QJsonDocument::fromJson(json.out, &error).object().value("runs").toArray();
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    ASSERT_EQ(runs.size(), 25);
    EXPECT_EQ(runs.first().toObject().value("run").toInt(), 25);
    EXPECT_EQ(runs.last().toObject().value("run").toInt(), 1);

    for (const char* wrong : {"0", "-3", "some", ""}) {
        const Printed refused = RunKestrovia({"--history", "--limit", wrong}, temp.Path());
        EXPECT_EQ(refused.exitCode, 2) << wrong;
    }
    EXPECT_EQ(RunKestrovia({"--compare", "--limit", "3"}, temp.Path()).exitCode, 2);
}

}  // namespace
