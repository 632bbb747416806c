// The focus frame: two pixels of the frame colour, with a contrast of at least 3:1 against the
// classic button face, on whichever control has the focus, page tabs included.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <algorithm>
#include <cmath>

#include "support/window_fixture.h"
#include "toolkit/focus_frame.h"
#include "toolkit/font.h"
#include "toolkit/page_control.h"

namespace {

// Relative luminance and contrast ratio as the accessibility guidelines define them.
double Luminance(const QColor& c) {
    const auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

double Contrast(const QColor& a, const QColor& b) {
    const double x = Luminance(a), y = Luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

class FocusFrameTest : public WindowFixture, public ::testing::WithParamInterface<const char*> {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        ShowBare();
        QApplication::processEvents();
    }

    // Whether the two pixels inward from `outer` along the middle of its left and top edges, and
    // only those, are in the frame colour.
    static bool Framed(const QRect& outer) {
        const QImage shot = Form1->grab().toImage();
        const QColor frame = FocusFrameColor();
        const auto at = [&shot](int x, int y) { return QColor(shot.pixel(x, y)); };
        const int midY = outer.center().y(), midX = outer.center().x();
        return at(outer.left(), midY) == frame && at(outer.left() + 1, midY) == frame &&
               at(outer.left() + 2, midY) != frame && at(midX, outer.top()) == frame &&
               at(midX, outer.top() + 1) == frame && at(midX, outer.top() + 2) != frame;
    }
};

TEST(FocusFrame, StandsOutFromTheButtonFace) {
    EXPECT_GE(kFocusFrameWidth, 2);
    EXPECT_GE(Contrast(FocusFrameColor(), colors::ButtonFace), 3.0);
    EXPECT_GE(Contrast(FocusFrameColor(), QColor(255, 255, 255)), 3.0);  // a panel's light bevel
}

TEST_P(FocusFrameTest, FramesTheControlWithTheFocus) {
    QWidget* control = Form1->findChild<QWidget*>(GetParam());
    ASSERT_NE(control, nullptr);
    // Over a panel's bevels; just outside any other control, so that its caption stays clear,
    // but inside the control's parent.
    const int outside = dynamic_cast<TPanel*>(control) ? 0 : kFocusFrameWidth;
    QWidget* parent = control->parentWidget();
    const QRect inParent = control->geometry()
                               .adjusted(-outside, -outside, outside, outside)
                               .intersected(parent->rect());
    const QRect outer(parent->mapTo(Form1, inParent.topLeft()), inParent.size());
    EXPECT_FALSE(Framed(outer));
    control->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(control->hasFocus());
    EXPECT_TRUE(Framed(outer));
    Form1->Button("Button2")->setFocus(Qt::TabFocusReason);  // the frame moves on
    QApplication::processEvents();
    EXPECT_FALSE(Framed(outer));
}

INSTANTIATE_TEST_SUITE_P(Controls, FocusFrameTest,
                         ::testing::Values("Panel4", "Panel25", "Label56", "Label25", "Button1"));

TEST_F(FocusFrameTest, FramesTheCurrentPageTabWhenTheTabRowHasTheFocus) {
    TTabBar* tabs = Form1->PageControl("PageControl1")->Tabs();
    // The current tab's button: at the left of its slot, centred in the row's height, the slot's
    // gap left empty (the page control's drawing).
    const QRect slot = tabs->tabRect(tabs->currentIndex());
    const QRect shownSlot(tabs->mapTo(Form1, slot.topLeft()), slot.size());
    const int x = shownSlot.left(), midY = shownSlot.center().y();
    const auto framed = [x, midY] {
        const QImage shot = Form1->grab().toImage();
        return QColor(shot.pixel(x, midY)) == FocusFrameColor() &&
               QColor(shot.pixel(x + 1, midY)) == FocusFrameColor() &&
               QColor(shot.pixel(x + 2, midY)) != FocusFrameColor();
    };
    // The window gives the tab row the focus when it is first shown, no key pressed.
    ASSERT_TRUE(tabs->hasFocus());
    EXPECT_TRUE(framed());
    Form1->Button("Button2")->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_FALSE(framed());
    tabs->setFocus(Qt::BacktabFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(framed());
}

}  // namespace
