#pragma once
// A page control whose tabs are flat buttons, and its pages with show and hide events.
#include <QTabBar>
#include <QWidget>
#include <functional>
#include <vector>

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

// A real tab bar (a page tab list to assistive tools, switched by mouse, arrow keys and the
// tabs' press action) whose tabs are drawn as flat buttons, the current one pressed in.
class TTabBar : public QTabBar {
  public:
    explicit TTabBar(QWidget* parent);

  protected:
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }
    void paintEvent(QPaintEvent* event) override;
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
    // The tab row; tab i selects Pages()[i].
    TTabBar* Tabs() const { return tabs_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    std::vector<TTabSheet*> pages_;
    TTabSheet* active_ = nullptr;
    TTabBar* tabs_ = nullptr;
    QStackedWidget* stack_ = nullptr;
};
