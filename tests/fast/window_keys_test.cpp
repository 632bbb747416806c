// The main window's keys beyond the mouse: Ctrl+Tab through the pages, and the context menu opened
// from the keyboard where the focus is.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <optional>
#include <string>
#include <vector>

#include "support/window_fixture.h"

namespace {

class WindowKeysTest : public WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        ShowBare();
    }

    // The pages shown in the two page controls, and the one whose tab row has the focus.
    static std::string Shown() {
        const TPageControl* upper = Form1->frame.upperPages;
        const TPageControl* lower = Form1->frame.lowerPages;
        const QWidget* focus = QApplication::focusWidget();
        const char* focused = focus == upper->Tabs()   ? "upper"
                              : focus == lower->Tabs() ? "lower"
                                                       : "other";
        return upper->ActivePage()->objectName().toStdString() + " " +
               lower->ActivePage()->objectName().toStdString() + " " + focused;
    }

    static void Press(int key, Qt::KeyboardModifiers modifiers) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    }
};

TEST_F(WindowKeysTest, CtrlTabWalksThePagesOfBothPageControlsInOneRow) {
    Form1->frame.upperPages->Tabs()->setFocus();
    std::vector<std::string> seen;
    for (int i = 0; i < 5; ++i) {
        Press(Qt::Key_Tab, Qt::ControlModifier);
        seen.push_back(Shown());
    }
    EXPECT_EQ(seen,
              (std::vector<std::string>{"TabSheet2 TabSheet4 upper", "TabSheet3 TabSheet4 upper",
                                        "TabSheet3 TabSheet4 lower", "TabSheet3 TabSheet5 lower",
                                        "TabSheet1 TabSheet5 upper"}));
    // Back, as X11 delivers Ctrl+Shift+Tab (Backtab) and as other platforms may (Tab).
    Press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Shown(), "TabSheet1 TabSheet5 lower");
    Press(Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Shown(), "TabSheet1 TabSheet4 lower");
    // From a control on a page, the page it stands on counts.
    Form1->frame.lowerPages->SetActivePage(Form1->frame.diagnostic);
    Form1->CheckBox("CheckBox5")->setFocus();
    Press(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(Shown(), "TabSheet1 TabSheet5 upper");
    EXPECT_TRUE(Errors().empty());
}

TEST_F(WindowKeysTest, TheKeyboardsContextMenuOpensAtTheFocusedControl) {
    QWidget* page = Form1->frame.diagnostic;
    Form1->frame.lowerPages->SetActivePage(Form1->frame.diagnostic);
    // The menu itself would wait for a choice: the request is recorded instead.
    QObject::disconnect(page, &QWidget::customContextMenuRequested, nullptr, nullptr);
    std::optional<QPoint> requested;
    QObject::connect(page, &QWidget::customContextMenuRequested, page,
                     [&](const QPoint& at) { requested = at; });
    QWidget* focused = Form1->CheckBox("CheckBox5");
    focused->setFocus();

    for (const auto& [key, modifiers] :
         {std::pair{Qt::Key_F10, Qt::KeyboardModifiers(Qt::ShiftModifier)},
          std::pair{Qt::Key_Menu, Qt::KeyboardModifiers(Qt::NoModifier)}}) {
        requested.reset();
        Press(key, modifiers);
        ASSERT_TRUE(requested.has_value()) << key;
        EXPECT_EQ(*requested, focused->mapTo(page, focused->rect().center())) << key;
    }
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
