// How often a figure's caption changes are told to assistive tools: at most once a second, the
// held-back changes told together when the second is over.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "toolkit/announcement_gate.h"

namespace {

struct Step {
    std::int64_t at;
    bool change;  // a change offered, else the held-back change asked about
    bool told;
};

struct GateCase {
    const char* name;
    std::vector<Step> steps;
};

class AnnouncementGateTest : public ::testing::TestWithParam<GateCase> {};

TEST_P(AnnouncementGateTest, TellsAtMostOnceASecond) {
    AnnouncementGate gate;
    for (const Step& step : GetParam().steps) {
        const bool told = step.change ? gate.Offer(step.at) : gate.Due(step.at);
        EXPECT_EQ(told, step.told) << "at " << step.at;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, AnnouncementGateTest,
    ::testing::Values(
        GateCase{"FirstAtOnce", {{5000, true, true}}},
        GateCase{"SpacedOutAllTold", {{0, true, true}, {1000, true, true}, {2500, true, true}}},
        // A burst: the first at once, the rest once, when the second has passed, not before.
        GateCase{"BurstToldTwice",
                 {{0, true, true},
                  {10, true, false},
                  {400, true, false},
                  {999, false, false},
                  {1000, false, true},
                  {1001, false, false}}},
        // A change after a held-back one waits its turn: it is told with it, not ahead of it.
        GateCase{"HeldBackChangeKeepsItsTurn",
                 {{0, true, true}, {500, true, false}, {1200, true, false}, {1200, false, true}}},
        // Once the held-back change is told, the next second starts from there.
        GateCase{"NextSecondFromTheLastTelling",
                 {{0, true, true},
                  {100, true, false},
                  {1000, false, true},
                  {1500, true, false},
                  {2000, false, true}}}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST(AnnouncementGate, SaysHowLongAHeldBackChangeWaits) {
    AnnouncementGate gate;
    ASSERT_TRUE(gate.Offer(100));
    EXPECT_FALSE(gate.Offer(350));
    EXPECT_TRUE(gate.Pending());
    EXPECT_EQ(gate.WaitMs(350), 750);
    EXPECT_EQ(gate.WaitMs(2000), 0);
}

}  // namespace
