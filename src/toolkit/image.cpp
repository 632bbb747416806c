#include "toolkit/image.h"

#include <QPainter>
#include <algorithm>
#include <cstdlib>

#include "toolkit/accessible.h"
#include "toolkit/area_scale.h"

namespace {

// Ceiling of a / b for b > 0, any sign of a.
int CeilDiv(int a, int b) {
    return a >= 0 ? (a + b - 1) / b : -(-a / b);
}

}  // namespace

TCanvas::TCanvas(int width, int height)
    : bitmap_(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32) {
    bitmap_.fill(Qt::white);
}

void TCanvas::SetPixel(int x, int y, const QColor& color) {
    if (!bitmap_.valid(x, y)) return;
    bitmap_.setPixel(x, y, color.rgb());
    Changed();
}

std::optional<QColor> TCanvas::Pixel(int x, int y) const {
    if (!bitmap_.valid(x, y)) return std::nullopt;
    return QColor(bitmap_.pixel(x, y));
}

// The pixels of the diamond rule for 1-px lines between integer points: one pixel per step
// along the major axis; where the line passes exactly half-way between two pixels, the one with
// the smaller minor coordinate. The first pixel is drawn, the last is not.
void TCanvas::LineTo(int x, int y) {
    const int x0 = penPos_.x(), y0 = penPos_.y();
    const int dx = x - x0, dy = y - y0;
    const int steps = std::max(std::abs(dx), std::abs(dy));
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const int major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
    const int majorStep = major < 0 ? -1 : 1;
    const QRgb rgb = pen_.rgb();
    bool drawn = false;
    for (int i = 0; i < steps; ++i) {
        // Minor offset = round(i * minor / steps), halves rounded down.
        const int offset = CeilDiv(2 * i * minor - steps, 2 * steps);
        const int px = xMajor ? x0 + i * majorStep : x0 + offset;
        const int py = xMajor ? y0 + offset : y0 + i * majorStep;
        if (bitmap_.valid(px, py)) {
            bitmap_.setPixel(px, py, rgb);
            drawn = true;
        }
    }
    penPos_ = QPoint(x, y);
    if (drawn) Changed();
}

void TCanvas::Changed() {
    if (!view_ || repaintPending_) return;
    repaintPending_ = true;
    view_->update();
}

TImage::TImage(QWidget* parent) : QWidget(parent) {
    InstallControlAccessibility();
}

void TImage::SetPicture(const QImage& picture) {
    picture_ = picture;
    shown_ = QImage();
    update();
}

TCanvas& TImage::Canvas() {
    if (!canvas_) {
        canvas_.emplace(width(), height());
        canvas_->view_ = this;
        update();
    }
    return *canvas_;
}

void TImage::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    if (canvas_) {
        canvas_->repaintPending_ = false;
        painter.drawImage(0, 0, canvas_->Bitmap());
        return;
    }
    if (picture_.isNull()) return;
    if (shown_.size() != size()) shown_ = AreaScaled(picture_, size());
    painter.drawImage(0, 0, shown_);
}
