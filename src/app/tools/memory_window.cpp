#include "app/tools/memory_window.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QKeySequence>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QShortcut>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/charts/bandwidth_plot_scene.h"
#include "app/charts/latency_plot_painter.h"
#include "app/charts/memory_chart_text.h"
#include "app/format/wrapped_text.h"
#include "app/tools/tool_window.h"
#include "platform/processor_report.h"
#include "sysinfo/bandwidth_plan.h"
#include "sysinfo/measured_bandwidth.h"
#include "toolkit/accessible.h"
#include "toolkit/controls.h"

namespace {

std::function<void()>& BandwidthListener() {
    static std::function<void()> listener;
    return listener;
}

constexpr const char* MenuText = "Memory latency and bandwidth...";

// The charts at the widget's size, as the window's scene draws them.
class MemoryChart : public QWidget {
  public:
    explicit MemoryChart(MemoryWindow& window) : QWidget(&window), window_(window) {
        setObjectName("MemoryChart");
        setMinimumSize(360, 180);
        setAccessibleName("Memory latency and bandwidth by block size");
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        PaintLatencyPlot(painter, window_.Scene(width(), height()));
    }

  private:
    const MemoryWindow& window_;
};

// The page's context menu, at a point on the screen.
void ShowMemoryMenu(QWidget& page, QWidget& owner, QPoint at) {
    QMenu menu(&page);
    QAction* open = menu.addAction(MenuText, &page, [&owner] { OpenMemoryWindow(&owner); });
    open->setShortcut(MemoryWindowShortcut());  // shown beside the entry
    menu.exec(at);
}

}  // namespace

QKeySequence MemoryWindowShortcut() {
    return QKeySequence(Qt::CTRL | Qt::Key_L);
}

MemoryWindow::MemoryWindow(QWidget* owner, Sizes sizes)
    : QWidget(owner, Qt::Window), sizes_(std::move(sizes)) {
    setObjectName("MemoryWindow");
    setWindowTitle("Memory latency and bandwidth");
    setAttribute(Qt::WA_DeleteOnClose);
    const platform::ProcessorReport& reported = platform::MachineProcessorReport();
    // One thread: the figure a single program can reach, and the other processor stays free.
    const sysinfo::BandwidthPlan plan = sysinfo::MachineBandwidthPlan(reported.caches, 1);
    bandwidthOptions_ = plan.options;
    if (sizes_.latency.empty())
        sizes_.latency = sysinfo::LatencyBlockSizes(reported.caches.LargestBytes());
    if (sizes_.bandwidth.empty()) sizes_.bandwidth = plan.sizes;
    caches_ = reported.caches;
    marks_ = ReportedCacheMarks(caches_);
    curves_.bandwidthHow = BandwidthHowText(bandwidthOptions_);

    chart_ = new MemoryChart(*this);
    // The figures as a table for the keyboard and a screen reader: a row for each block size,
    // filled in as the points come.
    table_ = new QTableWidget(0, int(kMemoryTableColumns.size()), this);
    table_->setObjectName("MemoryTable");
    table_->setAccessibleName("Measured points");
    QStringList headers;
    for (const char* column : kMemoryTableColumns) headers << column;
    table_->setHorizontalHeaderLabels(headers);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setTabKeyNavigation(false);  // Tab leaves the table for the status
    table_->setMinimumHeight(90);
    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(chart_);
    split->addWidget(table_);
    split->setChildrenCollapsible(false);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    status_ = new TLabel(this);
    status_->setObjectName("MemoryStatus");
    status_->SetAutoSize(false);
    status_->setMinimumWidth(1);
    status_->setAccessibleName("Status");
    MakeFigure(*status_);
    auto* column = new QVBoxLayout(this);
    column->addWidget(split, 1);
    column->addWidget(status_);
    PrepareToolWindow(*this, QSize(720, 640));
    table_->setFocus();
    ShowProgress();
    worker_ = std::thread([this] { Measure(); });
}

MemoryWindow::~MemoryWindow() {
    Stop();
}

void MemoryWindow::Stop() {
    cancel_ = true;
    if (worker_.joinable()) worker_.join();
}

// On the worker: latency first, then bandwidth, one after the other so that neither disturbs the
// other. Every point and the end reach the window through its event queue, so the curves are only
// ever touched by the user-interface thread; events still queued when the window goes are dropped
// with it.
void MemoryWindow::Measure() {
    sysinfo::MeasureLatencyCurve(
        sizes_.latency, cancel_, [this](const sysinfo::LatencyPoint& point) {
            QMetaObject::invokeMethod(
                this, [this, point] { AddLatencyPoint(point); }, Qt::QueuedConnection);
        });
    QMetaObject::invokeMethod(
        this, [this] { EndLatency(); }, Qt::QueuedConnection);
    if (!cancel_) {
        sysinfo::MeasureBandwidthCurve(sizes_.bandwidth, bandwidthOptions_, cancel_,
                                       [this](const sysinfo::BandwidthPoint& point) {
                                           QMetaObject::invokeMethod(
                                               this, [this, point] { AddBandwidthPoint(point); },
                                               Qt::QueuedConnection);
                                       });
    }
    QMetaObject::invokeMethod(
        this, [this] { Finish(); }, Qt::QueuedConnection);
}

void MemoryWindow::AddLatencyPoint(const sysinfo::LatencyPoint& point) {
    curves_.latency.push_back(point);
    ShowProgress();
}

void MemoryWindow::EndLatency() {
    curves_.steps = sysinfo::DetectLatencySteps(curves_.latency);
    ShowProgress();
}

void MemoryWindow::AddBandwidthPoint(const sysinfo::BandwidthPoint& point) {
    curves_.bandwidth.push_back(point);
    ShowProgress();
}

void MemoryWindow::Finish() {
    finished_ = true;
    if (!cancel_ && !curves_.bandwidth.empty() &&
        curves_.bandwidth.size() == sizes_.bandwidth.size()) {
        sysinfo::KeepMeasuredBandwidth(curves_.bandwidth, caches_);
        if (BandwidthListener()) BandwidthListener()();
    }
    ShowProgress();
}

void MemoryWindow::ShowMeasured(const MemoryCurves& curves) {
    Stop();
    curves_ = curves;
    if (curves_.steps.empty()) curves_.steps = sysinfo::DetectLatencySteps(curves_.latency);
    finished_ = true;
    ShowProgress();
}

void MemoryWindow::ShowProgress() {
    status_->SetCaption(QString::fromStdString(MemoryStatusText(
        curves_, sizes_.latency.size(), sizes_.bandwidth.size(), finished_, cancel_)));
    chart_->setAccessibleDescription(
        QString::fromStdString(MemoryChartDescription(curves_, caches_)));
    chart_->update();
    // Rows stay where they are as cells fill in, so that a reader's place in the table holds.
    const std::vector<MemoryTableRow> rows =
        MemoryTableRows(curves_, sizes_.latency, sizes_.bandwidth);
    table_->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < int(kMemoryTableColumns.size()); ++c) {
            const QString text = QString::fromStdString(rows[std::size_t(r)][std::size_t(c)]);
            QTableWidgetItem* item = table_->item(r, c);
            if (item == nullptr) {
                item = new QTableWidgetItem;
                item->setTextAlignment(Qt::AlignVCenter |
                                       (c == 0 ? Qt::AlignLeft : Qt::AlignRight));
                table_->setItem(r, c, item);
            } else if (item->text() == text) {
                continue;
            }
            item->setText(text);
            // A screen reader reads a row's cells one after another: each says its column, so
            // that the three rates are told apart.
            const QString column(kMemoryTableColumns[std::size_t(c)]);
            item->setData(Qt::AccessibleTextRole,
                          text.isEmpty() ? column + ", not measured" : column + " " + text);
        }
}

PlotScene MemoryWindow::Scene(double width, double height) const {
    const std::uint64_t first =
        std::min(sizes_.latency.empty() ? sysinfo::LatencyFirstBlock : sizes_.latency.front(),
                 sizes_.bandwidth.empty() ? sysinfo::LatencyFirstBlock : sizes_.bandwidth.front());
    const std::uint64_t last = std::max(sizes_.latency.empty() ? first : sizes_.latency.back(),
                                        sizes_.bandwidth.empty() ? first : sizes_.bandwidth.back());
    return MemoryPlotScene(curves_, marks_, first, last, width, height);
}

void MemoryWindow::closeEvent(QCloseEvent* event) {
    cancel_ = true;
    QWidget::closeEvent(event);
}

MemoryWindow* OpenMemoryWindow(QWidget* owner) {
    static QPointer<MemoryWindow> open;
    if (open == nullptr) open = new MemoryWindow(owner);
    ShowToolWindow(*open);
    return open;
}

void AttachMemoryWindowMenu(QWidget& page, QWidget& owner) {
    page.setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(&page, &QWidget::customContextMenuRequested, &page,
                     [page = &page, &owner](const QPoint& at) {
                         ShowMemoryMenu(*page, owner, page->mapToGlobal(at));
                     });
    // From the keyboard: the window's context-menu keys ask the page shown for its menu, and a
    // shortcut opens the window itself, named in the menu and in the page's tooltip.
    auto* direct = new QShortcut(MemoryWindowShortcut(), &owner);
    QObject::connect(direct, &QShortcut::activated, &owner, [&owner] { OpenMemoryWindow(&owner); });
    page.setToolTip(QString::fromStdString(
        WrappedText("Memory latency and bandwidth: " +
                    MemoryWindowShortcut().toString(QKeySequence::NativeText).toStdString() +
                    ", or this page's context menu (right click, Menu key or Shift+F10)")));
}

void OnBandwidthMeasured(std::function<void()> listener) {
    BandwidthListener() = std::move(listener);
}
