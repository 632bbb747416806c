#include "app/tools/stress_window.h"

#include <QCloseEvent>
#include <QFormLayout>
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
#include "diag/stress_limits.h"
#include "platform/affinity.h"
#include "platform/memory_status.h"

namespace {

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
        setMinimumSize(480, 300);
        setAccessibleName("Throughput, clock and temperature over time");
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        PaintLatencyPlot(painter, StressPlotScene(timeline_, width(), height()));
    }

  private:
    const std::vector<StressSecond>& timeline_;
};

QSpinBox* SpinBox(QWidget* parent, const char* name, const QString& accessible, int low, int high,
                  int value, const QString& suffix) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(low, high);
    box->setValue(value);
    box->setSuffix(suffix);
    box->setAccessibleName(accessible);
    return box;
}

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

    const int processors = std::max(1, int(platform::AllowedProcessors().size()));
    const std::uint64_t available = platform::GlobalMemoryStatus().availPhys;
    const int maxMiB = int(std::min<std::uint64_t>(
        std::max<std::uint64_t>(
            available > kStressReserveBytes ? (available - kStressReserveBytes) >> 20 : 1, 1),
        1 << 30));
    const int defaultMiB =
        int(std::max<std::uint64_t>(DefaultStressMemory(available, unsigned(processors)) >> 20, 1));

    duration_ = SpinBox(this, "StressDuration", "Duration in seconds", 1, 1000 * 3600, 60, " s");
    threads_ = SpinBox(this, "StressThreads", "Threads", 1, processors, processors, "");
    memory_ = SpinBox(this, "StressMemory", "Memory in MiB", 1, maxMiB,
                      std::min(defaultMiB, maxMiB), " MiB");
    start_ = new QPushButton("&Start", this);
    start_->setObjectName("StressStart");
    start_->setAccessibleName("Start");
    stop_ = new QPushButton("S&top", this);
    stop_->setObjectName("StressStop");
    stop_->setAccessibleName("Stop");
    chart_ = new StressChart(this, timeline_);
    errors_ = new QLabel(this);
    errors_->setObjectName("StressErrors");
    errors_->setAccessibleName("Errors");
    verdict_ = new QLabel(this);
    verdict_->setObjectName("StressVerdict");
    verdict_->setAccessibleName("Verdict");

    auto* form = new QFormLayout;
    form->addRow("&Duration:", duration_);
    form->addRow("T&hreads:", threads_);
    form->addRow("&Memory:", memory_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(start_);
    buttons->addWidget(stop_);
    buttons->addStretch();
    auto* column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addLayout(buttons);
    column->addWidget(chart_, 1);
    column->addWidget(errors_);
    column->addWidget(verdict_);

    connect(start_, &QPushButton::clicked, this, [this] { Start(); });
    connect(stop_, &QPushButton::clicked, this, [this] { Stop(); });
    ShowState();
}

StressRunWindow::~StressRunWindow() {
    stopRequested_ = true;
    if (worker_.joinable()) worker_.join();
}

void StressRunWindow::Start() {
    if (Running()) return;
    if (worker_.joinable()) worker_.join();
    timeline_.clear();
    finished_ = false;
    stopRequested_ = false;
    errors_->setText("Errors: 0");
    verdict_->setText("Running...");

    StressPlan plan;
    plan.processors = platform::AllowedProcessors();
    plan.threads = unsigned(threads_->value());
    plan.bytes = std::max<std::uint64_t>(std::uint64_t(memory_->value()) << 20,
                                         StressMinimumBytes(plan.threads));
    plan.duration = std::chrono::seconds(duration_->value());
    planned_ = std::chrono::seconds(duration_->value());
    plan.sysRoot = sysRoot_;
    // Every figure reaches the window through its event queue; what is still queued when the
    // window goes is dropped with it.
    plan.onSecond = [this](const StressSecond& second) {
        QMetaObject::invokeMethod(
            this, [this, second] { AddSecond(second); }, Qt::QueuedConnection);
    };
    worker_ = std::thread([this, plan] {
        const StressSummary summary =
            RunStress(plan, stopRequested_, [this](const StressProgress& progress) {
                QMetaObject::invokeMethod(
                    this, [this, progress] { ShowProgress(progress); }, Qt::QueuedConnection);
            });
        QMetaObject::invokeMethod(
            this, [this, summary] { Finish(summary); }, Qt::QueuedConnection);
    });
    ShowState();
}

void StressRunWindow::Stop() {
    stopRequested_ = true;
}

void StressRunWindow::AddSecond(const StressSecond& second) {
    timeline_.push_back(second);
    chart_->setAccessibleDescription(Figures(second));
    chart_->update();
}

void StressRunWindow::ShowProgress(const StressProgress& progress) {
    if (finished_) return;
    errors_->setText(QString("Errors: %1").arg(progress.errors));
}

void StressRunWindow::Finish(const StressSummary& summary) {
    finished_ = true;
    timeline_ = summary.timeline;
    errors_->setText(QString("Errors: %1").arg(summary.figures.errors));
    QString verdict = StressVerdictName(summary.Verdict());
    if (!summary.failure.empty()) verdict += ": " + QString::fromStdString(summary.failure);
    verdict += QString(" - %1 GiB verified in %2 s")
                   .arg(double(summary.figures.bytesVerified) / double(1ull << 30), 0, 'f', 1)
                   .arg(summary.figures.elapsed.count(), 0, 'f', 1);
    if (summary.cutShort) verdict += ", stopped early";
    if (SummariseWatch(summary.timeline).Throttled()) verdict += ", throttled";
    if (Keeper()) {
        const std::string notKept = Keeper()(summary, planned_);
        if (!notKept.empty()) verdict += " (" + QString::fromStdString(notKept) + ")";
    }
    verdict_->setText(verdict);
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
    stopRequested_ = true;
    QWidget::closeEvent(event);
}

void SetStressRunKeeper(StressRunKeeper keeper) {
    Keeper() = std::move(keeper);
}

StressRunWindow* OpenStressRunWindow(QWidget* owner) {
    static QPointer<StressRunWindow> open;
    if (open == nullptr) open = new StressRunWindow(owner);
    open->show();
    open->raise();
    open->activateWindow();
    return open;
}

void AttachStressRunMenu(QWidget& pageRef, QWidget& owner) {
    QWidget* page = &pageRef;
    page->setContextMenuPolicy(Qt::CustomContextMenu);
    const auto popUp = [page, &owner](const QPoint& at) {
        QMenu menu(page);
        menu.addAction(MenuText, page, [&owner] { OpenStressRunWindow(&owner); });
        menu.exec(page->mapToGlobal(at));
    };
    QObject::connect(page, &QWidget::customContextMenuRequested, page, popUp);
}
