#pragma once
// Every text the diagnostic shows: the tests' progress and verdicts in their panels, and the status
// line. The window's driver and the report both use these, so a verdict is reworded here alone.
#include <QString>

#include <cstdint>

namespace diag_words {

// "done " k "%": the progress of the memory and compute tests.
QString DoneText(std::int32_t step);
// The cache tests' progress: "writing: " k "%", "reading: " k "%".
QString CacheProgress(bool reads, std::int32_t step);

// A test's closing word: "done: Ok" or "done: " N " errors".
QString Verdict(std::int64_t errors);
bool IsVerdict(const QString& caption);
bool IsOkVerdict(const QString& caption);

// The status line.
QString TestingNow();
QString PassesDone(std::uint32_t passes);  // N " times test passed"
QString StoppedByUser();
QString ErrorsFound(std::int32_t count);  // "Errors found: " N
QString ErrorCount(std::int64_t count);   // the bare count the compute tests show

}  // namespace diag_words
