// Panels, labels and fonts: what the window's captions look like and how they are read.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>

#include "toolkit/controls.h"
#include "toolkit/font.h"
#include "toolkit/form.h"

namespace {

// The flags give the colour at the top-left corner of each bevel; the bottom-right corner must
// have the opposite one.
struct BevelCase {
    const char* name;
    Bevel inner, outer;
    // Pixels of a 20 x 10 panel: outer corner, inner corner, each at top-left and bottom-right.
    bool outerTopLeftLight, innerTopLeftLight;
};

class PanelBevelTest : public ::testing::TestWithParam<BevelCase> {};

// Colours as "#rrggbb", so that a failure says which one was found.
QString ColourAt(const QImage& image, int x, int y) {
    return QColor(image.pixel(x, y)).name();
}

TEST_P(PanelBevelTest, DrawsTheOuterThenTheInnerOneInside) {
    const BevelCase& c = GetParam();
    TForm form("Form");  // the window's colours
    // The form owns the panel as its parent and deletes it when it goes out of scope.
    auto* panel = new TPanel(&form);
    panel->resize(20, 10);
    panel->SetBevels(c.inner, c.outer);
    const QImage shown = panel->grab().toImage();
    const QString light = panel->palette().color(QPalette::Light).name();
    const QString dark = panel->palette().color(QPalette::Dark).name();
    // Each bevel is one pixel wide: on 20 x 10 pixels the outer one has its corners at (0, 0) and
    // (19, 9), the inner one at (1, 1) and (18, 8). The point (10, 5) lies inside both and shows
    // the plain face.
    EXPECT_EQ(ColourAt(shown, 0, 0), c.outerTopLeftLight ? light : dark);
    EXPECT_EQ(ColourAt(shown, 19, 9), c.outerTopLeftLight ? dark : light);
    EXPECT_EQ(ColourAt(shown, 1, 1), c.innerTopLeftLight ? light : dark);
    EXPECT_EQ(ColourAt(shown, 18, 8), c.innerTopLeftLight ? dark : light);
    EXPECT_EQ(ColourAt(shown, 10, 5), colors::ButtonFace.name());
}

// A raised bevel is light at the top left and a lowered one dark. The inner bevel is named first,
// so ResultPanel is dark at its outer corner and light at the inner one.
INSTANTIATE_TEST_SUITE_P(
    Bevels, PanelBevelTest,
    ::testing::Values(BevelCase{"ResultPanel", Bevel::Raised, Bevel::Lowered, false, true},
                      BevelCase{"StatusPanel", Bevel::Lowered, Bevel::Raised, true, false}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST(Panel, WithoutBevelsIsFlatButtonFace) {
    TForm form("Form");
    auto* panel = new TPanel(&form);
    panel->resize(20, 10);
    panel->SetBevels(Bevel::None, Bevel::None);
    const QImage shown = panel->grab().toImage();
    EXPECT_EQ(ColourAt(shown, 0, 0), colors::ButtonFace.name());
    EXPECT_EQ(ColourAt(shown, 19, 9), colors::ButtonFace.name());
}

TEST(Panel, CaptionIsDrawnCentredInTheTextColour) {
    TPanel panel(nullptr);
    panel.resize(80, 18);
    panel.SetBevels(Bevel::None, Bevel::None);
    QPalette colours = panel.palette();
    colours.setColor(QPalette::WindowText, QColor(255, 0, 0));
    panel.setPalette(colours);
    panel.SetCaption("MMMM");
    const QImage shown = panel.grab().toImage();
    // Starting values beyond the opposite edges, so that the first hit sets both; right stays at
    // -1 if no caption pixel is found.
    int left = 80, right = -1;
    for (int y = 0; y < 18; ++y) {
        for (int x = 0; x < 80; ++x) {
            // The limits leave room for blended glyph edges, yet no grey can pass, since its red
            // and green are equal.
            if (QColor(shown.pixel(x, y)).red() > 200 && QColor(shown.pixel(x, y)).green() < 100) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    ASSERT_GE(right, 0) << "caption not drawn";
    // The last column is 79, so the gaps are left and 79 - right, and they are equal when the sum
    // is 79, as with 20 and 59. The tolerance lets them differ by up to 4 pixels.
    EXPECT_NEAR(left + right, 79, 4);  // as far from the left edge as from the right
}

TEST(Panel, CaptionIsExposedAsTextToAssistiveTools) {
    TPanel panel(nullptr);
    panel.SetCaption("N/A");
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&panel);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::StaticText);
    EXPECT_EQ(accessible->text(QAccessible::Name), "N/A");
    panel.SetCaption("1700");
    // The interface was obtained before the caption changed, so the name has to be read from the
    // panel at each request.
    EXPECT_EQ(accessible->text(QAccessible::Name), "1700");
}

TEST(Label, SizesItselfToItsCaptionBlanksIncluded) {
    TLabel label(nullptr);
    label.setFont(MakeFont({"Tahoma", 15, true, true}));
    const QFontMetrics metrics(label.font());
    label.SetCaption("e   ");
    EXPECT_EQ(label.Caption(), "e   ");
    EXPECT_EQ(label.width(), metrics.horizontalAdvance("e   "));
    // Shows that the blanks really add width in this font; otherwise the equality above would
    // prove nothing about them.
    EXPECT_GT(label.width(), metrics.horizontalAdvance("e"));
    EXPECT_EQ(label.height(), metrics.height());

    label.SetCaption("  Brute force ");  // leading blanks stay too
    EXPECT_EQ(label.text(), "  Brute force ");
    EXPECT_EQ(label.width(), metrics.horizontalAdvance("  Brute force "));
}

TEST(Label, FollowsAFontChangeAndStaysOnOneLine) {
    TLabel label(nullptr);
    label.SetCaption("Wait some minuts, don't move mouse or do something more...");
    const int smallWidth = label.width();
    // The caption is not set again, so the label must measure itself anew when its font changes.
    label.setFont(MakeFont({"Tahoma", 21, true}));
    EXPECT_GT(label.width(), smallWidth);
    EXPECT_EQ(label.height(), QFontMetrics(label.font()).height());
    EXPECT_FALSE(label.wordWrap());
    // As plain text, a caption holding markup characters is shown as written.
    EXPECT_EQ(label.textFormat(), Qt::PlainText);
}

TEST(Label, OfFixedSizeKeepsItsSize) {
    TLabel label(nullptr);
    // Has to come before the caption, which would otherwise resize the label to fit its text.
    label.SetAutoSize(false);
    label.resize(33, 13);
    label.SetCaption("*32bit and a much longer text");
    EXPECT_EQ(label.size(), QSize(33, 13));
}

TEST(Label, ShowsWhatLiesBehindIt) {
    TLabel label(nullptr);
    // With no background fill of its own, the label lets its parent show through.
    EXPECT_FALSE(label.autoFillBackground());
}

}  // namespace
