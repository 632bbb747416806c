#pragma once
// The benchmark's fixture with every multi-thread kernel taking 1,000 ms of its thread's clock
// unless the test says otherwise, so that the multi-thread results are whole figures.
#include "support/benchmark_substitutes.h"

class SubstituteRunFixture : public BenchmarkFixture {
  protected:
    void SetUp() override {
        BenchmarkFixture::SetUp();
        for (auto& ms : bench_substitutes::kernelMs) ms = 1000;
    }
};
