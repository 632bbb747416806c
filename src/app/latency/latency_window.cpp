#include "app/latency/latency_window.h"

#include <QCloseEvent>
#include <QKeySequence>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QShortcut>

#include "app/output/wrapped_text.h"
#include "app/latency/latency_plot_painter.h"
#include "platform/processor_report.h"

namespace {

constexpr const char* MenuText = "Memory latency curve...";

// The page's context menu, at a point on the screen.
void ShowCurveMenu(QWidget& page, QWidget& owner, QPoint at) {
    QMenu menu(&page);
    QAction* curve = menu.addAction(MenuText, &page, [&owner] { OpenLatencyCurveWindow(&owner); });
    curve->setShortcut(LatencyCurveShortcut());  // shown beside the entry
    menu.exec(at);
}

}  // namespace

QKeySequence LatencyCurveShortcut() { return QKeySequence(Qt::CTRL | Qt::Key_L); }

LatencyCurveWindow::LatencyCurveWindow(QWidget* owner, std::vector<std::uint64_t> sizes)
    : QWidget(owner, Qt::Window), sizes_(std::move(sizes)) {
    setObjectName("LatencyCurveWindow");
    setWindowTitle("Memory latency curve");
    setAttribute(Qt::WA_DeleteOnClose);
    resize(720, 440);
    const platform::ProcessorReport& reported = platform::MachineProcessorReport();
    if (sizes_.empty()) sizes_ = sysinfo::LatencyBlockSizes(reported.caches.LargestBytes());
    marks_ = ReportedCacheMarks(reported.caches);
    worker_ = std::thread([this] { Measure(); });
}

LatencyCurveWindow::~LatencyCurveWindow() {
    cancel_ = true;
    worker_.join();
}

// On the worker: every point and the end reach the window through its event queue, so the curve
// is only ever touched by the user-interface thread. Events still queued when the window goes
// are dropped with it.
void LatencyCurveWindow::Measure() {
    sysinfo::MeasureLatencyCurve(sizes_, cancel_, [this](const sysinfo::LatencyPoint& point) {
        QMetaObject::invokeMethod(this, [this, point] { AddPoint(point); }, Qt::QueuedConnection);
    });
    QMetaObject::invokeMethod(this, [this] { Finish(); }, Qt::QueuedConnection);
}

void LatencyCurveWindow::AddPoint(const sysinfo::LatencyPoint& point) {
    curve_.push_back(point);
    update();
}

void LatencyCurveWindow::Finish() {
    finished_ = true;
    steps_ = sysinfo::DetectLatencySteps(curve_);
    update();
}

PlotScene LatencyCurveWindow::Scene() const {
    PlotScene scene = LatencyPlotScene(curve_, marks_, steps_, sizes_.empty() ? 0 : sizes_.back(), width(), height());
    if (!finished_) {
        const std::string progress =
            "measuring " + std::to_string(curve_.size()) + " of " + std::to_string(sizes_.size()) + " sizes...";
        scene.texts.push_back({{scene.width - 24, 22}, progress, PlotText::Anchor::End, PlotInk::Frame, false});
    }
    return scene;
}

void LatencyCurveWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintLatencyPlot(painter, Scene());
}

void LatencyCurveWindow::closeEvent(QCloseEvent* event) {
    cancel_ = true;
    QWidget::closeEvent(event);
}

LatencyCurveWindow* OpenLatencyCurveWindow(QWidget* owner) {
    static QPointer<LatencyCurveWindow> open;
    if (open == nullptr) open = new LatencyCurveWindow(owner);
    open->show();
    open->raise();
    open->activateWindow();
    return open;
}

void AttachLatencyCurveMenu(QWidget& page, QWidget& owner) {
    page.setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(&page, &QWidget::customContextMenuRequested, &page,
                     [page = &page, &owner](const QPoint& at) { ShowCurveMenu(*page, owner, page->mapToGlobal(at)); });
    // From the keyboard: the window's context-menu keys ask the page shown for its menu, and a
    // shortcut opens the curve itself, named in the menu and in the page's tooltip.
    auto* direct = new QShortcut(LatencyCurveShortcut(), &owner);
    QObject::connect(direct, &QShortcut::activated, &owner, [&owner] { OpenLatencyCurveWindow(&owner); });
    page.setToolTip(QString::fromStdString(
        WrappedText("Memory latency curve: " + LatencyCurveShortcut().toString(QKeySequence::NativeText).toStdString() +
                    ", or this page's context menu (right click, Menu key or Shift+F10)")));
}
