// The main window's drawing: every control shows whole inside the control that holds it, on
// every page.
#include <gtest/gtest.h>

#include <QWidget>
#include <string>

#include "support/window_fixture.h"

namespace {

class WindowLayoutTest : public WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        ShowBare();
    }
};

std::string Name(const QWidget* widget) {
    return widget->objectName().toStdString();
}

// Every named control under `root` lies inside its parent's rectangle.
void ExpectInsideParents(const QWidget& root) {
    for (const QWidget* control : root.findChildren<QWidget*>()) {
        if (control->objectName().isEmpty() || !control->isVisibleTo(&root)) continue;
        const QWidget* parent = control->parentWidget();
        EXPECT_TRUE(parent->rect().contains(control->geometry()))
            << Name(control) << " at " << control->geometry().x() << "," << control->geometry().y()
            << " " << control->width() << "x" << control->height() << " is cut by " << Name(parent)
            << " (" << parent->width() << "x" << parent->height() << ")";
    }
}

TEST_F(WindowLayoutTest, NoControlIsCutByThePageOrFrameHoldingIt) {
    for (const char* control : {"PageControl1", "PageControl2"}) {
        TPageControl* pages = Form1->PageControl(control);
        for (TTabSheet* page : pages->Pages()) {
            SCOPED_TRACE(Name(page));
            pages->SetActivePage(page);
            EXPECT_TRUE(pages->rect().contains(page->mapTo(pages, page->rect().bottomRight())));
            ExpectInsideParents(*page);
        }
    }
    // The page area, the status line and "CLOSE" in the window.
    ExpectInsideParents(*Form1);
}

}  // namespace
