/*
 * Binds three key sequences on a window to one stepping routine, which treats the pages of several
 * page controls as a single ring. A press finds the control that holds the focus, starts from its
 * active page and moves one place either way. The focus then goes to the target's tab row, from
 * where the next press continues.
 */
#include "toolkit/page_keys.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>
#include <utility>

#include "toolkit/page_control.h"

namespace {

// Every page of the window in one row: (control, page).
std::vector<std::pair<TPageControl*, TTabSheet*>> AllPages(
    const std::vector<TPageControl*>& controls) {
    std::vector<std::pair<TPageControl*, TTabSheet*>> pages;
    for (TPageControl* control : controls) {
        for (TTabSheet* page : control->Pages()) pages.emplace_back(control, page);
    }
    return pages;
}

void Step(QWidget& window, const std::vector<TPageControl*>& controls, int step) {
    if (controls.empty()) return;
    TPageControl* current = controls.front();
    QWidget* focus = window.focusWidget();
    // With one control nested in another's page both match and the later in the list wins, so the
    // inner one must follow the outer to count.
    for (TPageControl* control : controls) {
        if (focus != nullptr && control->isAncestorOf(focus)) current = control;
    }
    const auto pages = AllPages(controls);
    if (pages.empty()) return;
    int at = 0;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (pages[i].second == current->ActivePage()) at = int(i);
    }
    const int count = int(pages.size());
    // Adding count keeps the index from going negative: with 5 pages, at 0 and step -1, -1 % 5 is
    // -1, and (-1 + 5) % 5 is 4, the last page.
    const auto& [control, page] = pages[std::size_t(((at + step) % count + count) % count)];
    control->SetActivePage(page);
    control->Tabs()->setFocus(Qt::TabFocusReason);
}

}  // namespace

void AttachPageKeys(QWidget& window, std::vector<TPageControl*> controls) {
    // X11 delivers Shift+Tab as Backtab; both spellings are taken for the previous page.
    const std::pair<QKeySequence, int> keys[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), -1},
    };
    for (const auto& [sequence, step] : keys) {
        auto* shortcut = new QShortcut(sequence, &window);
        QObject::connect(shortcut, &QShortcut::activated, &window,
                         [window = &window, controls, step] { Step(*window, controls, step); });
    }
}
