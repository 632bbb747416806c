// The lines of an export read back: every member as written, and anything else refused with what
// is wrong, never stored half-read.
#include "app/documents/run_lines.h"

#include <gtest/gtest.h>

#include <string>

#include "app/modes/run_line_reader.h"
#include "history/run_id.h"
#include "support/history_records.h"

namespace {

// Checks the text form of benchmark and stress runs in both directions. Sample records go through
// RunLine or StressRunLine and back through ReadRunLine, and the members are compared. For
// refusals, a valid line is written first, Changed swaps one piece of its text, and ExpectRefused
// checks that ReadRunLine throws ImportRefused with the expected words. Because the rest of the
// line stays valid, a refusal can be put down to that one change. The sample values therefore
// matter: many tests search for them literally.
history::RunRecord ExportedRun() {
    // The processor name carries an escape character, quotes and a newline to exercise the
    // escaping. The memory size, 2^40 + 4096 = 1099511631872, needs more than 32 bits, and a later
    // case looks for exactly those digits.
    history::RunRecord run = history_records::SampleRun(
        1234, {"Evil \x1b[2J CPU \"quoted\"\n", 64, (1ULL << 40) + 4096, "6.1.0-13-amd64"});
    // This number belongs to the local store; the "id" member of a line holds the uuid instead.
    run.id = 17;
    run.uuid = history::NewRunId();
    // A fraction on purpose: rounded to the MHz it is 2098, while cutting it to 2097 would fall
    // outside the tolerance checked below.
    run.coreClockMhz = 2097.6;
    run.importedAt = "2026-12-15T10:00:00Z";
    return run;
}

history::StressRecord ExportedStress() {
    history::StressRecord run;
    run.id = 3;
    run.uuid = history::NewRunId();
    run.finishedAt = "2026-12-16T06:00:00Z";
    run.programVersion = "1.0.0 build 8";
    run.source = "window";
    run.machine = {"Test CPU", 2, 8ULL << 30, "6.1"};
    run.plannedSeconds = 600;
    // 312.5 here and 77.25 below have exact binary forms, so they can be compared for equality
    // after the trip through text.
    run.ranSeconds = 312.5;
    run.threads = 2;
    run.memoryBytes = 1ULL << 30;
    run.bytesVerified = 987654321012ULL;
    // Errors above 0 go with the verdict FAIL; the reader refuses a line where the two disagree.
    run.errors = 2;
    run.verdict = "FAIL";
    run.lowestClockMhz = 2950;
    run.highestCelsius = 77.25;
    return run;
}

TEST(RunLines, OneLineEachThatReadsBackAsWritten) {
    const history::RunRecord run = ExportedRun();
    const std::string line = RunLine(run);
    ASSERT_TRUE(line.ends_with("\n"));
    EXPECT_EQ(line.find('\n'), line.size() - 1) << "one line, a newline in a text escaped";
    EXPECT_TRUE(line.starts_with("{\"schema\":")) << line;
    EXPECT_NE(line.find("\"kind\":\"benchmark\""), std::string::npos) << line;

    // The line is read here without its newline and further down with it; both are accepted.
    // std::get throws if the reader returned the other kind of record, which fails the test.
    const auto back = std::get<history::RunRecord>(ReadRunLine(line.substr(0, line.size() - 1)));
    EXPECT_EQ(back.uuid, run.uuid);
    EXPECT_EQ(back.finishedAt, run.finishedAt);
    EXPECT_EQ(back.source, run.source);
    EXPECT_EQ(back.programVersion, run.programVersion);
    EXPECT_EQ(back.machine.processorName, run.machine.processorName) << "texts kept as they are";
    EXPECT_EQ(back.machine.logicalProcessors, 64);
    EXPECT_EQ(back.machine.physicalMemory, run.machine.physicalMemory);
    EXPECT_EQ(back.machine.kernelRelease, run.machine.kernelRelease);
    EXPECT_EQ(back.aluScore, run.aluScore);
    EXPECT_EQ(back.fpuScore, run.fpuScore);
    EXPECT_EQ(back.mtScore, run.mtScore);
    EXPECT_EQ(back.totalScore, 1234);
    EXPECT_EQ(back.mtInstances, run.mtInstances);
    // Asserted rather than expected, since the optional is dereferenced next; the workload count
    // is asserted for the same reason before the loop indexes both lists.
    ASSERT_TRUE(back.coreClockMhz);
    EXPECT_NEAR(*back.coreClockMhz, 2098, 0.5) << "the clock is kept to the MHz";
    ASSERT_EQ(back.workloads.size(), run.workloads.size());
    for (std::size_t i = 0; i < run.workloads.size(); ++i) {
        EXPECT_EQ(back.workloads[i].group, run.workloads[i].group);
        EXPECT_EQ(back.workloads[i].name, run.workloads[i].name);
        EXPECT_EQ(back.workloads[i].ms, run.workloads[i].ms);
        EXPECT_EQ(back.workloads[i].figure, run.workloads[i].figure);
    }
    EXPECT_EQ(back.importedAt, "") << "the receiving store marks its own imports";
    EXPECT_EQ(back.machine.hostName, "") << "a line of an older version has no identity";
    EXPECT_EQ(back.machine.machineId, "");

    // The first trip had no host name or machine id; this copy shows that both are carried once
    // they are set.
    history::RunRecord identified = run;
    identified.machine.hostName = "web-7";
    identified.machine.machineId = "0123456789abcdef";
    const auto machine = std::get<history::RunRecord>(ReadRunLine(RunLine(identified))).machine;
    EXPECT_EQ(machine.hostName, "web-7");
    EXPECT_EQ(machine.machineId, "0123456789abcdef");

    const history::StressRecord stress = ExportedStress();
    const std::string stressLine = StressRunLine(stress);
    const auto stressBack = std::get<history::StressRecord>(ReadRunLine(stressLine));
    EXPECT_EQ(stressBack.uuid, stress.uuid);
    EXPECT_EQ(stressBack.source, "window");
    EXPECT_EQ(stressBack.plannedSeconds, 600);
    EXPECT_DOUBLE_EQ(stressBack.ranSeconds, 312.5);
    EXPECT_EQ(stressBack.threads, 2);
    EXPECT_EQ(stressBack.memoryBytes, 1ULL << 30);
    EXPECT_EQ(stressBack.bytesVerified, 987654321012ULL);
    EXPECT_EQ(stressBack.errors, 2u);
    EXPECT_EQ(stressBack.verdict, "FAIL");
    EXPECT_EQ(stressBack.lowestClockMhz, 2950);
    EXPECT_EQ(stressBack.highestCelsius, 77.25);
}

// The line of ExportedRun with one text replaced.
std::string Changed(const std::string& from, const std::string& to, const std::string& line) {
    // Only the first match is replaced. A text that isn't found is reported here and the line
    // returned unchanged, so a change in the sample or the writer shows up as such and not just as
    // a line wrongly taken.
    const std::size_t at = line.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? line : line.substr(0, at) + to + line.substr(at + from.size());
}

// The text of the first workload of a line, as {"group":...}.
std::string FirstWorkload(const std::string& line) {
    // Starts just behind the opening bracket and ends with the first closing brace, which is kept.
    // This relies on a workload being a flat object with no brace in its texts: from
    // "workloads":[{"group":...},{...}] it returns {"group":...}.
    const std::size_t from = line.find("\"workloads\":[") + std::string("\"workloads\":[").size();
    return line.substr(from, line.find('}', from) + 1 - from);
}

// A line to be refused and a part of the message expected, not the whole message.
struct Case {
    std::string line;
    const char* said;
};

// Passes only if ImportRefused is thrown and its message contains the given words. Another
// exception type isn't caught here and fails the test by leaving it.
void ExpectRefused(const std::string& line, const char* said) {
    try {
        ReadRunLine(line);
        ADD_FAILURE() << "taken: " << line;
    } catch (const history::ImportRefused& refused) {
        EXPECT_NE(std::string(refused.what()).find(said), std::string::npos)
            << refused.what() << " for " << line;
    }
}

TEST(RunLines, HostileOrBrokenLinesAreRefusedSayingWhy) {
    history::RunRecord run = ExportedRun();
    // Fixed in place of the random id from ExportedRun, so that the cases can find and damage
    // known digits.
    run.uuid = "0f8fad5b-d9cb-469f-a165-70867728950e";
    run.machine.machineId = "0123456789abcdef";
    const std::string line = RunLine(run);
    // Each case breaks one rule. The version case writes "schema":99,"old": so that the former
    // value gets a key of its own and the line remains valid JSON. 2026-02-30 has the right form
    // but is no day of the calendar. A machine id in capitals or of 32 digits is refused, where 16
    // lowercase ones pass. The byte \xff is not UTF-8, so that line already fails as JSON.
    const Case cases[] = {
        {"", "not JSON"},
        {"{\"schema\": 1", "not JSON"},
        {"[1, 2]", "not a JSON object"},
        {Changed("{\"schema\":", "{\"schemata\":", line), "\"schema\" is missing"},
        {Changed("\"schema\":", "\"schema\":99,\"old\":", line), "newer version"},
        {Changed("\"kind\":\"benchmark\"", "\"kind\":\"latency\"", line), "\"kind\""},
        {Changed("0f8fad5b-d9cb", "0f8fad5b-d9cx", line), "\"id\" is not a run id"},
        {Changed("\"id\":\"0f8fad5b-d9cb-469f-a165-70867728950e\"", "\"id\":null", line),
         "\"id\" is not a text"},
        {Changed("\"finished\":\"2026-12-16T05:00:00Z\"", "\"finished\":\"2026-02-30T05:00:00Z\"",
                 line),
         "\"finished\""},
        {Changed("\"figure\":2468", "\"figure\":2468.5", line), "\"figure\" is not a whole number"},
        {Changed("\"figure\":2468", "\"figure\":99999999999", line),
         "\"figure\" is not a whole number"},
        {Changed("\"ms\":3000", "\"ms\":-1", line), "\"ms\""},
        {Changed(":64,", ":1e300,", line), "not a whole number from 1"},
        {Changed(":64,", ":\"64\",", line), "not a whole number"},
        {Changed("\"6.1.0-13-amd64\"", "\"" + std::string(600, 'x') + "\"", line),
         "\"kernel\" is too long"},
        {Changed(FirstWorkload(line), "7", line), "entry of \"workloads\""},
        {Changed("0123456789abcdef", "0123456789ABCDEF", line), "\"machineId\""},
        {Changed("0123456789abcdef", "0123456789abcdef0123456789abcdef", line), "\"machineId\""},
        {Changed("\"version\":\"1.0.0 build 8\"", "\"version\":\"\xff\"", line), "not JSON"},
        // JSON allows no raw control character in a text, and a lone half of a UTF-16 pair is no
        // character (it would be stored as '?').
        {Changed("\"1.0.0 build 8\"", "\"1.0.0\tbuild 8\"", line),
         "control character inside a text at character"},
        {Changed("\"1.0.0 build 8\"", "\"1.0.0\x01 build 8\"", line), "control character"},
        {Changed("\"1.0.0 build 8\"", "\"1.0.0 \\ud800build 8\"", line),
         "\"version\" holds half of a UTF-16 pair"},
        {Changed("\"1.0.0 build 8\"", "\"1.0.0 \\udc00\\ud800 8\"", line),
         "\"version\" holds half of a UTF-16 pair"},
    };
    for (const Case& c : cases) ExpectRefused(c.line, c.said);
}

// The range a refusal names is the range taken: the largest 64-bit number is read exactly, one
// more is refused, and a whole number written with an exponent is taken.
TEST(RunLines, TheRangeSaidIsTheRangeTaken) {
    const std::string stress = StressRunLine(ExportedStress());
    const std::string from = "\"memoryBytes\":1073741824";
    // Puts the number into the line as raw text, so the spelling itself is tested, and returns
    // what the reader made of it.
    const auto memory = [&](const std::string& written) {
        return std::get<history::StressRecord>(
                   ReadRunLine(Changed(from, "\"memoryBytes\":" + written, stress)))
            .memoryBytes;
    };
    // This is 2^63 - 1. A double can't hold it and would round it up to 2^63, so a reader that
    // went through floating point would fail here.
    EXPECT_EQ(memory("9223372036854775807"), 9223372036854775807ULL);
    EXPECT_EQ(memory("1.5e3"), 1500u);
    ExpectRefused(Changed(from, "\"memoryBytes\":9223372036854775808", stress),
                  "\"memoryBytes\" is not a whole number from 1 to 9223372036854775807");
}

// Texts are limited in characters, whatever their encoding takes: an emoji counts once.
TEST(RunLines, ATextOf512CharactersOfAnyKindIsTakenAndNoMore) {
    history::RunRecord run = ExportedRun();
    // These characters take one, two, three and four bytes in UTF-8. 512 of the last make 2048
    // bytes, or 1024 UTF-16 units, and must still pass, so neither bytes nor units may be what is
    // counted.
    for (const std::string character : {"x", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"}) {
        std::string longest;
        for (int i = 0; i < 512; ++i) longest += character;
        run.machine.processorName = longest;
        const auto back = std::get<history::RunRecord>(ReadRunLine(RunLine(run)));
        EXPECT_EQ(back.machine.processorName, longest);
        // The 513th character, one past the limit.
        run.machine.processorName = longest + character;
        EXPECT_THROW(ReadRunLine(RunLine(run)), history::ImportRefused) << character;
    }
}

// Runs this program cannot have made: nothing of them is taken.
TEST(RunLines, RunsNoProgramCouldHaveMadeAreRefused) {
    const std::string line = RunLine(ExportedRun());
    const std::string first = FirstWorkload(line);
    const std::string stress = StressRunLine(ExportedStress());
    // Well-formed JSON whose content doesn't fit a run. Removing the first workload leaves 23 and
    // doubling it makes 25; renaming one keeps 24, so those cases get past the count and reach the
    // check for duplicates or unknown names. Group and name are checked as a pair, in the
    // program's own spelling: "Fibonacci digits" is refused where "Fibonachi digits" is known. The
    // PASS case fails because the sample has two errors.
    const Case cases[] = {
        {Changed("\"mtInstances\":2", "\"mtInstances\":0", line), "\"mtInstances\""},
        {Changed(":64,", ":0,", line), "\"logicalProcessors\""},
        {Changed("\"physicalMemoryBytes\":1099511631872", "\"physicalMemoryBytes\":0", line),
         "\"physicalMemoryBytes\""},
        {Changed(line.substr(line.find("\"workloads\":[")), "\"workloads\":[]}}", line),
         "\"workloads\" is empty"},
        {Changed(first + ",", "", line), "has 23 entries, not the 24 of a run"},
        {Changed(first, first + "," + first, line), "has 25 entries, not the 24 of a run"},
        {Changed("Factorial formula", "Fibonachi digits", line), "names a workload twice"},
        {Changed("\"name\":\"Prime\"", "\"name\":\"Digit e\"", line), "names a workload twice"},
        {Changed("Fibonachi digits", "Fibonacci digits", line), "does not have"},
        {Changed("\"group\":\"ALU Speed\"", "\"group\":\"FPU Speed\"", line), "does not have"},
        {Changed("\"name\":\"Factorial\"", "\"name\":\"Brute force\"", line), "does not have"},
        {Changed("\"verdict\":\"FAIL\"", "\"verdict\":\"MAYBE\"", stress),
         "\"verdict\" is none of"},
        {Changed("\"verdict\":\"FAIL\"", "\"verdict\":\"PASS\"", stress),
         "not FAIL for a run with errors"},
        {Changed("\"threads\":2", "\"threads\":0", stress), "\"threads\""},
        {Changed("\"memoryBytes\":1073741824", "\"memoryBytes\":0", stress), "\"memoryBytes\""},
        // A workload's figure and time are above 0, or 0 and null where it was not measured.
        {Changed("\"figure\":2468", "\"figure\":-1", line),
         "\"figure\" is not a whole number from 0"},
        {Changed("\"figure\":2468", "\"figure\":-2147483648", line), "\"figure\""},
        {Changed("\"ms\":3000", "\"ms\":0", line), "\"ms\" is not a whole number from 1"},
    };
    for (const Case& c : cases) ExpectRefused(c.line, c.said);
}

}  // namespace
