#include "app/window/page_texts.h"

namespace {

std::string CoreName(unsigned count) {
    switch (count) {
        case 1:
            return "One Core";
        case 2:
            return "Dual Core";
        case 4:
            return "Quadro Core";
        default:
            return std::string(kNotShown);
    }
}

std::string KbyteFigure(bool read, std::uint64_t kib) {
    return read ? std::to_string(kib) + " Kbyte" : std::string(kNotShown);
}

}  // namespace

std::string SpeedText(std::int32_t figure) {
    return std::to_string(figure) + " Mb/s";
}

std::string ClockFigureText(const CoreClockReading& clock, std::string_view decimalSeparator) {
    std::string text;
    for (const char c : clock.figure) {
        if (c == '.')
            text += decimalSeparator;
        else
            text += c;
    }
    return text;
}

CpuInfoTexts CpuInfoTextsOf(const StartupFigures& startup, const ActivationFigures& activation,
                            std::string_view decimalSeparator) {
    const std::string none(kNotShown);
    CpuInfoTexts texts{none, none, none, none, none, none, none, none, none, none, none, none};
    if (activation.description) {
        const ProcessorDescription& d = *activation.description;
        texts.name = d.name + " [" +
                     ClockFigureText(activation.clockAtDescription, decimalSeparator) + " Mhz]";
        texts.identifier = d.identifier;
        texts.vendor = d.vendor;
    }
    if (activation.activated)
        texts.clock = ClockFigureText(activation.clock, decimalSeparator) + " Mhz";
    if (!startup.taken) return texts;

    texts.features = "x86";
    for (const std::string& feature : startup.features) texts.features += ", " + feature;
    const std::string prefix = CacheCountPrefix(startup);
    texts.l1Size = prefix + startup.l1.sizeText;
    texts.l2Size = prefix + startup.l2.sizeText;
    texts.cores = CoreName(ShownCoreCount(startup));
    if (startup.l1.speedPanel) texts.l1Speed = SpeedText(*startup.l1.speedPanel);
    if (startup.l2.speedPanel) texts.l2Speed = SpeedText(*startup.l2.speedPanel);
    texts.memRead = SpeedText(startup.memRead);
    texts.memWrite = SpeedText(startup.memWrite);
    return texts;
}

RamInfoTexts RamInfoTextsOf(const RamInfoFigures& figures, std::string_view decimalSeparator) {
    const MemoryFigures& m = figures.memory;
    RamInfoTexts texts;
    texts.figures = {KbyteFigure(m.virtualTotalRead, m.virtualTotalKiB),
                     KbyteFigure(m.virtualInUseRead, m.virtualInUseKiB),
                     KbyteFigure(m.pageFileTotalRead, m.pageFileTotalKiB),
                     KbyteFigure(m.pageFileInUseRead, m.pageFileInUseKiB),
                     KbyteFigure(m.physicalTotalRead, m.physicalTotalKiB),
                     KbyteFigure(m.physicalInUseRead, m.physicalInUseKiB)};
    texts.load = m.physicalInUseRead ? std::to_string(m.load) + "%" : std::string(kNotShown);
    texts.clock = ClockFigureText(figures.clock, decimalSeparator) + " Mhz";
    return texts;
}
