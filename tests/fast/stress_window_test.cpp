// "Stress run with watch...": started, watched and stopped by mouse and keyboard with stand-in
// sizes, closing it mid-run, what an assistive tool reads, and the Diagnostic page's menu keys.
#include "app/tools/stress_window.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTimer>
#include <memory>
#include <vector>

#include "app/documents/stress_summary.h"
#include "app/results/stress_keeping.h"
#include "history/stress_store.h"
#include "support/history_records.h"
#include "support/process_until.h"
#include "support/qstring_print.h"
#include "support/window_fixture.h"

namespace {

// Builds an idle window ready for a cheap run: one thread, the memory box at 4 and the given
// planned time. Nothing starts here, so a test can still change the boxes. The caller owns the
// window.
std::unique_ptr<StressRunWindow> SmallRun(int seconds) {
    auto window = std::make_unique<StressRunWindow>(nullptr);
    // The unique_ptr owns the window. With this attribute set, close() would delete it as well,
    // and the pointer would then delete it a second time.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    // Set before any run starts, so that temperatures come from the fixture tree and not from the
    // sensors of the machine running the tests. The 71.25 expected further down depends on it.
    window->SetSysRoot(std::string(KESTROVIA_FIXTURES) + "/sys/amd_desktop");
    window->findChild<QSpinBox*>("StressDuration")->setValue(seconds);
    window->findChild<QSpinBox*>("StressThreads")->setValue(1);
    window->findChild<QSpinBox*>("StressMemory")->setValue(4);
    return window;
}

// findChild searches the whole widget tree by type and object name, and gives null when either
// does not match. Most callers dereference the result at once, so renaming a control or changing
// its class crashes the test instead of failing an expectation.
template <class T>
T* Child(const StressRunWindow& window, const char* name) {
    return window.findChild<T*>(name);
}

// A button clicks when Space is released, so both events are needed. sendEvent delivers them
// before it returns, which lets a test check Running() on the next line, and it takes no
// ownership, so events on the stack will do.
void PressSpace(QWidget* widget) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " ");
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
}

TEST(StressRunWindow, RunsToItsVerdictWithTheWatchOnTheChart) {
    const auto window = SmallRun(1);
    Child<QPushButton>(*window, "StressStart")->click();
    EXPECT_TRUE(window->Running());
    EXPECT_FALSE(Child<QPushButton>(*window, "StressStart")->isEnabled());
    EXPECT_FALSE(Child<QSpinBox>(*window, "StressMemory")->isEnabled());
    // The run goes on while messages are processed, so the test waits for a state and not for a
    // fixed time. The 60 s is only an upper limit for a planned second, with room for a slow
    // machine.
    ASSERT_TRUE(ProcessMessagesUntil([&] { return !window->Running(); }, std::chrono::seconds(60)));

    EXPECT_TRUE(Child<QLabel>(*window, "StressVerdict")->text().startsWith("PASS - "))
        << Child<QLabel>(*window, "StressVerdict")->text().toStdString();
    EXPECT_EQ(Child<QLabel>(*window, "StressErrors")->text(), "0");
    EXPECT_EQ(Child<QLabel>(*window, "StressElapsed")->text(), "1 s of 1 s");
    EXPECT_EQ(Child<QLabel>(*window, "StressTemperature")->text(),
              "71.3 \u00b0C");  // the hottest second
    // An ASSERT, because front() on an empty timeline would be undefined. The timeline holds the
    // reading as it came, 71.25, while the label checked above shows it to one decimal.
    ASSERT_FALSE(window->Timeline().empty());
    EXPECT_EQ(window->Timeline().front().celsius, 71.25);  // the fixture's k10temp Tctl
    EXPECT_TRUE(Child<QPushButton>(*window, "StressStart")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(*window, "StressStop")->isEnabled());
}

// The program's keeper puts each finished run into the result history; one that fails says why.
TEST(StressRunWindow, AFinishedRunIsKeptInTheHistory) {
    // Declared before the window, so it is destroyed after it: the keeper holds a reference to
    // this folder and uses its store when a run finishes.
    TempFolder temp;
    SetStressRunKeeper([&temp](const StressSummary& summary, std::chrono::seconds planned) {
        return KeepStressRun(temp.Store(), summary, planned, StressVerdictText(summary), "window");
    });
    const auto window = SmallRun(1);
    Child<QPushButton>(*window, "StressStart")->click();
    // The store is read straight after this wait, so the window must have called the keeper by the
    // time Running() turns false.
    ASSERT_TRUE(ProcessMessagesUntil([&] { return !window->Running(); }, std::chrono::seconds(60)));
    std::vector<history::StressRecord> kept;
    ASSERT_EQ(history::ReadNewestStressRuns(temp.Store(), std::nullopt,
                                            [&](const auto& run) { kept.push_back(run); }),
              "");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].source, "window");
    EXPECT_EQ(kept[0].verdict, "PASS");
    EXPECT_EQ(kept[0].plannedSeconds, 1);
    EXPECT_EQ(kept[0].threads, 1);
    // How much gets verified in a second depends on the machine, so the test asks only for more
    // than nothing.
    EXPECT_GT(kept[0].bytesVerified, 0u);
    EXPECT_EQ(kept[0].highestCelsius, 71.25);  // the fixture's k10temp Tctl

    // Replaces the keeper while the same window stays open. The next run must use the new one, and
    // the text it returns must end the verdict in brackets.
    SetStressRunKeeper(
        [](const StressSummary&, std::chrono::seconds) { return std::string("not saved: full"); });
    Child<QPushButton>(*window, "StressStart")->click();
    ASSERT_TRUE(ProcessMessagesUntil([&] { return !window->Running(); }, std::chrono::seconds(60)));
    EXPECT_TRUE(Child<QLabel>(*window, "StressVerdict")->text().endsWith("(not saved: full)"))
        << Child<QLabel>(*window, "StressVerdict")->text().toStdString();
    // The keeper is set for the whole program, not for one window. Left in place, it would also
    // answer for runs started by later tests in this process.
    SetStressRunKeeper({});
}

TEST(StressRunWindow, StopByKeyboardEndsALongRunWithWhatItVerified) {
    // An hour is far longer than the waits below, so the run can end within them only because Stop
    // was pressed.
    const auto window = SmallRun(3600);
    PressSpace(Child<QPushButton>(*window, "StressStart"));
    ASSERT_TRUE(window->Running());
    // A second arrives on the chart, with its accessible description.
    ASSERT_TRUE(ProcessMessagesUntil([&] { return !window->Timeline().empty(); },
                                     std::chrono::seconds(60)));
    EXPECT_TRUE(
        Child<QWidget>(*window, "StressChart")->accessibleDescription().contains("GB/s verified"));
    PressSpace(Child<QPushButton>(*window, "StressStop"));
    ASSERT_TRUE(ProcessMessagesUntil([&] { return !window->Running(); }, std::chrono::seconds(60)));
    const QString verdict = Child<QLabel>(*window, "StressVerdict")->text();
    EXPECT_TRUE(verdict.startsWith("INCOMPLETE"))
        << verdict.toStdString();  // stopped: not a full pass
    EXPECT_TRUE(verdict.contains("stopped early")) << verdict.toStdString();
}

TEST(StressRunWindow, ClosingMidRunStopsAndFreesIt) {
    // Again an hour, so that the run is certainly still going when the window is closed.
    auto window = SmallRun(3600);
    Child<QPushButton>(*window, "StressStart")->click();
    ASSERT_TRUE(window->Running());
    window->close();
    window.reset();  // returns only once every thread of the run has ended and its buffer is gone
}

// A spin box is named as its label reads, so that a screen reader says the name once; the run's
// figures are read-only fields named by their labels, their text the figure.
TEST(StressRunWindow, WhatAnAssistiveToolReads) {
    const auto window = SmallRun(90);
    const std::vector<std::pair<const char*, const char*>> names{
        {"StressDuration", "Duration"},
        {"StressThreads", "Threads"},
        {"StressMemory", "Memory"},
        {"StressStart", "Start"},
        {"StressStop", "Stop"},
        {"StressChart", "Throughput, clock and temperature over time"}};
    for (const auto& [control, name] : names) {
        QWidget* widget = window->findChild<QWidget*>(control);
        ASSERT_NE(widget, nullptr) << control;
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(accessible, nullptr) << control;
        EXPECT_EQ(accessible->text(QAccessible::Name), QString(name)) << control;
        // Checks whichever labels are tied to the control. One with no label passes through with
        // no iterations and rests on the name check above.
        for (const auto& [label, relation] : accessible->relations(QAccessible::Label))
            EXPECT_EQ(label->text(QAccessible::Name), QString(name)) << control;  // the same words
    }
    QAccessibleInterface* duration =
        QAccessible::queryAccessibleInterface(Child<QSpinBox>(*window, "StressDuration"));
    EXPECT_EQ(duration->text(QAccessible::Value), "90 s");

    // The figures have their final text only after a run, so the 90 s used for the spin box check
    // is cut to 1 s first.
    Child<QSpinBox>(*window, "StressDuration")->setValue(1);
    Child<QPushButton>(*window, "StressStart")->click();
    ASSERT_TRUE(ProcessMessagesUntil([&] { return !window->Running(); }, std::chrono::seconds(60)));
    const std::vector<std::pair<const char*, const char*>> figures{
        {"StressElapsed", "Elapsed:"},     {"StressVerified", "Verified:"},
        {"StressClock", "Slowest clock:"}, {"StressTemperature", "Hottest:"},
        {"StressErrors", "Errors:"},       {"StressVerdict", "Verdict:"}};
    for (const auto& [control, label] : figures) {
        QAccessibleInterface* figure =
            QAccessible::queryAccessibleInterface(window->findChild<QWidget*>(control));
        ASSERT_NE(figure, nullptr) << control;
        EXPECT_EQ(figure->role(), QAccessible::EditableText) << control;
        EXPECT_TRUE(figure->state().readOnly) << control;
        const auto labels = figure->relations(QAccessible::Label);
        ASSERT_EQ(labels.size(), 1) << control;
        EXPECT_EQ(labels[0].first->text(QAccessible::Name), QString(label)) << control;
        ASSERT_NE(figure->textInterface(), nullptr) << control;
        // The text offered to the assistive tool is fetched whole and compared with what the label
        // shows, so the two cannot drift apart.
        const QString text = figure->textInterface()->text(0, -1);
        EXPECT_FALSE(text.isEmpty()) << control;
        EXPECT_EQ(text, Child<QLabel>(*window, control)->text()) << control;
        EXPECT_EQ(window->findChild<QWidget*>(control)->focusPolicy(), Qt::TabFocus) << control;
    }
}

// The menu opens on a context-menu request (the mouse) and on the window's Menu key and Shift+F10
// while the focus is on the page (CPU Info, shown beside it, has a menu of its own).
TEST_F(WindowFixture, TheDiagnosticPageOffersTheStressRunByMouseAndKeys) {
    TTabSheet* page = Form1->frame.diagnostic;
    EXPECT_EQ(page->contextMenuPolicy(), Qt::CustomContextMenu);
    QWidget* control = nullptr;
    // Takes the first child that accepts focus; the null check stops later ones from replacing it.
    for (QWidget* child : page->findChildren<QWidget*>())
        if (control == nullptr && child->focusPolicy() != Qt::NoFocus) control = child;
    ASSERT_NE(control, nullptr);
    Form1->frame.lowerPages->SetActivePage(page);
    Form1->show();
    control->setFocus();
    // Asks the window for its focus widget, not the application, so the check does not need the
    // window to be the active one on the desktop.
    ASSERT_EQ(Form1->focusWidget(), control);
    for (const QKeySequence& keys :
         {QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10)}) {
        std::vector<QShortcut*> found;
        for (QShortcut* s : Form1->findChildren<QShortcut*>())
            if (s->key() == keys) found.push_back(s);
        // A second shortcut on the same keys would make Qt fire neither.
        ASSERT_EQ(found.size(), 1u) << keys.toString().toStdString();
        QStringList entries;
        // Queued before the menu is opened, because the menu holds up the code that opens it until
        // it closes. The timer fires while it is open, copies the entries and closes it, so the
        // emit below can return.
        QTimer::singleShot(0, [&entries] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            // With no menu open, the list stays empty and the comparison below fails, instead of a
            // null pointer being used.
            if (menu == nullptr) return;
            for (QAction* action : menu->actions()) entries << action->text();
            menu->close();
        });
        // Emits the shortcut's signal directly, so the result does not depend on how the platform
        // delivers key presses. The focus set earlier still matters, as the keys serve this page
        // only while it has the focus.
        Q_EMIT found.front()->activated();
        EXPECT_EQ(entries, QStringList{"Stress run with watch..."})
            << keys.toString().toStdString();
    }
}

}  // namespace
