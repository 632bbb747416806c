#include "toolkit/page_control.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QToolButton>

#include <algorithm>

#include "toolkit/application.h"

namespace {
// The tab row on top and the page inset below it, as the classic flat-button page control
// leaves them: a 441 x 161 page in a 450 x 193 control.
constexpr int kTabRowHeight = 28;
constexpr int kPageInset = 4;
}  // namespace

TTabSheet::TTabSheet(TPageControl& owner, const QString& caption)
    : QWidget(nullptr), owner_(owner), caption_(caption) {}

TPageControl::TPageControl(QWidget* parent) : QWidget(parent) {
    tabBar_ = new QWidget(this);
    tabRow_ = new QHBoxLayout(tabBar_);
    tabRow_->setContentsMargins(2, 3, 2, 3);
    tabRow_->setSpacing(2);
    tabRow_->addStretch(1);
    tabs_ = new QButtonGroup(this);
    tabs_->setExclusive(true);
    stack_ = new QStackedWidget(this);
}

TTabSheet* TPageControl::AddPage(const QString& name, const QString& caption) {
    auto* page = new TTabSheet(*this, caption);
    page->setObjectName(name);
    stack_->addWidget(page);

    auto* tab = new QToolButton(tabBar_);
    tab->setObjectName(name + QStringLiteral("Tab"));
    tab->setText(caption);
    tab->setCheckable(true);
    tab->setAutoRaise(true);
    tab->setFocusPolicy(Qt::TabFocus);
    tabRow_->insertWidget(tabRow_->count() - 1, tab);  // before the closing stretch
    tabs_->addButton(tab);
    connect(tab, &QToolButton::clicked, this, [this, page] { SetActivePage(page); });

    pages_.push_back(page);
    if (!active_) {
        active_ = page;
        stack_->setCurrentWidget(page);
        tab->setChecked(true);
    }
    return page;
}

QAbstractButton* TPageControl::TabButton(const TTabSheet* page) const {
    return page ? tabBar_->findChild<QAbstractButton*>(page->objectName() + QStringLiteral("Tab"))
                : nullptr;
}

void TPageControl::SetActivePage(TTabSheet* page) {
    if (!page || page == active_) return;
    if (std::find(pages_.begin(), pages_.end(), page) == pages_.end()) return;
    TTabSheet* old = active_;
    active_ = page;
    stack_->setCurrentWidget(page);
    if (auto* tab = TabButton(page)) tab->setChecked(true);
    // Copies: a handler may rebind the events while it runs.
    if (old) {
        const auto onHide = old->OnHide;
        Application->Guard(onHide);
    }
    const auto onShow = page->OnShow;
    Application->Guard(onShow);
}

void TPageControl::resizeEvent(QResizeEvent* /*event*/) {
    tabBar_->setGeometry(0, 0, width(), kTabRowHeight);
    stack_->setGeometry(kPageInset, kTabRowHeight, std::max(0, width() - 2 * kPageInset),
                        std::max(0, height() - kTabRowHeight - kPageInset));
}
