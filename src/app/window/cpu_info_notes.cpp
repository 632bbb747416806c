#include "app/window/cpu_info_notes.h"

#include <QString>

#include <string>
#include <vector>

#include "app/output/wrapped_text.h"
#include "app/window/form1.h"
#include "platform/processor_report.h"
#include "sysinfo/core_clock.h"
#include "sysinfo/effective_clock.h"
#include "sysinfo/processor_notes.h"
#include "sysinfo/startup_figures.h"

namespace {

// The tooltip in lines of a readable width; the description for screen readers in one piece.
void SetNote(TPanel* panel, const std::string& note) {
    panel->setToolTip(QString::fromStdString(WrappedText(note)));
    panel->setAccessibleDescription(QString::fromStdString(note));
}

unsigned ShownCount(const QString& caption) {
    if (caption == "One Core") return 1;
    if (caption == "Dual Core") return 2;
    if (caption == "Quadro Core") return 4;
    return 0;
}

// "x86, MMX, SSE, SSE2" -> {"MMX", "SSE", "SSE2"}
std::vector<std::string> ShownFeatures(const QString& caption) {
    std::vector<std::string> names;
    const QStringList parts = caption.split(", ", Qt::SkipEmptyParts);
    for (qsizetype i = 1; i < parts.size(); ++i) names.push_back(parts[i].toStdString());
    return names;
}

}  // namespace

void ShowCpuInfoNotes(TForm1& form) {
    const platform::ProcessorReport& reported = platform::MachineProcessorReport();
    const auto l1d = reported.caches.Of(1, platform::CacheKind::Data);
    const auto l2 = reported.caches.Of(2, platform::CacheKind::Unified);
    const CpuInfoControls& page = form.cpuInfo;
    const StartupFigureSources& sources = StartupSources;
    const sysinfo::ShownCache l1Shown{1, sources.l1Reported, static_cast<std::uint64_t>(L1TestUnits) * 8,
                                      sources.timedL1Bytes};
    const sysinfo::ShownCache l2Shown{2, sources.l2Reported, static_cast<std::uint64_t>(L2TestBytes),
                                      sources.timedL2Bytes};
    SetNote(page.l1Size, sysinfo::CacheSizeNote(l1Shown, l1d));
    SetNote(page.l1Speed, sysinfo::CacheSpeedNote(l1Shown, l1d));
    SetNote(page.l2Size, sysinfo::CacheSizeNote(l2Shown, l2));
    SetNote(page.l2Speed, sysinfo::CacheSpeedNote(l2Shown, l2));
    SetNote(page.cores, sysinfo::CoreCountNote(ShownCount(page.cores->Caption()), reported.counts, reported.affinity));
    SetNote(page.features, sysinfo::FeaturesNote(ShownFeatures(page.features->Caption()), reported.extensions));
}

void ShowCoreSpeedNote(TForm1& form) {
    QString shown = CoreClockText;
    // The clock text is written with the user's decimal separator ("2096,60", "2096٫60").
    const double counterMhz = shown.replace(UserDecimalSeparator(), '.').replace(',', '.').toDouble();
    SetNote(form.cpuInfo.clock,
            sysinfo::CoreSpeedNote(counterMhz, sysinfo::MachineEffectiveClock().effectiveMhz));
}
