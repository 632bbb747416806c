// The window's faces and colours: scalable faces with a real bold for every face the layout
// names, and the classic light palette whatever the application's palette.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QStyleOptionButton>

#include "support/qstring_print.h"
#include "support/window_fixture.h"
#include "toolkit/font.h"
#include "toolkit/look.h"

namespace {

// How much black a text leaves on white: the sum of the pixels' darkness.
long Ink(const QFont& font, const QString& text) {
    // The text starts at x 4 with its baseline at y 40. A word drawn beyond the 400 by 60 image
    // would be clipped and its ink not counted, so compared texts must fit in their widest face.
    QImage image(400, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(4, 40, text);
    // Ending the painter completes the drawing before the pixels are read back.
    painter.end();
    // White adds 0 and black 255, so an antialiased pixel of grey 155 adds 100. Even a wholly
    // black image gives 400 * 60 * 255 = 6,120,000, which fits a 32-bit long.
    long ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ink += 255 - qGray(image.pixel(x, y));
    return ink;
}

struct FaceCase {
    const char* named;
    int pixelSize;
};

class WindowFaceTest : public ::testing::TestWithParam<FaceCase> {};

TEST_P(WindowFaceTest, IsScalableAndItsBoldIsBold) {
    const FaceCase& c = GetParam();
    const QFont regular = MakeFont({c.named, c.pixelSize, false});
    const QFont bold = MakeFont({c.named, c.pixelSize, true});
    for (const QFont& font : {regular, bold}) {
        // QFontInfo describes the font the system matched, not the one requested, so a silent
        // substitution by a bitmap face or by another size is caught here.
        const QFontInfo drawn(font);
        EXPECT_TRUE(QFontDatabase::isScalable(drawn.family())) << drawn.family().toStdString();
        EXPECT_EQ(drawn.pixelSize(), c.pixelSize) << drawn.family().toStdString();
    }
    EXPECT_TRUE(QFontInfo(bold).bold());
    // A bold that only widens the text while keeping thin strokes does not count.
    const QString text = QStringLiteral("Total Score: 0123");
    // The ratio is measured on the same text and size, so only the face's weight counts: if the
    // regular text leaves 40,000, the bold one must leave more than 50,000.
    EXPECT_GT(double(Ink(bold, text)), 1.25 * double(Ink(regular, text)))
        << QFontInfo(bold).family().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Faces, WindowFaceTest,
                         ::testing::Values(FaceCase{"Tahoma", 11}, FaceCase{"Tahoma", 13},
                                           FaceCase{"Tahoma", 21}, FaceCase{"MS Sans Serif", 11},
                                           FaceCase{"Microsoft Sans Serif", 13},
                                           FaceCase{"Comic Sans MS", 13}),
                         [](const auto& instance) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so blanks are dropped and the size is appended to keep the
                             // Tahoma cases apart: "MS Sans Serif" at 11 becomes "MSSansSerif11".
                             std::string name = instance.param.named;
                             std::erase(name, ' ');
                             return name + std::to_string(instance.param.pixelSize);
                         });

TEST(WindowFace, RegularTahomaIsWinesAndTheBitmapOnlyFaceIsReplaced) {
    // The expectations below depend on which fonts are installed, so the test is skipped, not
    // failed, where Tahoma is absent.
    if (!QFontDatabase::hasFamily("Tahoma")) GTEST_SKIP() << "fonts-wine is not installed";
    EXPECT_EQ(WindowFace("Tahoma", false), "Tahoma");  // the window at 1x stays as it was
    EXPECT_FALSE(QFontDatabase::isScalable("MS Sans Serif"));
    EXPECT_NE(WindowFace("MS Sans Serif", true), "MS Sans Serif");
    // Both sans serif names must lead to one replacement, while a name without a mapping comes
    // back unchanged, as the next line checks.
    EXPECT_EQ(WindowFace("Microsoft Sans Serif", true), WindowFace("MS Sans Serif", true));
    EXPECT_EQ(WindowFace("Unknown Face", true), "Unknown Face");
}

// A desktop theme's dark palette, set on the application.
QPalette DarkPalette() {
    // This constructor derives a whole palette from one button colour; the roles set below then
    // override the derived ones in every colour group.
    QPalette dark(QColor(53, 53, 53));
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        dark.setColor(role, QColor(230, 230, 230));
    }
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Light, QColor(80, 80, 80));
    dark.setColor(QPalette::Dark, QColor(20, 20, 20));
    return dark;
}

class DarkDesktopTest : public WindowFixture {
  protected:
    void SetUp() override {
        // The application palette is shared by the whole process, so it must be set before the
        // base class builds the window, and put back to the classic one in TearDown for the tests
        // that follow.
        QApplication::setPalette(DarkPalette());
        WindowFixture::SetUp();  // the window is built under the dark palette
    }
    void TearDown() override {
        WindowFixture::TearDown();
        QApplication::setPalette(ClassicPalette());
    }
};

int Lightness(const QColor& colour) {
    // qGray gives a weighted 0 to 255 value. The dark palette's base of 30 and text of 230 would
    // both miss the limits of 200 and 60 used below, so a leak of either shows.
    return qGray(colour.rgb());
}

TEST_F(DarkDesktopTest, ControlsKeepTheClassicColours) {
    // The first round checks the window as built, the second after the application's palette
    // changes under an existing window.
    for (bool themeChangedLater : {false, true}) {
        if (themeChangedLater) {
            // The application already has the dark palette, so going through the classic one first
            // makes the second call a real change that widgets are told about.
            QApplication::setPalette(ClassicPalette());
            QApplication::setPalette(DarkPalette());
        }
        for (const char* name : {"CheckBox2", "CheckBox5", "Button1", "Panel4", "GroupBox1",
                                 "Label1", "PageControl1"}) {
            const QPalette colours = Form1->findChild<QWidget*>(name)->palette();
            SCOPED_TRACE(std::string(name) + (themeChangedLater ? ", theme changed" : ""));
            EXPECT_EQ(colours.color(QPalette::Window), colors::ButtonFace);
            EXPECT_EQ(colours.color(QPalette::Button), colors::ButtonFace);
            EXPECT_GT(Lightness(colours.color(QPalette::Base)), 200);
            EXPECT_LT(Lightness(colours.color(QPalette::Text)), 60);
            EXPECT_LT(Lightness(colours.color(QPalette::ButtonText)), 60);
        }
    }
}

// The check box's square as drawn: the pixels inside its frame.
QImage Indicator(QCheckBox& box) {
    box.resize(41, 17);
    QStyleOptionButton option;
    option.initFrom(&box);
    const QRect square = box.style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, &box);
    // Three pixels are cut from each side to leave out the frame: a 13 by 13 square leaves 7 by 7.
    // Grabbing renders the widget without needing it on screen.
    return box.grab().toImage().copy(square.adjusted(3, 3, -3, -3));
}

TEST_F(DarkDesktopTest, CheckBoxesShowALightSquareAndADarkTick) {
    TCheckBox* box = Form1->CheckBox("CheckBox2");
    box->SetChecked(false);
    const QImage empty = Indicator(*box);
    for (int y = 0; y < empty.height(); ++y)
        for (int x = 0; x < empty.width(); ++x)
            ASSERT_GT(qGray(empty.pixel(x, y)), 200) << "unticked box dark at " << x << "," << y;

    box->SetChecked(true);
    const QImage ticked = Indicator(*box);
    // Each comparison adds 0 or 1, so at least five pixels darker than 100 are needed for a tick
    // to count.
    int darkPixels = 0;
    for (int y = 0; y < ticked.height(); ++y)
        for (int x = 0; x < ticked.width(); ++x) darkPixels += qGray(ticked.pixel(x, y)) < 100;
    EXPECT_GT(darkPixels, 4) << "no dark tick on the light square";
}

}  // namespace
