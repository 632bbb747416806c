#pragma once
// Every text the diagnostic shows: the tests' progress and verdicts in their panels, and the status
// line. The window's driver and the report both use these, so a verdict is reworded here alone.
#include <QString>
#include <cstdint>

#include "diag/test_verdict.h"

namespace diag_words {

// "done " k "%": the progress of the memory and compute tests.
QString DoneText(std::int32_t step);
// The cache tests' progress: "writing: " k "%", "reading: " k "%".
QString CacheProgress(bool reads, std::int32_t step);

// A test's closing word: "done: Ok" or "done: " N " errors" when it ran to its end; "stopped" or
// "stopped: " N " errors" when a stop was asked for while it ran; "not run" for a test whose turn
// did not come.
QString Verdict(const TestVerdict& verdict);

// The status line.
QString TestingNow();
QString PassesDone(std::uint32_t passes);  // N " times test passed"
QString StoppedByUser();
QString ErrorsFound(std::int32_t count);  // "Errors found: " N
// A run that ended by itself: "Finished: 3 passes, 1 error" (singular for one).
QString Finished(std::uint32_t passes, std::int64_t errors);
QString ErrorCount(std::int64_t count);  // the bare count the compute tests show

}  // namespace diag_words
