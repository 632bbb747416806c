// The timer: ticks one interval after being enabled, none while disabled, never nested.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "support/error_recorder.h"
#include "support/process_until.h"
#include "toolkit/timer.h"

namespace {

using namespace std::chrono_literals;

TEST(Timer, FirstTickComesNoSoonerThanOneIntervalAfterEnabling) {
    TTimer timer(nullptr);
    timer.SetInterval(120);
    // -1 means no tick yet; the handler stores only the first one, so later ticks cannot raise the
    // measured time.
    qint64 firstTickAfter = -1;
    QElapsedTimer clock;
    timer.OnTimer = [&] {
        if (firstTickAfter < 0) firstTickAfter = clock.elapsed();
    };
    // The clock starts before the timer is enabled, so the measured time cannot come out shorter
    // than the real wait.
    clock.start();
    timer.SetEnabled(true);
    ASSERT_TRUE(ProcessMessagesUntil([&] { return firstTickAfter >= 0; }));
    EXPECT_GE(firstTickAfter, 120);
}

TEST(Timer, ReenablingStartsAFreshInterval) {
    TTimer timer(nullptr);
    timer.SetInterval(150);
    int ticks = 0;
    timer.OnTimer = [&] { ++ticks; };
    timer.SetEnabled(true);
    // Uses up 100 of the 150 ms, so a timer that merely resumed would tick after about 50.
    ProcessMessagesFor(100ms);
    QElapsedTimer clock;
    clock.start();
    timer.SetEnabled(false);
    ticks = 0;  // a heavily loaded machine may have been slow enough for a first tick
    timer.SetEnabled(true);
    ASSERT_TRUE(ProcessMessagesUntil([&] { return ticks > 0; }));
    EXPECT_GE(clock.elapsed(), 150);  // not the 50 ms left of the first interval
}

TEST(Timer, NoTicksWhileDisabled) {
    TTimer timer(nullptr);
    timer.SetInterval(20);
    int ticks = 0;
    timer.OnTimer = [&] { ++ticks; };
    ProcessMessagesFor(100ms);  // never enabled
    timer.SetEnabled(true);
    // A tick is awaited first to prove that the timer works; otherwise the silence after disabling
    // would prove nothing.
    ASSERT_TRUE(ProcessMessagesUntil([&] { return ticks > 0; }));
    timer.SetEnabled(false);
    const int ticksWhenDisabled = ticks;
    // Long enough for seven intervals of 20 ms, any of which would change the count.
    ProcessMessagesFor(150ms);
    EXPECT_EQ(ticks, ticksWhenDisabled);
}

TEST(Timer, ATickDueWhileTheHandlerProcessesMessagesIsNotRaisedInsideIt) {
    TTimer timer(nullptr);
    timer.SetInterval(20);
    int depth = 0, deepest = 0, ticks = 0;
    timer.OnTimer = [&] {
        ++ticks;
        // The depth is raised before it is compared, so an ordinary tick records 1 and one raised
        // inside the handler would record 2.
        deepest = std::max(deepest, ++depth);
        ProcessMessagesFor(100ms);  // five intervals
        --depth;
    };
    timer.SetEnabled(true);
    // Waiting for three ticks shows that ticks held off during the handler do not stop the later
    // ones.
    ASSERT_TRUE(ProcessMessagesUntil([&] { return ticks >= 3; }));
    EXPECT_EQ(deepest, 1);
}

TEST(Timer, AnExceptionInTheHandlerIsReportedAndTheTimerGoesOn) {
    ErrorRecorder recorder;
    TTimer timer(nullptr);
    timer.SetInterval(10);
    int ticks = 0;
    timer.OnTimer = [&] {
        // Only the first tick throws, so reaching a second one shows the timer survived, and
        // exactly one box is expected.
        if (++ticks == 1) throw std::runtime_error("tick failed");
    };
    timer.SetEnabled(true);
    ASSERT_TRUE(ProcessMessagesUntil([&] { return ticks >= 2; }));
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].second, "tick failed.");
}

}  // namespace
