/*
 * Turns the start-up, activation and memory readings into the figures of two pages. Where a
 * reading is absent the figure is the not-shown text; where it exists, small helpers attach the
 * unit. The caller's decimal separator affects clock texts only.
 */
#include "app/window/page_texts.h"

namespace {

PageFigure NotShown() {
    return PageFigure::Text(std::string(kNotShown));
}

// Only counts of 1, 2 and 4 have a name; 3, 6 or 8 cores give the not-shown text.
PageFigure CoreName(unsigned count) {
    switch (count) {
        case 1:
            return PageFigure::Text("One Core");
        case 2:
            return PageFigure::Text("Dual Core");
        case 4:
            return PageFigure::Text("Quadro Core");
        default:
            return NotShown();
    }
}

// The test is for presence, not value: a count of 0 stays a figure with its unit, and only an
// empty optional becomes the not-shown text.
PageFigure KbyteFigure(std::optional<std::uint64_t> kib) {
    return kib ? PageFigure::Whole(std::int64_t(*kib), "Kbyte") : NotShown();
}

PageFigure SpeedFigure(std::int32_t figure) {
    return PageFigure::Whole(figure, "Mb/s");
}

// A cache size: one figure alone, or text only when the count prefix ("2x") makes it several.
PageFigure CacheSize(const std::string& prefix, const CacheDecision& decision) {
    if (prefix.empty()) return PageFigure::Whole(decision.sizeKbyte, "Kbyte");
    return PageFigure::Text(prefix + decision.SizeText());
}

std::string ClockText(const CoreClockReading& clock, std::string_view decimalSeparator) {
    std::string text;
    // Each point is replaced and other characters are kept: "2400.5" with a comma as separator
    // becomes "2400,5".
    for (const char c : clock.figure) {
        if (c == '.')
            text += decimalSeparator;
        else
            text += c;
    }
    return text;
}

// The figure carries both forms: the reading as taken, with its point, and the text with the
// caller's separator.
PageFigure ClockFigure(const CoreClockReading& clock, std::string_view decimalSeparator) {
    return PageFigure::Decimal(clock.figure, "Mhz", ClockText(clock, decimalSeparator) + " Mhz");
}

}  // namespace

CpuInfoPage CpuInfoPageOf(const StartupFigures& startup, const ActivationFigures& activation,
                          std::string_view decimalSeparator) {
    const PageFigure none = NotShown();
    CpuInfoPage page{none, none, none, none, none, none, none, none, none, none, none, none};
    if (activation.description) {
        const ProcessorDescription& d = *activation.description;
        page.name = PageFigure::Text(
            d.name + " [" + ClockText(activation.clockAtDescription, decimalSeparator) + " Mhz]");
        page.identifier = PageFigure::Text(d.identifier);
        page.vendor = PageFigure::Text(d.vendor);
    }
    // The clock depends on activation alone, so it is set before the early return; a page without
    // start-up figures still shows it, along with any description.
    if (activation.activated) page.clock = ClockFigure(activation.clock, decimalSeparator);
    if (!startup.taken) return page;

    // Starting with a fixed entry lets each feature add its own comma, and an empty list still
    // gives a text.
    std::string features = "x86";
    for (const std::string& feature : startup.features) features += ", " + feature;
    page.features = PageFigure::Text(std::move(features));
    const std::string prefix = CacheCountPrefix(startup);
    page.l1Size = CacheSize(prefix, startup.l1);
    page.l2Size = CacheSize(prefix, startup.l2);
    page.cores = CoreName(ShownCoreCount(startup));
    // A cache without a panel speed keeps the not-shown text set above.
    if (startup.l1.speedPanel) page.l1Speed = SpeedFigure(*startup.l1.speedPanel);
    if (startup.l2.speedPanel) page.l2Speed = SpeedFigure(*startup.l2.speedPanel);
    page.memRead = SpeedFigure(startup.memRead);
    page.memWrite = SpeedFigure(startup.memWrite);
    return page;
}

RamInfoPage RamInfoPageOf(const RamInfoFigures& figures, std::string_view decimalSeparator) {
    const MemoryFigures& m = figures.memory;
    RamInfoPage page;
    page.figures = {KbyteFigure(m.virtualTotalKiB),  KbyteFigure(m.virtualInUseKiB),
                    KbyteFigure(m.pageFileTotalKiB), KbyteFigure(m.pageFileInUseKiB),
                    KbyteFigure(m.physicalTotalKiB), KbyteFigure(m.physicalInUseKiB)};
    page.load = m.load ? PageFigure::Whole(*m.load, "%") : NotShown();
    page.clock = ClockFigure(figures.clock, decimalSeparator);
    return page;
}
