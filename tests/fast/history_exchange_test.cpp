// Runs that travel: ids made once and kept through the upgrade, stress runs kept beside benchmark
// runs, imports that never store a run twice and store nothing of a refused file.
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <set>
#include <thread>
#include <vector>

#include "history/machine_pattern.h"
#include "history/result_store.h"
#include "history/run_exchange.h"
#include "history/run_id.h"
#include "history/sqlite_db.h"
#include "history/store_schema.h"
#include "history/stress_store.h"
#include "support/history_records.h"

namespace {

using history_records::SampleRun;
using namespace std::chrono_literals;

// A stress run in which the error count alone varies, with a verdict to match. The id and uuid are
// left unset, because saving fills them in.
history::StressRecord SampleStress(std::uint64_t errors) {
    history::StressRecord run;
    run.finishedAt = "2026-12-16T06:00:00Z";
    run.programVersion = "1.0.0 build 8";
    run.source = "command line";
    run.machine = history_records::MachineA();
    run.plannedSeconds = 30;
    run.ranSeconds = 30.04;
    run.threads = 2;
    run.memoryBytes = 512ull << 20;
    // 21 GiB does not fit in 32 bits, so a store that narrowed the number would be noticed.
    run.bytesVerified = 21ull << 30;
    run.errors = errors;
    run.verdict = errors == 0 ? "PASS" : "FAIL";
    run.lowestClockMhz = 2950.5;
    run.highestCelsius = std::nullopt;  // a machine without sensors
    return run;
}

// A warning from the load fails the calling test, yet the runs that were read are still returned,
// so the caller's own checks report too.
std::vector<history::RunRecord> AllRuns(const std::filesystem::path& store) {
    const auto loaded = history::LoadRuns(store);
    EXPECT_EQ(loaded.warning, "");
    return loaded.runs;
}

// Collects the runs in the order the callback receives them, newest first. Passing nullopt sets no
// limit on their number. The returned string is the error and is empty on success.
std::vector<history::StressRecord> AllStressRuns(const std::filesystem::path& store) {
    std::vector<history::StressRecord> runs;
    EXPECT_EQ(history::ReadNewestStressRuns(store, std::nullopt,
                                            [&](const auto& run) { runs.push_back(run); }),
              "");
    return runs;
}

// Reads the schema number that SQLite keeps in the database header. The connection is read-only,
// so looking at the version cannot itself bring the store up to date. The result is -1 if the
// query gives no row.
int Version(const std::filesystem::path& store) {
    history::Database db(store, history::Database::Mode::ReadOnly, 0ms);
    history::Statement version = db.Prepare("PRAGMA user_version");
    return version.Step() ? int(version.Integer(0)) : -1;
}

// The committed version-1 fixture, or the same brought to version 2 by the version-2 step alone.
void PlaceOldStore(const std::filesystem::path& store, int version) {
    // copy_file does not create folders and throws if the target exists, so this comes first and a
    // store can be placed just once in a folder. Working on a copy leaves the committed fixture
    // unchanged.
    std::filesystem::create_directories(store.parent_path());
    std::filesystem::copy_file(
        std::filesystem::path(KESTROVIA_FIXTURES) / "history" / "results-v1.sqlite", store);
    if (version == 1) return;
    history::Database db(store, history::Database::Mode::ReadWrite, 0ms);
    // Runs the first upgrade step by hand instead of saving a run, because a save would take the
    // store to the newest schema and skip past version 2.
    for (const std::string_view statement : history::kUpgrades[0].statements)
        if (!statement.empty()) db.Execute(statement);
    // The number has to be set as well: without it the store would have the new tables but still
    // report version 1.
    db.Execute("PRAGMA user_version = 2");
}

// The parameter is the schema version that the store starts from.
class OldStore : public ::testing::TestWithParam<int> {};

// Reads the old store as it stands, upgrades it through a save, and reads it again to compare run
// by run. A second save then checks that the ids written by the upgrade are not made anew.
TEST_P(OldStore, UpgradeKeepsEveryRunAndTheIdsItsReadingShowed) {
    TempFolder temp;
    PlaceOldStore(temp.Store(), GetParam());
    ASSERT_EQ(Version(temp.Store()), GetParam());
    const auto before = AllRuns(temp.Store());
    ASSERT_EQ(before.size(), 4u);
    for (const auto& run : before)
        EXPECT_EQ(run.uuid, history::ContentRunId(run))
            << "an old store read as it is: ids from content";

    // Saving is what triggers the upgrade. A stress run is saved here so that the list of
    // benchmark runs stays at four and can be matched index by index.
    history::StressRecord stress = SampleStress(0);
    const auto saved = history::SaveStressRun(temp.Store(), stress);
    ASSERT_TRUE(saved.saved) << saved.warning;
    EXPECT_EQ(Version(temp.Store()), history::kStoreSchema);

    const auto after = AllRuns(temp.Store());
    ASSERT_EQ(after.size(), before.size());
    std::set<std::string> ids;
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].id, before[i].id);
        EXPECT_EQ(after[i].finishedAt, before[i].finishedAt);
        EXPECT_EQ(after[i].machine.processorName, before[i].machine.processorName);
        EXPECT_EQ(after[i].totalScore, before[i].totalScore);
        EXPECT_EQ(after[i].workloads.size(), before[i].workloads.size());
        EXPECT_TRUE(history::IsRunId(after[i].uuid)) << after[i].uuid;
        EXPECT_EQ(after[i].uuid, before[i].uuid) << "the upgrade keeps the ids a reading showed";
        // In the text form of a UUID, position 14 holds the version digit and position 19 the
        // variant, which is 8, 9, a or b. Version 5 is derived from a name by hashing, so the same
        // content gives the same id again.
        EXPECT_EQ(after[i].uuid[14], '5') << "a name-based UUID: " << after[i].uuid;
        EXPECT_NE(std::string("89ab").find(after[i].uuid[19]), std::string::npos) << after[i].uuid;
        EXPECT_EQ(after[i].importedAt, "");
        ids.insert(after[i].uuid);
    }
    // A set drops duplicates, so an equal size proves that no two runs share an id.
    EXPECT_EQ(ids.size(), before.size()) << "every run its own id";

    // Made once: a later save keeps them.
    history::RunRecord another = SampleRun(140);
    ASSERT_TRUE(history::SaveRun(temp.Store(), another).saved);
    const auto later = AllRuns(temp.Store());
    ASSERT_EQ(later.size(), 5u);
    for (std::size_t i = 0; i < after.size(); ++i) EXPECT_EQ(later[i].uuid, after[i].uuid);
    // The run just saved comes last, and its id must be valid and differ from those the upgrade
    // wrote.
    EXPECT_TRUE(history::IsRunId(later[4].uuid));
    EXPECT_EQ(ids.count(later[4].uuid), 0u);
    EXPECT_EQ(AllStressRuns(temp.Store()).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Versions, OldStore, ::testing::Values(1, 2),
                         [](const auto& c) { return "Version" + std::to_string(c.param); });

// Both runs carry the same finishing time, so the one saved later has to come first. They differ
// in temperature, duration, verdict and host, which would reveal a mix-up between the rows.
TEST(StressHistory, KeepsEveryMemberOfAStressRunNewestFirst) {
    TempFolder temp;
    history::StressRecord passed = SampleStress(0);
    history::StressRecord failed = SampleStress(3);
    failed.highestCelsius = 81.5;
    failed.ranSeconds = 12.5;
    failed.verdict = "INCOMPLETE";
    failed.machine.hostName = "web-1";
    failed.machine.machineId = "0123456789abcdef";
    ASSERT_TRUE(history::SaveStressRun(temp.Store(), passed).saved);
    ASSERT_TRUE(history::SaveStressRun(temp.Store(), failed).saved);
    // Saving writes the new id back into the record it was given, which is why the two records are
    // not const.
    EXPECT_TRUE(history::IsRunId(passed.uuid));
    EXPECT_NE(passed.uuid, failed.uuid);

    const auto runs = AllStressRuns(temp.Store());
    ASSERT_EQ(runs.size(), 2u);
    const history::StressRecord& back = runs[0];
    EXPECT_EQ(back.id, failed.id);
    EXPECT_EQ(back.uuid, failed.uuid);
    EXPECT_EQ(back.finishedAt, failed.finishedAt);
    EXPECT_EQ(back.source, "command line");
    EXPECT_EQ(back.machine.processorName, failed.machine.processorName);
    EXPECT_EQ(back.machine.physicalMemory, failed.machine.physicalMemory);
    EXPECT_EQ(back.machine.hostName, "web-1");
    EXPECT_EQ(back.machine.machineId, "0123456789abcdef");
    EXPECT_EQ(runs[1].machine.hostName, "") << "unknown stays unknown";
    EXPECT_EQ(back.plannedSeconds, 30);
    EXPECT_DOUBLE_EQ(back.ranSeconds, 12.5);
    EXPECT_EQ(back.threads, 2);
    EXPECT_EQ(back.memoryBytes, 512ull << 20);
    EXPECT_EQ(back.bytesVerified, 21ull << 30);
    EXPECT_EQ(back.errors, 3u);
    EXPECT_EQ(back.verdict, "INCOMPLETE");
    // 2950.5 and 81.5 are exact in binary, so plain equality holds after the trip through the
    // store.
    EXPECT_EQ(back.lowestClockMhz, 2950.5);
    EXPECT_EQ(back.highestCelsius, 81.5);
    // A temperature that was not measured must come back as absent and not as 0 degrees.
    EXPECT_FALSE(runs[1].highestCelsius.has_value());
    EXPECT_TRUE(AllRuns(temp.Store()).empty()) << "stress runs are not benchmark runs";

    // A stored number no run can have is refused, as for benchmark runs.
    history::Database(temp.Store(), history::Database::Mode::ReadWrite, 0ms)
        .Execute("UPDATE stress_runs SET highest_celsius = 1e300");
    // The temporary connection above is closed at the end of its statement, so the change is
    // committed before this read. The update reached both rows, so a limit of one run is enough to
    // meet the bad value.
    std::string error = history::ReadNewestStressRuns(temp.Store(), 1, [](const auto&) {});
    EXPECT_NE(error.find("impossible temperature"), std::string::npos) << error;
}

// Entries handed to an import one at a time; one of them may be refused.
history::ImportSource Entries(std::vector<history::ImportedRun> entries,
                              std::size_t refuseAt = SIZE_MAX) {
    // The closure owns its copy of the entries and its position in them, so a new call of Entries
    // starts again at the first one and the same list can be imported twice.
    return [entries = std::move(entries), refuseAt,
            next = std::size_t(0)](history::ImportedRun& run) mutable {
        if (next == refuseAt)
            throw history::ImportRefused("line " + std::to_string(next + 1) + ": refused");
        // Returning false tells the import that the input has ended.
        if (next == entries.size()) return false;
        run = entries[next++];
        return true;
    };
}

TEST(RunImport, AddsEachRunOnceMarkedAsImported) {
    TempFolder here, there;
    history::RunRecord local = SampleRun(100);
    ASSERT_TRUE(history::SaveRun(here.Store(), local).saved);
    history::RunRecord a = SampleRun(200, {"Other CPU", 8, 16ULL << 30, "6.5"});
    history::RunRecord b = SampleRun(300, {"Other CPU", 8, 16ULL << 30, "6.5"});
    history::StressRecord s = SampleStress(0);
    s.machine.hostName = "there";
    s.machine.machineId = "00000000000000bb";
    // The loop goes over pointers so that the saves put the new uuids into a and b themselves; the
    // checks further down compare against them.
    for (auto* run : {&a, &b}) ASSERT_TRUE(history::SaveRun(there.Store(), *run).saved);
    ASSERT_TRUE(history::SaveStressRun(there.Store(), s).saved);

    std::vector<history::ImportedRun> exported;
    // Benchmark runs and stress runs arrive through separate callbacks. Both append to the same
    // list, where ImportedRun can hold either kind.
    ASSERT_EQ(history::ReadForExport(
                  there.Store(), "", [&](const auto& run) { exported.emplace_back(run); },
                  [&](const auto& run) { exported.emplace_back(run); }),
              "");
    ASSERT_EQ(exported.size(), 3u);
    // The store's own run among them, and one twice in the same file: each is stored once.
    exported.emplace_back(local);
    // A copy is passed first because exported[0] refers into the vector that is growing;
    // emplace_back has to cope with that, and the standard requires it to.
    exported.emplace_back(exported[0]);

    history::ImportCounts counts;
    ASSERT_EQ(history::ImportRuns(here.Store(), Entries(exported), counts), "");
    // Five entries: a, b and s are new, while the local run and the repeated one are already there
    // by the time they are reached.
    EXPECT_EQ(counts.added, 3);
    EXPECT_EQ(counts.alreadyStored, 2);
    // The same counts object is used again: 5 and not 7 shows that an import starts its counts
    // afresh instead of adding to them.
    ASSERT_EQ(history::ImportRuns(here.Store(), Entries(exported), counts), "");
    EXPECT_EQ(counts.added, 0);
    EXPECT_EQ(counts.alreadyStored, 5);

    const auto runs = AllRuns(here.Store());
    ASSERT_EQ(runs.size(), 3u);
    // An empty import time marks a run made here; the imported ones carry the moment they were
    // brought in.
    EXPECT_EQ(runs[0].importedAt, "");
    EXPECT_EQ(runs[1].uuid, a.uuid);
    EXPECT_TRUE(history::IsUtcTime(runs[1].importedAt)) << runs[1].importedAt;
    EXPECT_EQ(runs[2].totalScore, 300);
    EXPECT_EQ(runs[2].workloads.size(), b.workloads.size());
    const auto stress = AllStressRuns(here.Store());
    ASSERT_EQ(stress.size(), 1u);
    EXPECT_EQ(stress[0].uuid, s.uuid);
    EXPECT_EQ(stress[0].machine.hostName, "there");
    EXPECT_EQ(stress[0].machine.machineId, "00000000000000bb");
    EXPECT_FALSE(stress[0].importedAt.empty());

    // --compare stays with the runs made here; --compare --machine takes the imported ones.
    history::Comparison own;
    // The two imported benchmark runs are in the store by now, yet the local run still counts as
    // having no earlier run.
    ASSERT_EQ(history::ReadComparison(here.Store(), own), "");
    ASSERT_TRUE(own.last);
    EXPECT_EQ(own.last->uuid, local.uuid);
    EXPECT_EQ(own.earlierRuns, 0);
    history::Comparison across;
    ASSERT_EQ(
        history::ReadMachineComparison(here.Store(), history::MachinePattern("other cpu"), across),
        "");
    ASSERT_TRUE(across.last);
    EXPECT_EQ(across.last->uuid, local.uuid);
    EXPECT_EQ(across.earlierRuns, 2);
    ASSERT_EQ(across.machines.size(), 1u);
    EXPECT_EQ(across.machines[0].processorName, "Other CPU");
    EXPECT_EQ(across.rows.back().row.name, "Total Score");
    // The others scored 200 and 300, so their median is 250, and the local 100 lies 60% below it.
    EXPECT_EQ(across.rows.back().earlierMedian, 250);
    ASSERT_TRUE(across.rows.back().differencePercent);
    EXPECT_DOUBLE_EQ(*across.rows.back().differencePercent, -60);
    // A pattern that matches no machine is not an error: the call succeeds and reports no runs on
    // the other side.
    history::Comparison none;
    ASSERT_EQ(
        history::ReadMachineComparison(here.Store(), history::MachinePattern("no such"), none), "");
    EXPECT_EQ(none.earlierRuns, 0);
}

// An import refused into a store that did not exist leaves no store behind.
TEST(RunImport, ARefusedImportIntoNoStoreLeavesNoFile) {
    TempFolder here;
    std::vector<history::ImportedRun> entries{SampleRun(100), SampleRun(200)};
    int given = 0;
    history::ImportCounts counts;
    const std::string error = history::ImportRuns(
        here.Store(),
        [&](history::ImportedRun& run) {
            // The refusal comes on the second call, after one good run was accepted, so the import
            // already has work to undo.
            if (given == 1) throw history::ImportRefused("line 2: refused");
            run = entries[std::size_t(given++)];
            return true;
        },
        counts);
    EXPECT_NE(error.find("line 2: refused"), std::string::npos) << error;
    // The folder may remain, but it must be empty: neither the database nor a journal or other
    // side file of SQLite is left in it.
    ASSERT_TRUE(std::filesystem::exists(here.Store().parent_path()));
    EXPECT_TRUE(std::filesystem::is_empty(here.Store().parent_path()));
}

// --compare --machine: the other side holds only other machines' runs, never this machine's own
// earlier runs beyond the recent ones, whatever the pattern matches.
TEST(MachineComparison, LeavesThisMachinesOwnRunsOutOfTheOthers) {
    TempFolder here;
    for (const std::int32_t total : {100, 110, 120, 130}) {
        history::RunRecord own = SampleRun(total);
        ASSERT_TRUE(history::SaveRun(here.Store(), own).saved);
    }
    // These share their processor with the runs made here and differ in host name and machine id,
    // so the pattern matches both sides and the identity alone can tell them apart.
    std::vector<history::ImportedRun> imported{SampleRun(300), SampleRun(310)};
    for (auto& run : imported) {
        std::get<history::RunRecord>(run).machine.hostName = "other";
        std::get<history::RunRecord>(run).machine.machineId = "00000000000000aa";
    }
    history::ImportCounts counts;
    ASSERT_EQ(history::ImportRuns(here.Store(), Entries(imported), counts), "");
    history::Comparison across;
    // The last argument limits this machine's side to its two most recent runs. The older two, 100
    // and 110, also match the pattern and must not move over to the other side.
    ASSERT_EQ(history::ReadMachineComparison(here.Store(), history::MachinePattern("test cpu"),
                                             across, 2),
              "");
    EXPECT_EQ(across.recentRuns, 2);
    EXPECT_EQ(across.earlierRuns, 2) << "the two imported runs alone";
    // The middle of 300 and 310. One of this machine's own runs among them would pull it below
    // 305.
    EXPECT_EQ(across.rows.back().earlierMedian, 305);
}

// A save that finds an older store held by another program waits for it longer than its busy
// timeout: that program may be bringing the store up to date, which takes a while for many runs.
TEST(OldStoreSave, WaitsForTheProgramBringingItUpToDate) {
    TempFolder temp;
    PlaceOldStore(temp.Store(), 1);
    // A raw SQLite connection plays the other program, so that it holds its lock independently of
    // the store's own code.
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open_v2(temp.Store().c_str(), &holder, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Takes the write lock at once instead of at the first write. In WAL mode others can still
    // read, so the save can see that the store is old but cannot start to change it.
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // Lets go after 600 ms, six times the busy timeout given to the save below, so a save that
    // relied on that timeout alone would fail.
    std::thread release([holder] {
        std::this_thread::sleep_for(600ms);
        sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    });
    history::RunRecord run = SampleRun(200);
    const auto outcome = history::SaveRun(temp.Store(), run, 100ms);
    // The thread still uses the connection until its COMMIT is done, so it is joined before the
    // connection is closed.
    release.join();
    sqlite3_close(holder);
    EXPECT_TRUE(outcome.saved) << outcome.warning;
    // The fixture's four runs and the new one.
    EXPECT_EQ(AllRuns(temp.Store()).size(), 5u);
}

TEST(RunImport, ARefusedEntryStoresNothingOfTheFile) {
    TempFolder here;
    history::RunRecord local = SampleRun(100);
    ASSERT_TRUE(history::SaveRun(here.Store(), local).saved);
    history::RunRecord a = SampleRun(200);
    // With an id of its own this run would be accepted as new, so its absence afterwards is due to
    // the refusal and not to a duplicate.
    a.uuid = history::NewRunId();
    history::ImportCounts counts;
    const std::string error =
        history::ImportRuns(here.Store(), Entries({a, SampleStress(0)}, 2), counts);
    EXPECT_EQ(error, "nothing was imported: line 3: refused");
    EXPECT_EQ(counts.added, 0);
    EXPECT_EQ(AllRuns(here.Store()).size(), 1u);
    EXPECT_TRUE(AllStressRuns(here.Store()).empty());
}

// Letters of any script match in either case.
TEST(MachinePattern, LettersMatchInEitherCase) {
    // The text is UTF-8 written as bytes. The literal is split before the e because a hex escape
    // takes in every hex digit that follows, and e is one of them.
    const history::Machine machine{
        "\xC3\x84\xC3\x96\xC3\x9C Stra\xC3\x9F"
        "e CPU \xCE\xA3\xCE\xA9",
        2, 8ULL << 30, "6.1"};
    // A pattern may match anywhere in the name but has to match as one run of letters: the last
    // one repeats a letter that does not follow there, so it fails.
    const std::pair<std::string, bool> cases[] = {
        {"\xC3\xA4\xC3\xB6\xC3\xBC", true},  // äöü for ÄÖÜ
        {"STRA\xC3\x9F"
         "E",
         true},                      // STRAßE
        {"\xCF\x83\xCF\x89", true},  // σω for ΣΩ
        {"cpu", true},
        {"\xC3\xA4\xC3\xB6\xC3\xBC\xC3\xA4", false},
    };
    for (const auto& [pattern, matches] : cases)
        EXPECT_EQ(history::MachinePattern(pattern).Matches(machine), matches) << pattern;
}

// The finishing times sit on both sides of a midnight, to pin the edge of the range. A bare day
// means from its first second on, and a run that finished exactly at the given moment is included.
TEST(RunExport, TakesTheRunsFinishedSinceADayOrAMoment) {
    TempFolder temp;
    for (const char* finished :
         {"2026-12-14T23:59:59Z", "2026-12-15T00:00:00Z", "2026-12-16T08:30:00Z"}) {
        history::RunRecord run = SampleRun(100);
        run.finishedAt = finished;
        ASSERT_TRUE(history::SaveRun(temp.Store(), run).saved);
    }
    // Counts benchmark runs alone; the second callback, for stress runs, does nothing.
    const auto count = [&](const std::string& since) {
        int runs = 0;
        EXPECT_EQ(history::ReadForExport(
                      temp.Store(), since, [&](const auto&) { ++runs; }, [](const auto&) {}),
                  "");
        return runs;
    };
    EXPECT_EQ(count(""), 3);
    EXPECT_EQ(count("2026-12-15"), 2);
    EXPECT_EQ(count("2026-12-16T08:30:00Z"), 1);
    EXPECT_EQ(count("2026-12-16T08:30:01Z"), 0);
}

// Oldest first by when each run ended, however the store came by them (imported runs come late).
TEST(RunExport, ListsRunsOldestFirstWhateverOrderTheyWereAddedIn) {
    TempFolder temp;
    // Newest, oldest, middle: neither the order of adding nor its reverse gives the expected list,
    // so a sort by row id would be caught.
    const std::vector<std::string> added = {"2026-12-16T08:30:00Z", "2026-12-14T23:59:59Z",
                                            "2026-12-15T12:00:00Z"};
    for (const std::string& finished : added) {
        history::RunRecord run = SampleRun(100);
        run.finishedAt = finished;
        ASSERT_TRUE(history::SaveRun(temp.Store(), run).saved);
        history::StressRecord stress = SampleStress(0);
        stress.finishedAt = finished;
        ASSERT_TRUE(history::SaveStressRun(temp.Store(), stress).saved);
    }
    std::vector<std::string> runs, stressRuns;
    ASSERT_EQ(history::ReadForExport(
                  temp.Store(), "", [&](const auto& r) { runs.push_back(r.finishedAt); },
                  [&](const auto& r) { stressRuns.push_back(r.finishedAt); }),
              "");
    const std::vector<std::string> oldestFirst = {added[1], added[2], added[0]};
    EXPECT_EQ(runs, oldestFirst);
    EXPECT_EQ(stressRuns, oldestFirst);
}

// The first export meets a version 1 store, the second the store as the first one left it. Equal
// lists show that a run already exported keeps its id, which is what lets a later import recognise
// it.
TEST(RunExport, BringsAnOldStoreUpToDateSoThatItsIdsAreKept) {
    TempFolder temp;
    PlaceOldStore(temp.Store(), 1);
    std::vector<std::string> first, second;
    ASSERT_EQ(
        history::ReadForExport(
            temp.Store(), "", [&](const auto& r) { first.push_back(r.uuid); }, [](const auto&) {}),
        "");
    ASSERT_EQ(
        history::ReadForExport(
            temp.Store(), "", [&](const auto& r) { second.push_back(r.uuid); }, [](const auto&) {}),
        "");
    ASSERT_EQ(first.size(), 4u);
    EXPECT_EQ(first, second);
    EXPECT_TRUE(history::IsRunId(first[0]));
}

// An old store in a folder its reader may not write is exported as it is, with the ids the
// upgrade gives its runs (read in a child process, as another user when run as root).
TEST(RunExport, ReadsAnOldStoreItCannotUpgradeWithTheIdsAnUpgradeGives) {
    // Two copies of the same old store: one is upgraded to learn the expected ids, the other is
    // locked against writing and must give the same ids.
    TempFolder writable, readOnly;
    PlaceOldStore(writable.Store(), 1);
    PlaceOldStore(readOnly.Store(), 1);
    std::vector<std::string> upgraded;
    ASSERT_EQ(history::ReadForExport(
                  writable.Store(), "", [&](const auto& r) { upgraded.push_back(r.uuid); },
                  [](const auto&) {}),
              "");
    // Makes sure that the comparison in the child is not between two empty lists.
    ASSERT_EQ(upgraded.size(), 4u);
    ASSERT_EQ(Version(writable.Store()), history::kStoreSchema);

    const std::filesystem::path folder = readOnly.Store().parent_path();
    // Permission bits do not hold root back, so when run as root the store is given to another
    // user, and the child becomes that user before it reads.
    if (geteuid() == 0) {
        for (const std::filesystem::path& path : {folder, readOnly.Store()})
            ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
    }
    // The outer folder is opened up so that the other user can reach the store inside it.
    std::filesystem::permissions(readOnly.Path(), std::filesystem::perms::all);
    // Without write permission on the folder SQLite cannot create its journal beside the store,
    // and the file itself is made read-only below.
    std::filesystem::permissions(
        folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                    std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
    std::filesystem::permissions(
        readOnly.Store(), std::filesystem::perms::owner_read | std::filesystem::perms::others_read);
    // A child process is needed because giving up root cannot be undone, and the tests that follow
    // still need the original user.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first: once the user id is no longer root's, setgid would be refused.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
        std::vector<std::string> read;
        const std::string error = history::ReadForExport(
            readOnly.Store(), "", [&](const auto& r) { read.push_back(r.uuid); },
            [](const auto&) {});
        if (!error.empty()) {
            std::fprintf(stderr, "%s\n", error.c_str());
            _exit(3);
        }
        // _exit skips the destructors and exit handlers, so the child neither removes the parent's
        // temporary folders nor reports test results of its own. The exit status carries the
        // outcome to the parent.
        _exit(read == upgraded ? 0 : 4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "3: not read, 4: other ids";
    // The reading worked without changing the store, so its schema number is still the old one.
    EXPECT_EQ(Version(readOnly.Store()), 1) << "left as it was";
}

// The leap years cover the whole rule: 2024 divides by 4, 2000 by 400, while 1900 divides by 100
// but not by 400 and so has no 29 February. Hour 24, a blank in place of the T and a missing Z are
// refused as well.
TEST(RunRecordTimes, AcceptOnlyMomentsThatExist) {
    for (const char* good :
         {"2026-12-16T08:30:00Z", "2024-02-29T23:59:59Z", "2000-02-29T00:00:00Z"})
        EXPECT_TRUE(history::IsUtcTime(good)) << good;
    for (const char* bad : {"2026-12-16", "2026-13-01T00:00:00Z", "2023-02-29T00:00:00Z",
                            "1900-02-29T00:00:00Z", "2026-12-16T24:00:00Z", "2026-12-16 08:30:00Z",
                            "2026-12-16T08:30:00", "2026-12-1a", "2026-04-31T00:00:00Z", ""})
        EXPECT_FALSE(history::IsUtcTime(bad)) << bad;
    // The second argument also admits a day without a time, but the day must still exist.
    EXPECT_TRUE(history::IsUtcTime("2026-12-16", true));
    EXPECT_FALSE(history::IsUtcTime("2026-12-32", true));
}

}  // namespace
