// The drawing surface of an image control and what the control shows.
#include <gtest/gtest.h>

#include <QEvent>
#include <QImage>
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "support/process_until.h"
#include "toolkit/image.h"

namespace {

using Pixels = std::set<std::pair<int, int>>;

const QColor kPen(90, 235, 0);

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

TEST_P(LineToTest, DrawsFromThePenAndLeavesOutTheEndPixel) {
    const LineCase& c = GetParam();
    TCanvas canvas(8, 6);
    canvas.SetPenColor(kPen);
    canvas.MoveTo(c.from.x(), c.from.y());
    canvas.LineTo(c.to.x(), c.to.y());
    EXPECT_EQ(PenPixels(canvas), c.expected);
    EXPECT_EQ(canvas.PenPos(), c.to);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, LineToTest,
    ::testing::Values(
        LineCase{"Rightwards", {1, 2}, {5, 2}, {{1, 2}, {2, 2}, {3, 2}, {4, 2}}},
        LineCase{"Leftwards", {5, 2}, {1, 2}, {{5, 2}, {4, 2}, {3, 2}, {2, 2}}},
        LineCase{"Downwards", {3, 0}, {3, 4}, {{3, 0}, {3, 1}, {3, 2}, {3, 3}}},
        LineCase{"Upwards", {3, 4}, {3, 1}, {{3, 4}, {3, 3}, {3, 2}}},
        LineCase{"Diagonal", {0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}}},
        LineCase{"AntiDiagonal", {4, 0}, {1, 3}, {{4, 0}, {3, 1}, {2, 2}}},
        // Half-way between two rows or columns the upper row or the left column wins.
        LineCase{"ShallowWithTie", {0, 0}, {4, 1}, {{0, 0}, {1, 0}, {2, 0}, {3, 1}}},
        LineCase{"ShallowBackwards", {4, 1}, {0, 0}, {{4, 1}, {3, 1}, {2, 0}, {1, 0}}},
        LineCase{"SteepWithTie", {0, 0}, {1, 4}, {{0, 0}, {0, 1}, {0, 2}, {1, 3}}},
        LineCase{"SteepUpwards", {1, 4}, {0, 0}, {{1, 4}, {1, 3}, {0, 2}, {0, 1}}},
        LineCase{"ZeroLength", {2, 2}, {2, 2}, {}},
        LineCase{"ClippedAtBothEnds", {-3, 1}, {11, 1},
                 {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}}},
        LineCase{"EntirelyOutside", {-5, -1}, {20, -1}, {}}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST(Canvas, SegmentsJoinWithoutGapsAndTheLastEndStaysUndrawn) {
    TCanvas canvas(8, 6);
    canvas.SetPenColor(kPen);
    canvas.LineTo(2, 0);
    canvas.LineTo(2, 2);
    canvas.LineTo(4, 4);
    EXPECT_EQ(PenPixels(canvas), (Pixels{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {3, 3}}));
    EXPECT_EQ(canvas.PenPos(), QPoint(4, 4));
}

TEST(Canvas, PixelsOutsideTheBitmapAreClipped) {
    TCanvas canvas(4, 3);
    for (auto [x, y] : {std::pair{-1, 0}, {4, 0}, {0, -1}, {0, 3}}) {
        canvas.SetPixel(x, y, kPen);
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
    TCanvas& canvas = image.Canvas();
    EXPECT_TRUE(image.HasCanvas());
    EXPECT_EQ(canvas.Width(), 121);
    EXPECT_EQ(canvas.Height(), 100);
    EXPECT_EQ(canvas.PenPos(), QPoint(0, 0));
    EXPECT_EQ(&image.Canvas(), &canvas);
}

TEST(Image, ShowsThePictureStretchedUntilACanvasExists) {
    TImage image(nullptr);
    image.resize(40, 30);
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(QColor(200, 10, 10));
    image.SetPicture(picture);
    QImage shown = image.grab().toImage();
    EXPECT_EQ(QColor(shown.pixel(0, 0)), QColor(200, 10, 10));
    EXPECT_EQ(QColor(shown.pixel(39, 29)), QColor(200, 10, 10));

    image.Canvas().SetPixel(5, 6, kPen);
    shown = image.grab().toImage();
    EXPECT_EQ(QColor(shown.pixel(5, 6)), kPen);
    EXPECT_NE(QColor(shown.pixel(0, 0)), QColor(200, 10, 10));
}

// Counts the paint events of one widget.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

TEST(Image, DrawingOnTheCanvasRepaintsTheControl) {
    QWidget window;
    window.resize(60, 60);
    auto* image = new TImage(&window);
    image->setGeometry(0, 0, 50, 50);
    image->Canvas();
    PaintCounter counter;
    image->installEventFilter(&counter);
    window.show();
    ASSERT_TRUE(ProcessMessagesUntil([&] { return counter.paints > 0; }));

    for (auto draw : std::vector<std::function<void(TCanvas&)>>{
             [](TCanvas& c) { c.SetPixel(1, 1, kPen); },
             [](TCanvas& c) { c.LineTo(10, 10); }}) {
        counter.paints = 0;
        draw(image->Canvas());
        EXPECT_TRUE(ProcessMessagesUntil([&] { return counter.paints > 0; }));
    }
}

}  // namespace
