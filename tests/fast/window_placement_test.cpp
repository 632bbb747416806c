// The main window opens inside the screen's available area.
#include "toolkit/window_placement.h"

#include <gtest/gtest.h>

#include <QScreen>

#include "support/window_fixture.h"

namespace {

struct PlaceCase {
    const char* name;
    QRect frame, area, placed;
};

class Placement : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(Placement, InsideTheArea) {
    EXPECT_EQ(PlacedInside(GetParam().frame, GetParam().area), GetParam().placed);
}

// The main window's frame is about 466 x 591 at (100, 100). At a scale factor of 2, a 1920 x 1200
// screen is 960 x 600 logical pixels, less a 24-pixel panel at the top.
INSTANTIATE_TEST_SUITE_P(
    Cases, Placement,
    ::testing::Values(
        PlaceCase{"fits", {100, 100, 466, 591}, {0, 0, 1920, 1176}, {100, 100, 466, 591}},
        PlaceCase{"scale_2_moved_up", {100, 100, 466, 591}, {0, 0, 960, 600}, {100, 9, 466, 591}},
        PlaceCase{
            "scale_2_below_panel", {100, 100, 466, 591}, {0, 24, 960, 576}, {100, 24, 466, 576}},
        PlaceCase{"scale_3_narrow", {100, 100, 466, 591}, {0, 0, 426, 400}, {0, 0, 426, 400}},
        PlaceCase{"onto_a_second_screen",
                  {100, 100, 466, 591},
                  {1920, 0, 1280, 1024},
                  {1920, 100, 466, 591}},
        PlaceCase{"empty_area", {100, 100, 466, 591}, {}, {100, 100, 466, 591}}),
    [](const auto& p) { return std::string(p.param.name); });

// The main window on the test screen (smaller than the window's described place allows): after
// placing, its frame lies inside the available area.
TEST_F(WindowFixture, MainWindowFrameLiesInsideTheScreen) {
    Form1->move(100, 100);
    KeepInsideScreen(*Form1);
    const QRect area = Form1->screen()->availableGeometry();
    EXPECT_TRUE(area.contains(Form1->frameGeometry()))
        << area.height() << " " << Form1->frameGeometry().bottom();
}

}  // namespace
