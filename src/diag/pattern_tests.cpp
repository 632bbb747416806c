#include "diag/pattern_tests.h"

#include <algorithm>

#include "bench/work_buffer.h"
#include "diag/diag_window.h"
#include "diag/diagnostic_words.h"
#include "diag/pattern_sweeps.h"
#include "diag/stop_flag.h"

namespace {

constexpr std::int32_t Steps = 100;

volatile std::int64_t* Elements() {
    return WorkBuffer;
}

// A byte size the sweep can cover inside WorkBuffer. The start-up figures never come near it; the
// clamp only keeps a stray figure from sweeping past the buffer's end.
std::int32_t WithinBuffer(std::int32_t sizeBytes) {
    constexpr std::int64_t wholeGroups =
        std::int64_t(WorkBufferLength) / CacheGroupElements * CacheGroupElements;
    return std::int32_t(std::min<std::int64_t>(sizeBytes, wholeGroups * 8));
}

// The count as the 32-bit counter the status line shows.
std::int32_t Shown(std::int64_t errors) {
    return std::int32_t(std::uint64_t(errors));
}

void ShowErrorsFound(std::int32_t count) {
    if (count > 0) ShowStatus(diag_words::ErrorsFound(count));
}

enum class CacheAction { Write, Read };

struct CacheTestShape {
    DiagTest test;
    CacheAction action;
    std::int64_t pattern;
    bool messagesBeforeText;  // the L1 write test also processes messages before its text
};

std::int64_t CacheTest(const CacheTestShape& shape, std::int32_t Size, std::int32_t Load) {
    const std::int32_t sizeBytes = WithinBuffer(Size);
    const bool reads = shape.action == CacheAction::Read;
    std::int64_t errors = 0;
    if (reads) CacheWriteSweep(Elements(), sizeBytes, shape.pattern, StopRequested);
    if (shape.messagesBeforeText) ShowPanel(shape.test, diag_words::CacheProgress(reads, 0));
    // 2 x Load is a 32-bit product: it wraps.
    const auto passes = std::int32_t(2u * std::uint32_t(Load));
    for (std::int32_t k = 1; k <= Steps; ++k) {
        if (shape.messagesBeforeText) ProcessMessages();
        ShowPanel(shape.test, diag_words::CacheProgress(reads, k));
        if (reads) ShowErrorsFound(Shown(errors));
        ProcessMessages();
        for (std::int32_t pass = 0; pass < passes; ++pass) {
            if (reads)
                errors += CacheReadSweep(Elements(), sizeBytes, shape.pattern, StopRequested);
            else
                CacheWriteSweep(Elements(), sizeBytes, shape.pattern, StopRequested);
        }
    }
    return errors;
}

// Shows "done " k "%" and runs one kernel call per step; the stop is seen only between calls.
template <class Kernel>
std::int64_t RamTest(DiagTest test, Kernel kernel) {
    std::int64_t errors = 0;
    std::int32_t k = 0;
    do {
        ShowPanel(test, diag_words::DoneText(k));
        ProcessMessages();
        errors += kernel();
        ++k;
    } while (k < Steps && !StopRequested);
    return errors;
}

}  // namespace

std::int64_t DiagL1DataWrite(std::int32_t Size, std::int32_t Load) {
    return CacheTest({DiagTest::L1DataWrite, CacheAction::Write, 0, true}, Size, Load);
}

std::int64_t DiagL1DataRead(std::int32_t Size, std::int32_t Load) {
    return CacheTest({DiagTest::L1DataRead, CacheAction::Read, 1, false}, Size, Load);
}

std::int64_t DiagL2Write(std::int32_t Size, std::int32_t Load) {
    return CacheTest({DiagTest::L2Write, CacheAction::Write, 0, false}, Size, Load);
}

std::int64_t DiagL2Read(std::int32_t Size, std::int32_t Load) {
    return CacheTest({DiagTest::L2Read, CacheAction::Read, 0, false}, Size, Load);
}

std::int64_t DiagRamWrite(std::int32_t Speed) {
    return RamTest(DiagTest::RamWrite, [extra = Speed / 5] {
        RamWriteSweep(Elements(), RamSweepElements, extra);
        return std::int64_t{0};
    });
}

std::int64_t DiagRamRead(std::int32_t Speed) {
    return RamTest(DiagTest::RamRead, [extra = Speed / 5] {
        return RamReadSweep(Elements(), RamSweepElements, extra, [](std::int32_t errorsSoFar) {
            ShowErrorsFound(errorsSoFar);
            ProcessMessages();
        });
    });
}
