// --history and --compare as the program prints them: a store that cannot be read gives its error
// alone, text from the store reaches the terminal harmless, long histories are listed in pages.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "history/result_store.h"
#include "history/run_exchange.h"
#include "history/sqlite_db.h"
#include "support/history_records.h"

namespace {

using namespace std::chrono_literals;

// What one finished program left behind. The two streams are kept apart because several tests
// require one of them to be empty or to hold a single line; an exit code of -1 stands for a
// program that crashed.
struct Printed {
    int exitCode = -1;
    QByteArray out, err;
};

// dataHome empty: neither XDG_DATA_HOME nor HOME is set.
Printed RunKestrovia(const QStringList& args, const std::filesystem::path& dataHome) {
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The display variables go so that the program runs without a window system, and the two home
    // variables so that it cannot reach the real store of the user running the tests.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_DATA_HOME", "HOME"})
        environment.remove(name);
    // A fixed UTF-8 locale keeps the printed bytes the same wherever the tests run, which the
    // comparisons with non-ASCII text need.
    environment.insert("LC_ALL", "C.UTF-8");
    if (!dataHome.empty())
        environment.insert("XDG_DATA_HOME", QString::fromStdString(dataHome.string()));
    program.setProcessEnvironment(environment);
    program.start(KESTROVIA_BINARY, args);
    // Waits for up to a minute. A failure here is reported with the arguments, and the caller
    // still gets whatever was printed.
    EXPECT_TRUE(program.waitForFinished(60 * 1000)) << args.join(' ').toStdString();
    return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1,
            program.readAllStandardOutput(), program.readAllStandardError()};
}

// One way in which a store cannot be read: `make` puts it in place at the given path, and `said`
// is a part of the error message expected for it. `name` becomes the end of the test's name.
struct Unreadable {
    const char* name;
    void (*make)(const std::filesystem::path& store);  // nullptr: no data home at all
    const char* said;
};

// A file of 4096 letters has no SQLite header, so it exists and can be opened but is not a
// database.
void Corrupt(const std::filesystem::path& store) {
    std::filesystem::create_directories(store.parent_path());
    std::ofstream(store) << std::string(4096, 'x');
}

// Writes a file at the path where the store's folder belongs, so the store's path leads through
// something that is not a folder.
void FolderIsAFile(const std::filesystem::path& store) {
    std::ofstream(store.parent_path()) << "in the way";
}

// Here the folder is made at the path of the store itself, so the name exists but cannot be opened
// as a file.
void StoreIsAFolder(const std::filesystem::path& store) {
    std::filesystem::create_directories(store);
}

// Found only after the newer runs were read: the oldest run holds a score no run can have.
void DamagedOldestRun(const std::filesystem::path& store) {
    // The runs are saved in order, so the first gets id 1, the one changed below. A failed ASSERT
    // leaves this helper alone, not the test that called it.
    for (int total = 1; total <= 3; ++total) {
        history::RunRecord run = history_records::SampleRun(total);
        ASSERT_TRUE(history::SaveRun(store, run).saved);
    }
    history::Database db(store, history::Database::Mode::ReadWrite,
                         std::chrono::milliseconds(1000));
    // The score is changed by SQL directly in the saved row, after SaveRun has accepted the run
    // with its normal values.
    db.Execute("UPDATE runs SET alu_score = -5 WHERE id = 1");
}

class HistoryUnreadable : public ::testing::TestWithParam<Unreadable> {};

// Each store is made once and then read by four commands: both modes, each as text and as JSON.
// Every one must print nothing to standard output, even with --json, so that a script never takes
// part of a listing for a whole one.
TEST_P(HistoryUnreadable, SaysOnlyTheErrorAndEndsWithOne) {
    TempFolder temp;
    if (GetParam().make) GetParam().make(temp.Store());
    for (const char* mode : {"--history", "--compare"}) {
        for (const QStringList& args : {QStringList{mode}, QStringList{mode, "--json"}}) {
            const Printed printed =
                RunKestrovia(args, GetParam().make ? temp.Path() : std::filesystem::path());
            EXPECT_EQ(printed.exitCode, 1) << args.join(' ').toStdString();
            EXPECT_EQ(printed.out, "") << args.join(' ').toStdString();
            EXPECT_TRUE(printed.err.contains(GetParam().said)) << printed.err.toStdString();
            // One newline means one line of error: no second message and no usage text after it.
            EXPECT_EQ(printed.err.count('\n'), 1) << printed.err.toStdString();
        }
    }
}

// The function at the end names each test after its case, so a failure reads HistoryUnreadable and
// then, say, Corrupt instead of an index. GoogleTest wants these names unique and without blanks.
INSTANTIATE_TEST_SUITE_P(
    Stores, HistoryUnreadable,
    ::testing::Values(Unreadable{"Corrupt", Corrupt, "not a database"},
                      Unreadable{"FolderIsAFile", FolderIsAFile, "is not a folder"},
                      Unreadable{"StoreIsAFolder", StoreIsAFolder, "is a folder, not a file"},
                      Unreadable{"DamagedOldestRun", DamagedOldestRun, "impossible ALU score"},
                      Unreadable{"NoDataHome", nullptr, "no place to keep results"}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(HistoryProcess, EscapeSequencesFromTheStoreAreNotPrinted) {
    TempFolder temp;
    // The name holds a sequence that sets the terminal's title, one that clears the screen, and
    // the same clearing with U+009B, the single-character form of ESC and "[", as its two UTF-8
    // bytes. The literal is split before "2J" because a hex escape takes in every hex digit that
    // follows, and \x9b2 would be another number.
    history::RunRecord run =
        history_records::SampleRun(100, {"Evil \x1b]0;owned\x07 CPU \x1b[2J\xc2\x9b"
                                         "2J",
                                         2, 8ULL << 30, "6.1\x1b[31m"});
    ASSERT_TRUE(history::SaveRun(temp.Store(), run).saved);
    for (const char* mode : {"--history", "--compare"}) {
        const Printed printed = RunKestrovia({mode}, temp.Path());
        ASSERT_EQ(printed.exitCode, 0) << printed.err.toStdString();
        EXPECT_FALSE(printed.out.contains('\x1b')) << mode;
        EXPECT_FALSE(printed.out.contains('\x07')) << mode;
        EXPECT_FALSE(printed.out.contains("\xc2\x9b")) << mode;
        // Each control character is replaced by U+FFFD, the bytes EF BF BD, and the printable rest
        // stays. So ESC "]0;owned" BEL is shown as the mark, "]0;owned" and the mark again.
        EXPECT_TRUE(printed.out.contains("Evil \xef\xbf\xbd]0;owned\xef\xbf\xbd CPU"))
            << printed.out.toStdString();
    }
    // JSON keeps the text, escaped.
    const Printed json = RunKestrovia({"--history", "--json"}, temp.Path());
    const QJsonObject document = QJsonDocument::fromJson(json.out).object();
    EXPECT_EQ(document.value("runs")
                  .toArray()
                  .at(0)
                  .toObject()
                  .value("machine")
                  .toObject()
                  .value("processor")
                  .toString(),
              QString::fromStdString(run.machine.processorName));
}

TEST(HistoryProcess, ListsTheNewestRunsFirstInPages) {
    TempFolder temp;
    for (int total = 1; total <= 25; ++total) {
        history::RunRecord run = history_records::SampleRun(total);
        ASSERT_TRUE(history::SaveRun(temp.Store(), run).saved);
    }
    // Counts the listed runs by the processor name of the sample machine, which stands once in
    // each row. A failing program is reported here, so the callers need only compare counts.
    const auto rows = [&](const QStringList& args) {
        const Printed printed = RunKestrovia(args, temp.Path());
        EXPECT_EQ(printed.exitCode, 0) << printed.err.toStdString();
        return printed.out.count("Test CPU 3000");
    };
    // Of the 25 runs a plain listing shows a page of 20. The limit is accepted both as a separate
    // argument and after an equals sign.
    EXPECT_EQ(rows({"--history"}), 20);
    EXPECT_EQ(rows({"--history", "--limit", "2"}), 2);
    EXPECT_EQ(rows({"--history", "--limit=all"}), 25);

    const Printed json = RunKestrovia({"--history", "--limit", "all", "--json"}, temp.Path());
    ASSERT_EQ(json.exitCode, 0);
    // Looks at the raw text because a parsed QJsonObject no longer tells the order of its keys or
    // the indentation, and this line fixes both for the start of the document.
    EXPECT_TRUE(json.out.startsWith("{\n  \"schema\": 2,\n  \"version\": \""))
        << json.out.left(80).toStdString();
    QJsonParseError error{};
    const QJsonArray runs =
        QJsonDocument::fromJson(json.out, &error).object().value("runs").toArray();
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    ASSERT_EQ(runs.size(), 25);
    // Newest first: the run saved last has number 25 and leads, number 1 ends the list.
    EXPECT_EQ(runs.first().toObject().value("run").toInt(), 25);
    EXPECT_EQ(runs.last().toObject().value("run").toInt(), 1);

    // Zero, a negative number, a word and an empty text are all refused with 2, the code for a
    // wrong command line; a store that cannot be read gives 1.
    for (const char* wrong : {"0", "-3", "some", ""}) {
        const Printed refused = RunKestrovia({"--history", "--limit", wrong}, temp.Path());
        EXPECT_EQ(refused.exitCode, 2) << wrong;
    }
    // A valid number is refused as well when the option stands beside --compare.
    EXPECT_EQ(RunKestrovia({"--compare", "--limit", "3"}, temp.Path()).exitCode, 2);
}

// Two machines, each with its own store (its own XDG_DATA_HOME) and its own description: their runs
// travel by --export and --import, each run once however often the file is imported.
TEST(HistoryProcess, TwoMachinesExchangeRunsWithoutDuplicates) {
    TempFolder first, second, files;
    const history::Machine machineA{"Alpha CPU 1000", 4, 16ULL << 30, "6.1.0-a"};
    const history::Machine machineB{"Beta CPU 2000", 2, 8ULL << 30, "6.1.0-b"};
    // These three totals have the median 300, which the comparison at the end of the test relies
    // on.
    for (const std::int32_t total : {200, 300, 400}) {
        history::RunRecord run = history_records::SampleRun(total, machineA);
        ASSERT_TRUE(history::SaveRun(first.Store(), run).saved);
    }
    history::RunRecord own = history_records::SampleRun(100, machineB);
    ASSERT_TRUE(history::SaveRun(second.Store(), own).saved);

    const auto exported = files.Path() / "alpha.jsonl";
    const QString exportedName = QString::fromStdString(exported.string());
    const Printed written = RunKestrovia({"--export", exportedName}, first.Path());
    ASSERT_EQ(written.exitCode, 0) << written.err.toStdString();
    EXPECT_TRUE(written.out.contains("Exported 3 runs")) << written.out.toStdString();
    std::ifstream in(exported);
    int lines = 0;
    // Each line is parsed by itself, since the export is one JSON object per line and not one
    // document for the file. The loop counts the lines, and three runs must give three.
    for (std::string line; std::getline(in, line); ++lines) {
        QJsonParseError error{};
        const QJsonObject object =
            QJsonDocument::fromJson(QByteArray::fromStdString(line), &error).object();
        EXPECT_EQ(error.error, QJsonParseError::NoError) << line;
        // The schema stands on each line, so a line can be understood without the ones before it.
        EXPECT_TRUE(object.value("schema").isDouble()) << line;
        EXPECT_EQ(object.value("run")
                      .toObject()
                      .value("machine")
                      .toObject()
                      .value("processor")
                      .toString(),
                  "Alpha CPU 1000");
    }
    EXPECT_EQ(lines, 3);

    const Printed imported = RunKestrovia({"--import", exportedName}, second.Path());
    ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    EXPECT_TRUE(imported.out.contains("Imported 3 runs")) << imported.out.toStdString();
    // The same file a second time adds nothing, yet it is no error: the exit code stays 0 and the
    // message tells that the three were known.
    const Printed again = RunKestrovia({"--import", exportedName}, second.Path());
    ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_TRUE(again.out.contains("Imported 0 runs")) << again.out.toStdString();
    EXPECT_TRUE(again.out.contains("all 3 are already stored")) << again.out.toStdString();

    // And back: the first machine takes the second's own run, not its own three again.
    const auto back = files.Path() / "beta.jsonl";
    ASSERT_EQ(
        RunKestrovia({"--export", QString::fromStdString(back.string())}, second.Path()).exitCode,
        0);
    // The second store now holds four runs, its own and the three imported ones, and all four were
    // exported. The first machine therefore finds one new run and three it already has.
    const Printed returned =
        RunKestrovia({"--import", QString::fromStdString(back.string())}, first.Path());
    EXPECT_TRUE(returned.out.contains("Imported 1 run from")) << returned.out.toStdString();
    EXPECT_TRUE(returned.out.contains("3 already stored")) << returned.out.toStdString();

    const Printed listed = RunKestrovia({"--history"}, second.Path());
    // The mark tells imported runs from the machine's own, so it appears three times although four
    // runs are stored.
    EXPECT_EQ(listed.out.count("report (imported)"), 3) << listed.out.toStdString();
    const QJsonArray runs =
        QJsonDocument::fromJson(RunKestrovia({"--history", "--json"}, second.Path()).out)
            .object()
            .value("runs")
            .toArray();
    ASSERT_EQ(runs.size(), 4);
    // An imported run carries the time of its import as text; a run made on this machine has null
    // there. The own run stands last in the list, at index 3.
    EXPECT_TRUE(runs.at(0).toObject().value("importedAt").isString());
    EXPECT_TRUE(runs.at(3).toObject().value("importedAt").isNull()) << "the machine's own run";

    // The second machine's last run (its own, total 100) beside the first machine's median (300).
    const Printed compared = RunKestrovia({"--compare", "--machine", "alpha cpu"}, second.Path());
    ASSERT_EQ(compared.exitCode, 0) << compared.err.toStdString();
    EXPECT_TRUE(
        compared.out.contains("beside the median of 3 runs of the machines matching 'alpha cpu'"))
        << compared.out.toStdString();
    EXPECT_TRUE(compared.out.contains("against Alpha CPU 1000, 4 logical processors"))
        << compared.out.toStdString();
    // The last total is 100 and the median 300, so the change is (100 - 300) / 300, or -66.7%.
    EXPECT_TRUE(compared.out.contains("-66.7%")) << compared.out.toStdString();
    const QJsonObject json =
        QJsonDocument::fromJson(
            RunKestrovia({"--compare", "--machine", "ALPHA", "--json"}, second.Path()).out)
            .object();
    EXPECT_EQ(json.value("last").toObject().value("scores").toObject().size(), 4);
    EXPECT_EQ(json.value("machines").toArray().size(), 1);
    // The total is the last of the rows. It must give the same 100 and 300 as the text above, this
    // time as numbers.
    const QJsonObject total = json.value("rows").toArray().last().toObject();
    EXPECT_EQ(total.value("name").toString(), "Total Score");
    EXPECT_EQ(total.value("last").toDouble(), 100);
    EXPECT_EQ(total.value("earlierMedian").toDouble(), 300);
    // Plain --compare stays on this machine, without the imported runs.
    EXPECT_TRUE(
        RunKestrovia({"--compare"}, second.Path()).out.contains("no earlier run on this machine"));
}

// A good line of an export file: one sample run saved in `store` and exported into `files` by the
// program; empty when either failed.
std::string GoodLine(TempFolder& store, TempFolder& files) {
    // Failures are returned as an empty string because ASSERT can only be used in functions that
    // return void; the callers assert that the line is not empty.
    history::RunRecord run = history_records::SampleRun(100);
    if (!history::SaveRun(store.Store(), run).saved) return {};
    const auto good = files.Path() / "good.jsonl";
    if (RunKestrovia({"--export", QString::fromStdString(good.string())}, store.Path()).exitCode !=
        0)
        return {};
    std::string line;
    // getline drops the newline, so callers can put the line into their own files with whatever
    // ending a case needs.
    std::getline(std::ifstream(good), line);
    return line;
}

TEST(HistoryProcess, ABadLineImportsNothingOfItsFile) {
    TempFolder store, files;
    const std::string line = GoodLine(store, files);
    ASSERT_FALSE(line.empty());

    // A store that has had no runs yet, so the count of zero below also shows that the valid first
    // line was not kept.
    TempFolder other;
    // The good line is cut just before its "id" key and given a new id there. The two braces that
    // follow close the run and the object around it, so the second line is still well-formed JSON
    // and is refused for its id, not for its syntax.
    const auto bad = files.Path() / "bad.jsonl";
    // A valid line, then one whose id was changed into an escape sequence.
    std::ofstream(bad) << line << "\n"
                       << line.substr(0, line.find("\"id\":")) << "\"id\":\"\\u001b[2J\"}}\n";
    const Printed refused =
        RunKestrovia({"--import", QString::fromStdString(bad.string())}, other.Path());
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains("nothing was imported: line 2 of"))
        << refused.err.toStdString();
    // The message may describe the bad id but must not send its escape character to the terminal.
    EXPECT_FALSE(refused.err.contains('\x1b'));
    EXPECT_EQ(history::LoadRuns(other.Store()).runs.size(), 0u);

    // A folder in place of the file is a failure while importing, so it ends with 1. The two
    // commands after it are wrong as typed, a date with the day first and --machine without
    // --compare, and end with 2.
    EXPECT_EQ(
        RunKestrovia({"--import", QString::fromStdString(files.Path().string())}, other.Path())
            .exitCode,
        1);
    EXPECT_EQ(RunKestrovia({"--export", "x.jsonl", "--since", "16.12.2026"}, store.Path()).exitCode,
              2);
    EXPECT_EQ(RunKestrovia({"--history", "--machine", "x"}, store.Path()).exitCode, 2);
}

// The line a refusal names is the line of the file, the last one counted whether or not a newline
// ends it.
TEST(HistoryProcess, ARefusedLineIsNamedByItsNumber) {
    // One receiving store serves all four cases, as none of them may add a run to it.
    TempFolder store, files, other;
    const std::string line = GoodLine(store, files);
    ASSERT_FALSE(line.empty());
    const std::string bad = "{\"kind\":\"nothing\"}";
    // The fourth case has a good line, an empty one, the bad one and a good one. The empty line is
    // not what is refused, but it counts, so the bad line is number 3. The first and third cases
    // end without a newline and are still numbered 1 and 2.
    const struct {
        std::string text;
        const char* said;
    } cases[] = {{bad, "line 1 of"},
                 {bad + "\n", "line 1 of"},
                 {line + "\n" + bad, "line 2 of"},
                 {line + "\n\n" + bad + "\n" + line, "line 3 of"}};
    for (const auto& file : cases) {
        const auto path = files.Path() / "bad.jsonl";
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the program reads it. Truncating removes the previous case.
        std::ofstream(path, std::ios::trunc) << file.text;
        const Printed refused =
            RunKestrovia({"--import", QString::fromStdString(path.string())}, other.Path());
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_TRUE(refused.err.contains(QByteArray("nothing was imported: ") + file.said))
            << refused.err.toStdString();
    }
}

// A stress run from the command line is kept (unless --no-save) and listed with the benchmark runs.
TEST(HistoryProcess, StressRunsAreKeptAndListed) {
    TempFolder store;
    // One second, one thread and 8 MiB keep the run short; the values return in the JSON checks
    // below.
    const QStringList stress{"--stress", "1s", "--threads", "1", "--memory", "8M"};
    const Printed ran = RunKestrovia(stress, store.Path());
    ASSERT_EQ(ran.exitCode, 0) << ran.err.toStdString();
    // The same run with --no-save must succeed too but leave no trace, which is why the listing
    // below has one row and not two.
    ASSERT_EQ(RunKestrovia(stress + QStringList{"--no-save"}, store.Path()).exitCode, 0);

    const Printed listed = RunKestrovia({"--history"}, store.Path());
    ASSERT_EQ(listed.exitCode, 0) << listed.err.toStdString();
    EXPECT_TRUE(listed.out.contains("Stress runs:")) << listed.out.toStdString();
    EXPECT_EQ(listed.out.count("command line"), 1) << listed.out.toStdString();
    EXPECT_TRUE(listed.out.contains("PASS")) << listed.out.toStdString();

    const QJsonObject json =
        QJsonDocument::fromJson(RunKestrovia({"--history", "--json"}, store.Path()).out).object();
    const QJsonArray runs = json.value("stressRuns").toArray();
    ASSERT_EQ(runs.size(), 1);
    const QJsonObject kept = runs.at(0).toObject();
    EXPECT_EQ(kept.value("verdict").toString(), "PASS");
    EXPECT_EQ(kept.value("threads").toInt(), 1);
    // The 8M of the command line are 8 times 2 to the 20th, or 8388608 bytes. JSON numbers are
    // read as doubles, which hold such a value exactly.
    EXPECT_EQ(kept.value("memoryBytes").toDouble(), 8 << 20);
    EXPECT_GT(kept.value("bytesVerified").toDouble(), 0);
    EXPECT_EQ(kept.value("errors").toInt(), 0);
    EXPECT_EQ(kept.value("plannedSeconds").toInt(), 1);
    EXPECT_TRUE(kept.value("id").isString());
    const QJsonObject machine = kept.value("machine").toObject();
    EXPECT_FALSE(machine.value("hostName").toString().isEmpty()) << "kept with the run";

    // Stress runs travel too, with the machine's names.
    TempFolder other, files;
    const QString file = QString::fromStdString((files.Path() / "stress.jsonl").string());
    ASSERT_EQ(RunKestrovia({"--export", file}, store.Path()).exitCode, 0);
    // The receiving store is empty, so the single stress run counts as new, and its listing then
    // marks it as imported.
    EXPECT_TRUE(RunKestrovia({"--import", file}, other.Path()).out.contains("Imported 1 run"));
    EXPECT_TRUE(RunKestrovia({"--history"}, other.Path()).out.contains("command line (imported)"));
    const QJsonObject imported =
        QJsonDocument::fromJson(RunKestrovia({"--history", "--json"}, other.Path()).out)
            .object()
            .value("stressRuns")
            .toArray()
            .at(0)
            .toObject();
    // Compares the whole machine object, so the host name and every other field must come through
    // export and import unchanged.
    EXPECT_EQ(imported.value("machine").toObject(), machine);
}

// A home folder that is a link (as image-based systems make /home): runs are saved and read.
TEST(HistoryProcess, AHomeBehindALinkKeepsItsRuns) {
    TempFolder base;
    std::filesystem::create_directories(base.Path() / "var" / "home" / "user");
    // The target is relative, and a relative link is resolved from the folder that holds it: home
    // leads to var/home beside it.
    std::filesystem::create_directory_symlink("var/home", base.Path() / "home");
    // Only the path down to "user" exists so far. The program has to make .local, share and its
    // own folder itself, behind the link.
    const std::filesystem::path data = base.Path() / "home" / "user" / ".local" / "share";
    const Printed ran = RunKestrovia({"--stress", "1s", "--threads", "1", "--memory", "8M"}, data);
    EXPECT_EQ(ran.exitCode, 0) << ran.err.toStdString();
    // A warning that the run was not saved fails the test here; the listing below then shows that
    // the run can be found again through the same link.
    EXPECT_FALSE(ran.err.contains("not saved")) << ran.err.toStdString();
    const Printed listed = RunKestrovia({"--history"}, data);
    EXPECT_EQ(listed.exitCode, 0) << listed.err.toStdString();
    EXPECT_TRUE(listed.out.contains("PASS")) << listed.out.toStdString();
}

// The program run as another user when the test runs as root (root may write any folder, and a
// store it cannot write is what needs a private copy), with `temporary` as TMPDIR and its output
// thrown away. Returns its process id.
pid_t StartAsReader(const std::filesystem::path& dataHome, const std::filesystem::path& temporary,
                    const std::vector<const char*>& args) {
    // The parent returns at once with the child's id and has to wait for it. The child never
    // returns from this function: it either becomes the program or ends with _exit, so the test's
    // own code and destructors do not run a second time.
    const pid_t child = fork();
    if (child != 0) return child;
    // The group is changed first, because once the user is no longer root the process may not
    // change it. The codes 120 here and 121 below tell a failed start from the program's own exit
    // codes.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(120);
    setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
    setenv("TMPDIR", temporary.c_str(), 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    // execv takes an array of non-const pointers ended by a null pointer, hence the casts and the
    // last element. It returns only when it fails, and then the child ends with 121.
    std::vector<char*> argv{const_cast<char*>(KESTROVIA_BINARY)};
    for (const char* arg : args) argv.push_back(const_cast<char*>(arg));
    argv.push_back(nullptr);
    execv(KESTROVIA_BINARY, argv.data());
    _exit(121);
}

// A signal while a store we may not write is read ends the program before it removes its private
// copy of the store; the next program that makes one removes what the ended one left.
TEST(HistoryProcess, ACopyLeftByASignalIsRemovedByTheNextReader) {
    // The store is built in `live`, read from `copied`, and `temporary` is where the reader puts
    // its private copy, so that anything found there comes from the programs started here.
    TempFolder live, copied, temporary;
    const std::filesystem::path store = copied.Store();
    {
        // Many runs, all in the write-ahead log (a reader holds the store so nothing is folded
        // in), so that the read takes long enough to be interrupted.
        history::RunRecord first = history_records::SampleRun(1);
        // This first run creates the store, which must exist before the holder opens it.
        ASSERT_TRUE(history::SaveRun(live.Store(), first).saved);
        history::Database holder(live.Store(), history::Database::Mode::ReadWrite, 1000ms);
        holder.Execute("SELECT count(*) FROM runs");
        int added = 0;
        history::ImportCounts counts;
        // ImportRuns calls the function for one run after another until it returns false, here
        // after 4000 runs with totals from 100 to 4099. An empty string as the result means
        // success.
        ASSERT_EQ(history::ImportRuns(
                      live.Store(),
                      [&added](history::ImportedRun& run) {
                          if (added == 4000) return false;
                          run = history_records::SampleRun(100 + added++);
                          return true;
                      },
                      counts),
                  "");
        // The files are copied while the holder is still open. SQLite folds the log into the store
        // and removes it when the last connection closes, so after this block there would be no
        // log to copy.
        std::filesystem::create_directories(store.parent_path());
        std::filesystem::copy_file(live.Store(), store);
        std::filesystem::copy_file(live.Store().string() + "-wal", store.string() + "-wal");
    }
    // As root the reader will run as user 65534. Making that user the owner lets the owner
    // permissions set below apply to it.
    if (geteuid() == 0) {
        for (const std::filesystem::path& path : {copied.Path(), store.parent_path(), store,
                                                  std::filesystem::path(store.string() + "-wal")})
            ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
    }
    namespace fs = std::filesystem;
    fs::permissions(copied.Path(), fs::perms::owner_all | fs::perms::others_exec);
    // Without write permission on the folder, no files can be made beside the store, as SQLite
    // would need for reading through the log; the reader has to work on a private copy instead.
    fs::permissions(store.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
    // Open to everyone, since the reader may run as a user other than the one who made the folder.
    fs::permissions(temporary.Path(), fs::perms::all);

    const pid_t reader =
        StartAsReader(copied.Path(), temporary.Path(), {"--history", "--limit", "all"});
    ASSERT_GT(reader, 0);
    const auto giveUp = std::chrono::steady_clock::now() + 30s;
    // The first entry in the folder shows that the reader has begun its copy. Looking every 100
    // microseconds lets the signal arrive before the reader is done and has cleaned up; after 30
    // seconds the loop gives up.
    while (fs::is_empty(temporary.Path()) && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(100us);
    // Harmless if the reader has already ended: until waitpid collects it, its process id cannot
    // go to another process.
    kill(reader, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(reader, &status, 0), reader);
    // An empty folder means there is no leftover for the next program to remove, so the test has
    // nothing to show and is skipped, not failed.
    if (fs::is_empty(temporary.Path())) GTEST_SKIP() << "the read ended before the signal";

    // This reader is left to finish. It must remove the leftover copy as well as its own.
    const pid_t next =
        StartAsReader(copied.Path(), temporary.Path(), {"--history", "--limit", "1"});
    ASSERT_EQ(waitpid(next, &status, 0), next);
    // The exit code has a meaning only for a program that ended by itself, so that is asserted
    // first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(temporary.Path()))
        left.push_back(entry.path().filename());
    // front() is evaluated only when the expectation fails, and then the list has at least one
    // name.
    EXPECT_TRUE(left.empty()) << left.front();
}

// After every program, whatever it did with the store, its folder holds the store alone: no
// write-ahead log and no index of it, from a write, a read, or a read of a store we may not write.
TEST(HistoryProcess, OnlyTheStoreIsLeftInItsFolder) {
    TempFolder data, files;
    const std::filesystem::path folder = data.Path() / "kestrovia";
    // The names are sorted because a directory iterator gives them in no particular order, and a
    // failure should read the same each time.
    const auto left = [&folder] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> storeAlone{"results.sqlite"};
    const QString exported = QString::fromStdString((files.Path() / "runs.jsonl").string());
    // The order matters: the first program creates the store, and --export writes the file that
    // --import reads next. The folder is checked after each one, so a failure names the program
    // that left something.
    const std::vector<QStringList> programs{
        {"--stress", "1s", "--threads", "1", "--memory", "8M"},
        {"--history"},
        {"--history", "--json"},
        {"--compare"},
        {"--export", exported},
        {"--import", exported},
        {"--stress", "1s", "--threads", "1", "--memory", "8M", "--json"}};
    for (const QStringList& args : programs) {
        const Printed ran = RunKestrovia(args, data.Path());
        EXPECT_EQ(ran.exitCode, 0) << args.join(' ').toStdString() << ": " << ran.err.toStdString();
        EXPECT_EQ(left(), storeAlone) << args.join(' ').toStdString();
    }
    // A store we may read but not write (unless we are root, who may write anything).
    std::filesystem::permissions(folder / "results.sqlite", std::filesystem::perms::owner_read);
    for (const QStringList& args : {QStringList{"--history"}, QStringList{"--compare", "--json"}}) {
        const Printed ran = RunKestrovia(args, data.Path());
        EXPECT_EQ(ran.exitCode, 0) << args.join(' ').toStdString() << ": " << ran.err.toStdString();
        // The verdict is looked for in the --history output only; for --compare the exit code and
        // the folder are what counts.
        EXPECT_TRUE(ran.out.contains("PASS") || args.contains("--compare"))
            << ran.out.toStdString();
        EXPECT_EQ(left(), storeAlone) << "0400: " << args.join(' ').toStdString();
    }
}

// A store written before runs had ids: its runs show the same ids every time it is read, and its
// upgrade keeps exactly those.
TEST(HistoryProcess, AnOlderStoresRunsHaveTheIdsItsUpgradeGives) {
    TempFolder data, files;
    std::filesystem::create_directories(data.Path() / "kestrovia");
    // The store is a copy, so the upgrade at the end of the test does not change the fixture.
    std::filesystem::copy_file(std::string(KESTROVIA_FIXTURES) + "/history/results-v1.sqlite",
                               data.Path() / "kestrovia" / "results.sqlite");
    // Reads the ids through the program, in the order of the listing. --limit all keeps a long
    // store from being cut to one page.
    const auto ids = [&data] {
        const Printed listed = RunKestrovia({"--history", "--json", "--limit", "all"}, data.Path());
        EXPECT_EQ(listed.exitCode, 0) << listed.err.toStdString();
        std::vector<std::string> found;
        for (const QJsonValue run :
             QJsonDocument::fromJson(listed.out).object().value("runs").toArray()) {
            EXPECT_TRUE(run.toObject().value("id").isString()) << listed.out.toStdString();
            found.push_back(run.toObject().value("id").toString().toStdString());
        }
        return found;
    };
    const std::vector<std::string> before = ids();
    // With no runs at all the comparisons below would hold without showing anything.
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(ids(), before) << "read twice";
    // A set drops duplicates, so equal sizes mean that no two runs share an id.
    EXPECT_EQ(std::set<std::string>(before.begin(), before.end()).size(), before.size())
        << "each its own";
    // --export brings the store up to date first.
    const QString exported = QString::fromStdString((files.Path() / "runs.jsonl").string());
    ASSERT_EQ(RunKestrovia({"--export", exported}, data.Path()).exitCode, 0);
    // The vectors are compared element by element, so the upgrade must keep the order of the runs
    // as well as their ids.
    EXPECT_EQ(ids(), before) << "after the upgrade";
}

}  // namespace
