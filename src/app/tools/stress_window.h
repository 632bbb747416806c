#pragma once
// "Stress run with watch...": a small window that runs the stress run on worker threads with a
// duration, thread count and memory the user picks, charts throughput, clock and temperature as
// the seconds come in, shows elapsed time, verified bytes, clock, temperature and errors as
// labelled figures and ends with the verdict. Closing it (Escape, Ctrl+W) stops the run.
#include <QWidget>
#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include "diag/stress_run.h"

class QPushButton;
class QSpinBox;
class TLabel;

class StressRunWindow : public QWidget {
  public:
    explicit StressRunWindow(QWidget* owner);
    ~StressRunWindow()
        override;  // stops the run and waits for its threads; the buffer goes with them
    StressRunWindow(const StressRunWindow&) = delete;
    StressRunWindow& operator=(const StressRunWindow&) = delete;

    bool Running() const { return worker_.joinable() && !finished_; }
    const std::vector<StressSecond>& Timeline() const { return timeline_; }
    // Test seam: where the watch reads sysfs.
    void SetSysRoot(std::string root) { sysRoot_ = std::move(root); }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void Start();
    void Stop();
    void AddSecond(const StressSecond& second);
    void ShowProgress(const StressProgress& progress);
    void ShowFigures(double seconds, std::uint64_t bytesVerified, std::uint64_t errors,
                     std::optional<double> clockMhz, std::optional<double> celsius);
    void Finish(const StressSummary& summary);
    void ShowState();

    QSpinBox* duration_;
    QSpinBox* threads_;
    QSpinBox* memory_;
    QPushButton* start_;
    QPushButton* stop_;
    QWidget* chart_;
    // The run's figures, each named by its label: read by a screen reader, changes told to it.
    TLabel* elapsed_;
    TLabel* verified_;
    TLabel* clock_;
    TLabel* temperature_;
    TLabel* errors_;
    TLabel* verdict_;

    std::string sysRoot_ = std::string(platform::SystemSysfs);
    std::chrono::seconds planned_{0};     // the duration of the run started last
    std::vector<StressSecond> timeline_;  // user-interface thread only
    bool finished_ = false;
    std::atomic<bool> stopRequested_{false};
    std::thread worker_;
};

// What becomes of each finished run, called on the user-interface thread: the program keeps it in
// the result history (tests leave it unset, or keep it in a store of their own). Returns why it was
// not kept, "" when it was.
using StressRunKeeper =
    std::function<std::string(const StressSummary& summary, std::chrono::seconds planned)>;
void SetStressRunKeeper(StressRunKeeper keeper);

// Opens the window, or raises the one already open.
StressRunWindow* OpenStressRunWindow(QWidget* owner);

// The page's context menu (mouse, or the window's context-menu keys: AttachContextMenuKeys) with
// "Stress run with watch...", whose window belongs to owner. For the Diagnostic page.
void AttachStressRunMenu(QWidget& page, QWidget& owner);
