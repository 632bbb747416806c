// The report's text and JSON forms: figures as numbers with their units and texts, the JSON text,
// aligned rows, and how the console keeps its progress line apart from the report's lines.
#include <gtest/gtest.h>

#include <QLocale>
#include <QString>
#include <optional>
#include <string>

#include "app/files/console.h"
#include "app/format/json.h"
#include "app/format/page_figure.h"
#include "app/format/text_rows.h"
#include "app/window/page_texts.h"
#include "support/stream_capture.h"
#include "sysinfo/core_clock.h"

namespace {

// What a PageFigure should hold after it is built. The number is decimal text, not a double, so
// digits compare exactly, and nullopt keeps "no number" apart from "0".
struct FigureCase {
    PageFigure figure;
    std::optional<std::string> number;
    // Empty for a bare number and also for a figure that fell back to text: "1.5e+10" loses its
    // "Mhz" here but keeps it in the text.
    std::string unit;
    std::string text;
};

// Each figure is made once with its number; a text that looks like one is still a text.
TEST(PageFigures, CarryTheirNumberUnitAndText) {
    // "%" joins its number without a blank, the other units with one. "007" yields the number 7,
    // because JSON allows no leading zeros, while its text stays as given.
    const FigureCase cases[] = {
        {PageFigure::Whole(5666), "5666", "", "5666"},
        {PageFigure::Whole(-5666), "-5666", "", "-5666"},
        {PageFigure::Whole(1234, "Mb/s"), "1234", "Mb/s", "1234 Mb/s"},
        {PageFigure::Whole(24683548, "Kbyte"), "24683548", "Kbyte", "24683548 Kbyte"},
        {PageFigure::Whole(37, "%"), "37", "%", "37%"},
        {PageFigure::Decimal("2097.65", "Mhz", "2097,65 Mhz"), "2097.65", "Mhz", "2097,65 Mhz"},
        {PageFigure::Decimal("0.5", "Mhz", "0.5 Mhz"), "0.5", "Mhz", "0.5 Mhz"},
        {PageFigure::Decimal("007", "Mhz", "007 Mhz"), "7", "Mhz", "007 Mhz"},
        // The clock's digits are cut at seven characters: a cut before the fraction, or an
        // exponent, is no plain decimal and stays a text.
        {PageFigure::Decimal("123456.", "Mhz", "123456. Mhz"), std::nullopt, "", "123456. Mhz"},
        {PageFigure::Decimal("1.5e+10", "Mhz", "1.5e+10 Mhz"), std::nullopt, "", "1.5e+10 Mhz"},
        {PageFigure::Decimal("", "Mhz", " Mhz"), std::nullopt, "", " Mhz"},
        {PageFigure::Text("2x64 Kbyte"), std::nullopt, "", "2x64 Kbyte"},
        {PageFigure::Text("5666"), std::nullopt, "", "5666"},
    };
    for (const FigureCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.figure.number, c.number);
        EXPECT_EQ(c.figure.unit, c.unit);
        EXPECT_EQ(c.figure.text, c.text);
    }
}

// The clock is shown with the user's decimal separator, whatever its width in UTF-8, and its
// number is the same in every locale.
TEST(PageFigures, TheClockIsOneNumberShownInTheUsersLocale) {
    // The separator is a string because U+066B takes two bytes in UTF-8, although it is a single
    // QChar.
    struct LocaleCase {
        const char* locale;
        const char* separator;  // UTF-8
    };
    const LocaleCase locales[] = {
        {"C", "."},          {"en_US", "."},      {"de_DE", ","},      {"fr_FR", ","},
        {"ar_EG", "\u066B"}, {"fa_IR", "\u066B"}, {"ps_AF", "\u066B"},
    };
    constexpr std::uint64_t ticks = 1048300000;  // 2096.6 MHz over 500 ms
    // Filled once outside the loop: both pages get the same reading, and the separator is all that
    // changes between rounds.
    RamInfoFigures figures;
    figures.clock = CoreClockReadingFor(ticks);
    ActivationFigures activation;
    activation.activated = true;
    activation.clock = figures.clock;
    for (const LocaleCase& c : locales) {
        SCOPED_TRACE(c.locale);
        const QString separator = QLocale(QString::fromLatin1(c.locale)).decimalPoint();
        // Stops the test if Qt's locale data differs from the table, since the comparisons below
        // pass c.separator to the pages but build the expected text from Qt's own separator.
        ASSERT_EQ(separator.toStdString(), c.separator);
        const std::string shown =
            (CoreClockTextFor(ticks, separator.front()) + " Mhz").toStdString();
        // Both pages that show the clock must give the same text and number for one reading.
        for (const PageFigure& clock : {RamInfoPageOf(figures, c.separator).clock,
                                        CpuInfoPageOf({}, activation, c.separator).clock}) {
            EXPECT_EQ(clock.text, shown);
            EXPECT_EQ(clock.number, "2096.6");
            // No quotes around the digits, so the value is a JSON number with a point even where
            // the text shows a comma. The newline is the one Text() puts at the end.
            EXPECT_EQ(FigureJson(clock).Find("value")->Text(), "2096.6\n");
        }
    }
}

TEST(ReportJson, KeepsTheOrderOfItsMembersAndEscapesText) {
    Json document = Json::Object();
    document.Add("Zeta", FigureJson(PageFigure::Whole(5666)));
    document.Add("Alpha", FigureJson(PageFigure::Whole(1234, "Mb/s")));
    document.Add("[FPU] Digit  \"Pi\"", FigureJson(PageFigure::Text("done: Ok")));
    // Add returns a reference to the stored member, so the pushes land in the document itself. The
    // reference is last used before the next Add on the document, so nothing here relies on it
    // outliving one.
    Json& passes = document.Add("passes", Json::Array());
    passes.Push(Json::Bool(true));
    passes.Push(Json::Object());
    document.Add("empty", Json::Array());
    document.Add("Zeta", Json::Integer(-1));  // replaces in place
    document.Add("control", Json::String("a\\b\tc\x01"));

    // Compared byte for byte: two blanks per level, empty containers on one line, and one newline
    // at the end.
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
    // ASSERT, because the next line dereferences the result and Find returns null for a name that
    // is not there.
    ASSERT_NE(document.Find("Alpha"), nullptr);
    EXPECT_EQ(document.Find("Alpha")->Find("unit")->Text(), "\"Mb/s\"\n");
    EXPECT_EQ(document.Find("missing"), nullptr);
}

TEST(ReportText, RowsShareOneValueColumn) {
    const std::vector<std::string> labels = {"CPU Name", "Cache L1 D", "Vendor"};
    // The longest label, "Cache L1 D", gives 10. A row is then a two-blank indent, the label
    // padded to 10, two blanks and the value.
    const std::size_t width = LabelWidth(labels);
    EXPECT_EQ(AlignedRow("CPU Name", "AMD", width), "  CPU Name    AMD");
    EXPECT_EQ(AlignedRow("Cache L1 D", "2x64 Kbyte", width), "  Cache L1 D  2x64 Kbyte");
    EXPECT_EQ(AlignedRow("Vendor", "", width), "  Vendor");  // no trailing blanks
    // The fourth argument replaces the default indent of two.
    EXPECT_EQ(AlignedRow("Prime", "5", 5, 4), "    Prime  5");
    // A label wider than the column is not cut; its value just moves right, still two blanks away.
    EXPECT_EQ(AlignedRow("Longer than the column", "1", 4), "  Longer than the column  1");
    // Five characters but seven bytes: padding counted in bytes would misalign the row.
    EXPECT_EQ(TextWidth("Größe"), 5u);
    EXPECT_EQ(TextPrefix("Größe", 3), 4u);  // "Grö": the umlaut is two bytes
    // Asking for more characters than there are gives the whole length in bytes.
    EXPECT_EQ(TextPrefix("Größe", 9), 7u);
    EXPECT_EQ(TextPrefix("abc", 0), 0u);
    EXPECT_EQ(Trimmed("  Brute force "), "Brute force");
    EXPECT_EQ(Trimmed("   "), "");
}

TEST(ReportText, ProgressBarStaysWithinItsCells) {
    EXPECT_EQ(ProgressBar(0, 23, 10), "[..........] 0/23");
    // 12 * 10 / 24 = 5 filled cells.
    EXPECT_EQ(ProgressBar(12, 24, 10), "[#####.....] 12/24");
    EXPECT_EQ(ProgressBar(23, 23, 10), "[##########] 23/23");
    // Counts outside 0 to the total are clamped in the printed number as well as in the bar; -1
    // below becomes 0 the same way.
    EXPECT_EQ(ProgressBar(30, 23, 10), "[##########] 23/23");
    EXPECT_EQ(ProgressBar(-1, 23, 10), "[..........] 0/23");
}

TEST(ReportConsoleTest, ALineTakesThePlaceOfTheProgressLineWhichComesBackBelowIt) {
    StreamCapture out, err;
    {
        // The inner scope destroys the console before the captured text is read, so whatever its
        // destructor writes is included.
        ReportConsole console(out.File(), err.File(), true);
        console.Progress("step 1");
        console.Progress("step 1");  // unchanged: not drawn again
        console.Line("row");
        console.Progress("step 2");
        console.Warning("box");
        console.EndProgress();
        console.Line("last");
    }
    // Return to the first column, then clear to the end of the line; without the clearing, a
    // shorter text would leave the tail of the old one.
    const std::string erase = "\r\033[K";
    EXPECT_EQ(out.Text(), "row\nlast\n");
    // In order: step 1 is drawn; "row" erases and redraws it; step 2 replaces it; the warning
    // erases it, prints on the same stream and redraws it; EndProgress erases it for good, so
    // "last" adds nothing here.
    EXPECT_EQ(err.Text(),
              "step 1" + erase + "step 1" + erase + "step 2" + erase + "box\nstep 2" + erase);
}

// A carriage return reaches only the start of the current screen row, so a wrapped progress line
// could not be erased completely.
TEST(ReportConsoleTest, CutsAProgressLineThatWouldWrap) {
    StreamCapture out, err;
    {
        ReportConsole console(out.File(), err.File(), true);
        // The length has to exceed kProgressWidth, or nothing would be cut.
        console.Progress(std::string(100, 'x'));
    }
    // EndProgress was not called, so the closing erase comes from the destructor.
    EXPECT_EQ(err.Text(), std::string(ReportConsole::kProgressWidth, 'x') + "\r\033[K");
}

// With the flag off, neither stream may receive erase sequences, which would otherwise end up in
// redirected output.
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
