// Page controls: flat-button tabs, and the show and hide events of their pages.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/error_recorder.h"
#include "toolkit/page_control.h"

namespace {

class PageControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"TabSheet1", "TabSheet2", "TabSheet3"}) {
            TTabSheet* page = pages.AddPage(name, QString(name) + " caption");
            page->OnShow = [this, name] { events.push_back(std::string(name) + " show"); };
            page->OnHide = [this, name] { events.push_back(std::string(name) + " hide"); };
        }
        pages.resize(450, 193);
    }

    TTabSheet* Page(int i) const { return pages.Pages()[i]; }

    TPageControl pages{nullptr};
    std::vector<std::string> events;
};

TEST_F(PageControlTest, OpensOnTheFirstPageWithoutRaisingEvents) {
    EXPECT_EQ(pages.ActivePage(), Page(0));
    EXPECT_TRUE(pages.TabButton(Page(0))->isChecked());
    EXPECT_TRUE(events.empty());
}

TEST_F(PageControlTest, ChangingThePageHidesTheOldOneThenShowsTheNewOne) {
    pages.SetActivePage(Page(1));
    EXPECT_EQ(events, (std::vector<std::string>{"TabSheet1 hide", "TabSheet2 show"}));
    EXPECT_EQ(pages.ActivePage(), Page(1));
    EXPECT_TRUE(Page(1)->isVisibleTo(&pages));
    EXPECT_FALSE(Page(0)->isVisibleTo(&pages));

    events.clear();
    pages.SetActivePage(Page(1));  // already there: nothing happens
    EXPECT_TRUE(events.empty());
}

TEST_F(PageControlTest, ClickingATabShowsItsPage) {
    QAbstractButton* tab = pages.findChild<QAbstractButton*>("TabSheet3Tab");
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->text(), "TabSheet3 caption");
    tab->click();
    EXPECT_EQ(pages.ActivePage(), Page(2));
    EXPECT_EQ(events, (std::vector<std::string>{"TabSheet1 hide", "TabSheet3 show"}));
    EXPECT_TRUE(tab->isChecked());
    EXPECT_FALSE(pages.TabButton(Page(0))->isChecked());

    events.clear();
    tab->click();  // the page already shown
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(tab->isChecked());
}

TEST_F(PageControlTest, AFailingShowHandlerIsReportedAndThePageStillChanges) {
    ErrorRecorder recorder;
    Page(1)->OnShow = [] { throw std::runtime_error("show failed"); };
    pages.SetActivePage(Page(1));
    EXPECT_EQ(pages.ActivePage(), Page(1));
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].second, "show failed.");
}

TEST_F(PageControlTest, PagesFillTheControlBelowTheTabs) {
    pages.show();
    const QRect page = Page(0)->geometry();
    const QPoint origin = Page(0)->mapTo(&pages, QPoint(0, 0));
    EXPECT_EQ(page.size(), QSize(442, 161));  // the size the widest page panel is made for
    EXPECT_GT(origin.y(), pages.TabButton(Page(0))->geometry().bottom());
}

}  // namespace
