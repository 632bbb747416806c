#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRgb>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/memory_status.h"
#include "support/window_fixture.h"
#include "sysinfo/core_clock.h"
#include "sysinfo/load_history.h"

namespace {

constexpr std::uint64_t GiB = std::uint64_t{1} << 30;

// Every tick measures the real clock (about half a second), so these tests keep their ticks few.
class RamInfoPageTest : public WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        status = {};
        status.totalPhys = 8 * GiB;
        status.availPhys = 2 * GiB;
        readings.clear();
        sinceStart.start();
        platform::SetMemoryStatusSource(&FakeStatus);
    }

    void TearDown() override {
        platform::SetMemoryStatusSource(nullptr);
        WindowFixture::TearDown();
    }

    // The status every tick reads first; the time of each reading marks when the tick began.
    static platform::MemoryStatus FakeStatus() {
        readings.push_back(sinceStart.elapsed());
        return status;
    }

    static void ShowPage(const char* name) {
        Form1->PageControl("PageControl1")->SetActivePage(Form1->TabSheet(name));
    }

    // Handles window messages (timer events among them) until done() or the time is up.
    static void ProcessMessagesFor(int milliseconds, const std::function<bool()>& done = {}) {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < milliseconds && !(done && done())) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    }

    static std::string Caption(const char* panel) {
        return Form1->Panel(panel)->Caption().toStdString();
    }
    static std::string Label24() { return Form1->Label("Label24")->Caption().toStdString(); }

    static inline platform::MemoryStatus status;
    static inline std::vector<qint64> readings;
    static inline QElapsedTimer sinceStart;
};

TEST_F(RamInfoPageTest, TimerRunsOnlyWhileTheRamInfoPageIsVisible) {
    const TTimer* timer = Form1->Timer1;
    EXPECT_FALSE(timer->Enabled());
    ShowPage("TabSheet2");
    EXPECT_TRUE(timer->Enabled());
    EXPECT_EQ(timer->Interval(), 500);
    ShowPage("TabSheet3");
    EXPECT_FALSE(timer->Enabled());
    ShowPage("TabSheet2");
    ShowPage("TabSheet1");
    EXPECT_FALSE(timer->Enabled());
    EXPECT_TRUE(readings.empty());
}

TEST_F(RamInfoPageTest, TicksFromHalfASecondAfterShowingUntilHiddenAndResumesTheChart) {
    sinceStart.restart();
    ShowPage("TabSheet2");
    ProcessMessagesFor(3000, [] { return !readings.empty(); });
    ASSERT_FALSE(readings.empty()) << "no tick within 3 s";
    EXPECT_GE(readings.front(), 495) << "the first tick comes one interval after showing";
    EXPECT_EQ(Label24(), "75%");

    ShowPage("TabSheet1");
    const std::size_t ticksWhileShown = readings.size();
    ProcessMessagesFor(800);
    EXPECT_EQ(readings.size(), ticksWhileShown) << "a tick after the page was hidden";
    EXPECT_EQ(Form1->loadSamples.LoadHistoryPos, static_cast<std::int32_t>(ticksWhileShown));

    status.availPhys = 6 * GiB;  // 25 %
    ShowPage("TabSheet2");
    ProcessMessagesFor(3000, [&] { return readings.size() > ticksWhileShown; });
    ASSERT_GT(readings.size(), ticksWhileShown);
    ShowPage("TabSheet1");
    // The next sample goes beside the earlier ones, not back at column 0.
    EXPECT_EQ(Form1->loadSamples.LoadHistory[ticksWhileShown - 1], 100 - 75);
    EXPECT_EQ(Form1->loadSamples.LoadHistory[ticksWhileShown], 100 - 25);
    EXPECT_EQ(Label24(), "25%");
    EXPECT_TRUE(Errors().empty());
}

TEST_F(RamInfoPageTest, TickShowsThisTicksFiguresInKbyteAndDrawsItsSample) {
    status.totalVirtual = 128 * 1024 * GiB;                        // 2^47
    status.availVirtual = status.totalVirtual - (3 * GiB + 1536);  // 3 GiB and 1.5 KiB in use
    status.totalPageFile = 16 * GiB + 2560;                        // 2.5 KiB past 16 GiB
    status.availPageFile = 4 * GiB;
    status.totalPhys = 24 * GiB;  // beyond 32 bits
    status.availPhys = 6 * GiB;

    Form1->Timer1Timer();

    EXPECT_EQ(Caption("Panel17"), "137438953472 Kbyte");
    EXPECT_EQ(Caption("Panel18"), "3145730 Kbyte");   // 3145729.5 to even
    EXPECT_EQ(Caption("Panel19"), "16777218 Kbyte");  // 16777218.5 to even
    EXPECT_EQ(Caption("Panel20"), "12582914 Kbyte");  // in use this tick, not the last one's
    EXPECT_EQ(Caption("Panel21"), "25165824 Kbyte");
    EXPECT_EQ(Caption("Panel22"), "18874368 Kbyte");
    EXPECT_EQ(Label24(), "75%");
    // The clock is measured on a worker: the refresh has returned without it, and no clock was
    // known before.
    EXPECT_EQ(Caption("Panel23"), "N/D");
    ProcessMessagesFor(5000, [] { return !Form1->clockReadings.Awaited(ClockUse::RamInfo); });
    ASSERT_FALSE(Form1->clockReadings.CoreClockText().isEmpty());
    EXPECT_EQ(Caption("Panel23"), (Form1->clockReadings.CoreClockText() + " Mhz").toStdString());
    EXPECT_EQ(Form1->ramInfoFigures->clock.figure, Form1->clockReadings.Latest().figure);

    // The sample is drawn in the same tick: column 0 at row 25, the cursor at columns 0 and 1.
    const TCanvas& canvas = Form1->Image("Image1")->Canvas();
    EXPECT_EQ(canvas.Width(), 121);
    EXPECT_EQ(canvas.Height(), 100);
    EXPECT_EQ(canvas.Pixel(0, 25)->rgb(), qRgb(90, 235, 0));
    EXPECT_EQ(canvas.Pixel(1, 55)->rgb(), qRgb(230, 254, 0));
    EXPECT_EQ(canvas.Pixel(2, 55)->rgb(), qRgb(35, 0, 0));
    // And told in words: one sample so far.
    EXPECT_EQ(Form1->Image("Image1")->accessibleDescription(),
              "Memory load 75%, 75% to 75% across the chart");
    EXPECT_TRUE(Errors().empty());
}

// A clock already measured (here on activation) shows from the refresh itself, and the refresh's
// own reading replaces it when it comes back.
TEST_F(RamInfoPageTest, TheNewestKnownClockShowsUntilTheRefreshsOwnComesBack) {
    Form1->FormActivate();
    ProcessMessagesFor(5000, [] { return !Form1->clockReadings.Awaited(ClockUse::Activation); });
    const std::string known = Form1->clockReadings.Latest().figure;
    ASSERT_FALSE(known.empty());

    Form1->Timer1Timer();
    EXPECT_EQ(Caption("Panel23"), (Form1->clockReadings.CoreClockText() + " Mhz").toStdString());
    EXPECT_EQ(Form1->ramInfoFigures->clock.figure, known);
    EXPECT_TRUE(Form1->clockReadings.Awaited(ClockUse::RamInfo));

    ProcessMessagesFor(5000, [] { return !Form1->clockReadings.Awaited(ClockUse::RamInfo); });
    EXPECT_EQ(Caption("Panel23"), (Form1->clockReadings.CoreClockText() + " Mhz").toStdString());
    EXPECT_EQ(Form1->ramInfoFigures->clock.figure, Form1->clockReadings.Latest().figure);
    EXPECT_TRUE(Errors().empty());
}

// A memory status that could not be read shows "N/A" where its figures would stand, not 0.
TEST_F(RamInfoPageTest, FiguresThatCouldNotBeReadShowNotAvailable) {
    status = platform::ParseMemoryStatus("", "", std::uint64_t{1} << 47);

    Form1->Timer1Timer();

    EXPECT_EQ(Caption("Panel17"), "137438953472 Kbyte");  // the address space is no reading
    for (const char* panel : {"Panel18", "Panel19", "Panel20", "Panel21", "Panel22"})
        EXPECT_EQ(Caption(panel), "N/A") << panel;
    EXPECT_EQ(Label24(), "N/A");
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
