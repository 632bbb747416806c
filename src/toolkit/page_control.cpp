#include "toolkit/page_control.h"

#include <QCursor>
#include <QStackedWidget>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <algorithm>

#include "toolkit/application.h"
#include "toolkit/focus_frame.h"

namespace {
// The tab row on top and the page inset below it. The classic flat-button page control left a
// 442 x 161 page in a 450 x 193 control, 4 px in on every side, and cut off the bottom and right
// edges of the benchmark page's frames, which reach 441 x 299 in a 448 x 329 control: the page
// comes 3 px from the right edge and 2 px from the bottom here, so that they show whole.
constexpr int kTabRowHeight = 28;
constexpr int kPageInset = 4;
constexpr int kPageInsetRight = 3;
constexpr int kPageInsetBottom = 2;
// The row's margins around the tabs, and the gap after each tab.
constexpr int kTabRowMarginX = 2;
constexpr int kTabRowMarginY = 3;
constexpr int kTabGap = 2;
}  // namespace

TTabSheet::TTabSheet(TPageControl& owner, const QString& caption)
    : QWidget(nullptr), owner_(owner), caption_(caption) {}

TTabBar::TTabBar(QWidget* parent) : QTabBar(parent) {
    setDrawBase(false);
    setExpanding(false);
    setUsesScrollButtons(false);
    setElideMode(Qt::ElideNone);
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
}

namespace {

// A flat, auto-raised tool button showing the tab's text, as the style draws one.
QStyleOptionToolButton ButtonOption(const QTabBar& bar, int index) {
    QStyleOptionToolButton option;
    option.initFrom(&bar);
    option.state &= ~QStyle::State_HasFocus;
    option.state |= QStyle::State_AutoRaise;
    option.subControls = QStyle::SC_ToolButton;
    option.activeSubControls = QStyle::SC_None;
    option.toolButtonStyle = Qt::ToolButtonTextOnly;
    option.text = bar.tabText(index);
    option.font = bar.font();
    // The button's own size, as a tool button with this text asks for it.
    const QFontMetrics metrics(bar.font());
    QSize text = metrics.size(Qt::TextShowMnemonic, option.text);
    text.setWidth(text.width() + 2 * metrics.horizontalAdvance(QLatin1Char(' ')));
    option.rect.setSize(bar.style()->sizeFromContents(QStyle::CT_ToolButton, &option, text, &bar));
    return option;
}

}  // namespace

QSize TTabBar::tabSizeHint(int index) const {
    const QSize button = ButtonOption(*this, index).rect.size();
    return {button.width() + kTabGap,
            std::max(button.height(), kTabRowHeight - 2 * kTabRowMarginY)};
}

void TTabBar::paintEvent(QPaintEvent* /*event*/) {
    QStylePainter painter(this);
    const int hovered = underMouse() ? tabAt(mapFromGlobal(QCursor::pos())) : -1;
    for (int i = 0; i < count(); ++i) {
        QStyleOptionToolButton option = ButtonOption(*this, i);
        const QRect tab = tabRect(i);
        // At the left of its slot, centred in the row's height as a row layout places a
        // fixed-size button; the gap stays empty.
        option.rect.moveTopLeft(
            QPoint(tab.left(), tab.top() + (tab.height() - option.rect.height()) / 2));
        if (i == currentIndex()) option.state |= QStyle::State_On;
        if (i == hovered && isEnabled()) {
            option.state |= QStyle::State_MouseOver | QStyle::State_Raised;
        }
        painter.drawComplexControl(QStyle::CC_ToolButton, option);
        // Whenever the row has the focus, not only after a key was pressed as the style would.
        if (i == currentIndex() && hasFocus()) DrawFocusFrame(painter, option.rect);
    }
}

TPageControl::TPageControl(QWidget* parent) : QWidget(parent) {
    tabs_ = new TTabBar(this);
    stack_ = new QStackedWidget(this);
    connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
        if (index >= 0 && index < int(pages_.size())) SetActivePage(pages_[std::size_t(index)]);
    });
}

TTabSheet* TPageControl::AddPage(const QString& name, const QString& caption) {
    auto* page = new TTabSheet(*this, caption);
    page->setObjectName(name);
    page->setAccessibleName(caption.trimmed());
    stack_->addWidget(page);
    pages_.push_back(page);
    if (!active_) {
        active_ = page;
        stack_->setCurrentWidget(page);
    }
    // Adding the first tab makes it current; active_ is already set, so no event is raised.
    const int index = tabs_->addTab(caption);
    tabs_->setAccessibleTabName(index, caption.trimmed());  // read without its padding blanks
    return page;
}

void TPageControl::SetActivePage(TTabSheet* page) {
    if (!page || page == active_) return;
    const auto found = std::find(pages_.begin(), pages_.end(), page);
    if (found == pages_.end()) return;
    TTabSheet* old = active_;
    active_ = page;
    stack_->setCurrentWidget(page);
    tabs_->setCurrentIndex(int(found - pages_.begin()));  // comes back here and stops above
    // Copies: a handler may rebind the events while it runs.
    if (old) {
        const auto onHide = old->OnHide;
        Application->Guard(onHide);
    }
    const auto onShow = page->OnShow;
    Application->Guard(onShow);
}

void TPageControl::resizeEvent(QResizeEvent* /*event*/) {
    tabs_->setGeometry(kTabRowMarginX, kTabRowMarginY, std::max(0, width() - 2 * kTabRowMarginX),
                       kTabRowHeight - 2 * kTabRowMarginY);
    stack_->setGeometry(kPageInset, kTabRowHeight,
                        std::max(0, width() - kPageInset - kPageInsetRight),
                        std::max(0, height() - kTabRowHeight - kPageInsetBottom));
}
