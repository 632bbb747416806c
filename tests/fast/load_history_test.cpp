#include "sysinfo/load_history.h"

#include <gtest/gtest.h>

namespace {

class LoadHistoryTest : public ::testing::Test {
  protected:
    LoadSamples samples;
    LoadHistoryArray& LoadHistory = samples.LoadHistory;
    std::int32_t& LoadHistoryPos = samples.LoadHistoryPos;
    int RecordLoadSample(int load) { return samples.RecordLoadSample(load); }
};

TEST_F(LoadHistoryTest, StoresTheRowOfEachSampleAndLeavesTheRestZero) {
    EXPECT_EQ(RecordLoadSample(30), 1);
    EXPECT_EQ(RecordLoadSample(0), 2);
    EXPECT_EQ(RecordLoadSample(100), 3);

    EXPECT_EQ(LoadHistory[0], 70);
    EXPECT_EQ(LoadHistory[1], 100);  // a load of 0 % is drawn in row 100
    EXPECT_EQ(LoadHistory[2], 0);    // a load of 100 % in row 0
    for (int x = 3; x < LoadHistoryLength; ++x) EXPECT_EQ(LoadHistory[x], 0) << "column " << x;
}

TEST_F(LoadHistoryTest, The147thSampleWritesColumnZeroAgain) {
    for (int tick = 1; tick <= 146; ++tick) ASSERT_EQ(RecordLoadSample(tick % 101), tick);
    EXPECT_EQ(LoadHistoryPos, 146);  // the cursor may stand past the last column between ticks
    EXPECT_EQ(LoadHistory[145], 100 - 146 % 101);

    EXPECT_EQ(RecordLoadSample(40), 1);
    EXPECT_EQ(LoadHistory[0], 60);
    EXPECT_EQ(LoadHistory[1], 100 - 2);  // the rest of the old sweep stays until overwritten
    EXPECT_EQ(RecordLoadSample(41), 2);
    EXPECT_EQ(LoadHistory[1], 59);
}

}  // namespace
