#pragma once
// A page control whose tabs are flat buttons, and its pages with show and hide events.
#include <QWidget>

#include <functional>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QHBoxLayout;
class QStackedWidget;
class TPageControl;

class TTabSheet : public QWidget {
public:
    TTabSheet(TPageControl& owner, const QString& caption);
    QString Caption() const { return caption_; }
    TPageControl& PageControl() const { return owner_; }

    std::function<void()> OnShow;  // when it becomes the visible page, through the guard
    std::function<void()> OnHide;  // when it stops being the visible page, through the guard

private:
    TPageControl& owner_;
    QString caption_;
};

class TPageControl : public QWidget {
public:
    explicit TPageControl(QWidget* parent);
    // Pages are added in tab order; the first one added is active until SetActivePage.
    TTabSheet* AddPage(const QString& name, const QString& caption);
    TTabSheet* ActivePage() const { return active_; }
    // Shows the page, raising the old page's OnHide and the new page's OnShow.
    void SetActivePage(TTabSheet* page);
    const std::vector<TTabSheet*>& Pages() const { return pages_; }
    // The flat button that selects the page (objectName "<page name>Tab").
    QAbstractButton* TabButton(const TTabSheet* page) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::vector<TTabSheet*> pages_;
    TTabSheet* active_ = nullptr;
    QWidget* tabBar_ = nullptr;
    QHBoxLayout* tabRow_ = nullptr;
    QButtonGroup* tabs_ = nullptr;
    QStackedWidget* stack_ = nullptr;
};
