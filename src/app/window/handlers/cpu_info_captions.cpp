/*
 * Turns the figures kept by the window into captions of the processor panels. Both entry points
 * have CpuInfoPageOf make the page's texts from the start-up and the activation figures together,
 * then copy out only their own share. Neither therefore overwrites a panel that belongs to the
 * other.
 */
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
    const CpuInfoPage shown = CpuInfoPageOf(figures, form.activationFigures, ClockSeparator());
    CpuInfoControls& page = form.cpuInfo;
    Show(page.l2Size, shown.l2Size.text);
    Show(page.l2Speed, shown.l2Speed.text);
    Show(page.memRead, shown.memRead.text);
    Show(page.l1Size, shown.l1Size.text);
    Show(page.l1Speed, shown.l1Speed.text);
    Show(page.memWrite, shown.memWrite.text);
    Show(page.cores, shown.cores.text);
    Show(page.features, shown.features.text);
}

void ShowActivationFigures(TForm1& form) {
    const CpuInfoPage shown =
        CpuInfoPageOf(form.startupFigures, form.activationFigures, ClockSeparator());
    CpuInfoControls& page = form.cpuInfo;
    Show(page.clock, shown.clock.text);
    // The clock is already written by now. ActivationClockMeasured keeps an earlier description
    // when a new reading fails, so once one reading has succeeded a later failure shows the old
    // texts again.
    if (!form.activationFigures.description) return;  // the three panels keep what they show
    Show(page.identifier, shown.identifier.text);
    Show(page.vendor, shown.vendor.text);
    Show(page.name, shown.name.text);
}
