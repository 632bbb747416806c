/*
 * Runs the diagnostic's two compute tests as loops of 100 steps that show their progress and
 * process messages. Those calls can let a stop request in; the loops look at it only between
 * steps, so a started step always completes.
 */
#include "diag/compute_tests.h"

#include <QString>

#include "diag/diag_window.h"
#include "diag/diagnostic_words.h"
#include "diag/stop_flag.h"

namespace {
// With 100 steps the step index doubles as the percentage shown, 0 to 99.
constexpr std::int32_t Steps = 100;
}  // namespace

std::int64_t DiagFermaFormula(PowerFunction power, std::int32_t iterationLimit) {
    std::int32_t errors = 0;
    std::int32_t s = 0;
    do {
        ProcessMessages();
        ShowPanel(DiagTest::Ferma, diag_words::DoneText(s));
        // The callback counts over all steps, so the status line shows the running total.
        FermaStep(s, iterationLimit, power, [&errors] {
            ++errors;
            ShowStatus(diag_words::ErrorCount(errors));
            ProcessMessages();
        });
        ++s;
    } while (s < Steps && !StopRequested);
    return errors;
}

std::int32_t DigitPiStep(std::uint32_t iterations, DigitPiSeam seam) {
    const std::int32_t errorValue = DigitPiLoop(iterations, seam);
    ProcessMessages();
    if (errorValue > 0) {
        ShowStatus(diag_words::ErrorCount(errorValue));
        ProcessMessages();
    }
    return errorValue;
}

std::int64_t DiagDigitPi(std::uint32_t iterations, std::int32_t wrongSumStep) {
    std::int64_t failedSteps = 0;
    std::int32_t s = 0;
    do {
        ShowPanel(DiagTest::DigitPi, diag_words::DoneText(s));
        ProcessMessages();
        const DigitPiSeam seam = s == wrongSumStep ? DigitPiSeam::WrongSum : DigitPiSeam::None;
        // Counts the step once, however large its error value.
        if (DigitPiStep(iterations, seam) > 0) ++failedSteps;
        ++s;
    } while (s < Steps && !StopRequested);
    return failedSteps;
}
