#include "app/window/cpu_info_notes.h"

#include <QString>

#include <string>
#include <vector>

#include "app/window/form1.h"
#include "platform/processor_report.h"
#include "sysinfo/core_clock.h"
#include "sysinfo/effective_clock.h"
#include "sysinfo/processor_notes.h"
#include "sysinfo/startup_figures.h"

namespace {

constexpr const char* NotShown = "N/A";

void SetNote(TPanel* panel, const std::string& note) {
    const QString text = QString::fromStdString(note);
    panel->setToolTip(text);
    panel->setAccessibleDescription(text);
}

bool Written(const TPanel* panel) { return panel->Caption() != NotShown; }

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
    // The speed panels are written only when a drop was found; otherwise the size is the default.
    const CpuInfoControls& page = form.cpuInfo;
    const sysinfo::TimedCache l1Timed{1, static_cast<std::uint64_t>(L1TestUnits) * 8, Written(page.l1Speed)};
    const sysinfo::TimedCache l2Timed{2, static_cast<std::uint64_t>(L2TestBytes), Written(page.l2Speed)};
    SetNote(page.l1Size, sysinfo::CacheSizeNote(l1Timed, l1d));
    SetNote(page.l1Speed, sysinfo::CacheSpeedNote(l1Timed, l1d));
    SetNote(page.l2Size, sysinfo::CacheSizeNote(l2Timed, l2));
    SetNote(page.l2Speed, sysinfo::CacheSpeedNote(l2Timed, l2));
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
