/*
 * Hangs notes on the CPU Info panels, each made from what the program showed or timed together
 * with what the processor reports or a clock measurement gives. Captions are read back from the
 * form, so the panels must be filled before ShowCpuInfoNotes runs; ShowCoreSpeedNote likewise
 * needs CoreClockText to be set.
 */
#include "app/cpu_info_notes.h"

#include <QString>

#include <string>
#include <vector>

#include "app/form1.h"
#include "platform/processor_report.h"
#include "sysinfo/core_clock.h"
#include "sysinfo/effective_clock.h"
#include "sysinfo/processor_notes.h"
#include "sysinfo/startup_figures.h"

namespace {

constexpr const char* NotShown = "N/A";

void SetNote(TForm1& form, const char* panel, const std::string& note) {
    // The name must be that of a panel the form has, since the pointer is used at once.
    TPanel* control = form.Panel(panel);
    const QString text = QString::fromStdString(note);
    control->setToolTip(text);
    control->setAccessibleDescription(text);
}

bool Written(const TForm1& form, const char* panel) { return form.Panel(panel)->Caption() != NotShown; }

// Matches whole captions; for other text, "N/A" included, the count is 0.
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
    // Starts at 1 to leave out the leading "x86"; an empty caption has no parts and gives no
    // names.
    for (qsizetype i = 1; i < parts.size(); ++i) names.push_back(parts[i].toStdString());
    return names;
}

}  // namespace

void ShowCpuInfoNotes(TForm1& form) {
    const platform::ProcessorReport& reported = platform::MachineProcessorReport();
    const auto l1d = reported.caches.Of(1, platform::CacheKind::Data);
    const auto l2 = reported.caches.Of(2, platform::CacheKind::Unified);
    // The speed panels are written only when a drop was found; otherwise the size is the default.
    const sysinfo::TimedCache l1Timed{1, static_cast<std::uint64_t>(L1TestUnits) * 8, Written(form, "Panel12")};
    // L2TestBytes goes in as it is, while L1TestUnits is first multiplied by 8, in 64 bits thanks
    // to the cast: 4096 units make 32768.
    const sysinfo::TimedCache l2Timed{2, static_cast<std::uint64_t>(L2TestBytes), Written(form, "Panel13")};
    SetNote(form, "Panel11", sysinfo::CacheSizeNote(l1Timed, l1d));
    SetNote(form, "Panel12", sysinfo::CacheSpeedNote(l1Timed, l1d));
    SetNote(form, "Panel8", sysinfo::CacheSizeNote(l2Timed, l2));
    SetNote(form, "Panel13", sysinfo::CacheSpeedNote(l2Timed, l2));
    SetNote(form, "Panel9",
            sysinfo::CoreCountNote(ShownCount(form.Panel("Panel9")->Caption()), reported.counts, reported.affinity));
    SetNote(form, "Panel7", sysinfo::FeaturesNote(ShownFeatures(form.Panel("Panel7")->Caption()), reported.extensions));
}

void ShowCoreSpeedNote(TForm1& form) {
    QString shown = CoreClockText;
    const double counterMhz = shown.replace(',', '.').toDouble();
    const sysinfo::ClockMeasurement clock = sysinfo::MeasureEffectiveClock();
    SetNote(form, "Panel10", sysinfo::CoreSpeedNote(counterMhz, clock.effectiveMhz));
}
