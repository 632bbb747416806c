/*
 * Formats a stress run for output: a live progress line, a text summary and a JSON document. The
 * small helpers turn single figures into text, and both summaries take the clock, temperature and
 * throttling figures from the summary's Watch() and the verdict from one shared function. The text
 * ends with sentences that explain an incomplete, suspended or throttled run, then the verdict on
 * a line of its own; the JSON carries the same facts as fields, plus the timeline. Missing
 * readings become words in the text and null in the JSON.
 */
#include "app/documents/stress_summary.h"

#include <cinttypes>
#include <cstdio>

#include "app/format/fixed_decimal.h"
#include "app/format/json.h"
#include "app/format/json_document.h"
#include "app/program/version.h"

namespace {

// The result is cut at 159 characters, so text of unknown length is joined on outside and not
// passed in. The values go through C varargs, so their types must fit the conversions in the
// format.
std::string Format(const char* format, auto... values) {
    char text[160];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

// Padded to 16 digits so that addresses and patterns line up digit for digit: 255 gives
// 0x00000000000000ff.
std::string Hex(std::uint64_t value) {
    return Format("0x%016" PRIx64, value);
}

// Drops the part second and shows hours only from 3600 on: 185.9 gives "3:05", 3725 gives
// "1:02:05". Seconds must not be negative, since they are cast to an unsigned type.
std::string Clock(double seconds) {
    const auto whole = static_cast<std::uint64_t>(seconds);
    if (whole >= 3600)
        return Format("%" PRIu64 ":%02u:%02u", whole / 3600, unsigned(whole / 60 % 60),
                      unsigned(whole % 60));
    return Format("%u:%02u", unsigned(whole / 60), unsigned(whole % 60));
}

std::string Seconds(std::chrono::duration<double> elapsed) {
    return FixedDecimal(elapsed.count(), 1) + " s";
}

// These names appear in the text and as the JSON's "check" values, so rewording one changes both
// outputs.
const char* CheckName(StressCheck check) {
    switch (check) {
        case StressCheck::Memory:
            return "memory";
        case StressCheck::Integer:
            return "integer check";
        case StressCheck::FloatingPoint:
            return "floating-point check";
    }
    return "";
}

// The found field means something different for each check: the value read from memory, the number
// of sums that differed, or the floating-point error value. Address, offset and expected are used
// for memory errors only.
std::string ErrorText(const StressError& error) {
    const std::string where =
        std::string(CheckName(error.check)) + ", thread " + std::to_string(error.thread);
    switch (error.check) {
        case StressCheck::Memory:
            return where + ": address " + Hex(error.address) + " (offset " + Hex(error.offset) +
                   "), expected " + Hex(error.expected) + ", found " + Hex(error.found);
        case StressCheck::Integer:
            return where + ": " + std::to_string(error.found) + " of its sums differed";
        case StressCheck::FloatingPoint:
            return where + ": error value " + std::to_string(error.found) + ", expected 0";
    }
    return where;
}

// A negative entry in pinnedTo stands for a thread that is not pinned. Four threads with 0, 2, -1,
// -1 give "4, pinned to processors 0, 2; 2 not pinned"; with an empty list the text is just "4".
std::string ThreadsText(const StressSummary& summary) {
    std::string pinned;
    unsigned unpinned = 0;
    for (const int processor : summary.pinnedTo) {
        if (processor < 0) {
            ++unpinned;
        } else {
            pinned += (pinned.empty() ? "" : ", ") + std::to_string(processor);
        }
    }
    std::string text = std::to_string(summary.threads);
    // Left out when the run failed, as the summary's "could not run" row then gives the reason.
    if (summary.threadsStarted < summary.threads && summary.failure.empty()) {
        text += " (" + std::to_string(summary.threadsStarted) + " started before the run ended)";
    }
    if (!pinned.empty()) text += ", pinned to processors " + pinned;
    // A semicolon sets this apart from the processor list, which itself uses commas; without a
    // list a comma is enough.
    if (unpinned > 0)
        text += (pinned.empty() ? ", " : "; ") + std::to_string(unpinned) + " not pinned";
    return text;
}

// The one source of the verdict's wording for the text, the JSON and StressVerdictText, so the
// three agree.
const char* Verdict(const StressSummary& summary) {
    return StressVerdictName(summary.Verdict());
}

// A whole of 0 gives 0.0% instead of a division by zero; 1 of 8 gives 12.5%.
std::string Percent(std::uint64_t part, std::uint64_t whole) {
    return Format("%.1f%%", whole > 0 ? 100.0 * double(part) / double(whole) : 0.0);
}

std::string CoveredText(const StressSummary& summary) {
    if (summary.Covered()) return "all " + BinarySizeText(summary.bufferBytes) + ", at least once";
    return BinarySizeText(summary.bytesCovered) + " of " + BinarySizeText(summary.bufferBytes) +
           " (" + Percent(summary.bytesCovered, summary.bufferBytes) + ")";
}

std::string Mhz(double mhz) {
    return Format("%.0f MHz", mhz);
}
std::string Celsius(double celsius) {
    return Format("%.1f \u00b0C", celsius);
}

// Reads lowestMhz without a test of its own, so a held percentage must come only with a lowest
// clock. lowestAt is in seconds and is shown as a clock time.
std::string ClockText(const StressWatch& watch) {
    const auto held = watch.HeldPercent();
    if (!held) return "no figure";
    std::string text = Format("held %.0f%% of its start-of-run value (lowest ", *held) +
                       Mhz(*watch.lowestMhz) + " at " + Clock(watch.lowestAt) + ")";
    if (watch.Throttled()) text += ", throttled";
    return text;
}

// The coolest value is read on the strength of the hottest one being there, so the two must be set
// together.
std::string TemperatureText(const StressWatch& watch) {
    if (!watch.hottestCelsius) return "no sensor offered by the kernel";
    return Celsius(*watch.coolestCelsius) + " to " + Celsius(*watch.hottestCelsius);
}

// No count and a count of 0 are kept apart: the first means nobody counted, the second that
// nothing happened.
std::string ThrottleText(const StressWatch& watch) {
    if (!watch.throttleEvents) return "not counted by the kernel";
    return std::to_string(*watch.throttleEvents);
}

// The format fixes the number of decimals in the JSON, as the number is handed over as finished
// text.
Json Optional(const std::optional<double>& value, const char* format) {
    return value ? Json::Number(Format(format, *value)) : Json::Null();
}

// Push and Add return the element just added, which is then filled in place. The clocks array is
// complete before entry gets its next member, an order to keep unless Json is known to leave its
// members where they are.
Json TimelineJson(const std::vector<StressSecond>& timeline) {
    Json seconds = Json::Array();
    for (const StressSecond& second : timeline) {
        Json& entry = seconds.Push(Json::Object());
        entry.Add("at", Json::Number(Format("%.3f", second.endsAt)));
        entry.Add("seconds", Json::Number(Format("%.3f", second.seconds)));
        entry.Add("bytesVerified", Json::Number(std::to_string(second.bytesVerified)));
        Json& clocks = entry.Add("clockMhz", Json::Array());
        // A reading of 0 or below counts as none. It becomes null and is not skipped, so the other
        // clocks keep their positions in the array.
        for (const double mhz : second.clockMhz)
            clocks.Push(mhz > 0 ? Json::Number(Format("%.0f", mhz)) : Json::Null());
        entry.Add("lowestClockMhz", Optional(second.LowestClockMhz(), "%.0f"));
        entry.Add("celsius", Optional(second.celsius, "%.1f"));
        entry.Add("throttleEvents", second.throttleEvents
                                        ? Json::Number(std::to_string(*second.throttleEvents))
                                        : Json::Null());
        entry.Add("errors", Json::Number(std::to_string(second.errors)));
    }
    return seconds;
}

}  // namespace

// Both times are brought to seconds before formatting, so a duration of 90000 ms shows as 1:30.
// Clock and temperature come last because they appear only when there is a reading.
std::string StressProgressLine(const StressProgress& progress, std::chrono::milliseconds duration) {
    std::string line = Clock(progress.elapsed.count()) + " of " +
                       Clock(std::chrono::duration<double>(duration).count()) + "  passes " +
                       std::to_string(progress.passes) + "  verified " +
                       BinarySizeText(progress.bytesVerified) + "  errors " +
                       std::to_string(progress.errors);
    if (progress.lowestClockMhz) line += "  lowest clock " + Mhz(*progress.lowestClockMhz);
    if (progress.hottestCelsius) line += "  hottest " + Celsius(*progress.hottestCelsius);
    return line;
}

std::string StressSummaryText(const StressSummary& summary, const std::string& stopSignal) {
    // Pads the label to 16 characters so the values form a column. The value is added outside
    // Format, which would cut a long one.
    const auto row = [](const char* label, const std::string& value) {
        return Format("  %-16s ", label) + value + "\n";
    };
    std::string text = "Stress run\n";
    if (!summary.failure.empty()) text += row("could not run", summary.failure);
    text += row("threads", ThreadsText(summary));
    // The planned duration is divided as an integer, so 1500 ms reads "1 s" here, while the JSON
    // gives 1.500.
    std::string duration = Seconds(summary.figures.elapsed) + " of " +
                           std::to_string(summary.duration.count() / 1000) + " s";
    if (summary.suspended.count() > 0)
        duration += " (not counted: " + Seconds(summary.suspended) + " suspended)";
    text += row("duration", duration);
    text += row("memory", BinarySizeText(summary.bufferBytes) + ", " +
                              BinarySizeText(summary.regionBytes) + " per thread");
    text += row("sweeps", std::string(StressPathName(summary.path)));
    text += row("passes", std::to_string(summary.figures.passes));
    text += row("bytes verified", std::to_string(summary.figures.bytesVerified) + " (" +
                                      BinarySizeText(summary.figures.bytesVerified) + ")");
    // Coverage is left out for a run that could not start, where the row above already gives the
    // reason.
    if (summary.failure.empty()) text += row("memory covered", CoveredText(summary));
    const StressWatch watch = summary.Watch();
    text += row("clock", ClockText(watch));
    text += row("temperature", TemperatureText(watch));
    text += row("throttle events", ThrottleText(watch));
    text += row("errors", std::to_string(summary.figures.errors));
    // Lists just the errors kept in firstErrors, numbered from 1; the row above has the total.
    for (std::size_t i = 0; i < summary.firstErrors.size(); ++i) {
        text += Format("  %4zu. ", i + 1) + ErrorText(summary.firstErrors[i]) + "\n";
    }
    if (summary.cutShort) {
        text += "Cut short by " + (stopSignal.empty() ? std::string("a stop") : stopSignal) +
                " after " + Seconds(summary.figures.elapsed) +
                ": only what is above was verified.\n";
    }
    // The order of these branches matters, and at most one of them speaks. Zero bytes is tested
    // first, since such a run would also count as too short, and the advice to run longer is given
    // only when nobody stopped the run. A run cut short after verifying something gets no further
    // sentence, as the line above covers it.
    if (summary.failure.empty() && summary.figures.bytesVerified == 0 && summary.cutShort) {
        text += "Nothing was verified.\n";
    } else if (summary.failure.empty() && summary.figures.bytesVerified == 0) {
        // Its time passed before any thread got through a segment: the processors were busy with
        // other work, or its memory took the whole time to set up.
        text +=
            "Nothing was verified: the run got too little of the processor to write and read back "
            "any of its memory; a run passes only once every byte has been (a longer DURATION, a "
            "smaller --memory, or a less busy machine).\n";
    } else if (summary.failure.empty() && !summary.cutShort && !summary.Covered()) {
        text +=
            "Too short to cover its memory: " + Percent(summary.bytesCovered, summary.bufferBytes) +
            " of it was written and verified; a run passes only once every byte has been (a longer "
            "DURATION or a smaller --memory).\n";
    }
    // Stands outside the chain above because a suspended run can also have been cut short, too
    // short or complete.
    if (summary.suspended.count() > 0) {
        text += "The process was stopped for " + Seconds(summary.suspended) +
                " of the run; that time is not counted, and the run went on for as much longer.\n";
    }
    if (watch.Throttled()) {
        // The share is a fraction, hence the factor of 100 for the percentage.
        text += Format(
            "Throttled: the clock stayed below %.0f%% of its start-of-run value for %.0f s.\n",
            kThrottledClockShare * 100, watch.longestSlowSeconds);
    }
    return text + Verdict(summary) + "\n";
}

// Gives its fields even for a run that could not start; only "stoppedBy" and "failure" depend on
// how it ended. The run reference points into document, which gets no further member while it is
// in use.
std::string StressSummaryJson(const StressSummary& summary, const std::string& stopSignal) {
    Json document = JsonDocument();
    Json& run = document.Add("stress", Json::Object());
    run.Add("threads", Json::Integer(summary.threads));
    Json& pinned = run.Add("pinnedTo", Json::Array());
    // An unpinned thread is written as null and not left out, so 0, -1, 2 becomes [0, null, 2] and
    // the positions hold.
    for (const int processor : summary.pinnedTo)
        pinned.Push(processor < 0 ? Json::Number("null") : Json::Integer(processor));
    run.Add("duration", Json::Number(FixedDecimal(summary.duration.count() / 1000.0, 3)));
    run.Add("elapsed", Json::Number(FixedDecimal(summary.figures.elapsed.count(), 3)));
    // Byte counts are written from their decimal text, so large values keep all their digits.
    run.Add("memoryBytes", Json::Number(std::to_string(summary.bufferBytes)));
    run.Add("sweeps", Json::String(StressPathName(summary.path)));
    run.Add("passes", Json::Number(std::to_string(summary.figures.passes)));
    run.Add("bytesVerified", Json::Number(std::to_string(summary.figures.bytesVerified)));
    run.Add("bytesCovered", Json::Number(std::to_string(summary.bytesCovered)));
    run.Add("threadsStarted", Json::Integer(summary.threadsStarted));
    run.Add("suspendedSeconds", Json::Number(FixedDecimal(summary.suspended.count(), 3)));
    run.Add("errors", Json::Number(std::to_string(summary.figures.errors)));
    Json& errors = run.Add("firstErrors", Json::Array());
    for (const StressError& error : summary.firstErrors) {
        Json& entry = errors.Push(Json::Object());
        entry.Add("check", Json::String(CheckName(error.check)));
        entry.Add("thread", Json::Integer(error.thread));
        // Addresses and patterns are hex strings because many JSON readers hold numbers as
        // doubles, which lose digits above 2^53.
        if (error.check == StressCheck::Memory) {
            entry.Add("address", Json::String(Hex(error.address)));
            entry.Add("offset", Json::Number(std::to_string(error.offset)));
            entry.Add("expected", Json::String(Hex(error.expected)));
        }
        // The JSON type depends on the check: a hex string for memory, a number for the other two.
        // A reader has to look at "check" first.
        entry.Add("found", error.check == StressCheck::Memory
                               ? Json::String(Hex(error.found))
                               : Json::Number(std::to_string(error.found)));
    }
    const StressWatch watch = summary.Watch();
    Json& clock = run.Add("clock", Json::Object());
    clock.Add("startMhz", Optional(watch.startMhz, "%.0f"));
    clock.Add("lowestMhz", Optional(watch.lowestMhz, "%.0f"));
    // lowestAt is a plain number without an empty state, so the presence of lowestMhz decides
    // whether it means anything.
    clock.Add("lowestAt",
              watch.lowestMhz ? Json::Number(Format("%.3f", watch.lowestAt)) : Json::Null());
    clock.Add("heldPercent", Optional(watch.HeldPercent(), "%.1f"));
    Json& temperature = run.Add("temperature", Json::Object());
    temperature.Add("lowestCelsius", Optional(watch.coolestCelsius, "%.1f"));
    temperature.Add("highestCelsius", Optional(watch.hottestCelsius, "%.1f"));
    run.Add("throttleEvents", watch.throttleEvents
                                  ? Json::Number(std::to_string(*watch.throttleEvents))
                                  : Json::Null());
    run.Add("throttled", Json::Bool(watch.Throttled()));
    run.Add("timeline", TimelineJson(summary.timeline));
    // The same condition as the kestrovia_stress_completed gauge in the metrics; a change to one
    // has to be made to the other.
    run.Add("completed", Json::Bool(!summary.cutShort && summary.failure.empty()));
    // Present only for a run cut short, with "stop" when no signal name was given.
    if (summary.cutShort)
        run.Add("stoppedBy", Json::String(stopSignal.empty() ? "stop" : stopSignal));
    if (!summary.failure.empty()) run.Add("failure", Json::String(summary.failure));
    run.Add("verdict", Json::String(Verdict(summary)));
    return document.Text();
}

std::string StressVerdictText(const StressSummary& summary) {
    return Verdict(summary);
}
