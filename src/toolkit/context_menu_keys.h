#pragma once
// The keys that open a context menu from the keyboard (the Menu key and Shift+F10) for a window
// whose pages each have a menu of their own.
#include <vector>

class QWidget;

// One shortcut per key for the whole window (two shortcuts on the same key would cancel each other
// out), which asks a page now shown for its context menu: the one holding the focus, else the
// first of `pages` shown; when none of them is shown nothing opens. The menu opens at the middle
// of the control that has the focus.
void AttachContextMenuKeys(QWidget& window, std::vector<QWidget*> pages);
