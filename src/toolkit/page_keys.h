#pragma once
// Ctrl+Tab and Ctrl+Shift+Tab for a window with page controls: the next or the previous page, in
// the order of `controls` and of their tabs, as if all the pages stood in one row.
#include <vector>

class QWidget;
class TPageControl;

// From the page of the control that holds the focus (else the first control's page) to the next
// one, wrapping from the last page to the first. The page is shown in its control and the focus
// goes to that control's tab row, so that a screen reader says which page it is.
void AttachPageKeys(QWidget& window, std::vector<TPageControl*> controls);
