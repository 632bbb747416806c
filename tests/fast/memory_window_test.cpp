// The memory window: both curves measured on its worker with stand-in block sizes, drawn as they
// come, described for a screen reader, and stopped by closing.
#include "app/tools/memory_window.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QTableWidget>
#include <memory>

#include "support/process_until.h"

namespace {

constexpr std::uint64_t KiB = 1024;

std::unique_ptr<MemoryWindow> WindowOver(MemoryWindow::Sizes sizes) {
    auto window = std::make_unique<MemoryWindow>(nullptr, std::move(sizes));
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    return window;
}

QString Status(const MemoryWindow& window) {
    return window.findChild<QLabel*>("MemoryStatus")->text();
}

QStringList Row(const MemoryWindow& window, int row) {
    const auto* table = window.findChild<QTableWidget*>("MemoryTable");
    QStringList cells;
    for (int c = 0; c < table->columnCount(); ++c)
        cells << (table->item(row, c) ? table->item(row, c)->text() : "?");
    return cells;
}

TEST(MemoryWindow, MeasuresLatencyThenBandwidthAndDrawsBoth) {
    const std::vector<std::uint64_t> sizes{4 * KiB, 8 * KiB, 16 * KiB};
    auto window = WindowOver({sizes, {8 * KiB, 16 * KiB}});
    QWidget* chart = window->findChild<QWidget*>("MemoryChart");
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->accessibleName(), "Memory latency and bandwidth by block size");
    // A row for each block size from the start, its cells empty until the point comes in.
    const auto* table = window->findChild<QTableWidget*>("MemoryTable");
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->rowCount(), 3);
    EXPECT_EQ(Row(*window, 1), (QStringList{"8 KiB", "", "", "", ""}));

    // Whatever has arrived, bandwidth comes only after the whole latency curve.
    bool inOrder = true;
    ASSERT_TRUE(ProcessMessagesUntil([&] {
        if (!window->Curves().bandwidth.empty() && window->Curves().latency.size() != sizes.size())
            inOrder = false;
        return window->Finished();
    }));
    EXPECT_TRUE(inOrder);
    ASSERT_EQ(window->Curves().latency.size(), 3u);
    ASSERT_EQ(window->Curves().bandwidth.size(), 2u);
    EXPECT_EQ(window->Curves().bandwidth[1].bytes, 16 * KiB);
    EXPECT_GT(window->Curves().bandwidth[1].readBytesPerSecond, 0);
    EXPECT_EQ(Status(*window),
              "Measured: latency at 3 of 3 block sizes, bandwidth at 2 of 2 block sizes");
    // The status is a read-only field named "Status" whose text is the line.
    QAccessibleInterface* status =
        QAccessible::queryAccessibleInterface(window->findChild<QLabel*>("MemoryStatus"));
    EXPECT_EQ(status->text(QAccessible::Name), "Status");
    EXPECT_EQ(status->role(), QAccessible::EditableText);
    ASSERT_NE(status->textInterface(), nullptr);
    EXPECT_EQ(status->textInterface()->text(0, -1), Status(*window));
    // The table holds every figure: latency alone at 4 KiB, all four further up.
    EXPECT_TRUE(Row(*window, 0)[1].endsWith(" ns")) << Row(*window, 0).join("|").toStdString();
    EXPECT_EQ(Row(*window, 0)[2], "");
    for (const QString& cell : Row(*window, 2))
        EXPECT_FALSE(cell.isEmpty()) << Row(*window, 2).join("|").toStdString();
    EXPECT_TRUE(Row(*window, 2)[4].endsWith(" GB/s"));
    // Each cell is read with its column, an empty one as not measured.
    QAccessibleTableInterface* cells =
        QAccessible::queryAccessibleInterface(const_cast<QTableWidget*>(table))->tableInterface();
    ASSERT_NE(cells, nullptr);
    EXPECT_EQ(cells->cellAt(2, 4)->text(QAccessible::Name), "Copy " + Row(*window, 2)[4]);
    EXPECT_EQ(cells->cellAt(0, 0)->text(QAccessible::Name), "Block size 4 KiB");
    EXPECT_EQ(cells->cellAt(0, 2)->text(QAccessible::Name), "Read, not measured");
    EXPECT_EQ(table->focusPolicy() & Qt::TabFocus, Qt::TabFocus);

    const PlotScene scene = window->Scene(720, 640);
    EXPECT_EQ(scene.curve.size(), 3u);
    ASSERT_EQ(scene.series.size(), 3u);
    for (const PlotSeries& series : scene.series) EXPECT_EQ(series.points.size(), 2u);
    const std::string description = chart->accessibleDescription().toStdString();
    EXPECT_TRUE(description.starts_with("Latency ")) << description;
    EXPECT_NE(description.find(" at 4 KiB to "), std::string::npos) << description;
    EXPECT_NE(description.find(" at 16 KiB"), std::string::npos) << description;
}

TEST(MemoryWindow, ClosingStopsTheMeasurement) {
    auto window = WindowOver({});
    EXPECT_TRUE(Status(*window).startsWith("Measuring latency: 0 of "))
        << Status(*window).toStdString();
    ASSERT_TRUE(ProcessMessagesUntil([&] { return !window->Curves().latency.empty(); }));
    window->close();
    ASSERT_TRUE(ProcessMessagesUntil([&] { return window->Finished(); }));
    EXPECT_LT(window->Curves().latency.size(), sysinfo::LatencyBlockSizes(0).size());
    EXPECT_TRUE(window->Curves().bandwidth.empty());
    EXPECT_TRUE(Status(*window).startsWith("Stopped: ")) << Status(*window).toStdString();
}

// What the window shows for a given measurement (the screenshots use this too): the steps and
// each level's peak in words.
TEST(MemoryWindow, DescribesAShownMeasurement) {
    auto window = WindowOver({{4 * KiB}, {4 * KiB}});
    MemoryCurves curves;
    for (std::uint64_t bytes = 4 * KiB; bytes <= 64 * 1024 * KiB; bytes *= 2) {
        const bool inL1 = bytes <= 32 * KiB;
        curves.latency.push_back({bytes, inL1 ? 1.2 : 80.0});
        curves.bandwidth.push_back(
            {bytes, inL1 ? 150e9 : 12e9, inL1 ? 70e9 : 9e9, inL1 ? 50e9 : 6e9});
    }
    window->ShowMeasured(curves);
    ASSERT_TRUE(window->Finished());
    ASSERT_EQ(window->Curves().steps.size(), 1u);
    const std::string description =
        window->findChild<QWidget*>("MemoryChart")->accessibleDescription().toStdString();
    EXPECT_NE(description.find("Latency 1.2 ns at 4 KiB to 80 ns at 64 MiB; steps near "),
              std::string::npos)
        << description;
    // Which peaks there are depends on the caches this machine reports.
    EXPECT_NE(description.find(". Peak read bandwidth: "), std::string::npos) << description;
}

}  // namespace
