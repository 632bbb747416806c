#pragma once
// A main window whose "RUN" runs the stand-in workloads (support/benchmark_substitutes.h): every
// multi-thread kernel takes 1,000 ms of its thread's clock unless the test says otherwise.
#include <optional>

#include "support/benchmark_substitutes.h"
#include "support/window_fixture.h"

class SubstituteRunFixture : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        substitutes.emplace();
        for (auto& ms : bench_substitutes::kernelMs) ms = 1000;
    }
    void TearDown() override {
        substitutes.reset();
        WindowFixture::TearDown();
    }

    // Clicks "RUN" and waits until the last worker instance has ended.
    static void RunToTheEnd() {
        BenchmarkSubstitutes::ClickRun();
        BenchmarkSubstitutes::WaitForRunEnd();
    }

    std::optional<BenchmarkSubstitutes> substitutes;
};
