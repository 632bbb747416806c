/*
 * Brings one page of the form to the front by its name, through a table of page controls and
 * sheets. A name that is not in the table leaves the form as it is.
 */
#include "app/start_page.h"

#include "app/form1.h"

void ShowStartPage(TForm1& form, std::string_view page) {
    struct Choice {
        std::string_view page;
        const char* control;
        const char* sheet;
    };
    static constexpr Choice choices[] = {
        {"raminfo", "PageControl1", "TabSheet2"},
        {"about", "PageControl1", "TabSheet3"},
        {"benchmark", "PageControl2", "TabSheet4"},
        {"diagnostic", "PageControl2", "TabSheet5"},
    };
    for (const Choice& choice : choices) {
        if (choice.page == page) {
            form.PageControl(choice.control)->SetActivePage(form.TabSheet(choice.sheet));
        }
    }
}
