#include "diag/diagnostic_words.h"

namespace diag_words {

QString DoneText(std::int32_t step) { return "done " + QString::number(step) + "%"; }

QString CacheProgress(bool reads, std::int32_t step) {
    return (reads ? "reading: " : "writing: ") + QString::number(step) + "%";
}

QString Verdict(std::int64_t errors) {
    return errors == 0 ? QString("done: Ok") : "done: " + QString::number(errors) + " errors";
}

bool IsVerdict(const QString& caption) { return caption.startsWith("done: "); }

bool IsOkVerdict(const QString& caption) { return caption == Verdict(0); }

QString TestingNow() { return "CPU is testing now!"; }

QString PassesDone(std::uint32_t passes) { return QString::number(passes) + " times test passed"; }

QString StoppedByUser() { return "Test\"s stoped by user"; }

QString ErrorsFound(std::int32_t count) { return "Errors found: " + QString::number(count); }

QString ErrorCount(std::int64_t count) { return QString::number(count); }

}  // namespace diag_words
