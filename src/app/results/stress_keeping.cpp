/*
 * Turns the summary of a stress run into a history record, stamped with the time, the program
 * version and this machine, and hands it to the store. The store's warning goes back to the caller
 * as it is.
 */
#include "app/results/stress_keeping.h"

#include "app/program/version.h"
#include "app/results/this_machine.h"
#include "history/stress_store.h"

history::StressRecord StressRecordOf(const StressSummary& summary, std::chrono::seconds planned,
                                     const std::string& verdict, const std::string& source) {
    history::StressRecord record;
    record.finishedAt = history::NowUtc();
    record.programVersion =
        std::string(kProgramVersion) + " build " + std::to_string(kProgramBuild);
    record.source = source;
    record.machine = ThisMachine();
    // Plan and real length are both kept: a plan of 60 seconds stopped after 12 is stored as 60
    // and 12.
    record.plannedSeconds = planned.count();
    record.ranSeconds = summary.figures.elapsed.count();
    record.threads = int(summary.threads);
    record.memoryBytes = summary.bufferBytes;
    record.bytesVerified = summary.figures.bytesVerified;
    record.errors = summary.figures.errors;
    record.verdict = verdict;
    const StressWatch watch = summary.Watch();
    record.lowestClockMhz = watch.lowestMhz;
    record.highestCelsius = watch.hottestCelsius;
    return record;
}

std::string KeepStressRun(const std::filesystem::path& store, const StressSummary& summary,
                          std::chrono::seconds planned, const std::string& verdict,
                          const std::string& source) {
    // A failure text marks the run that never started. Returning here also spares gathering the
    // machine's data.
    if (!summary.failure.empty()) return {};
    history::StressRecord record = StressRecordOf(summary, planned, verdict, source);
    return history::SaveStressRun(store, record).warning;
}
