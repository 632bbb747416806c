/*
 * Holds the probe's answer for each instruction set against the processor's own flag, then checks
 * what a probe leaves behind. Probing may execute an instruction the processor lacks, so the later
 * tests look at the process-wide signal handlers and at the x87 state of the calling thread, both
 * of which must be as if no probe had run.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <ostream>

#include "platform/instruction_probe.h"
#include "support/cpu_flags.h"
#include "support/x87_state.h"

namespace {

using platform::InstructionSet;

struct Probe {
    InstructionSet set;
    const char* flag;
};

std::ostream& operator<<(std::ostream& out, const Probe& p) {
    return out << p.flag;
}

class InstructionProbe : public ::testing::TestWithParam<Probe> {};

TEST_P(InstructionProbe, RunsExactlyWhenTheProcessorHasTheExtension) {
    EXPECT_EQ(platform::ProbeInstructionSet(GetParam().set), HasCpuFlag(GetParam().flag));
}

INSTANTIATE_TEST_SUITE_P(Extensions, InstructionProbe,
                         ::testing::Values(Probe{InstructionSet::MMX, "mmx"},
                                           Probe{InstructionSet::ThreeDNow, "3dnow"},
                                           Probe{InstructionSet::SSE, "sse"},
                                           Probe{InstructionSet::SSE2, "sse2"},
                                           Probe{InstructionSet::SSE3, "pni"}));

void Marker(int) {}

TEST(InstructionProbeHandlers, PreviousHandlersComeBack) {
    const int signals[] = {SIGILL, SIGSEGV, SIGBUS, SIGFPE};
    struct sigaction mine {
    }, saved[4];
    mine.sa_handler = &Marker;
    sigemptyset(&mine.sa_mask);
    for (int i = 0; i < 4; ++i) sigaction(signals[i], &mine, &saved[i]);

    platform::ProbeInstructionSet(InstructionSet::ThreeDNow);
    platform::ProbeInstructionSet(InstructionSet::SSE);

    for (int i = 0; i < 4; ++i) {
        struct sigaction now {};
        // One call reads the handler in force and puts the saved one back, so the test restores
        // all four signals even when an expectation fails.
        sigaction(signals[i], &saved[i], &now);
        EXPECT_EQ(now.sa_handler, &Marker) << "signal " << signals[i];
    }
}

TEST(InstructionProbeX87, ExtendedPrecisionIsIntactAfterAFaultingProbe) {
    if (HasCpuFlag("3dnow") || !HasCpuFlag("mmx"))
        GTEST_SKIP() << "needs MMX without 3DNow!, so that the probe faults in MMX state";
    ASSERT_FALSE(platform::ProbeInstructionSet(InstructionSet::ThreeDNow));

    // These are the values FNINIT sets: exceptions masked with 64-bit precision, and every
    // register tagged empty. MMX instructions tag the registers as in use, and without a clean-up
    // after the fault later x87 loads would overflow the register stack.
    EXPECT_EQ(X87ControlWordNow(), 0x037F);
    EXPECT_EQ(X87TagWordNow(), 0xFFFF);
    EXPECT_TRUE(ExtendedPrecisionIsExact());
}

}  // namespace
