#include "app/window/handlers/cpu_info_captions.h"

#include <QString>

#include "app/window/form1.h"
#include "app/window/page_texts.h"
#include "sysinfo/core_clock.h"
#include "sysinfo/startup_figures.h"

namespace {

void Show(TPanel* panel, const std::string& text) {
    panel->SetCaption(QString::fromStdString(text));
}

}  // namespace

std::string ClockSeparator() {
    return QString(UserDecimalSeparator()).toStdString();
}

void ShowStartupFigures(TForm1& form, const StartupFigures& figures) {
    const CpuInfoTexts texts = CpuInfoTextsOf(figures, form.activationFigures, ClockSeparator());
    CpuInfoControls& page = form.cpuInfo;
    Show(page.l2Size, texts.l2Size);
    Show(page.l2Speed, texts.l2Speed);
    Show(page.memRead, texts.memRead);
    Show(page.l1Size, texts.l1Size);
    Show(page.l1Speed, texts.l1Speed);
    Show(page.memWrite, texts.memWrite);
    Show(page.cores, texts.cores);
    Show(page.features, texts.features);
}

void ShowActivationFigures(TForm1& form) {
    const CpuInfoTexts texts =
        CpuInfoTextsOf(StartupFiguresKept, form.activationFigures, ClockSeparator());
    CpuInfoControls& page = form.cpuInfo;
    Show(page.clock, texts.clock);
    if (!form.activationFigures.description) return;  // the three panels keep what they show
    Show(page.identifier, texts.identifier);
    Show(page.vendor, texts.vendor);
    Show(page.name, texts.name);
}
