#pragma once
// "Memory latency curve...": a small window that measures the curve off the user-interface thread
// and draws it as the points come in. Closing it stops the measurement.
#include <QKeySequence>
#include <QWidget>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "app/latency/latency_plot_scene.h"
#include "sysinfo/latency_curve.h"
#include "sysinfo/latency_steps.h"

class LatencyCurveWindow : public QWidget {
public:
    // sizes: the blocks to measure; empty for 4 KiB to four times the largest reported cache.
    explicit LatencyCurveWindow(QWidget* owner, std::vector<std::uint64_t> sizes = {});
    ~LatencyCurveWindow() override;  // stops and waits for the measurement
    LatencyCurveWindow(const LatencyCurveWindow&) = delete;
    LatencyCurveWindow& operator=(const LatencyCurveWindow&) = delete;

    bool Finished() const { return finished_; }
    const std::vector<sysinfo::LatencyPoint>& Curve() const { return curve_; }
    PlotScene Scene() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Measure();
    void AddPoint(const sysinfo::LatencyPoint& point);
    void Finish();

    std::vector<std::uint64_t> sizes_;
    std::vector<CacheMark> marks_;
    std::vector<sysinfo::LatencyPoint> curve_;  // user-interface thread only
    std::vector<sysinfo::LatencyStep> steps_;
    bool finished_ = false;
    std::atomic<bool> cancel_{false};
    std::thread worker_;
};

// Opens the window, or raises the one already open.
LatencyCurveWindow* OpenLatencyCurveWindow(QWidget* owner);

// A context menu on `page` with "Memory latency curve...", opening the window over `owner`: by a
// right click, or by the window's context-menu keys (AttachContextMenuKeys) while the page is
// shown; the curve also opens with LatencyCurveShortcut.
void AttachLatencyCurveMenu(QWidget& page, QWidget& owner);
QKeySequence LatencyCurveShortcut();
