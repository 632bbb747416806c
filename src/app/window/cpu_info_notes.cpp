/*
 * Composes the explanatory notes of the processor panels and sets each as both tooltip and
 * accessible description. ShowCpuInfoNotes combines the processor report, the start-up figures
 * with their sources, and the peak bandwidths if measured; it reads the figures from the form, so
 * they must be filled in first. Each call replaces the notes whole, so it can be repeated when the
 * peaks arrive.
 */
#include "app/window/cpu_info_notes.h"

#include <QString>
#include <string>
#include <vector>

#include "app/format/wrapped_text.h"
#include "app/window/form1.h"
#include "platform/processor_report.h"
#include "sysinfo/effective_clock.h"
#include "sysinfo/measured_bandwidth.h"
#include "sysinfo/processor_notes.h"
#include "sysinfo/startup_figures.h"

namespace {

// The tooltip in lines of a readable width; the description for screen readers in one piece.
void SetNote(TPanel* panel, const std::string& note) {
    panel->setToolTip(QString::fromStdString(WrappedText(note)));
    panel->setAccessibleDescription(QString::fromStdString(note));
}

// An empty peak leaves the note as it is, without a trailing blank line; otherwise the peak
// follows as its own paragraph.
std::string WithPeak(const std::string& note, const std::string& peak) {
    return peak.empty() ? note : note + "\n\n" + peak;
}

}  // namespace

void ShowCpuInfoNotes(TForm1& form) {
    const platform::ProcessorReport& reported = platform::MachineProcessorReport();
    const auto l1d = reported.caches.Of(1, platform::CacheKind::Data);
    const auto l2 = reported.caches.Of(2, platform::CacheKind::Unified);
    const CpuInfoControls& page = form.cpuInfo;
    const StartupFigures& figures = form.startupFigures;
    const StartupFigureSources& sources = figures.sources;
    // The L1 size is multiplied by 8, so 4096 becomes 32768, while the L2 size below is passed
    // unchanged. The cast comes first so that the product is formed in 64 bits.
    const sysinfo::ShownCache l1Shown{1, sources.l1Reported,
                                      static_cast<std::uint64_t>(figures.l1.size) * 8,
                                      sources.timedL1Bytes};
    const sysinfo::ShownCache l2Shown{
        2, sources.l2Reported, static_cast<std::uint64_t>(figures.l2.size), sources.timedL2Bytes};
    // The peaks of the memory window's bandwidth curve, once it has measured them.
    const sysinfo::PeakBandwidth peaks =
        sysinfo::MeasuredPeakBandwidth().value_or(sysinfo::PeakBandwidth{});
    SetNote(page.l1Size, sysinfo::CacheSizeNote(l1Shown, l1d));
    SetNote(page.l1Speed,
            WithPeak(sysinfo::CacheSpeedNote(l1Shown, l1d),
                     sysinfo::PeakSpeedSentence(peaks.l1Read, "the L1 data cache", false)));
    SetNote(page.l2Size, sysinfo::CacheSizeNote(l2Shown, l2));
    SetNote(page.l2Speed,
            WithPeak(sysinfo::CacheSpeedNote(l2Shown, l2),
                     sysinfo::PeakSpeedSentence(peaks.l2Read, "the L2 cache", false)));
    // Both memory panels share the block size and the flushed state; only the direction differs.
    const auto memoryNote = [&](bool write) {
        return sysinfo::MemorySpeedNote(sources.memoryBlockBytes, sources.memoryFlushed, write);
    };
    SetNote(page.memRead, WithPeak(memoryNote(false),
                                   sysinfo::PeakSpeedSentence(peaks.memoryRead, "memory", false)));
    SetNote(page.memWrite, WithPeak(memoryNote(true),
                                    sysinfo::PeakSpeedSentence(peaks.memoryWrite, "memory", true)));
    SetNote(page.cores,
            sysinfo::CoreCountNote(ShownCoreCount(figures), reported.counts, reported.affinity));
    SetNote(page.features, sysinfo::FeaturesNote(figures.features, reported.extensions));
}

// Compares the clock stored at activation with one measured during this call, so the activation
// figures must be set beforehand.
void ShowCoreSpeedNote(TForm1& form) {
    SetNote(form.cpuInfo.clock,
            sysinfo::CoreSpeedNote(form.activationFigures.clock.mhz,
                                   sysinfo::MachineEffectiveClock().effectiveMhz));
}
