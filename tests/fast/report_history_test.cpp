// Repeated runs, the history listing and the comparison as the report prints them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/documents/history_listing.h"
#include "app/documents/repeat_summary.h"
#include "app/format/figure_text.h"
#include "app/format/fixed_decimal.h"
#include "app/format/json.h"
#include "app/format/printable_text.h"
#include "support/history_records.h"
#include "support/stream_capture.h"

namespace {

using history_records::SampleRun;
using Runs = std::vector<std::optional<history::RunRecord>>;

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    return text;
}

TEST(RepeatSummary, MarksUnsteadyRowsAndSaysHowRepeatableTheTotalWas) {
    const Runs runs{SampleRun(100), std::nullopt, SampleRun(110), SampleRun(105)};
    const std::string text = Joined(RepeatSummaryLines(runs));
    EXPECT_NE(text.find("Repeated runs: 3 of 4 counted\n"), std::string::npos) << text;
    EXPECT_NE(text.find("1 run ended with a zero-millisecond error"), std::string::npos) << text;
    // Total 100, 105, 110: median 105, spread 10 / 105.
    EXPECT_NE(text.find("    Total Score                 105      100      110     9.5%  *\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("  System results\n"), std::string::npos) << text;
    EXPECT_TRUE(text.ends_with(
        "The total was not repeatable: it spread 9.5% over 3 runs (100 to 110), more "
        "than 5%; compare medians of several runs on an idle machine.\n"))
        << text;

    const std::string json = RepeatSummaryJson(runs).Text();
    EXPECT_NE(json.find("\"excluded\": 1"), std::string::npos) << json;
    EXPECT_NE(json.find("\"spread\": 0.0952,\n    \"unsteady\": true,\n    \"repeatable\": false"),
              std::string::npos)
        << json;
}

TEST(RepeatSummary, SteadyTotalAndEvenCount) {
    const std::string text = Joined(
        RepeatSummaryLines(Runs{SampleRun(100), SampleRun(101), SampleRun(102), SampleRun(103)}));
    EXPECT_NE(text.find("    Total Score               101.5      100      103     3.0%\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("The total was repeatable: it spread 3.0% over 4 runs (100 to 103).\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("zero-millisecond"), std::string::npos) << text;
    EXPECT_EQ(text.find("*"), std::string::npos) << "nothing to mark: " << text;

    const std::string none = Joined(RepeatSummaryLines(Runs{std::nullopt}));
    EXPECT_NE(none.find("No run was complete"), std::string::npos) << none;
    EXPECT_NE(RepeatSummaryJson(Runs{std::nullopt}).Text().find("\"total\": null"),
              std::string::npos);
}

TEST(HistoryListing, ComparesTheLastRunInPercent) {
    const std::vector<history::RunRecord> runs{SampleRun(100), SampleRun(120), SampleRun(121)};
    const history::Comparison comparison = history::CompareLast(runs);
    const std::string text = Joined(ComparisonLines(comparison));
    EXPECT_NE(text.find("beside the median of 2 earlier runs on this machine"), std::string::npos)
        << text;
    EXPECT_NE(
        text.find(
            "    Total Score                  121       110   1.100      +10.0%       -   range"
            "  faster\n"),
        std::string::npos)
        << text;
    const std::string json = ComparisonJson(comparison).Text();
    EXPECT_NE(
        json.find(
            "\"earlierMedian\": 110,\n      \"ratio\": 1.1,\n      \"differencePercent\": 10"),
        std::string::npos)
        << json;

    const std::string listing = Joined(HistoryLines(runs, "/tmp/store"));
    EXPECT_NE(listing.find("Result history: /tmp/store\n"), std::string::npos) << listing;
    EXPECT_NE(listing.find("Test CPU 3000, 2 logical processors, 8192 MiB"), std::string::npos)
        << listing;
    EXPECT_NE(Joined(HistoryLines({}, "x")).find("no runs stored yet"), std::string::npos);
    EXPECT_NE(Joined(ComparisonLines(history::CompareLast({}))).find("no run to compare"),
              std::string::npos);
}

TEST(FigureText, HalvesKeepTheirDecimal) {
    EXPECT_EQ(FigureText(60873), "60873");
    EXPECT_EQ(FigureText(60873.5), "60873.5");
    EXPECT_EQ(PercentText(0.0243), "2.4%");
    EXPECT_EQ(PercentText(-0.05, true), "-5.0%");
    EXPECT_EQ(PercentText(std::nullopt), "-");
    EXPECT_EQ(NumberJson(2.5).Text(), "2.5\n");
    EXPECT_EQ(NumberJson(std::nullopt).Text(), "null\n");
    EXPECT_EQ(FractionJson(0.123456).Text(), "0.1235\n");
}

}  // namespace

namespace {

// The streamed --history --json is the same document as the one built in memory.
TEST(HistoryJsonWriter, WritesWhatHistoryJsonBuilds) {
    for (const std::vector<history::RunRecord>& runs :
         {std::vector<history::RunRecord>{}, {SampleRun(100)}, {SampleRun(100), SampleRun(120)}}) {
        StreamCapture capture;
        HistoryJsonWriter writer(capture.File(), "/tmp/store");
        for (const auto& run : runs) writer.Add(run);
        writer.Finish();
        EXPECT_EQ(capture.Text(), HistoryJson(runs, "/tmp/store").Text());
    }
}

TEST(PrintableText, ReplacesControlsUnseenCharactersAndBrokenBytesOnly) {
    const std::string r = "\xEF\xBF\xBD";
    const std::pair<std::string, std::string> cases[] = {
        {"Intel(R) Core(TM) i7", "Intel(R) Core(TM) i7"},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {"a\x1b]0;title\x07z", "a" + r + "]0;title" + r + "z"},
        {"\x1b[2J\t\n\x7f", r + "[2J" + r + r + r},
        {"\xC2\x9B"
         "2J",
         r + "2J"},           // the eight-bit CSI
        {"\xFF\xC3", r + r},  // not UTF-8, and a sequence cut short
        {"\xC0\xAF", r + r},  // an overlong '/'
        // Bidirectional controls: "exe.txt" shown as "txt.exe" and the like.
        {"a\xE2\x80\xAEtxt.exe", "a" + r + "txt.exe"},
        {"\xE2\x81\xA6x\xE2\x81\xA9 \xE2\x80\x8F\xD8\x9C", r + "x" + r + " " + r + r},
        {"\xE2\x80\x94 \xE2\x80\xAF \xD8\xA8",
         "\xE2\x80\x94 \xE2\x80\xAF \xD8\xA8"},  // dash, space, Arabic letter
        // Characters shown as nothing, which make "web-1" and "web\u200B-1" look alike: zero-width
        // space, joiner and non-joiner, word joiner, byte-order mark, soft hyphen, a tag; and the
        // line separator, which breaks a line where none stands.
        {"web\xE2\x80\x8B-1", "web" + r + "-1"},
        {"a\xE2\x80\x8C\xE2\x80\x8D\xE2\x81\xA0\xEF\xBB\xBFz", "a" + r + r + r + r + "z"},
        {"a\xC2\xAD\xF3\xA0\x81\x81\xE2\x80\xA8z", "a" + r + r + r + "z"},
        {"\xC2\xA0\xE2\x80\x8A\xEF\xBB\xBC",
         "\xC2\xA0\xE2\x80\x8A\xEF\xBB\xBC"},  // no-break and hair spaces, an Arabic form
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(PrintableText(in), out);
}

// Names the system gives as bytes go where only UTF-8 is valid: what is not UTF-8 is replaced, and
// nothing else is touched, controls included (their own format escapes those).
TEST(WellFormedUtf8, ReplacesBrokenBytesOnly) {
    const std::string r = "\xEF\xBF\xBD";
    const std::pair<std::string, std::string> cases[] = {
        {"web-1", "web-1"},
        {"caf\xC3\xA9 \xF0\x9F\x98\x80", "caf\xC3\xA9 \xF0\x9F\x98\x80"},
        {"web-\xFF\xFE-1", "web-" + r + r + "-1"},
        {"\xC3", r},                  // cut short at the end
        {"\xED\xA0\x80", r + r + r},  // a surrogate's encoding
        {"a\x1b\n\xE2\x80\x8Bz", "a\x1b\n\xE2\x80\x8Bz"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(WellFormedUtf8(in), out);
}

// JSON keeps every text, with each control escaped, the eight-bit ones too.
TEST(JsonText, EscapesEveryControlAndKeepsTheRest) {
    const std::pair<std::string, std::string> cases[] = {
        {"\x1b[2J\t", "\"\\u001b[2J\\t\""},
        {"\xC2\x9B"
         "2J \xC2\x80\xC2\x9F",
         "\"\\u009b2J \\u0080\\u009f\""},
        {"caf\xC3\xA9 \xC2\xA0\xC2\xB0 \xE2\x80\xAE",
         "\"caf\xC3\xA9 \xC2\xA0\xC2\xB0 \xE2\x80\xAE\""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(JsonQuoted(in), out);
}

// Sizes in the largest unit of 1024 they reach: a 16 KiB stress run is not "0.0 MiB".
TEST(BinarySizeText, ShowsTheLargestUnitReached) {
    const std::pair<unsigned long long, std::string> cases[] = {
        {16 << 10, "16.0 KiB"},      {(1 << 20) - 512, "1023.5 KiB"}, {1 << 20, "1.0 MiB"},
        {512ull << 20, "512.0 MiB"}, {3ull << 29, "1.5 GiB"},         {0, "0.0 MiB"}};
    for (const auto& [bytes, text] : cases) EXPECT_EQ(BinarySizeText(bytes), text) << bytes;
}

}  // namespace
