#include "app/window/start_page.h"

#include <QTimer>

#include "app/tools/memory_window.h"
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
    // The memory window measures on this machine as it does when opened from the menu: once the
    // main window is up after its start-up measurements and active, so that it opens over it as
    // from the menu.
    if (page == "memory") {
        auto* wait = new QTimer(&form);
        QObject::connect(wait, &QTimer::timeout, &form, [&form, wait] {
            if (!form.isActiveWindow()) return;
            wait->deleteLater();
            wait->stop();
            OpenMemoryWindow(&form);
        });
        wait->start(200);
    }
}
