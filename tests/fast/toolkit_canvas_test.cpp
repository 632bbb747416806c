// The drawing surface of an image control and what the control shows.
#include <gtest/gtest.h>

#include <QEvent>
#include <QImage>
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "support/process_until.h"
#include "toolkit/area_scale.h"
#include "toolkit/image.h"

namespace {

using Pixels = std::set<std::pair<int, int>>;

// Must differ from the colour a new canvas is filled with, or PenPixels would count untouched
// pixels as drawn.
const QColor kPen(90, 235, 0);

// Reads the canvas back pixel by pixel. The result is a set, so comparisons ignore the order of
// drawing, and a missing pixel fails a test just as a surplus one does.
Pixels PenPixels(const TCanvas& canvas) {
    Pixels found;
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            if (canvas.Pixel(x, y) == kPen) found.insert({x, y});
        }
    }
    return found;
}

struct LineCase {
    const char* name;
    QPoint from, to;
    Pixels expected;
};

class LineToTest : public ::testing::TestWithParam<LineCase> {};

// The pen must end at the target even when that lies off the bitmap: in ClippedAtBothEnds it
// stands at (11, 1), although the canvas is only 8 wide.
TEST_P(LineToTest, DrawsFromThePenAndLeavesOutTheEndPixel) {
    const LineCase& c = GetParam();
    TCanvas canvas(8, 6);
    canvas.SetPenColor(kPen);
    canvas.MoveTo(c.from.x(), c.from.y());
    canvas.LineTo(c.to.x(), c.to.y());
    EXPECT_EQ(PenPixels(canvas), c.expected);
    EXPECT_EQ(canvas.PenPos(), c.to);
}

// From (0, 0) to (4, 1) the exact heights at x = 1, 2, 3 are 0.25, 0.5 and 0.75, which gives rows
// 0, 0 and 1. Drawn backwards, the tie at x = 2 still goes to row 0, so the rule does not depend
// on the direction; only the end that is left out changes.
INSTANTIATE_TEST_SUITE_P(
    Lines, LineToTest,
    ::testing::Values(LineCase{"Rightwards", {1, 2}, {5, 2}, {{1, 2}, {2, 2}, {3, 2}, {4, 2}}},
                      LineCase{"Leftwards", {5, 2}, {1, 2}, {{5, 2}, {4, 2}, {3, 2}, {2, 2}}},
                      LineCase{"Downwards", {3, 0}, {3, 4}, {{3, 0}, {3, 1}, {3, 2}, {3, 3}}},
                      LineCase{"Upwards", {3, 4}, {3, 1}, {{3, 4}, {3, 3}, {3, 2}}},
                      LineCase{"Diagonal", {0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}}},
                      LineCase{"AntiDiagonal", {4, 0}, {1, 3}, {{4, 0}, {3, 1}, {2, 2}}},
                      // Half-way between two rows or columns the upper row or the left column wins.
                      LineCase{"ShallowWithTie", {0, 0}, {4, 1}, {{0, 0}, {1, 0}, {2, 0}, {3, 1}}},
                      LineCase{
                          "ShallowBackwards", {4, 1}, {0, 0}, {{4, 1}, {3, 1}, {2, 0}, {1, 0}}},
                      LineCase{"SteepWithTie", {0, 0}, {1, 4}, {{0, 0}, {0, 1}, {0, 2}, {1, 3}}},
                      LineCase{"SteepUpwards", {1, 4}, {0, 0}, {{1, 4}, {1, 3}, {0, 2}, {0, 1}}},
                      LineCase{"ZeroLength", {2, 2}, {2, 2}, {}},
                      LineCase{"ClippedAtBothEnds",
                               {-3, 1},
                               {11, 1},
                               {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}}},
                      LineCase{"EntirelyOutside", {-5, -1}, {20, -1}, {}}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST(Canvas, SegmentsJoinWithoutGapsAndTheLastEndStaysUndrawn) {
    TCanvas canvas(8, 6);
    canvas.SetPenColor(kPen);
    // There is no MoveTo, so the pen starts at (0, 0). Each segment leaves out its end and the
    // next one draws that pixel as its start: (2, 0) comes from the second call and (2, 2) from
    // the third, while nothing follows to draw (4, 4).
    canvas.LineTo(2, 0);
    canvas.LineTo(2, 2);
    canvas.LineTo(4, 4);
    EXPECT_EQ(PenPixels(canvas), (Pixels{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {3, 3}}));
    EXPECT_EQ(canvas.PenPos(), QPoint(4, 4));
}

TEST(Canvas, PixelsOutsideTheBitmapAreClipped) {
    TCanvas canvas(4, 3);
    // Each point lies one step beyond one edge of the 4 x 3 bitmap; (3, 2) further down is the
    // last pixel inside.
    for (auto [x, y] : {std::pair{-1, 0}, {4, 0}, {0, -1}, {0, 3}}) {
        canvas.SetPixel(x, y, kPen);
        // Reading outside gives no value at all instead of some colour, so it cannot be mistaken
        // for a real pixel.
        EXPECT_EQ(canvas.Pixel(x, y), std::nullopt) << x << "," << y;
    }
    EXPECT_TRUE(PenPixels(canvas).empty());
    canvas.SetPixel(3, 2, kPen);
    EXPECT_EQ(canvas.Pixel(3, 2), kPen);
}

TEST(Image, CanvasIsCreatedOnFirstUseWithTheControlsSize) {
    TImage image(nullptr);
    image.resize(121, 100);
    EXPECT_FALSE(image.HasCanvas());
    // The canvas takes the control's size at this call, so the resize has to come first.
    TCanvas& canvas = image.Canvas();
    EXPECT_TRUE(image.HasCanvas());
    EXPECT_EQ(canvas.Width(), 121);
    EXPECT_EQ(canvas.Height(), 100);
    EXPECT_EQ(canvas.PenPos(), QPoint(0, 0));
    // The same object must come back, or earlier drawing and the pen position would be lost
    // between calls.
    EXPECT_EQ(&image.Canvas(), &canvas);
}

TEST(Image, ShowsThePictureStretchedUntilACanvasExists) {
    TImage image(nullptr);
    image.resize(40, 30);
    QImage picture(2, 2, QImage::Format_RGB32);
    // One colour throughout, so the corners of the stretched picture have known values whatever
    // the scaling does between them.
    picture.fill(QColor(200, 10, 10));
    image.SetPicture(picture);
    QImage shown = image.grab().toImage();
    EXPECT_EQ(QColor(shown.pixel(0, 0)), QColor(200, 10, 10));
    EXPECT_EQ(QColor(shown.pixel(39, 29)), QColor(200, 10, 10));

    // Asking for the canvas is what replaces the picture: the corner pixel, which nobody has drawn
    // on, no longer shows the picture's colour afterwards.
    image.Canvas().SetPixel(5, 6, kPen);
    shown = image.grab().toImage();
    EXPECT_EQ(QColor(shown.pixel(5, 6)), kPen);
    EXPECT_NE(QColor(shown.pixel(0, 0)), QColor(200, 10, 10));
}

// A row of red values scaled to a width; every target pixel is the covered sources' weighted mean.
struct ScaleCase {
    const char* name;
    std::vector<int> source;
    int width;
    std::vector<int> expected;
};

// Green and blue are the same in every pixel, so any weighted mean must leave them at 7 and 250;
// weights that do not add up to one, or mixed-up channels, would show there.
QImage RedRow(const std::vector<int>& reds) {
    QImage row(int(reds.size()), 1, QImage::Format_RGB32);
    for (int x = 0; x < row.width(); ++x) row.setPixel(x, 0, qRgb(reds[std::size_t(x)], 7, 250));
    return row;
}

TEST(AreaScale, EveryPixelIsTheMeanOfTheAreaItCovers) {
    // Halved, each target pixel covers two sources: (0 + 100) / 2 = 50 and (50 + 250) / 2 = 150.
    // Into one, the sum of 600 over five sources gives 120. From two to three, each target covers
    // two thirds of a source, and the middle one takes a third from either side: (0 + 240) / 2 =
    // 120.
    const ScaleCase cases[] = {
        {"same size", {10, 20, 30}, 3, {10, 20, 30}},
        {"halved", {0, 100, 50, 250}, 2, {50, 150}},
        {"a third shared", {0, 90, 180}, 2, {30, 150}},  // (0 + 90/2) / 1.5, (90/2 + 180) / 1.5
        {"into one", {0, 255, 255, 0, 90}, 1, {120}},
        {"widened", {40, 200}, 4, {40, 40, 200, 200}},
        {"widened by a third", {0, 240}, 3, {0, 120, 240}},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage scaled = AreaScaled(RedRow(c.source), QSize(c.width, 1));
        ASSERT_EQ(scaled.size(), QSize(c.width, 1));
        for (int x = 0; x < c.width; ++x) {
            EXPECT_EQ(qRed(scaled.pixel(x, 0)), c.expected[std::size_t(x)]) << "pixel " << x;
            EXPECT_EQ(qGreen(scaled.pixel(x, 0)), 7);
            EXPECT_EQ(qBlue(scaled.pixel(x, 0)), 250);
        }
    }
    // Both directions at once: a 2 x 2 checker into one pixel.
    QImage checker(2, 2, QImage::Format_RGB32);
    // A QImage made from a size has undefined contents, so the two pixels not set below need this
    // fill.
    checker.fill(Qt::black);
    checker.setPixel(0, 0, qRgb(255, 255, 255));
    checker.setPixel(1, 1, qRgb(255, 255, 255));
    // Two white pixels of four give 510 / 4 = 127.5, which must be rounded up to 128, not cut off.
    EXPECT_EQ(AreaScaled(checker, QSize(1, 1)).pixel(0, 0), qRgb(128, 128, 128));
    // An empty target or an empty source gives a null image, not an error.
    EXPECT_TRUE(AreaScaled(checker, QSize(0, 3)).isNull());
    EXPECT_TRUE(AreaScaled(QImage(), QSize(3, 3)).isNull());
}

TEST(Image, ShowsThePictureAreaScaledToItsSizeAfterEachResize) {
    TImage image(nullptr);
    QImage picture(7, 5, QImage::Format_RGB32);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) picture.setPixel(x, y, qRgb(x * 30, y * 50, 99));
    image.SetPicture(picture);
    // One size shrinks the picture and the next enlarges it. The second result must come from the
    // original picture; scaling up the 3 x 2 one again would have lost detail.
    for (const QSize size : {QSize(3, 2), QSize(11, 9)}) {
        image.resize(size);
        // QImage counts images of different formats as unequal, so the grabbed one is converted
        // before the comparison.
        EXPECT_EQ(image.grab().toImage().convertToFormat(QImage::Format_RGB32),
                  AreaScaled(picture, size));
    }
}

// Counts the paint events of one widget.
class PaintCounter : public QObject {
  public:
    int paints = 0;

  protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        // False lets the event go on to the widget, which therefore still paints itself.
        return false;
    }
};

TEST(Image, DrawingOnTheCanvasRepaintsTheControl) {
    QWidget window;
    window.resize(60, 60);
    auto* image = new TImage(&window);
    image->setGeometry(0, 0, 50, 50);
    // Created before the counting starts, so that the repaints seen later come from drawing and
    // not from the canvas coming into being.
    image->Canvas();
    PaintCounter counter;
    image->installEventFilter(&counter);
    window.show();
    // The first paint, caused by showing the window, has to be over before the strokes are tried.
    ASSERT_TRUE(ProcessMessagesUntil([&] { return counter.paints > 0; }));

    for (auto draw : std::vector<std::function<void(TCanvas&)>>{
             [](TCanvas& c) { c.SetPixel(1, 1, kPen); }, [](TCanvas& c) { c.LineTo(10, 10); }}) {
        // Reset for each stroke, so that SetPixel and LineTo must each cause a repaint of their
        // own.
        counter.paints = 0;
        draw(image->Canvas());
        EXPECT_TRUE(ProcessMessagesUntil([&] { return counter.paints > 0; }));
    }
}

}  // namespace
