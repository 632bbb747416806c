#pragma once
// An image control: a picture stretched to the control, or a drawable canvas of the control's size.
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QWidget>
#include <optional>

// A bitmap with a pen: pixel set and get, move-to, and line-to that leaves out its end pixel.
class TCanvas {
  public:
    TCanvas(int width, int height);
    int Width() const { return bitmap_.width(); }
    int Height() const { return bitmap_.height(); }
    // Coordinates outside the bitmap are clipped: setting does nothing, getting gives nullopt.
    void SetPixel(int x, int y, const QColor& color);
    std::optional<QColor> Pixel(int x, int y) const;
    void SetPenColor(const QColor& color) { pen_ = color; }
    QColor PenColor() const { return pen_; }
    void MoveTo(int x, int y) { penPos_ = QPoint(x, y); }
    // A straight line from the pen's position to (x, y), without the end pixel; the pen moves
    // there.
    void LineTo(int x, int y);
    QPoint PenPos() const { return penPos_; }
    const QImage& Bitmap() const { return bitmap_; }

  private:
    friend class TImage;
    void Changed();

    QImage bitmap_;
    QColor pen_ = Qt::black;
    QPoint penPos_{0, 0};
    QWidget* view_ = nullptr;      // repainted after a change
    bool repaintPending_ = false;  // one update() per paint is enough
};

class TImage : public QWidget {
  public:
    explicit TImage(QWidget* parent);
    void SetPicture(const QImage& picture);  // shown stretched to the control
    // The drawing surface, created on first use: the control's size, white, pen at (0, 0).
    TCanvas& Canvas();
    bool HasCanvas() const { return canvas_.has_value(); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage picture_;
    QImage shown_;  // picture_ scaled to the control's size, made when first painted at that size
    std::optional<TCanvas> canvas_;
};
