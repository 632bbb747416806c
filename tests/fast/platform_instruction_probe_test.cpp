#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "platform/instruction_probe.h"

namespace {

using platform::InstructionSet;

// The kernel's flags of the first processor; the expectation for the probes on this machine.
std::set<std::string> CpuFlags() {
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    while (std::getline(cpuinfo, line)) {
        if (line.rfind("flags", 0) != 0) continue;
        std::istringstream words(line.substr(line.find(':') + 1));
        std::set<std::string> flags;
        for (std::string word; words >> word;) flags.insert(word);
        return flags;
    }
    return {};
}

struct Probe {
    InstructionSet set;
    const char* flag;
};

class InstructionProbe : public ::testing::TestWithParam<Probe> {};

TEST_P(InstructionProbe, RunsExactlyWhenTheProcessorHasTheExtension) {
    EXPECT_EQ(platform::ProbeInstructionSet(GetParam().set), CpuFlags().count(GetParam().flag) == 1);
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
    struct sigaction mine {}, saved[4];
    mine.sa_handler = &Marker;
    sigemptyset(&mine.sa_mask);
    for (int i = 0; i < 4; ++i) sigaction(signals[i], &mine, &saved[i]);

    platform::ProbeInstructionSet(InstructionSet::ThreeDNow);
    platform::ProbeInstructionSet(InstructionSet::SSE);

    for (int i = 0; i < 4; ++i) {
        struct sigaction now {};
        sigaction(signals[i], &saved[i], &now);
        EXPECT_EQ(now.sa_handler, &Marker) << "signal " << signals[i];
    }
}

std::uint16_t ControlWord() {
    std::uint16_t word = 0;
    asm volatile("fnstcw %0" : "=m"(word));
    return word;
}

std::uint16_t TagWord() {
    std::uint16_t environment[14] = {};  // 28-byte layout: control, status, tag word, each padded to 32 bits
    asm volatile("fnstenv %0\n\tfldenv %0" : "+m"(environment));
    return environment[4];
}

TEST(InstructionProbeX87, ExtendedPrecisionIsIntactAfterAFaultingProbe) {
    if (CpuFlags().count("3dnow") == 1 || CpuFlags().count("mmx") == 0)
        GTEST_SKIP() << "needs MMX without 3DNow!, so that the probe faults in MMX state";
    ASSERT_FALSE(platform::ProbeInstructionSet(InstructionSet::ThreeDNow));

    EXPECT_EQ(ControlWord(), 0x037F);
    EXPECT_EQ(TagWord(), 0xFFFF);  // empty register stack, no MMX state left behind
    volatile long double one = 1.0L, three = 3.0L, tiny = 0x1p-63L;
    EXPECT_EQ(one / three, 0xA.AAAAAAAAAAAAAABp-5L);  // 64-bit significand, rounded to nearest
    EXPECT_EQ((one + tiny) - one, 0x1p-63L);          // lost at 53 bits of precision
}

}  // namespace
