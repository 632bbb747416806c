// The CPU Info panels' tooltips and accessible descriptions, read from the window as it stands
// after start-up. The sentences themselves are checked in processor_notes_test.cpp; here: which
// panel gets which note, and that no caption changes.
#include "app/window/cpu_info_notes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QShortcut>
#include <QTimer>

#include "app/tools/memory_window.h"
#include "platform/processor_report.h"
#include "support/process_until.h"
#include "support/window_fixture.h"
#include "sysinfo/measured_bandwidth.h"
#include "sysinfo/startup_figures.h"

namespace {

class CpuInfoNotes : public WindowFixture {
  protected:
    void Caption(const char* panel, const char* text) { Form1->Panel(panel)->SetCaption(text); }
    // Returns the accessible description after checking it against the tooltip, so each test that
    // reads a note also checks its line lengths and that both texts agree.
    QString Note(const char* panel) const {
        const TPanel* control = Form1->Panel(panel);
        // The tooltip is the description in lines of at most 60 characters.
        const QStringList lines = control->toolTip().split('\n');
        for (const QString& line : lines)
            EXPECT_LE(line.size(), 60) << panel << ": " << line.toStdString();
        // Holds only if wrapping turns single spaces into line breaks and neither drops nor adds a
        // word.
        EXPECT_EQ(lines.join(' '), control->accessibleDescription()) << panel;
        return control->accessibleDescription();
    }
};

TEST_F(CpuInfoNotes, EachPanelSaysWhatIsReportedAndNoCaptionChanges) {
    // What the development machine's start-up showed: no drop in either series.
    StartupFigures figures;
    figures.taken = true;
    figures.l1.size = 1020;
    figures.l2.size = 65536;
    figures.processorCounts = {2, 2, 2};
    figures.features = {"MMX", "SSE", "SSE2", "SSE3"};
    // Figures and captions are set before ShowCpuInfoNotes runs, so that the notes are made from
    // these values and not from the test machine's own start-up.
    Form1->startupFigures = figures;
    Caption("Panel11", "2x8 Kbyte");
    Caption("Panel8", "2x64 Kbyte");
    Caption("Panel9", "Dual Core");
    Caption("Panel7", "x86, MMX, SSE, SSE2, SSE3");
    ShowCpuInfoNotes(*Form1);

    const auto& reported = platform::MachineProcessorReport();
    // The start-up figures are fixed above, but the processor report comes from the real machine.
    // Where it lists no L1 data cache, as some virtual machines do, the other wording is expected.
    const bool l1Known = !reported.caches.Of(1, platform::CacheKind::Data).empty();
    EXPECT_TRUE(Note("Panel11").contains(l1Known ? "between 1 KiB and 256 KiB blocks" : "Neither"))
        << Note("Panel11").toStdString();
    EXPECT_TRUE(Note("Panel12").contains("No speed is shown")) << Note("Panel12").toStdString();
    EXPECT_TRUE(Note("Panel13").contains("between 8 KiB and 16 MiB blocks"))
        << Note("Panel13").toStdString();
    EXPECT_TRUE(Note("Panel9").contains("The kernel reports")) << Note("Panel9").toStdString();
    EXPECT_TRUE(Note("Panel7").contains("The processor")) << Note("Panel7").toStdString();
    EXPECT_EQ(Form1->Panel("Panel11")->Caption(), "2x8 Kbyte");
    EXPECT_EQ(Form1->Panel("Panel12")->Caption(), "N/A");
    EXPECT_EQ(Form1->Panel("Panel9")->Caption(), "Dual Core");
}

TEST_F(CpuInfoNotes, CoreSpeedSetsTheCounterBesideTheMeasuredClock) {
    // The clock is held as text and as a number; the note rounds it to whole megahertz, so 2095.96
    // must appear as 2096.
    Form1->activationFigures.clock = {"2095.96", 2095.96};
    ShowCoreSpeedNote(*Form1);
    EXPECT_TRUE(Note("Panel10").contains("The time-stamp counter runs at 2096 MHz"))
        << Note("Panel10").toStdString();
    EXPECT_TRUE(Note("Panel10").contains("dependent additions ran at"))
        << Note("Panel10").toStdString();
}

TEST_F(CpuInfoNotes, CpuInfoPageOffersTheMemoryWindow) {
    TTabSheet* page = Form1->TabSheet("TabSheet1");
    // With this policy Qt emits customContextMenuRequested for the page instead of calling its
    // contextMenuEvent, so a handler can open the menu.
    EXPECT_EQ(page->contextMenuPolicy(), Qt::CustomContextMenu);
    EXPECT_TRUE(page->toolTip().contains("Ctrl+L")) << page->toolTip().toStdString();
}

// The menu keys reach the same menu while the page is shown; the menu names the direct shortcut.
TEST_F(CpuInfoNotes, MenuKeyAndShiftF10OpenTheContextMenu) {
    for (const QKeySequence& keys :
         {QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10)}) {
        QShortcut* found = nullptr;
        for (QShortcut* s : Form1->findChildren<QShortcut*>())
            if (s->key() == keys) found = s;
        ASSERT_NE(found, nullptr) << keys.toString().toStdString();
        QStringList entries;
        // Queued before the shortcut fires, so that it runs from the event loop while the menu is
        // open. It copies the entries and closes the menu, which lets the activation below return.
        QTimer::singleShot(0, [&entries] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            // With no menu open the list stays empty, and the comparison after the activation
            // fails.
            if (menu == nullptr) return;
            for (QAction* action : menu->actions())
                entries << action->text() + " " + action->shortcut().toString();
            menu->close();
        });
        // Emitting the signal directly needs no keyboard focus and no real key event.
        Q_EMIT found->activated();
        EXPECT_EQ(entries, QStringList{"Memory latency and bandwidth... Ctrl+L"})
            << keys.toString().toStdString();
    }
    // On another page the keys open nothing.
    Form1->frame.upperPages->SetActivePage(Form1->frame.ramInfo);
    bool opened = false;
    QTimer::singleShot(0, [&opened] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            opened = true;
            popup->close();
        }
    });
    for (QShortcut* s : Form1->findChildren<QShortcut*>())
        if (s->key() == QKeySequence(Qt::SHIFT | Qt::Key_F10)) Q_EMIT s->activated();
    // Runs the queued check while the local flag it refers to still exists. Without this the flag
    // could be false merely because nobody had looked for a popup.
    QApplication::processEvents();
    EXPECT_FALSE(opened);
}

TEST_F(CpuInfoNotes, SpeedNotesGainThePeaksOfAMeasuredBandwidthCurve) {
    // The kept curve outlives a single test, so it is cleared at the start, for the notes without
    // bandwidth, and again at the end, for the tests that follow.
    sysinfo::ForgetMeasuredBandwidth();
    ShowCpuInfoNotes(*Form1);
    const CpuInfoControls& page = Form1->cpuInfo;
    const QString captionBefore = page.memRead->Caption();
    EXPECT_FALSE(page.l1Speed->toolTip().contains("GB/s")) << page.l1Speed->toolTip().toStdString();
    EXPECT_FALSE(page.memRead->toolTip().contains("GB/s"));

    // One block in each level of a 32 KiB L1d and a 1 MiB L2, and one in memory (4 MiB and up).
    platform::CacheTopology caches;
    caches.caches = {{1, platform::CacheKind::Data, 32 * 1024, 64},
                     {2, platform::CacheKind::Unified, 1 << 20, 64}};
    // Each point holds a block size followed by rates in bytes per second. The first rate is the
    // one quoted for reads and the second for writes, so 300e9 at 16 KiB becomes "300.0 GB/s" for
    // L1, and 20e9 at 8 MiB becomes "20.0 GB/s" for writes to memory.
    std::vector<sysinfo::BandwidthPoint> curve{{16 * 1024, 300e9, 150e9, 100e9},
                                               {512 * 1024, 120e9, 90e9, 60e9},
                                               {8 << 20, 30e9, 20e9, 10e9}};
    sysinfo::KeepMeasuredBandwidth(curve, caches);
    // The notes are built again here because the curve was handed over directly, without a memory
    // window to finish it.
    ShowCpuInfoNotes(*Form1);
    const struct {
        TPanel* panel;
        const char* says;
    } expected[] = {{page.l1Speed, "reads 300.0 GB/s at its best from the L1 data cache"},
                    {page.l2Speed, "reads 120.0 GB/s at its best from the L2 cache"},
                    {page.memRead, "reads 30.0 GB/s at its best from memory"},
                    {page.memWrite, "writes 20.0 GB/s at its best to memory"}};
    for (const auto& e : expected) {
        // The tooltip is wrapped, so a line break may fall inside the expected phrase;
        // simplified() turns each break back into a space before the search.
        EXPECT_TRUE(e.panel->toolTip().simplified().contains(e.says))
            << e.panel->toolTip().toStdString();
        EXPECT_TRUE(e.panel->accessibleDescription().contains("The figure shown is lower"));
    }
    // The peaks belong in the notes alone; the figure shown on the panel must stay as it was.
    EXPECT_EQ(page.memRead->Caption(), captionBefore);
    sysinfo::ForgetMeasuredBandwidth();
}

TEST_F(CpuInfoNotes, TheMemoryWindowsFinishedCurveReachesTheSpeedNotes) {
    sysinfo::ForgetMeasuredBandwidth();
    ShowCpuInfoNotes(*Form1);
    // Two small block sizes in each list keep the real measurement short.
    MemoryWindow window(nullptr, {{4 * 1024, 8 * 1024}, {4 * 1024, 8 * 1024}});
    // The window finishes its work while messages are processed, so the test pumps them until it
    // reports the end. The two ASSERTs separate a curve that never finished or was never kept from
    // a note that was not updated.
    ASSERT_TRUE(ProcessMessagesUntil([&] { return window.Finished(); }));
    ASSERT_TRUE(sysinfo::MeasuredPeakBandwidth().has_value());
    // Both blocks fit in any L1 data cache this test runs on.
    EXPECT_TRUE(Form1->cpuInfo.l1Speed->toolTip().contains("GB/s"))
        << Form1->cpuInfo.l1Speed->toolTip().toStdString();
    sysinfo::ForgetMeasuredBandwidth();
}

}  // namespace
