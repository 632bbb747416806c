#include "toolkit/context_menu_keys.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

void AttachContextMenuKeys(QWidget& window, std::vector<QWidget*> pages) {
    for (const QKeySequence& keys :
         {QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10)}) {
        auto* shortcut = new QShortcut(keys, &window);
        QObject::connect(shortcut, &QShortcut::activated, &window, [window = &window, pages] {
            // Several pages can be shown at once (one in each page control): the one holding the
            // focus, else the first one shown.
            QWidget* focus = window->focusWidget();
            QWidget* chosen = nullptr;
            for (QWidget* page : pages) {
                if (!page->isVisibleTo(window)) continue;
                if (focus != nullptr && (focus == page || page->isAncestorOf(focus))) {
                    chosen = page;
                    break;
                }
                if (chosen == nullptr) chosen = page;
            }
            if (chosen == nullptr) return;
            // At the control the keyboard is on, where the user's eyes (and a magnifier) are; at
            // the page's corner when the focus is nowhere in the window.
            QPoint at(8, 8);
            if (focus != nullptr && focus->window() == window) {
                at = chosen->mapFromGlobal(focus->mapToGlobal(focus->rect().center()));
            }
            Q_EMIT chosen->customContextMenuRequested(at);
        });
    }
}
