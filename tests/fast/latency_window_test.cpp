/*
 * Drives the latency window through ProcessMessagesUntil, once to the end of its measurement and
 * once closed after its first point, and reads the outcome from Curve, Scene and Finished.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/latency/latency_window.h"
#include "support/process_until.h"

namespace {

constexpr std::uint64_t KiB = 1024;

TEST(LatencyCurveWindow, DrawsThePointsAsTheWorkerHandsThemOver) {
    auto window = std::make_unique<LatencyCurveWindow>(nullptr, std::vector<std::uint64_t>{4 * KiB, 8 * KiB, 16 * KiB});
    // The unique_ptr owns the window, so Qt must not delete it on close as well.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_NE(window->Scene().texts.back().text.find("measuring"), std::string::npos);
    ASSERT_TRUE(ProcessMessagesUntil([&] { return window->Finished(); }));
    ASSERT_EQ(window->Curve().size(), 3u);
    EXPECT_EQ(window->Curve()[2].bytes, 16 * KiB);
    const PlotScene scene = window->Scene();
    EXPECT_EQ(scene.curve.size(), 3u);
    for (const PlotText& text : scene.texts) EXPECT_EQ(text.text.find("measuring"), std::string::npos);
}

TEST(LatencyCurveWindow, ClosingStopsTheMeasurement) {
    auto window = std::make_unique<LatencyCurveWindow>(nullptr);
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    ASSERT_TRUE(ProcessMessagesUntil([&] { return !window->Curve().empty(); }));
    window->close();
    ASSERT_TRUE(ProcessMessagesUntil([&] { return window->Finished(); }));
    // Strictly fewer points than planned sizes shows that the close cut the run short.
    EXPECT_LT(window->Curve().size(), sysinfo::LatencyBlockSizes(0).size());
}

}  // namespace
