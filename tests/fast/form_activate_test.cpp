/*
 * Activates the main window against a chosen processor description and checks what its panels then
 * show. The description path and the stop flag live outside the window, so a case sets both before
 * FormActivate, and TearDown replaces the path afterwards. The captions are checked twice: right
 * after activation, and again once the message loop has delivered the clock reading.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "diag/stop_flag.h"
#include "platform/processor_description.h"
#include "support/process_until.h"
#include "support/window_fixture.h"
#include "sysinfo/core_clock.h"

namespace {

struct Description {
    const char* file;
    const char* name;  // nullptr: Panel4, Panel5 and Panel6 keep "N/A"
    const char* identifier;
    const char* vendor;
};

// googletest finds this by argument-dependent lookup and names a failing case by its file instead
// of dumping the bytes of the struct.
std::ostream& operator<<(std::ostream& out, const Description& d) {
    return out << d.file;
}

class FormActivateTest : public WindowFixture, public ::testing::WithParamInterface<Description> {
  protected:
    // The path outlives the window, so it is replaced here; otherwise a later test in the same
    // process would read this case's fixture.
    void TearDown() override {
        platform::SetProcessorDescriptionPath({});
        WindowFixture::TearDown();
    }
};

// Each case measures the clock for real, about half a second.
TEST_P(FormActivateTest, ShowsTheClockAndTheProcessorDescription) {
    const Description& d = GetParam();
    platform::SetProcessorDescriptionPath(std::string(KESTROVIA_FIXTURES) + "/" + d.file);
    // Cleared first, so that the check after FormActivate shows that activation sets the flag and
    // not that an earlier test left it true.
    StopRequested = false;

    Form1->FormActivate();

    EXPECT_TRUE(StopRequested);
    // The clock is measured on a worker; the panels wait for its reading.
    EXPECT_EQ(Form1->Panel("Panel10")->Caption(), "N/A");
    // Pumps messages until the activation reading is no longer awaited. It asserts, because the
    // expected captions below are built from that reading.
    ASSERT_TRUE(
        ProcessMessagesUntil([] { return !Form1->clockReadings.Awaited(ClockUse::Activation); }));
    // The expected text comes from the window's own reading, since the measured frequency differs
    // between machines and runs.
    const QString CoreClockText = Form1->clockReadings.CoreClockText();
    ASSERT_FALSE(CoreClockText.isEmpty());
    EXPECT_EQ(Form1->Panel("Panel10")->Caption(), CoreClockText + " Mhz");
    if (d.name == nullptr) {
        EXPECT_EQ(Form1->Panel("Panel4")->Caption(), "N/A");
        EXPECT_EQ(Form1->Panel("Panel5")->Caption(), "N/A");
        EXPECT_EQ(Form1->Panel("Panel6")->Caption(), "N/A");
        return;
    }
    EXPECT_EQ(Form1->Panel("Panel4")->Caption(), QString(d.name) + " [" + CoreClockText + " Mhz]");
    EXPECT_EQ(Form1->Panel("Panel5")->Caption(), d.identifier);
    EXPECT_EQ(Form1->Panel("Panel6")->Caption(), d.vendor);
    EXPECT_TRUE(Errors().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Sources, FormActivateTest,
    ::testing::Values(Description{"cpuinfo_amd.txt", "AMD EPYC",
                                  "AMD64 Family 26 Model 2 Stepping 1", "AuthenticAMD"},
                      Description{"cpuinfo_intel.txt", "Intel(R) Xeon(R) Gold 6248 CPU @ 2.50GHz",
                                  "Intel64 Family 6 Model 85 Stepping 7", "GenuineIntel"},
                      Description{"cpuinfo_no_model_name.txt", "",
                                  "AMD64 Family 26 Model 2 Stepping 1",
                                  "AuthenticAMD"},  // Panel4 starts with " ["
                      Description{"no_such_cpuinfo.txt", nullptr, nullptr, nullptr}));

}  // namespace
