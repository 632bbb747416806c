// The whole start-up sequence with its real memory passes (several seconds of memory work), a
// stepping tick source and a stepping nanosecond clock (1 ms a reading, for the memory figures), so
// that every figure is known in advance.
#include <gtest/gtest.h>

#include <QTimer>
#include <cstdint>
#include <vector>

#include "app/window/page_rows.h"
#include "platform/cache_flush.h"
#include "platform/priority.h"
#include "platform/processors.h"
#include "support/stepping_ticks.h"
#include "support/window_fixture.h"
#include "support/window_rows.h"
#include "sysinfo/cache_choice.h"
#include "sysinfo/cache_decisions.h"
#include "sysinfo/startup_figures.h"

namespace {

class StartupSequence : public WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        platform::SetProcessorCountSource([]() -> unsigned { return 2; });
        SetMachineReportedSizes(ReportedCacheSizes{});  // nothing reported: the timing decides
    }
    void TearDown() override {
        SetMachineReportedSizes(std::nullopt);
        platform::SetProcessorCountSource(nullptr);
        WindowFixture::TearDown();
    }

    QString Panel(const char* name) const { return Form1->Panel(name)->Caption(); }

    // Runs the sequence, noting whether the splash was up when the first messages were processed.
    void RunFormShow() {
        QTimer::singleShot(0, Form2, [this] { splashUpWhileMeasuring = Form2->isVisible(); });
        Form1->FormShow();
    }

    bool splashUpWhileMeasuring = false;
    // Each timed sweep of the memory figures lasts 1 ms: 16,000 MiB/s read, 16,777 million bytes/s
    // written over the 16 MiB block.
    const SteppingNanoseconds memoryClock{1000000};
};

// Every reading 100 ms after the one before: each pass's figure is volume x 80, so the figures
// follow the volumes of the two series.
TEST_F(StartupSequence, ShowsTheFiguresOfTheLastDrops) {
    const SteppingTicks ticks(100);
    RunFormShow();

    EXPECT_TRUE(splashUpWhileMeasuring);
    EXPECT_FALSE(Form2->isVisible());
    EXPECT_EQ(Form2->Label("Label3")->Caption(), "[" + QString(23, '.'));

    // Last L2 drop: 262,144 elements (80 x 80) against 524,288 (50 x 80).
    EXPECT_EQ(Form1->startupFigures.l2.size, 2097152);
    EXPECT_EQ(Form1->startupFigures.l2.speed, 6400);
    EXPECT_EQ(Panel("Panel8"), "2x2048 Kbyte");
    EXPECT_EQ(Panel("Panel13"), "6400 Mb/s");
    EXPECT_EQ(Form1->startupFigures.memRead, 16000);
    EXPECT_EQ(Panel("Panel14"), "16000 Mb/s");
    // Last L1 drop: 4,090 elements (300 x 80) against 8,190 (200 x 80).
    EXPECT_EQ(Form1->startupFigures.l1.size, 4090);
    EXPECT_EQ(Form1->startupFigures.l1.speed, 24000);
    EXPECT_EQ(Panel("Panel11"), "2x32 Kbyte");
    EXPECT_EQ(Panel("Panel12"), "24000 Mb/s");
    EXPECT_EQ(Panel("Panel15"), "16777 Mb/s");
    EXPECT_EQ(Panel("Panel9"), "Dual Core");
    EXPECT_TRUE(Panel("Panel7").startsWith("x86"));
    EXPECT_EQ(platform::GetThreadPriority(), platform::ThreadPriority::Normal);
}

// Each pass lasts as many milliseconds as its volume: every figure is 8,000 and nothing drops.
TEST_F(StartupSequence, FallsBackWhenNothingDrops) {
    std::vector<std::uint32_t> steps;
    for (const auto& pass : L2Series) steps.insert(steps.end(), {1, std::uint32_t(pass.volume)});
    for (const auto& pass : L1Series) steps.insert(steps.end(), {1, std::uint32_t(pass.volume)});
    const SteppingTicks ticks(steps);
    RunFormShow();

    EXPECT_EQ(Form1->startupFigures.l2.size, 65536);
    EXPECT_EQ(Form1->startupFigures.l2.speed, 8000);
    EXPECT_EQ(Panel("Panel8"), "2x64 Kbyte");
    EXPECT_EQ(Panel("Panel13"), "N/A");
    EXPECT_EQ(Form1->startupFigures.l1.size, 1020);
    EXPECT_EQ(Form1->startupFigures.l1.speed, 10400);
    EXPECT_EQ(Panel("Panel11"), "2x8 Kbyte");
    EXPECT_EQ(Panel("Panel12"), "N/A");
    EXPECT_EQ(Panel("Panel14"), "16000 Mb/s");
    EXPECT_EQ(Panel("Panel15"), "16777 Mb/s");
}

// A processor that reports a 48 KiB L1 data cache, a 2 MiB L2 and a 4 MiB L3: the panels show its
// sizes, at the figures of the blocks inside them, and the timing's drops stay in the sources.
TEST_F(StartupSequence, ShowsTheReportedSizesAtTheFiguresOfTheBlocksThatFitInThem) {
    SetMachineReportedSizes(ReportedCacheSizes{48 << 10, 2 << 20, 4 << 20});
    const SteppingTicks ticks(100);
    RunFormShow();

    EXPECT_EQ(Panel("Panel11"), "2x48 Kbyte");
    EXPECT_EQ(Form1->startupFigures.l1.size, 4090);  // just under 32 KiB: 300 x 80
    EXPECT_EQ(Panel("Panel12"), "24000 Mb/s");
    EXPECT_EQ(Panel("Panel8"), "2x2048 Kbyte");
    EXPECT_EQ(Form1->startupFigures.l2.size, 1048576);  // half the L2: 100 x 80
    EXPECT_EQ(Panel("Panel13"), "8000 Mb/s");
    EXPECT_EQ(Panel("Panel14"), "16000 Mb/s");
    EXPECT_TRUE(Form1->startupFigures.sources.l1Reported);
    EXPECT_TRUE(Form1->startupFigures.sources.l2Reported);
    EXPECT_EQ(Form1->startupFigures.sources.timedL1Bytes, 4090u * 8);
    EXPECT_EQ(Form1->startupFigures.sources.timedL2Bytes, 2097152u);
    EXPECT_EQ(Form1->startupFigures.sources.memoryBlockBytes, 16u << 20);
    EXPECT_EQ(Form1->startupFigures.sources.memoryFlushed,
              platform::MachineCacheFlush().Possible());
    // The report's rows come from the kept figures and read as the panels do.
    const std::vector<FigureRow> rows = CpuInfoReportRows(*Form1);
    const std::vector<PageRow> captions = ReadRows(*Form1, CpuInfoRows);
    ASSERT_EQ(rows.size(), captions.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].figure.text, captions[i].value) << captions[i].label;
}

// Time-critical while measuring (seen at the message processing between passes); normal priority
// afterwards, a fixed value, not the one in force before.
TEST_F(StartupSequence, MeasuresAtTimeCriticalAndEndsAtNormalPriority) {
    platform::SetPriorityClass(platform::PriorityClass::High);
    platform::SetThreadPriority(platform::ThreadPriority::Highest);
    if (platform::GetThreadPriority() != platform::ThreadPriority::Highest)
        GTEST_SKIP() << "changing the priority is not permitted here";

    std::vector<platform::ThreadPriority> seen;
    QTimer betweenPasses;
    betweenPasses.setInterval(0);
    QObject::connect(&betweenPasses, &QTimer::timeout, &betweenPasses,
                     [&seen] { seen.push_back(platform::GetThreadPriority()); });
    betweenPasses.start();
    const SteppingTicks ticks(100);
    RunFormShow();
    betweenPasses.stop();

    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), platform::ThreadPriority::TimeCritical);  // after the last pass
    EXPECT_EQ(platform::GetPriorityClass(), platform::PriorityClass::Normal);
    EXPECT_EQ(platform::GetThreadPriority(), platform::ThreadPriority::Normal);
}

}  // namespace
