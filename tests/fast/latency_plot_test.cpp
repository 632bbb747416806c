/*
 * Checks the way from a measured latency curve to a picture on disk. A curve, the cache marks and
 * the detected steps go into a scene of points, lines and texts, and that one scene is then
 * written as SVG or PNG, chosen by the ending of the file name. The tests look at positions in the
 * scene, at the files written and at the error text returned, which is empty on success. Failed
 * writes come from a substituted write call, so no disk has to be full.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <string>

#include "app/charts/latency_plot_painter.h"
#include "app/charts/latency_plot_scene.h"
#include "app/charts/latency_plot_svg.h"
#include "support/cpu_capture.h"

namespace {

constexpr std::uint64_t KiB = 1024, MiB = 1024 * 1024;

// Three flat levels: 1.2 ns up to 48 KiB, 4.0 ns up to 1 MiB and 100 ns beyond. The two climbs
// between them are the two steps expected below.
std::vector<sysinfo::LatencyPoint> SomeCurve() {
    std::vector<sysinfo::LatencyPoint> curve;
    for (std::uint64_t bytes : sysinfo::LatencyBlockSizes(4 * MiB))
        curve.push_back({bytes, bytes <= 48 * KiB ? 1.2 : bytes <= 1 * MiB ? 4.0 : 100.0});
    return curve;
}

// Gives the first text that contains the part, or null. The pointer leads into the scene, so the
// scene must outlive it.
const PlotText* TextWith(const PlotScene& scene, const std::string& part) {
    const auto found = std::find_if(scene.texts.begin(), scene.texts.end(), [&](const PlotText& t) {
        return t.text.find(part) != std::string::npos;
    });
    return found == scene.texts.end() ? nullptr : &*found;
}

TEST(LatencyPlotScene, CurveOnLogarithmicAxesWithTheReportedCachesMarked) {
    const auto curve = SomeCurve();
    const std::vector<CacheMark> marks = {
        {48 * KiB, "L1d 48 KiB"}, {1 * MiB, "L2 1 MiB"}, {508 * MiB, "L3 508 MiB"}};
    const auto scene =
        LatencyPlotScene(curve, marks, sysinfo::DetectLatencySteps(curve), 16 * MiB, 720, 440);

    ASSERT_EQ(scene.curve.size(), curve.size());
    for (std::size_t i = 1; i < scene.curve.size(); ++i)
        EXPECT_GT(scene.curve[i].x, scene.curve[i - 1].x);
    // Each doubling takes the same width; higher latency is higher up.
    const double octave = scene.curve[4].x - scene.curve[0].x;
    // There are four sizes to a doubling: points 0, 4 and 8 stand for 4, 8 and 16 KiB, so both
    // distances are one doubling.
    EXPECT_NEAR(scene.curve[8].x - scene.curve[4].x, octave, 1e-6);
    // The y coordinate grows downwards, so the slow end of the curve has the smaller value.
    EXPECT_LT(scene.curve.back().y, scene.curve.front().y);
    EXPECT_EQ(scene.steps.size(), 2u);

    // The L1d mark stands between the last point of the level and the next one.
    const PlotText* l1 = TextWith(scene, "L1d 48 KiB");
    ASSERT_NE(l1, nullptr);
    const auto at48 =
        std::find_if(curve.begin(), curve.end(), [](const auto& p) { return p.bytes == 48 * KiB; });
    // The label starts 3 units to the right of its mark; taking them off gives the x of the 48 KiB
    // point.
    EXPECT_NEAR(l1->at.x - 3, scene.curve[std::size_t(at48 - curve.begin())].x, 1e-6);
    // A cache beyond the axis is named at its edge.
    const PlotText* l3 = TextWith(scene, "L3 508 MiB");
    ASSERT_NE(l3, nullptr);
    // 508 MiB lies beyond the 16 MiB axis. Anchored at its end, the text runs back into the
    // picture instead of out of it.
    EXPECT_EQ(l3->anchor, PlotText::Anchor::End);
    // The axis runs to the last planned size even before the curve gets there.
    EXPECT_NE(TextWith(scene, "16M"), nullptr);
}

TEST(LatencyPlotScene, EmptyCurveStillDrawsItsAxes) {
    const auto scene = LatencyPlotScene({}, {}, {}, 64 * MiB, 400, 300);
    EXPECT_TRUE(scene.curve.empty());
    EXPECT_FALSE(scene.lines.empty());
    EXPECT_NE(TextWith(scene, "4K"), nullptr);
}

TEST(LatencyPlotFiles, SvgAndPngOfTheSameScene) {
    const auto curve = SomeCurve();
    // The label holds the characters that XML reserves, to show that the SVG writer escapes them.
    const auto scene = LatencyPlotScene(curve, {{48 * KiB, "L1d <48> & co"}},
                                        sysinfo::DetectLatencySteps(curve), 4 * MiB, 720, 440);
    const std::string svg = LatencyPlotSvg(scene);
    EXPECT_TRUE(svg.starts_with("<?xml"));
    EXPECT_NE(svg.find("<polyline"), std::string::npos);
    EXPECT_NE(svg.find("L1d &lt;48&gt; &amp; co"), std::string::npos);
    EXPECT_TRUE(svg.ends_with("</svg>\n"));

    QTemporaryDir dir;
    const std::string png = dir.filePath("curve.png").toStdString();
    ASSERT_EQ(WriteLatencyPlot(scene, png), "");
    const QImage image(QString::fromStdString(png));
    EXPECT_EQ(image.size(), QSize(720, 440));
    ASSERT_EQ(WriteLatencyPlot(scene, dir.filePath("curve.svg").toStdString()), "");
    EXPECT_NE(WriteLatencyPlot(scene, dir.filePath("curve.jpg").toStdString()).find("curve.jpg"),
              std::string::npos);
    EXPECT_NE(WriteLatencyPlot(scene, dir.filePath("absent/curve.png").toStdString())
                  .find("No such file"),
              std::string::npos);
}

// A disk that fills while the picture is written: both kinds fail, say why, and leave the old
// file as it was (a PNG once left a file of 0 bytes).
TEST(LatencyPlotFiles, AFullDiskLeavesTheOldFile) {
    const auto scene = LatencyPlotScene(SomeCurve(), {}, {}, 4 * MiB, 720, 440);
    // Only the write call is replaced, and it fails with ENOSPC; fsync and close stay the system's
    // own.
    const FileCalls full{[](int, const void*, size_t) -> ssize_t {
                             errno = ENOSPC;
                             return -1;
                         },
                         SystemFileCalls().fsync, SystemFileCalls().close};
    QTemporaryDir dir;
    for (const char* name : {"curve.png", "curve.svg"}) {
        const std::string target = dir.filePath(name).toStdString();
        { std::ofstream(target) << "old"; }
        EXPECT_EQ(WriteLatencyPlot(scene, target, full),
                  "cannot write '" + target + "': No space left on device");
        std::ifstream in(target);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old") << name;
    }
    // Hidden files are counted too, so a temporary file left behind by a failed write would make
    // this more than the two targets.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST(ReportedCacheMarks, DataAndUnifiedCachesOnly) {
    const auto cpuid = platform::CpuidFromCapture(CpuidFixture("vm_epyc"));
    const auto caches = platform::ReportedCaches("", cpuid, {2, 2, 1});
    const auto marks = ReportedCacheMarks(caches);
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_EQ(marks[0].label, "L1d 48 KiB");
    EXPECT_EQ(marks[1].label, "L2 1 MiB");
    EXPECT_EQ(marks[2].bytes, 508 * MiB);
}

}  // namespace
