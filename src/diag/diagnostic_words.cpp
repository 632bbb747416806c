/*
 * Builds the diagnostic's display texts from plain numbers and verdicts; nothing here keeps state
 * or touches the window.
 */
#include "diag/diagnostic_words.h"

namespace diag_words {

QString DoneText(std::int32_t step) {
    return "done " + QString::number(step) + "%";
}

QString CacheProgress(bool reads, std::int32_t step) {
    return (reads ? "reading: " : "writing: ") + QString::number(step) + "%";
}

QString Verdict(const TestVerdict& verdict) {
    // Tested first, so an error count in a verdict that was not run is ignored.
    if (verdict.kind == VerdictKind::NotRun) return "not run";
    const QString word = verdict.kind == VerdictKind::Stopped ? "stopped" : "done";
    // Errors outrank the ending: a stopped test with 3 reads "stopped: 3 errors", and with 0 just
    // "stopped", never "Ok".
    if (verdict.errors != 0) return word + ": " + QString::number(verdict.errors) + " errors";
    return verdict.kind == VerdictKind::Stopped ? word : word + ": Ok";
}

QString TestingNow() {
    return "CPU is testing now!";
}

QString PassesDone(std::uint32_t passes) {
    return QString::number(passes) + " times test passed";
}

QString StoppedByUser() {
    return "Test\"s stoped by user";
}

QString ErrorsFound(std::int32_t count) {
    return "Errors found: " + QString::number(count);
}

QString Finished(std::uint32_t passes, std::int64_t errors) {
    // The parentheses are needed because + binds tighter than ?:.
    return "Finished: " + QString::number(passes) + (passes == 1 ? " pass, " : " passes, ") +
           QString::number(errors) + (errors == 1 ? " error" : " errors");
}

QString ErrorCount(std::int64_t count) {
    return QString::number(count);
}

}  // namespace diag_words
