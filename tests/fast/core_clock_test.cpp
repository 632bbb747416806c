/*
 * Checks the text made from a tick difference, then a live measurement on the machine running the
 * tests. The table cases fix the arithmetic: the low 32 bits of the difference are divided by
 * 500,000 and the result is cut to seven characters. The live test has no exact figure to expect,
 * so it checks the form, a lower bound, and that scheduling policy and nice value come back
 * unchanged.
 */
#include "sysinfo/core_clock.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QLocale>
#include <ostream>

namespace {

struct ClockCase {
    std::uint64_t difference;
    char separator;
    const char* text;
};

std::ostream& operator<<(std::ostream& out, const ClockCase& c) {
    return out << c.difference << " ticks, '" << c.separator << "'";
}

class CoreClockTextTest : public ::testing::TestWithParam<ClockCase> {};

TEST_P(CoreClockTextTest, FormatsTheQuotient) {
    const ClockCase& c = GetParam();
    EXPECT_EQ(CoreClockTextFor(c.difference, QChar(c.separator)), c.text);
}

constexpr std::uint64_t Wrap = std::uint64_t{1} << 32;

INSTANTIATE_TEST_SUITE_P(
    Differences, CoreClockTextTest,
    ::testing::Values(ClockCase{1'000'000'000, '.', "2000"},   // whole: no separator
                      ClockCase{750'000, '.', "1.5"},          // trailing zeros go
                      ClockCase{617'283'946, '.', "1234.56"},  // 1234.567892: cut, not rounded
                      ClockCase{366'561'728, '.', "733.123"},  // 733.123456
                      ClockCase{366'561'728, ',', "733,123"},
                      ClockCase{Wrap - 1, '.', "8589.93"},  // the largest quotient
                      ClockCase{Wrap + 500'000, '.', "1"},  // only the low 32 bits count
                      ClockCase{1, '.', "0.00000"},         // 0.000002, never in exponent form
                      ClockCase{0, '.', "0"}));

// On Linux the nice value belongs to a thread, so this asks by thread id, not process id.
int Nice() {
    return getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
}

TEST(CoreClock, MeasuresAPlausibleFigureInTheUsersFormAndPutsThePriorityBack) {
    const int policy = sched_getscheduler(0);
    const int nice = Nice();
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));

    const QString CoreClockText = CoreClockTextOf(MeasureCoreClock(), UserDecimalSeparator());
    // Restored before the first check: a failing ASSERT returns at once and would leave German as
    // the default for later tests.
    QLocale::setDefault(previous);

    EXPECT_EQ(sched_getscheduler(0), policy);
    EXPECT_EQ(Nice(), nice);
    ASSERT_FALSE(CoreClockText.isEmpty());
    EXPECT_LE(CoreClockText.size(), 7);
    EXPECT_FALSE(CoreClockText.contains('.')) << "the user's separator is a comma";
    bool isNumber = false;
    const double mhz = QString(CoreClockText).replace(',', '.').toDouble(&isNumber);
    EXPECT_TRUE(isNumber) << CoreClockText.toStdString();
    EXPECT_GT(mhz, 10.0);  // any processor this program runs on counts faster than 10 MHz
}

}  // namespace
