/*
 * Turns measured and reported processor facts into sentences that explain a panel's figure. Each
 * note starts from what was reported or measured, then picks its ending by comparing that with
 * what the panel shows. The functions keep no state and read nothing but their arguments, so equal
 * input gives equal text. Zero counts and empty lists stand for facts that are not known, and
 * mostly drop a phrase or choose another ending.
 */
#include "sysinfo/processor_notes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace sysinfo {
namespace {

using platform::CacheInfo;
using platform::CacheKind;

// Two decimals at most, without trailing zeros: 1.25 stays, 1.50 becomes "1.5" and 48.00 becomes
// "48". The format always writes a point, which stops the loop before it can eat the zeros of
// "100".
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    std::string s = text;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

// A cache that is neither data nor instruction gets the bare level, such as "L2".
std::string LevelName(unsigned level, CacheKind kind) {
    const std::string l = "L" + std::to_string(level);
    return kind == CacheKind::Data          ? l + " data"
           : kind == CacheKind::Instruction ? l + " instruction"
                                            : l;
}

std::string Joined(const std::vector<std::string>& parts, const char* separator) {
    std::string text;
    for (const auto& part : parts) text += (text.empty() ? "" : separator) + part;
    return text;
}

// The list must not be empty, or the sentence would have nothing between "reports" and the full
// stop.
std::string ReportedLine(const std::vector<CacheInfo>& reported) {
    std::vector<std::string> parts;
    for (const CacheInfo& c : reported) parts.push_back(CacheText(c));
    return "The processor reports " + Joined(parts, "; and ") + ".";
}

std::string SeriesRange(unsigned level) {
    return level == 1 ? "1 KiB and 256 KiB" : "8 KiB and 16 MiB";
}

std::string PanelName(unsigned level) {
    return level == 1 ? "L1 data" : "L2";
}

// What this start's timing saw, whichever figure the panel shows.
std::string TimingLine(const ShownCache& shown) {
    if (shown.timedDropBytes == 0)
        return "This start's timing found no fall of the read speed between " +
               SeriesRange(shown.level) + " blocks.";
    return "The read speed fell after " + RoughSizeText(shown.timedDropBytes) +
           " in this start's timing.";
}

struct Scaled {
    double value;
    const char* unit;
};

// Divides by 1024 until the value is below 1024 or the last unit is reached: 1572864 bytes pass
// through 1536 KiB to 1.5 MiB. The limit on unit keeps the index inside the table, so larger sizes
// stay in TiB.
Scaled ScaledBytes(std::uint64_t bytes) {
    static const char* units[] = {"bytes", "KiB", "MiB", "GiB", "TiB"};
    double value = static_cast<double>(bytes);
    int unit = 0;
    while (value >= 1024 && unit < 4) {
        value /= 1024;
        ++unit;
    }
    return {value, units[unit]};
}

}  // namespace

std::string ByteSizeText(std::uint64_t bytes) {
    const Scaled scaled = ScaledBytes(bytes);
    return Number(scaled.value) + " " + scaled.unit;
}

std::string RoughSizeText(std::uint64_t bytes) {
    const Scaled scaled = ScaledBytes(bytes);
    char text[32];
    // One decimal below 10, none from there on: 1.07 MiB reads "1.1 MiB" and 52.3 KiB reads "52
    // KiB".
    std::snprintf(text, sizeof text, scaled.value < 10 ? "%.1f %s" : "%.0f %s", scaled.value,
                  scaled.unit);
    std::string s = text;
    // Erases two of the three characters found, keeping the space before the unit: "1.0 MiB"
    // becomes "1 MiB".
    if (s.find(".0 ") != std::string::npos) s.erase(s.find(".0 "), 2);
    return s;
}

std::string CacheText(const CacheInfo& c) {
    std::string text = ByteSizeText(c.sizeBytes) + " of " + LevelName(c.level, c.kind) + " cache";
    // perCore takes precedence over the sharing count; with neither known the text names no
    // sharing at all.
    if (c.perCore)
        text += " per core";
    else if (c.sharedBy == 1)
        text += " per logical processor";
    else if (c.sharedBy > 1)
        text += " shared by " + std::to_string(c.sharedBy) + " logical processors";
    std::vector<std::string> details;
    if (c.fullyAssociative)
        details.push_back("fully associative");
    else if (c.ways != 0)
        details.push_back(std::to_string(c.ways) + "-way");
    if (c.lineBytes != 0) details.push_back(std::to_string(c.lineBytes) + "-byte lines");
    if (!details.empty()) text += " (" + Joined(details, ", ") + ")";
    if (c.instances != 0) text += ", " + std::to_string(c.instances) + " in all";
    return text;
}

// Three cases: the size was reported, it came from timing, or timing found nothing and the default
// stands. With shown.reported set, the list needs at least one cache, since this branch does not
// test for an empty one.
std::string CacheSizeNote(const ShownCache& shown, const std::vector<CacheInfo>& reported) {
    if (shown.reported)
        return ReportedLine(reported) + " The panel shows one cache's size. " + TimingLine(shown);
    // A cache can be reported and still not be the source of the shown size, so the report is
    // quoted here too.
    const std::string facts =
        reported.empty() ? "Neither the processor nor the kernel reports the " +
                               PanelName(shown.level) + " cache, so the size comes from timing."
                         : ReportedLine(reported);
    if (shown.timedDropBytes == 0)
        return facts + " " + TimingLine(shown) + " The shown size is the default.";
    return facts + " The shown size is where the read speed fell in this start's timing.";
}

std::string CacheSpeedNote(const ShownCache& shown, const std::vector<CacheInfo>& reported) {
    const std::string facts = reported.empty() ? std::string() : ReportedLine(reported) + " ";
    const std::string block =
        "This is the read speed of a " + RoughSizeText(shown.speedBlockBytes) + " block";
    if (shown.reported)
        return facts + block +
               (shown.level == 1
                    ? ", the largest of the start-up blocks that fits in the L1 data cache."
                    : ", larger than the L1 data cache and within the L2 cache.");
    // Without a reported size the speed block comes from the drop, so no drop means no speed and
    // the block phrase is left out.
    if (shown.timedDropBytes == 0)
        return facts + "No speed is shown because no speed drop was found between " +
               SeriesRange(shown.level) + " blocks.";
    return facts + block + ", where this start's timing saw the read speed fall.";
}

std::string MemorySpeedNote(std::uint64_t blockBytes, bool flushed, bool write) {
    const std::string block = std::string("This is the ") + (write ? "write" : "read") +
                              " speed of a " + ByteSizeText(blockBytes) + " block";
    // A store into a line that no cache holds first fetches that line, which is why the write
    // figure includes reads from memory.
    if (flushed)
        return block + ", flushed from every cache level before each timed sweep, so that every " +
               (write ? "line it stores into is fetched from memory." : "read comes from memory.");
    return block +
           " that could not be flushed from the caches, as the processor has no flush instruction: "
           "where its last-level cache holds the block, this is that cache's speed, not memory's.";
}

std::string CoreCountNote(unsigned shownCount, const platform::ProcessorCounts& counts,
                          const std::vector<unsigned>& affinity) {
    std::string facts = "The kernel reports " + std::to_string(counts.logical) +
                        " logical processor" + (counts.logical == 1 ? "" : "s");
    // A core count of 0 means unknown: the clause is left out, and the comparison with cores
    // further down is skipped as well.
    if (counts.cores != 0)
        facts += " on " + std::to_string(counts.cores) + " core" + (counts.cores == 1 ? "" : "s") +
                 " in " + std::to_string(counts.packages) + " package" +
                 (counts.packages == 1 ? "" : "s");
    facts += ".";
    if (!affinity.empty())
        facts += " This program may run on " + std::to_string(affinity.size()) + " of them.";
    // Tested before the core comparison, because a shownCount of 0 would differ from any known
    // core count and give the wrong explanation.
    if (shownCount == 0)
        return facts +
               " The panel names only one, two or four logical processors, so it shows none for " +
               std::to_string(counts.logical) + ".";
    // With 4 logical processors on 2 cores the panel names 4, so the note says which of the two it
    // counts.
    if (counts.cores != 0 && counts.cores != shownCount)
        return facts + " The panel counts logical processors, not cores.";
    return facts + " The panel agrees.";
}

std::string CoreSpeedNote(double counterMhz, double effectiveMhz) {
    const std::string counter =
        "The time-stamp counter runs at " + Number(std::round(counterMhz)) + " MHz";
    if (effectiveMhz <= 0) return counter + "; the cores' own clock could not be measured.";
    const std::string facts = counter + "; a chain of dependent additions ran at " +
                              Number(std::round(effectiveMhz)) + " MHz.";
    // The tolerance is 5 percent of the counter's rate, taken before rounding: at 3000 MHz a chain
    // at 3100 agrees and one at 3300 does not.
    if (std::fabs(effectiveMhz - counterMhz) <= 0.05 * counterMhz) return facts + " The two agree.";
    return facts +
           " The panel shows the counter's fixed rate, not the clock the cores are running at now.";
}

// Lists the usable extensions the panel lacks, in reported order. Names are compared without a
// final "!" but printed as reported, and those the system has not enabled follow in a sentence of
// their own.
std::string FeaturesNote(const std::vector<std::string>& shown,
                         const platform::IsaExtensions& reported) {
    std::vector<std::string> more;
    for (const std::string& name : reported.usable) {
        // The panel writes "3DNow" where the processor's name is "3DNow!".
        std::string bare = name;
        if (!bare.empty() && bare.back() == '!') bare.pop_back();
        if (std::find(shown.begin(), shown.end(), bare) == shown.end()) more.push_back(name);
    }
    std::string text;
    if (more.empty())
        text = "The processor reports no extension beyond those shown.";
    else
        text = "The processor also reports " + Joined(more, ", ") +
               ". The panel lists only MMX, 3DNow, SSE, SSE2 and SSE3, the extensions it tries by "
               "running one of "
               "their instructions.";
    if (!reported.notEnabledByOs.empty())
        text += " Reported but not enabled by the operating system: " +
                Joined(reported.notEnabledByOs, ", ") + ".";
    return text;
}

}  // namespace sysinfo
