/*
 * Runs a memory stress on a worker thread, draws its seconds as a chart and ends with a verdict.
 * Start turns the boxes into a plan for the worker, which posts its seconds, progress and summary
 * to the window's event queue, so that the widgets and timeline_ are touched by the user-interface
 * thread alone. Stop and closing raise stopRequested_, and the destructor also waits for the
 * worker. Finish shows the summary and offers it to the keeper, if one is set.
 */
#include "app/tools/stress_window.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/charts/latency_plot_painter.h"
#include "app/charts/stress_plot_scene.h"
#include "app/tools/tool_window.h"
#include "diag/stress_limits.h"
#include "platform/affinity.h"
#include "platform/memory_status.h"
#include "toolkit/accessible.h"
#include "toolkit/controls.h"

namespace {

// Made at the first call, so it can be set at any point of start-up. It is empty until
// SetStressRunKeeper is called, and Finish tests for that.
StressRunKeeper& Keeper() {
    static StressRunKeeper keeper;
    return keeper;
}

constexpr const char* MenuText = "Stress run with watch...";

// The chart: the timeline as the stress plot draws it, at the widget's size.
class StressChart : public QWidget {
  public:
    StressChart(QWidget* parent, const std::vector<StressSecond>& timeline)
        : QWidget(parent), timeline_(timeline) {
        setObjectName("StressChart");
        setMinimumSize(360, 180);
        setAccessibleName("Throughput, clock and temperature over time");
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        PaintLatencyPlot(painter, StressPlotScene(timeline_, width(), height()));
    }

  private:
    // The window's own vector, not a copy: a second added there appears at the next repaint.
    // Clearing or assigning the vector keeps this reference valid.
    const std::vector<StressSecond>& timeline_;
};

// Named as its label reads, without the colon: a screen reader that hears the label's name and
// the box's alike says it once.
QSpinBox* SpinBox(QWidget* parent, const char* name, const QString& label, int low, int high,
                  int value, const QString& suffix) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    // The range goes before the value: a new QSpinBox ends at 99 and would cut a value of 4096
    // down to that.
    box->setRange(low, high);
    box->setValue(value);
    box->setSuffix(suffix);
    box->setAccessibleName(label);
    return box;
}

// "&Duration:" beside its box, Alt+D reaching the box.
QLabel* BoxLabel(QWidget* parent, const QString& text, QSpinBox* box) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(box);
    label->setAccessibleName(box->accessibleName());
    return label;
}

// A figure and the label that names it, in the grid's row and pair of columns.
TLabel* AddFigure(QGridLayout& grid, QWidget* parent, const char* name, const char* label, int row,
                  int column, int span = 1) {
    auto* caption = new TLabel(parent);
    caption->SetCaption(label);
    auto* figure = new TLabel(parent);
    figure->setObjectName(name);
    figure->SetAutoSize(false);
    // Lets the layout make a figure narrower than its text, so that a long caption does not force
    // the window wider.
    figure->setMinimumWidth(1);
    NameAfterRowLabels(*figure, {caption});
    grid.addWidget(caption, row, column);
    // The figure starts one column after its label: the verdict, at column 0 with a span of 3,
    // fills columns 1 to 3.
    grid.addWidget(figure, row, column + 1, 1, span);
    return figure;
}

// One second in words. The rate is in decimal units: 12,500,000,000 bytes in 1 s give "12.50 GB/s
// verified". The floor of 0.001 s keeps a second of length 0 from dividing by zero. Clock and
// temperature are left out when they have no reading.
QString Figures(const StressSecond& second) {
    QString text =
        QString("%1 GB/s verified")
            .arg(double(second.bytesVerified) / std::max(second.seconds, 1e-3) / 1e9, 0, 'f', 2);
    if (const auto mhz = second.LowestClockMhz())
        text += QString(", slowest clock %1 MHz").arg(*mhz, 0, 'f', 0);
    if (second.celsius) text += QString(", hottest %1 \u00b0C").arg(*second.celsius, 0, 'f', 1);
    return text;
}

}  // namespace

StressRunWindow::StressRunWindow(QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName("StressRunWindow");
    setWindowTitle("Stress run with watch");
    setAttribute(Qt::WA_DeleteOnClose);

    // At least 1, so that the thread box keeps a valid range even when the list of processors
    // comes back empty.
    const int processors = std::max(1, int(platform::AllowedProcessors().size()));
    const std::uint64_t available = platform::GlobalMemoryStatus().availPhys.value_or(0);
    // The largest memory choice, in MiB: 8 GiB left after the reserve is 8589934592 bytes, and >>
    // 20 makes that 8192. The comparison comes before the subtraction because an unsigned
    // difference below zero would wrap to a huge number. The result is held between 1 and 2^30,
    // which fits the int the box takes.
    const int maxMiB = int(std::min<std::uint64_t>(
        std::max<std::uint64_t>(
            available > kStressReserveBytes ? (available - kStressReserveBytes) >> 20 : 1, 1),
        1 << 30));
    const int defaultMiB =
        int(std::max<std::uint64_t>(DefaultStressMemory(available, unsigned(processors)) >> 20, 1));

    // The upper end is 3,600,000 s, or 1000 hours.
    duration_ = SpinBox(this, "StressDuration", "Duration", 1, 1000 * 3600, 60, " s");
    threads_ = SpinBox(this, "StressThreads", "Threads", 1, processors, processors, "");
    // The default is worked out separately from the limit, so it is cut to the limit here.
    memory_ =
        SpinBox(this, "StressMemory", "Memory", 1, maxMiB, std::min(defaultMiB, maxMiB), " MiB");
    start_ = new QPushButton("&Start", this);
    start_->setObjectName("StressStart");
    start_->setAccessibleName("Start");
    stop_ = new QPushButton("S&top", this);
    stop_->setObjectName("StressStop");
    stop_->setAccessibleName("Stop");
    chart_ = new StressChart(this, timeline_);

    // The choices and the buttons on one line, the run's figures under the chart.
    auto* choices = new QHBoxLayout;
    choices->addWidget(BoxLabel(this, "&Duration:", duration_));
    choices->addWidget(duration_);
    choices->addWidget(BoxLabel(this, "T&hreads:", threads_));
    choices->addWidget(threads_);
    choices->addWidget(BoxLabel(this, "&Memory:", memory_));
    choices->addWidget(memory_);
    choices->addStretch();
    choices->addWidget(start_);
    choices->addWidget(stop_);
    auto* figures = new QGridLayout;
    figures->setColumnStretch(1, 1);
    figures->setColumnStretch(3, 1);
    elapsed_ = AddFigure(*figures, this, "StressElapsed", "Elapsed:", 0, 0);
    verified_ = AddFigure(*figures, this, "StressVerified", "Verified:", 0, 2);
    clock_ = AddFigure(*figures, this, "StressClock", "Slowest clock:", 1, 0);
    temperature_ = AddFigure(*figures, this, "StressTemperature", "Hottest:", 1, 2);
    errors_ = AddFigure(*figures, this, "StressErrors", "Errors:", 2, 0);
    verdict_ = AddFigure(*figures, this, "StressVerdict", "Verdict:", 3, 0, 3);
    verdict_->setWordWrap(true);
    verdict_->SetCaption("Not run yet");
    auto* column = new QVBoxLayout(this);
    column->addLayout(choices);
    column->addWidget(chart_, 1);
    column->addLayout(figures);
    PrepareToolWindow(*this, QSize(720, 640));

    connect(start_, &QPushButton::clicked, this, [this] { Start(); });
    connect(stop_, &QPushButton::clicked, this, [this] { Stop(); });
    ShowState();
}

StressRunWindow::~StressRunWindow() {
    // Raised before the join, which would otherwise wait for the run to reach its planned end. The
    // worker uses this window's members, so it has to be over before they are destroyed.
    stopRequested_ = true;
    if (worker_.joinable()) worker_.join();
}

void StressRunWindow::Start() {
    if (Running()) return;
    // A thread that has run to its end is still joinable until joined, and assigning a new thread
    // over a joinable one ends the program.
    if (worker_.joinable()) worker_.join();
    timeline_.clear();
    // Cleared before the ShowProgress call below, which returns at once while this is set and
    // would leave the old figures standing.
    finished_ = false;
    // Lowered before the new worker starts, or it would begin with the stop request of the run
    // before.
    stopRequested_ = false;
    // Set before ShowProgress too, because the elapsed figure prints it: "0 s of 60 s".
    planned_ = std::chrono::seconds(duration_->value());
    ShowProgress(StressProgress{});
    verdict_->SetCaption("Running...");

    StressPlan plan;
    plan.processors = platform::AllowedProcessors();
    plan.threads = unsigned(threads_->value());
    // The cast comes before the shift: 4096 MiB << 20 is 4294967296, too large for an int. A
    // choice below what this number of threads needs is raised to that minimum, so a run can use
    // more memory than the box says.
    plan.bytes = std::max<std::uint64_t>(std::uint64_t(memory_->value()) << 20,
                                         StressMinimumBytes(plan.threads));
    plan.duration = std::chrono::seconds(duration_->value());
    plan.sysRoot = sysRoot_;
    // Every figure reaches the window through its event queue; what is still queued when the
    // window goes is dropped with it.
    plan.onSecond = [this](const StressSecond& second) {
        QMetaObject::invokeMethod(
            this, [this, second] { AddSecond(second); }, Qt::QueuedConnection);
    };
    // The plan is copied into the thread, since Start returns and its local plan ends while the
    // run goes on.
    worker_ = std::thread([this, plan] {
        const StressSummary summary =
            RunStress(plan, stopRequested_, [this](const StressProgress& progress) {
                QMetaObject::invokeMethod(
                    this, [this, progress] { ShowProgress(progress); }, Qt::QueuedConnection);
            });
        // Posted once RunStress has returned, behind the figures already queued from this thread,
        // so the summary has the last word.
        QMetaObject::invokeMethod(
            this, [this, summary] { Finish(summary); }, Qt::QueuedConnection);
    });
    ShowState();
}

void StressRunWindow::Stop() {
    // Raises the flag and returns without waiting, so the window stays responsive. The buttons
    // change when the worker's summary arrives in Finish.
    stopRequested_ = true;
}

void StressRunWindow::AddSecond(const StressSecond& second) {
    timeline_.push_back(second);
    // Describes the latest second alone, while the chart keeps the whole timeline.
    chart_->setAccessibleDescription(Figures(second));
    chart_->update();
}

void StressRunWindow::ShowProgress(const StressProgress& progress) {
    // Progress that arrives after the summary must not overwrite the final figures.
    if (finished_) return;
    ShowFigures(progress.elapsed.count(), progress.bytesVerified, progress.errors,
                progress.lowestClockMhz, progress.hottestCelsius);
}

void StressRunWindow::ShowFigures(double seconds, std::uint64_t bytesVerified, std::uint64_t errors,
                                  std::optional<double> clockMhz, std::optional<double> celsius) {
    elapsed_->SetCaption(QString("%1 s of %2 s").arg(seconds, 0, 'f', 0).arg(planned_.count()));
    // In binary units, unlike the chart's description: 1610612736 bytes show as "1.5 GiB".
    verified_->SetCaption(
        QString("%1 GiB").arg(double(bytesVerified) / double(1ull << 30), 0, 'f', 1));
    // A missing reading shows as "N/A", so that it is not taken for a measured 0.
    clock_->SetCaption(clockMhz ? QString("%1 MHz").arg(*clockMhz, 0, 'f', 0) : QString("N/A"));
    temperature_->SetCaption(celsius ? QString("%1 \u00b0C").arg(*celsius, 0, 'f', 1)
                                     : QString("N/A"));
    errors_->SetCaption(QString::number(errors));
}

void StressRunWindow::Finish(const StressSummary& summary) {
    finished_ = true;
    // The summary's own timeline replaces the seconds gathered one by one, so the chart and the
    // verdict rest on the same data.
    timeline_ = summary.timeline;
    const StressWatch watch = summary.Watch();
    ShowFigures(summary.figures.elapsed.count(), summary.figures.bytesVerified,
                summary.figures.errors, watch.lowestMhz, watch.hottestCelsius);
    QString verdict = StressVerdictName(summary.Verdict());
    if (!summary.failure.empty()) verdict += ": " + QString::fromStdString(summary.failure);
    // The parts are joined in a fixed order: verdict name, failure, amount and time, "stopped
    // early", "throttled", and last the keeper's message in brackets. Such a tail can read " -
    // 12.0 GiB verified in 60.0 s, stopped early".
    verdict += QString(" - %1 GiB verified in %2 s")
                   .arg(double(summary.figures.bytesVerified) / double(1ull << 30), 0, 'f', 1)
                   .arg(summary.figures.elapsed.count(), 0, 'f', 1);
    if (summary.cutShort) verdict += ", stopped early";
    if (watch.Throttled()) verdict += ", throttled";
    // Called on the user-interface thread, so a slow keeper holds up the window. An empty answer
    // means there is nothing to tell the user; any other text joins the verdict, which is why the
    // caption is set after this.
    if (Keeper()) {
        const std::string notKept = Keeper()(summary, planned_);
        if (!notKept.empty()) verdict += " (" + QString::fromStdString(notKept) + ")";
    }
    verdict_->SetCaption(verdict);
    chart_->update();
    ShowState();
}

void StressRunWindow::ShowState() {
    const bool running = Running();
    start_->setEnabled(!running);
    stop_->setEnabled(running);
    duration_->setEnabled(!running);
    threads_->setEnabled(!running);
    memory_->setEnabled(!running);
}

void StressRunWindow::closeEvent(QCloseEvent* event) {
    // Raised already here, so that the worker can begin to stop before the destructor waits for
    // it. Closing also deletes the window, through WA_DeleteOnClose.
    stopRequested_ = true;
    QWidget::closeEvent(event);
}

void SetStressRunKeeper(StressRunKeeper keeper) {
    // Replaces the keeper for later finishes, a run already under way included. An empty function
    // turns keeping off.
    Keeper() = std::move(keeper);
}

StressRunWindow* OpenStressRunWindow(QWidget* owner) {
    // Becomes null by itself when the closed window is deleted, so the next call makes a new one.
    // While a window is open, the owner passed in has no effect.
    static QPointer<StressRunWindow> open;
    if (open == nullptr) open = new StressRunWindow(owner);
    ShowToolWindow(*open);
    return open;
}

void AttachStressRunMenu(QWidget& pageRef, QWidget& owner) {
    QWidget* page = &pageRef;
    page->setContextMenuPolicy(Qt::CustomContextMenu);
    // Holds the owner by reference, so the owner must live as long as the page can show its menu.
    // The page is the connection's context object, and the connection ends with it.
    const auto popUp = [page, &owner](const QPoint& at) {
        QMenu menu(page);
        menu.addAction(MenuText, page, [&owner] { OpenStressRunWindow(&owner); });
        // The signal gives the point in the page's coordinates and the menu needs screen ones.
        // exec returns when the menu has closed, so the menu can be a local object.
        menu.exec(page->mapToGlobal(at));
    };
    QObject::connect(page, &QWidget::customContextMenuRequested, page, popUp);
}
