// The application object: the guard around handlers, message processing, the end of the loop.
#include <gtest/gtest.h>

#include <QTimer>
#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/error_recorder.h"
#include "support/process_until.h"
#include "toolkit/application.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"

namespace {

// SetUp swaps the process-wide title for a known one, because the error box must carry it, and
// TearDown puts the old one back so that later tests find it unchanged. Each test gets its own
// recorder, which keeps every box as a pair of title and text.
class GuardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        savedTitle = Application->Title();
        Application->SetTitle("Kestrovia M. C.");
    }
    void TearDown() override { Application->SetTitle(savedTitle); }

    QString savedTitle;
    ErrorRecorder recorder;
};

TEST_F(GuardTest, AnExceptionInAClickHandlerReachesTheErrorBoxAndTheProgramGoesOn) {
    TButton button(nullptr);
    int clicks = 0;
    button.OnClick = [&] {
        // Only the first click throws. The second one, at the end of the test, must raise the
        // count to 2 while the number of boxes stays at 1.
        if (++clicks == 1) throw std::runtime_error("Division by zero");
    };

    button.Click();
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].first, "Kestrovia M. C.");
    // The thrown text has no full stop; the one shown has gained it.
    EXPECT_EQ(recorder.boxes[0].second, "Division by zero.");

    bool processed = false;
    // A zero timer fires only when messages are processed, so it shows that processing still works
    // after the exception.
    QTimer::singleShot(0, &button, [&] { processed = true; });
    Application->ProcessMessages();
    EXPECT_TRUE(processed);
    button.Click();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(recorder.boxes.size(), 1u);
}

TEST_F(GuardTest, SomethingThrownThatIsNoStandardExceptionGetsAGenericText) {
    // An int carries no text of its own, so only the form of the message is checked: not empty,
    // and ending in a full stop.
    Application->Guard([] { throw 42; });
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].first, "Kestrovia M. C.");
    EXPECT_FALSE(recorder.boxes[0].second.isEmpty());
    EXPECT_TRUE(recorder.boxes[0].second.endsWith('.'));
}

TEST(ProcessMessages, RunsPostedCallsInOrderIncludingNestedProcessing) {
    QObject context;
    std::vector<int> order;
    QTimer::singleShot(0, &context, [&] {
        order.push_back(1);
        Application->ProcessMessages();  // a handler that yields: the next call runs inside it
        order.push_back(3);
    });
    // Queued, so it is not run here but waits behind the timer's call. Without the nested
    // processing the order would be 1, 3, 2.
    QMetaObject::invokeMethod(
        &context, [&] { order.push_back(2); }, Qt::QueuedConnection);
    Application->ProcessMessages();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

// Each of these gets an application object of its own, so that ending its loop leaves the
// process-wide one untouched. A watchdog ends a loop that would otherwise never end.
class MessageLoop : public ::testing::Test {
  protected:
    void SetUp() override {
        QTimer::singleShot(std::chrono::seconds(20), &form, [this] {
            watchdogFired = true;
            app.Terminate();
        });
    }
    void TearDown() override { EXPECT_FALSE(watchdogFired); }

    TApplication app;
    TForm form{"LoopForm"};
    bool watchdogFired = false;
};

TEST_F(MessageLoop, TerminateEndsTheLoopAfterTheHandlerHasFinished) {
    std::vector<std::string> steps;
    QTimer::singleShot(0, &form, [&] {
        app.Terminate();
        // Reached only if Terminate returns to its caller and leaves the ending to the loop.
        steps.push_back("handler finished");
    });
    EXPECT_EQ(app.Run(form), 0);
    EXPECT_TRUE(app.Terminated());
    EXPECT_EQ(steps, std::vector<std::string>{"handler finished"});
}

TEST_F(MessageLoop, ClosingTheMainFormEndsTheLoop) {
    QTimer::singleShot(0, &form, [&] { form.close(); });
    EXPECT_EQ(app.Run(form), 0);
    EXPECT_TRUE(app.Terminated());
}

TEST_F(MessageLoop, ClosingAnotherFormDoesNotEndIt) {
    TForm other("OtherForm");
    // Run, which takes the main form as its argument, is not called here, so the main form has to
    // be named by hand.
    app.SetMainForm(&form);
    other.show();
    other.close();
    EXPECT_FALSE(app.Terminated());
}

TEST_F(MessageLoop, TerminatedWhileTheMainFormIsBeingShownTheLoopIsNotEntered) {
    // The handler runs while Run is showing the form, so the request to end comes before there is
    // a loop to end.
    form.OnShow = [&] { app.Terminate(); };
    EXPECT_EQ(app.Run(form), 0);  // would hang if the loop were entered
}

}  // namespace
