// Under a locale whose decimal separator is a comma (as Qt sets it up from the environment), the
// SVG plot, the JSON documents and the text report still write a point, and read back as the same
// figures.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QXmlStreamReader>
#include <clocale>
#include <cstdio>
#include <string>

#include "app/charts/latency_plot_scene.h"
#include "app/charts/latency_plot_svg.h"
#include "app/documents/processor_section.h"
#include "app/documents/stress_summary.h"
#include "app/format/figure_text.h"

namespace {

// Switches the locale of the whole process around each test, since setlocale is not confined to
// one object or thread.
class CommaLocale : public ::testing::Test {
  protected:
    void SetUp() override {
        // A null locale asks for the current name without changing anything. The name is copied
        // into a string because a later setlocale call may overwrite the buffer it points to.
        saved_ = std::setlocale(LC_ALL, nullptr);
        // A locale that is not installed yields null and leaves the old one in force; the tests
        // would then pass with points everywhere and prove nothing.
        ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
            << "the locale de_DE.UTF-8 is missing: scripts/install-deps.sh generates it";
        char text[16];
        std::snprintf(text, sizeof text, "%.1f", 1.5);
        ASSERT_STREQ(text, "1,5") << "the locale does not write a decimal comma";
    }
    // Runs even when an ASSERT in SetUp failed, which is why saved_ is filled before the first of
    // them.
    void TearDown() override { std::setlocale(LC_ALL, saved_.c_str()); }

  private:
    std::string saved_;
};

// A number as a program reads it back: all of the text, a point as the separator.
double ReadBack(const QString& text) {
    // Text such as "1,5" leaves ok false, so a decimal comma fails the EXPECT below instead of
    // passing as a wrong number.
    bool ok = false;
    const double value = text.toDouble(&ok);  // Qt reads the C locale's form only
    EXPECT_TRUE(ok) << text.toStdString();
    return value;
}

TEST_F(CommaLocale, SvgPlotReadsBackWithItsPoints) {
    const std::vector<sysinfo::LatencyPoint> curve{{4096, 1.25}, {65536, 3.5}, {1u << 20, 80.75}};
    const PlotScene scene = LatencyPlotScene(curve, {}, {}, 1u << 20, 640.5, 400.25);
    const std::string svg = LatencyPlotSvg(scene);

    QXmlStreamReader reader(QString::fromStdString(svg));
    int numbers = 0;
    std::vector<std::pair<double, double>> points;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement) continue;
        for (const QXmlStreamAttribute& attribute : reader.attributes()) {
            const QString name = attribute.name().toString();
            const QString value = attribute.value().toString();
            if (name == "points") {
                // Pairs are parted by spaces and x from y by a comma. A decimal comma would turn
                // "1.5,2.0" into "1,5,2,0", four pieces instead of two, and the size check stops
                // there before xy[1] is used.
                for (const QString& pair : value.split(' ', Qt::SkipEmptyParts)) {
                    const QStringList xy = pair.split(',');
                    ASSERT_EQ(xy.size(), 2) << pair.toStdString();
                    points.emplace_back(ReadBack(xy[0]), ReadBack(xy[1]));
                }
            } else if (name == "x" || name == "y" || name == "x1" || name == "y1" || name == "x2" ||
                       name == "y2" || name == "cx" || name == "cy" || name == "r") {
                // The value is not needed: the EXPECT inside ReadBack is the check.
                ReadBack(value);
                ++numbers;
            }
        }
        if (reader.name() == u"svg") {
            EXPECT_EQ(reader.attributes().value("width"), u"640.5");
            // 400.25 is exact in binary, so one decimal is a true tie and the even digit 2 wins
            // over 3.
            EXPECT_EQ(reader.attributes().value("height"),
                      u"400.2");  // to one decimal, half to even
        }
    }
    ASSERT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    // Guards against an empty success: if the attribute names above matched nothing, no number
    // would have been checked.
    EXPECT_GT(numbers, 10);
    ASSERT_EQ(points.size(), scene.curve.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Rounding to one decimal moves a coordinate by at most 0.05; the extra 0.001 absorbs
        // floating-point error.
        EXPECT_NEAR(points[i].first, scene.curve[i].x, 0.051);  // one decimal
        EXPECT_NEAR(points[i].second, scene.curve[i].y, 0.051);
    }
}

// Figures picked so that their halves need a decimal separator. The sizes agree with each other: 2
// threads with 1.5 MiB each make the 3 MiB buffer.
StressSummary ASummary() {
    StressSummary summary;
    summary.threads = 2;
    summary.pinnedTo = {0, 1};
    summary.figures.elapsed = std::chrono::duration<double>(1.5);
    summary.figures.passes = 3;
    summary.figures.bytesVerified = 3ull << 29;  // 1.5 GiB
    summary.regionBytes = 3ull << 19;            // 1.5 MiB
    summary.bufferBytes = 3ull << 20;
    // Shows as 2.5 in the JSON document but as "2 s" in the text report, which prints the duration
    // in whole seconds.
    summary.duration = std::chrono::milliseconds(2500);
    return summary;
}

TEST_F(CommaLocale, JsonDocumentsParseWithTheirFigures) {
    // With a decimal comma, "duration" would read 2,5 and the parser would meet a 5 where it
    // expects the next key, so the parse itself fails.
    const std::string stress = StressSummaryJson(ASummary(), "");
    QJsonParseError error{};
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromStdString(stress), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << "\n"
                                                     << stress;
    const QJsonObject run = document.object().value("stress").toObject();
    EXPECT_DOUBLE_EQ(run.value("duration").toDouble(), 2.5) << stress;
    EXPECT_DOUBLE_EQ(run.value("elapsed").toDouble(), 1.5) << stress;

    // The brackets make the bare number a document. A comma would still parse here, as the two
    // elements 2097 and 65, so it is the comparison of element 0 that catches it.
    const QJsonDocument clock = QJsonDocument::fromJson(
        QByteArray::fromStdString("[" + MeasuredNumber(2097.65, 2).Text() + "]"));
    ASSERT_TRUE(clock.isArray());
    EXPECT_DOUBLE_EQ(clock.array().at(0).toDouble(), 2097.65);
    EXPECT_EQ(NumberJson(60873.5).Text(), "60873.5\n");
}

TEST_F(CommaLocale, TextReportWritesPoints) {
    const std::string text = StressSummaryText(ASummary(), "");
    for (const char* figure : {"1.5 s of 2 s", "3.0 MiB, 1.5 MiB per thread", "(1.5 GiB)"})
        EXPECT_NE(text.find(figure), std::string::npos) << figure << " in\n" << text;
    EXPECT_EQ(FigureText(60873.5), "60873.5");
    // The argument is a fraction, so 0.243 gives 24.3%. Passing true as the second argument puts a
    // plus before a positive figure, as in +4.9%.
    EXPECT_EQ(PercentText(0.243), "24.3%");
    EXPECT_EQ(PercentText(0.049, true), "+4.9%");
    EXPECT_EQ(PercentText(-0.049, true), "-4.9%");
}

}  // namespace
