/*
 * Formats the processor report, the clock measurement, the start-up timing and the measured read
 * peaks in two forms: label and text rows for people, and JSON for programs. Both forms read the
 * same structures but show a missing figure differently: the rows spell it out in words, while the
 * JSON gives 0 or null. Nothing is kept between calls, so the functions can be called in any
 * order. Measured peaks are joined to the reported caches by level name, so the names on both
 * sides must agree.
 */
#include "app/documents/processor_section.h"

#include <algorithm>

#include "app/format/fixed_decimal.h"
#include "sysinfo/latency_steps.h"
#include "sysinfo/processor_notes.h"

namespace {

using platform::CacheKind;

// A level 1 data cache becomes "L1 data" and an instruction cache "L1 instruction"; any other kind
// gets the bare level, such as "L2".
std::string LevelLabel(const platform::CacheInfo& c) {
    const std::string level = "L" + std::to_string(c.level);
    return c.kind == CacheKind::Data          ? level + " data"
           : c.kind == CacheKind::Instruction ? level + " instruction"
                                              : level;
}

// Wording for the printed rows; SourceKey gives the same source its JSON value, so a new
// enumerator needs a case in both. The switch has no default, which lets a compiler warn about a
// missing case, and the return after it covers a value outside the enumerators.
const char* SourceText(platform::CacheSource source) {
    switch (source) {
        case platform::CacheSource::KernelFiles:
            return "the kernel's cache files";
        case platform::CacheSource::CpuidDeterministic:
            return "CPUID's cache leaf";
        case platform::CacheSource::CpuidAmdLegacy:
            return "CPUID's legacy AMD cache leaves";
        case platform::CacheSource::Unknown:
            return "unknown";
    }
    return "unknown";
}

// These strings are values in the JSON document, so changing one changes what its readers have to
// compare against.
const char* SourceKey(platform::CacheSource source) {
    switch (source) {
        case platform::CacheSource::KernelFiles:
            return "kernel";
        case platform::CacheSource::CpuidDeterministic:
            return "cpuid";
        case platform::CacheSource::CpuidAmdLegacy:
            return "cpuid-legacy";
        case platform::CacheSource::Unknown:
            return "unknown";
    }
    return "unknown";
}

// Any kind other than data or instruction comes out as "unified", the same caches that LevelLabel
// shows without a suffix.
const char* KindKey(CacheKind kind) {
    return kind == CacheKind::Data          ? "data"
           : kind == CacheKind::Instruction ? "instruction"
                                            : "unified";
}

// The separator is added once the text has content, so "a" and "b" give "a, b", and an empty list
// gives an empty string.
std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const auto& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

// The rows show whole megahertz, while the JSON keeps one decimal through the default argument of
// MeasuredNumber.
std::string Mhz(double value) {
    return FixedDecimal(value, 0) + " MHz";
}

Json Strings(const std::vector<std::string>& names) {
    Json array = Json::Array();
    for (const auto& name : names) array.Push(Json::String(name));
    return array;
}

}  // namespace

// The number is passed on as formatted text, so the document carries the decimals asked for and
// not the full digits of the double: a third of 100 is written as 33.3 by default.
Json MeasuredNumber(double value, int decimals) {
    return Json::Number(FixedDecimal(value, decimals));
}

std::vector<PageRow> ProcessorReportRows(const platform::ProcessorReport& report,
                                         const sysinfo::ClockMeasurement& clock) {
    std::vector<PageRow> rows;
    rows.push_back({"Vendor", report.vendor});
    rows.push_back({"Logical processors", std::to_string(report.counts.logical)});
    // A count of 0 means that the number is not known, so it is printed as a word; the JSON passes
    // the 0 through.
    rows.push_back(
        {"Cores", report.counts.cores != 0 ? std::to_string(report.counts.cores) : "unknown"});
    rows.push_back({"Packages", report.counts.packages != 0 ? std::to_string(report.counts.packages)
                                                            : "unknown"});
    rows.push_back({"Affinity", platform::CpuListText(report.affinity)});
    rows.push_back({"Cache source", SourceText(report.caches.source)});
    for (const auto& c : report.caches.caches)
        rows.push_back({LevelLabel(c), sysinfo::CacheText(c)});
    rows.push_back({"Extensions", Joined(report.extensions.usable)});
    // This row is present only when there is something to list, so the number of rows varies and a
    // row should be found by its label, not its index.
    if (!report.extensions.notEnabledByOs.empty())
        rows.push_back({"Not enabled by the OS", Joined(report.extensions.notEnabledByOs)});
    rows.push_back({"Core clock", clock.effectiveMhz > 0
                                      ? Mhz(clock.effectiveMhz) + " by dependent additions"
                                      : "not measured"});
    rows.push_back({"Time-stamp counter", Mhz(clock.counterMhz)});
    return rows;
}

Json ProcessorReportJson(const platform::ProcessorReport& report,
                         const sysinfo::ClockMeasurement& clock) {
    Json reported = Json::Object();
    reported.Add("vendor", Json::String(report.vendor));
    reported.Add("logicalProcessors", Json::Integer(report.counts.logical));
    reported.Add("cores", Json::Integer(report.counts.cores));
    reported.Add("packages", Json::Integer(report.counts.packages));
    Json affinity = Json::Array();
    for (unsigned cpu : report.affinity) affinity.Push(Json::Integer(cpu));
    // The array is moved into the object, so affinity must not be used after this; the caches and
    // the clock are handed over in the same way.
    reported.Add("affinity", std::move(affinity));
    reported.Add("cacheSource", Json::String(SourceKey(report.caches.source)));
    Json caches = Json::Array();
    for (const auto& c : report.caches.caches) {
        Json cache = Json::Object();
        cache.Add("level", Json::Integer(c.level));
        cache.Add("type", Json::String(KindKey(c.kind)));
        cache.Add("sizeBytes", Json::Integer(static_cast<long long>(c.sizeBytes)));
        cache.Add("lineBytes", Json::Integer(c.lineBytes));
        // This member changes its type: the string "full" for a fully associative cache, otherwise
        // the number of ways. A reader of the document has to accept both.
        cache.Add("ways", c.fullyAssociative ? Json::String("full") : Json::Integer(c.ways));
        cache.Add("sharedBy", Json::Integer(c.sharedBy));
        cache.Add("perCore", Json::Bool(c.perCore));
        cache.Add("instances", Json::Integer(c.instances));
        caches.Push(std::move(cache));
    }
    reported.Add("caches", std::move(caches));
    reported.Add("extensions", Strings(report.extensions.usable));
    // Written even when the list is empty, unlike the matching row, so the member is present in
    // every document.
    reported.Add("notEnabledByOs", Strings(report.extensions.notEnabledByOs));
    Json measured = Json::Object();
    // A clock never measured (--latency measures none) is null, not a clock of 0 MHz.
    const auto measuredOrNull = [](double mhz) {
        // The comparison is also false for a NaN, which therefore becomes null as well.
        return mhz > 0 ? MeasuredNumber(mhz) : Json::Null();
    };
    measured.Add("effectiveMhz", measuredOrNull(clock.effectiveMhz));
    measured.Add("timeStampCounterMhz", measuredOrNull(clock.counterMhz));
    reported.Add("clock", std::move(measured));
    return reported;
}

namespace {

// A size of 0 means that no fall was found. The text then names the range that was searched, which
// the caller supplies because it differs per level: "no fall of the read speed between 1 KiB and
// 256 KiB blocks".
std::string DropText(std::uint64_t bytes, const char* range) {
    return bytes != 0 ? "the read speed fell after " + sysinfo::RoughSizeText(bytes)
                      : std::string("no fall of the read speed between ") + range + " blocks";
}

}  // namespace

// The searched ranges are fixed words here and not read from the sources, so they have to be kept
// in step with the block sizes the timing uses.
std::vector<PageRow> StartupTimingRows(const StartupFigureSources& sources) {
    return {
        {"Timing, L1 data", DropText(sources.timedL1Bytes, "1 KiB and 256 KiB") +
                                (sources.l1Reported ? "" : " (shown, since nothing is reported)")},
        {"Timing, L2", DropText(sources.timedL2Bytes, "8 KiB and 16 MiB") +
                           (sources.l2Reported ? "" : " (shown, since nothing is reported)")},
        {"Memory figures",
         "over a " + sysinfo::ByteSizeText(sources.memoryBlockBytes) + " block" +
             (sources.memoryFlushed ? ", flushed from the caches before each sweep"
                                    : ", not flushed: the processor has no flush instruction")},
    };
}

// A drop of 0 bytes stays 0 here and stands for no fall found, which the rows say in words.
Json StartupTimingJson(const StartupFigureSources& sources) {
    Json timing = Json::Object();
    timing.Add("l1Reported", Json::Bool(sources.l1Reported));
    timing.Add("l2Reported", Json::Bool(sources.l2Reported));
    timing.Add("l1DropBytes", Json::Integer(static_cast<long long>(sources.timedL1Bytes)));
    timing.Add("l2DropBytes", Json::Integer(static_cast<long long>(sources.timedL2Bytes)));
    timing.Add("memoryBlockBytes", Json::Integer(static_cast<long long>(sources.memoryBlockBytes)));
    timing.Add("memoryBlockFlushed", Json::Bool(sources.memoryFlushed));
    return timing;
}

namespace {

// Gigabytes are decimal here: 25,300,000,000 bytes per second divided by 1e9 prints as 25.3 GB/s.
std::string ReadPeakText(const sysinfo::LevelBandwidth& peak) {
    return FixedDecimal(peak.readBytesPerSecond / 1e9, 1) + " GB/s at best, one thread over " +
           sysinfo::ByteSizeText(peak.atBlock) + " blocks" +
           (peak.flushed ? " flushed from the caches before each pass" : "");
}

// Returns a pointer into peaks, valid only while that vector is left unchanged, or null when the
// level has no figure. The name must match exactly, and the first match wins.
const sysinfo::LevelBandwidth* PeakOf(const std::vector<sysinfo::LevelBandwidth>& peaks,
                                      const std::string& level) {
    const auto found =
        std::find_if(peaks.begin(), peaks.end(), [&](const auto& p) { return p.level == level; });
    return found != peaks.end() ? &*found : nullptr;
}

}  // namespace

std::vector<PageRow> ReadPeakRows(const std::vector<sysinfo::LevelBandwidth>& peaks,
                                  const platform::CacheTopology& caches, bool flushPossible) {
    std::vector<PageRow> rows;
    // The last of these levels serves below as the largest cache to compare the memory block with,
    // so the code relies on the order in which DataCacheLevels returns them.
    const std::vector<platform::CacheInfo> levels = sysinfo::DataCacheLevels(caches);
    for (const auto& cache : levels) {
        // The lookup uses CacheName and not the label shown in the row, so the wording of
        // LevelLabel can change without losing the match.
        const sysinfo::LevelBandwidth* peak = PeakOf(peaks, sysinfo::CacheName(cache));
        rows.push_back(
            {LevelLabel(cache) + " read", peak != nullptr ? ReadPeakText(*peak) : "not measured"});
    }
    const sysinfo::LevelBandwidth* memory = PeakOf(peaks, "memory");
    // At most one of the two endings below is added, since the first needs a memory figure and the
    // second needs it to be absent. An unflushed 16 MiB block beside a last level of 32 MiB gets
    // the first.
    std::string text = memory != nullptr ? ReadPeakText(*memory) : "not measured";
    // An unflushed block no larger than a reported cache (a virtual machine may report its host's)
    // may be read from that cache: said, not hidden.
    if (memory != nullptr && !memory->flushed && !levels.empty() &&
        memory->atBlock <= levels.back().sizeBytes)
        text += " (smaller than the " + sysinfo::ByteSizeText(levels.back().sizeBytes) + " " +
                LevelLabel(levels.back()) + " reported)";
    // Memory is read from a small flushed block, not from one larger than the caches.
    if (memory == nullptr && !flushPossible)
        text +=
            ": the processor has no flush instruction, and the report reads no block past the "
            "caches";
    rows.push_back({"Memory read", text});
    return rows;
}

Json ReadPeakJson(const std::vector<sysinfo::LevelBandwidth>& peaks) {
    Json levels = Json::Array();
    for (const auto& peak : peaks) {
        Json level = Json::Object();
        level.Add("level", Json::String(peak.level));
        // A size of 0 is written as null, so that it is not taken for a cache of no bytes.
        level.Add("bytes",
                  peak.bytes ? Json::Integer(static_cast<long long>(peak.bytes)) : Json::Null());
        // The cast drops any fraction of a byte per second.
        level.Add("readBytesPerSecond",
                  Json::Integer(static_cast<long long>(peak.readBytesPerSecond)));
        level.Add("atBlock", Json::Integer(static_cast<long long>(peak.atBlock)));
        level.Add("flushed", Json::Bool(peak.flushed));
        levels.Push(std::move(level));
    }
    return levels;
}
