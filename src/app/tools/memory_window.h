#pragma once
// "Memory latency and bandwidth...": a small window that measures the latency curve and then the
// bandwidth curve on a worker thread and draws them as the points come in, latency above
// bandwidth over one block-size axis, with the same points in a table that takes the focus (the
// way a screen reader reaches them). Closing it (Escape, Ctrl+W) stops the measurement.
#include <QKeySequence>
#include <QWidget>
#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

#include "app/charts/memory_plot_scene.h"
#include "platform/cache_topology.h"

class QTableWidget;
class TLabel;

class MemoryWindow : public QWidget {
  public:
    // The blocks to measure; empty for the machine's own (4 KiB to four times the largest
    // reported cache, the bandwidth sizes as far as they fit in memory).
    struct Sizes {
        std::vector<std::uint64_t> latency, bandwidth;
    };

    explicit MemoryWindow(QWidget* owner, Sizes sizes = {});
    ~MemoryWindow() override;  // stops and waits for the measurement
    MemoryWindow(const MemoryWindow&) = delete;
    MemoryWindow& operator=(const MemoryWindow&) = delete;

    bool Finished() const { return finished_; }
    const MemoryCurves& Curves() const { return curves_; }
    PlotScene Scene(double width, double height) const;
    // Test seam and screenshots: shows these curves as measured, and measures nothing more.
    void ShowMeasured(const MemoryCurves& curves);

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void Measure();
    void AddLatencyPoint(const sysinfo::LatencyPoint& point);
    void EndLatency();
    void AddBandwidthPoint(const sysinfo::BandwidthPoint& point);
    void Finish();
    void ShowProgress();
    void Stop();

    Sizes sizes_;
    sysinfo::BandwidthOptions bandwidthOptions_;
    platform::CacheTopology caches_;
    std::vector<CacheMark> marks_;
    MemoryCurves curves_;  // user-interface thread only
    bool finished_ = false;
    QWidget* chart_;
    QTableWidget* table_;
    TLabel* status_;
    std::atomic<bool> cancel_{false};
    std::thread worker_;
};

// Opens the window, or raises the one already open.
MemoryWindow* OpenMemoryWindow(QWidget* owner);

// Called on the user-interface thread each time a window has measured its whole bandwidth curve
// (kept by sysinfo::KeepMeasuredBandwidth), so that figures shown elsewhere can be set beside it.
void OnBandwidthMeasured(std::function<void()> listener);

// A context menu on `page` with "Memory latency and bandwidth...", opening the window over
// `owner`: by a right click, or by the window's context-menu keys (AttachContextMenuKeys) while
// the page is shown; the window also opens with MemoryWindowShortcut.
void AttachMemoryWindowMenu(QWidget& page, QWidget& owner);
QKeySequence MemoryWindowShortcut();
