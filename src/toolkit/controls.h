#pragma once
// The window controls over Qt Widgets. Positions and sizes are absolute pixels; every control's
// objectName is its name, so tests and assistive tools find it by that name.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <vector>

#include "toolkit/font.h"

enum class Bevel { None, Raised, Lowered };

// A bevelled panel with a centred caption.
class TPanel : public QWidget {
  public:
    explicit TPanel(QWidget* parent);
    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    void SetBevels(Bevel inner, Bevel outer);
    Bevel BevelInner() const { return inner_; }
    Bevel BevelOuter() const { return outer_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString caption_;
    Bevel inner_ = Bevel::Raised;
    Bevel outer_ = Bevel::Lowered;
};

// A transparent label that sizes itself to its caption (unless its size is fixed).
class TLabel : public QLabel {
  public:
    explicit TLabel(QWidget* parent);
    QString Caption() const { return text(); }
    void SetCaption(const QString& caption);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool autoSize);

  protected:
    void changeEvent(QEvent* event) override;

  private:
    friend void NameAfterRowLabels(QWidget& control, const std::vector<TLabel*>& labels);
    void FitToCaption();
    bool autoSize_ = true;
    std::vector<QPointer<QWidget>> names_;  // controls named after this caption
};

// Assistive tools read `control` by the captions of its row labels, joined by blanks, without
// blanks at either end and without a closing colon ("Brute force ", "ALU Score:"); the name
// follows the captions as they change. A panel or a label so named becomes a figure (see
// MakeFigure): its labels name it through the labelled-by relation and its caption is its text.
void NameAfterRowLabels(QWidget& control, const std::vector<TLabel*>& labels);

class TButton : public QPushButton {
  public:
    explicit TButton(QWidget* parent);
    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    std::function<void()> OnClick;  // run through the application's guard
    void Click();                   // as if the user clicked it
};

class TCheckBox : public QCheckBox {
  public:
    explicit TCheckBox(QWidget* parent);
    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    bool Checked() const { return isChecked(); }
    void SetChecked(bool checked) { setChecked(checked); }
};

// A group box drawn the classic way: an etched frame from half the caption's height down, the
// caption over its top edge.
class TGroupBox : public QGroupBox {
  public:
    explicit TGroupBox(QWidget* parent);
    QString Caption() const { return title(); }
    void SetCaption(const QString& caption) { setTitle(caption); }

  protected:
    void paintEvent(QPaintEvent* event) override;
};
