/*
 * Turns an error count and a stop flag into a verdict; a stop outranks errors, whose count is
 * still kept.
 */
#include "diag/test_verdict.h"

TestVerdict VerdictOf(std::int64_t errors, bool stopped) {
    if (stopped) return {VerdictKind::Stopped, errors};
    return {errors == 0 ? VerdictKind::Ok : VerdictKind::Errors, errors};
}
