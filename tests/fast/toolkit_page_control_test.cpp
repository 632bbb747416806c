// Page controls: a tab bar switched by mouse, keyboard and assistive tools, and the show and
// hide events of their pages.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/error_recorder.h"
#include "toolkit/page_control.h"

namespace {

// Builds a control with three pages whose handlers append "<page> show" or "<page> hide" to one
// list, so a test can check which events came, how often and in what order. Tests that look at a
// single switch clear the list after their own preparation.
class PageControlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : {"TabSheet1", "TabSheet2", "TabSheet3"}) {
            TTabSheet* page = pages.AddPage(name, QString(name) + " caption");
            // The name is captured as a pointer, which stays valid because it points to a string
            // literal.
            page->OnShow = [this, name] { events.push_back(std::string(name) + " show"); };
            page->OnHide = [this, name] { events.push_back(std::string(name) + " hide"); };
        }
        pages.resize(450, 193);
    }

    // Indexes count from 0 in the order of adding, so Page(0) is TabSheet1.
    TTabSheet* Page(int i) const { return pages.Pages()[i]; }

    TPageControl pages{nullptr};
    std::vector<std::string> events;
};

TEST_F(PageControlTest, OpensOnTheFirstPageWithoutRaisingEvents) {
    EXPECT_EQ(pages.ActivePage(), Page(0));
    EXPECT_EQ(pages.Tabs()->currentIndex(), 0);
    // The list is filled from the first AddPage on, so this also shows that adding the pages
    // raised nothing.
    EXPECT_TRUE(events.empty());
}

TEST_F(PageControlTest, ChangingThePageHidesTheOldOneThenShowsTheNewOne) {
    pages.SetActivePage(Page(1));
    EXPECT_EQ(events, (std::vector<std::string>{"TabSheet1 hide", "TabSheet2 show"}));
    EXPECT_EQ(pages.ActivePage(), Page(1));
    // The control itself is never shown in this test, so isVisible would be false for both pages;
    // isVisibleTo asks whether the page would appear if the control did.
    EXPECT_TRUE(Page(1)->isVisibleTo(&pages));
    EXPECT_FALSE(Page(0)->isVisibleTo(&pages));

    events.clear();
    pages.SetActivePage(Page(1));  // already there: nothing happens
    EXPECT_TRUE(events.empty());
}

TEST_F(PageControlTest, SettingThePageSelectsItsTab) {
    pages.SetActivePage(Page(2));
    EXPECT_EQ(pages.Tabs()->currentIndex(), 2);
    // Jumping from the first page to the third must not pass through the second, so TabSheet2
    // leaves no events.
    EXPECT_EQ(events, (std::vector<std::string>{"TabSheet1 hide", "TabSheet3 show"}));
}

// Each way a user switches to the third page, starting on the second.
struct SwitchCase {
    const char* name;
    std::function<void(TTabBar&)> toThirdTab;
};

// The fixture already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class PageControlSwitchTest : public PageControlTest,
                              public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(PageControlSwitchTest, ShowsThePageOnce) {
    pages.show();
    // Starting on the second page lets a single Right key reach the third. The events of this move
    // are cleared before the user's action.
    pages.SetActivePage(Page(1));
    events.clear();
    GetParam().toThirdTab(*pages.Tabs());
    EXPECT_EQ(pages.ActivePage(), Page(2));
    EXPECT_TRUE(Page(2)->isVisibleTo(&pages));
    EXPECT_EQ(pages.Tabs()->currentIndex(), 2);
    // Exactly one pair is expected: the tab bar and the page must not each raise the events again
    // while they bring one another into step.
    EXPECT_EQ(events, (std::vector<std::string>{"TabSheet2 hide", "TabSheet3 show"}));
}

void Press(TTabBar& tabs, int index) {
    // The point is in the tab bar's own coordinates, and the event also needs it in global ones.
    // sendEvent delivers at once, so the switch has happened by the time this function returns.
    const QPointF at = tabs.tabRect(index).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, tabs.mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&tabs, &press);
    // The button is named as the cause, but the set of held buttons is empty because it is already
    // up.
    QMouseEvent release(QEvent::MouseButtonRelease, at, tabs.mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&tabs, &release);
}

void RightArrow(TTabBar& tabs) {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(&tabs, &key);
}

// What a screen reader does: find the page tab among the tab list's children and press it.
void AccessiblePress(TTabBar& tabs) {
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&tabs);
    // A failed ASSERT leaves only this helper; the calling test goes on, and its own expectations
    // then fail too.
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->role(), QAccessible::PageTabList);
    ASSERT_GE(list->childCount(), 3);  // the tabs first, then the bar's hidden scroll buttons
    QAccessibleInterface* tab = list->child(2);
    ASSERT_EQ(tab->role(), QAccessible::PageTab);
    EXPECT_EQ(tab->text(QAccessible::Name), "TabSheet3 caption");
    ASSERT_NE(tab->actionInterface(), nullptr);
    const QString press = QAccessibleActionInterface::pressAction();
    ASSERT_TRUE(tab->actionInterface()->actionNames().contains(press));
    tab->actionInterface()->doAction(press);
}

INSTANTIATE_TEST_SUITE_P(Ways, PageControlSwitchTest,
                         ::testing::Values(SwitchCase{"Mouse",
                                                      [](TTabBar& tabs) { Press(tabs, 2); }},
                                           SwitchCase{"Keyboard", RightArrow},
                                           SwitchCase{"AssistiveTool", AccessiblePress}),
                         [](const auto& instance) { return std::string(instance.param.name); });

TEST_F(PageControlTest, PressingTheShownTabRaisesNothing) {
    pages.show();
    Press(*pages.Tabs(), 0);
    EXPECT_EQ(pages.ActivePage(), Page(0));
    EXPECT_TRUE(events.empty());
}

TEST_F(PageControlTest, TabsAreReadWithoutTheirPaddingBlanks) {
    TPageControl padded(nullptr);
    padded.AddPage("TabSheet3", "  About  ");
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(padded.Tabs());
    ASSERT_GE(list->childCount(), 1);
    EXPECT_EQ(list->child(0)->text(QAccessible::Name), "About");
    EXPECT_EQ(padded.Tabs()->tabText(0), "  About  ");  // shown as laid out
}

TEST_F(PageControlTest, AFailingShowHandlerIsReportedAndThePageStillChanges) {
    ErrorRecorder recorder;
    // This replaces the recording handler of the second page, so its show is no longer listed in
    // events.
    Page(1)->OnShow = [] { throw std::runtime_error("show failed"); };
    pages.SetActivePage(Page(1));
    EXPECT_EQ(pages.ActivePage(), Page(1));
    // The count is asserted, not just expected, because the next line indexes the first box. The
    // exception's text arrives there with a full stop added.
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].second, "show failed.");
}

TEST_F(PageControlTest, PagesFillTheControlBelowTheTabs) {
    pages.show();
    const QRect page = Page(0)->geometry();
    // geometry() is relative to the page's direct parent, which need not be the control, so the
    // origin is mapped before it is compared with the tabs.
    const QPoint origin = Page(0)->mapTo(&pages, QPoint(0, 0));
    EXPECT_EQ(page.size(), QSize(443, 163));  // room for the widest and the tallest page's frames
    // bottom() is the last row inside the tab bar, so a page starting on the very next row passes:
    // tabs ending at row 19 allow a page from row 20.
    EXPECT_GT(origin.y(), pages.Tabs()->geometry().bottom());
}

}  // namespace
