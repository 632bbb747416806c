// The report's text and JSON forms: which captions count as numbers, the JSON text, aligned rows,
// and how the console keeps its progress line apart from the report's lines.
#include <gtest/gtest.h>

#include <QLocale>
#include <QString>
#include <optional>
#include <string>

#include "app/files/console.h"
#include "app/format/caption_number.h"
#include "app/format/json.h"
#include "app/format/text_rows.h"
#include "support/stream_capture.h"
#include "sysinfo/core_clock.h"

namespace {

struct CaptionCase {
    const char* caption;
    std::optional<CaptionNumber> expected;
};

class CaptionNumbers : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(CaptionNumbers, AreReadAsNumberAndUnit) {
    const auto read = ReadCaptionNumber(GetParam().caption);
    const auto& expected = GetParam().expected;
    ASSERT_EQ(read.has_value(), expected.has_value()) << GetParam().caption;
    if (!read) return;
    EXPECT_EQ(read->number, expected->number);
    EXPECT_EQ(read->unit, expected->unit);
}

const CaptionCase kCaptions[] = {
    {"5666", CaptionNumber{"5666", ""}},
    {"-5666", CaptionNumber{"-5666", ""}},
    {"0", CaptionNumber{"0", ""}},
    {"007", CaptionNumber{"7", ""}},  // JSON numbers have no leading zeros
    {"1234 Mb/s", CaptionNumber{"1234", "Mb/s"}},
    {"24683548 Kbyte", CaptionNumber{"24683548", "Kbyte"}},
    {"10554 Mark", CaptionNumber{"10554", "Mark"}},
    {"37%", CaptionNumber{"37", "%"}},
    {"2097.65 Mhz", CaptionNumber{"2097.65", "Mhz"}},
    {"2097,65 Mhz", std::nullopt},  // a comma only where the locale writes one
    {"", std::nullopt},
    {"N/A", std::nullopt},
    {"-", std::nullopt},
    {"2x64 Kbyte", std::nullopt},
    {"AMD EPYC [2097.65 Mhz]", std::nullopt},
    {"Dual Core", std::nullopt},
    {"1 times test passed", std::nullopt},
    {"done: Ok", std::nullopt},
    {"done 37%", std::nullopt},
    {"12 ", std::nullopt},
    {"12  Mhz", std::nullopt},
    {"12.", std::nullopt},
    {"12.5.1", std::nullopt},
    {"37 %", std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Cases, CaptionNumbers, ::testing::ValuesIn(kCaptions));

// The clock's caption, written in a locale, reads back as the same number with that locale's
// separator, whatever its width in UTF-8.
TEST(CaptionNumbers, ClockReadsBackWithTheSeparatorOfTheLocaleThatWroteIt) {
    struct LocaleCase {
        const char* locale;
        const char* separator;  // UTF-8
    };
    const LocaleCase locales[] = {
        {"C", "."},          {"en_US", "."},      {"de_DE", ","},      {"fr_FR", ","},
        {"ar_EG", "\u066B"}, {"fa_IR", "\u066B"}, {"ps_AF", "\u066B"},
    };
    constexpr std::uint64_t ticks = 1048300000;  // 2096.6 MHz over 500 ms
    const std::string plain = (CoreClockTextFor(ticks, QChar('.')) + " Mhz").toStdString();
    ASSERT_EQ(plain, "2096.6 Mhz");
    for (const LocaleCase& c : locales) {
        SCOPED_TRACE(c.locale);
        const QString separator = QLocale(QString::fromLatin1(c.locale)).decimalPoint();
        ASSERT_EQ(separator.toStdString(), c.separator);
        const std::string caption =
            (CoreClockTextFor(ticks, separator.front()) + " Mhz").toStdString();
        const auto read = ReadCaptionNumber(caption, c.separator);
        ASSERT_TRUE(read) << caption;
        EXPECT_EQ(read->number, "2096.6");
        EXPECT_EQ(read->unit, "Mhz");
        EXPECT_EQ(CaptionJson(caption, c.separator).Find("value")->Text(), "2096.6\n");
    }
}

TEST(ReportJson, KeepsTheOrderOfItsMembersAndEscapesText) {
    Json document = Json::Object();
    document.Add("Zeta", CaptionJson("5666"));
    document.Add("Alpha", CaptionJson("1234 Mb/s"));
    document.Add("[FPU] Digit  \"Pi\"", CaptionJson("done: Ok"));
    Json& passes = document.Add("passes", Json::Array());
    passes.Push(Json::Bool(true));
    passes.Push(Json::Object());
    document.Add("empty", Json::Array());
    document.Add("Zeta", Json::Integer(-1));  // replaces in place
    document.Add("control", Json::String("a\\b\tc\x01"));

    EXPECT_EQ(document.Text(),
              "{\n"
              "  \"Zeta\": -1,\n"
              "  \"Alpha\": {\n"
              "    \"value\": 1234,\n"
              "    \"unit\": \"Mb/s\",\n"
              "    \"text\": \"1234 Mb/s\"\n"
              "  },\n"
              "  \"[FPU] Digit  \\\"Pi\\\"\": {\n"
              "    \"value\": null,\n"
              "    \"unit\": null,\n"
              "    \"text\": \"done: Ok\"\n"
              "  },\n"
              "  \"passes\": [\n"
              "    true,\n"
              "    {}\n"
              "  ],\n"
              "  \"empty\": [],\n"
              "  \"control\": \"a\\\\b\\tc\\u0001\"\n"
              "}\n");
    ASSERT_NE(document.Find("Alpha"), nullptr);
    EXPECT_EQ(document.Find("Alpha")->Find("unit")->Text(), "\"Mb/s\"\n");
    EXPECT_EQ(document.Find("missing"), nullptr);
}

TEST(ReportText, RowsShareOneValueColumn) {
    const std::vector<std::string> labels = {"CPU Name", "Cache L1 D", "Vendor"};
    const std::size_t width = LabelWidth(labels);
    EXPECT_EQ(AlignedRow("CPU Name", "AMD", width), "  CPU Name    AMD");
    EXPECT_EQ(AlignedRow("Cache L1 D", "2x64 Kbyte", width), "  Cache L1 D  2x64 Kbyte");
    EXPECT_EQ(AlignedRow("Vendor", "", width), "  Vendor");  // no trailing blanks
    EXPECT_EQ(AlignedRow("Prime", "5", 5, 4), "    Prime  5");
    EXPECT_EQ(AlignedRow("Longer than the column", "1", 4), "  Longer than the column  1");
    EXPECT_EQ(TextWidth("Größe"), 5u);
    EXPECT_EQ(TextPrefix("Größe", 3), 4u);  // "Grö": the umlaut is two bytes
    EXPECT_EQ(TextPrefix("Größe", 9), 7u);
    EXPECT_EQ(TextPrefix("abc", 0), 0u);
    EXPECT_EQ(Trimmed("  Brute force "), "Brute force");
    EXPECT_EQ(Trimmed("   "), "");
}

TEST(ReportText, ProgressBarStaysWithinItsCells) {
    EXPECT_EQ(ProgressBar(0, 23, 10), "[..........] 0/23");
    EXPECT_EQ(ProgressBar(12, 24, 10), "[#####.....] 12/24");
    EXPECT_EQ(ProgressBar(23, 23, 10), "[##########] 23/23");
    EXPECT_EQ(ProgressBar(30, 23, 10), "[##########] 23/23");
    EXPECT_EQ(ProgressBar(-1, 23, 10), "[..........] 0/23");
}

TEST(ReportConsoleTest, ALineTakesThePlaceOfTheProgressLineWhichComesBackBelowIt) {
    StreamCapture out, err;
    {
        ReportConsole console(out.File(), err.File(), true);
        console.Progress("step 1");
        console.Progress("step 1");  // unchanged: not drawn again
        console.Line("row");
        console.Progress("step 2");
        console.Warning("box");
        console.EndProgress();
        console.Line("last");
    }
    const std::string erase = "\r\033[K";
    EXPECT_EQ(out.Text(), "row\nlast\n");
    EXPECT_EQ(err.Text(),
              "step 1" + erase + "step 1" + erase + "step 2" + erase + "box\nstep 2" + erase);
}

TEST(ReportConsoleTest, CutsAProgressLineThatWouldWrap) {
    StreamCapture out, err;
    {
        ReportConsole console(out.File(), err.File(), true);
        console.Progress(std::string(100, 'x'));
    }
    EXPECT_EQ(err.Text(), std::string(ReportConsole::kProgressWidth, 'x') + "\r\033[K");
}

TEST(ReportConsoleTest, DrawsNoProgressWhenNotShown) {
    StreamCapture out, err;
    {
        ReportConsole console(out.File(), err.File(), false);
        console.Progress("step 1");
        console.Line("row");
        console.Warning("box");
    }
    EXPECT_EQ(out.Text(), "row\n");
    EXPECT_EQ(err.Text(), "box\n");
}

}  // namespace
