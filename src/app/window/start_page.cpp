#include "app/window/start_page.h"

#include "app/latency/memory_window.h"
#include "app/window/form1.h"

void ShowStartPage(TForm1& form, std::string_view page) {
    struct Choice {
        std::string_view page;
        TPageControl* control;
        TTabSheet* sheet;
    };
    const FrameControls& f = form.frame;
    const Choice choices[] = {
        {"raminfo", f.upperPages, f.ramInfo},
        {"about", f.upperPages, f.about},
        {"benchmark", f.lowerPages, f.benchmark},
        {"diagnostic", f.lowerPages, f.diagnostic},
    };
    for (const Choice& choice : choices) {
        if (choice.page == page) choice.control->SetActivePage(choice.sheet);
    }
    // The memory window measures on this machine as it does when opened from the menu.
    if (page == "memory") OpenMemoryWindow(&form);
}
