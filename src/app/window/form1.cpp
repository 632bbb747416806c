#include "app/window/form1.h"

#include <QTimer>

#include "app/tools/memory_window.h"
#include "app/tools/stress_window.h"
#include "app/window/cpu_info_notes.h"
#include "app/window/layout_rows.h"
#include "app/window/main_window_layout.h"
#include "app/window/picture.h"
#include "toolkit/application.h"
#include "toolkit/context_menu_keys.h"
#include "toolkit/page_keys.h"
#include "toolkit/window_placement.h"

TForm1* Form1 = nullptr;

namespace {
// The frame of the original window adds 8 px across and 34 px down to the client area; Qt sizes
// the client area, so the outer size of 466 x 591 becomes this, less the 4 px the original left
// empty under the status line.
constexpr int kClientWidth = 466 - 8;
constexpr int kClientHeight =
    591 - 34 - 4;  // down to the status line's foot: no empty strip under it
}  // namespace

TForm1::TForm1() : TForm("Form1") {
    SetCaption("    Kestrovia Multi Core   v. 1.0.0 (Build 8)");
    // Placed at a fixed point, not centred, and not rescaled for the screen; moved in only where
    // the screen is too small for it there (see OnShow).
    move(100, 100);
    resize(kClientWidth, kClientHeight);
    // The form itself comes in the button-face colour with window-text captions.
    setFont(MakeFont(layout::Tahoma(11, colors::WindowText)));

    for (const auto table : MainWindowLayout()) BuildControls(*this, table);
    frame = BindFrame(*this);
    cpuInfo = BindCpuInfo(*this);
    ramInfo = BindRamInfo(*this);
    benchmark = BindBenchmark(*this);
    diagnostic = BindDiagnostic(*this);
    benchmark.picture->SetPicture(DecorativePicture());
    diagnosticView_ = MakeDiagnosticView(*this);
    SetDiagnosticView(diagnosticView_.get());

    Timer1 = new TTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->SetInterval(500);
    Timer1->SetEnabled(false);

    // The toolkit runs each of these through the application's guard.
    // What the processor reports goes beside the panels' own figures once they are in.
    OnShow = [this] {
        // Inside the screen at any scale factor; once more when shown, when the window system has
        // told the frame's size.
        KeepInsideScreen(*this);
        QTimer::singleShot(0, this, [this] { KeepInsideScreen(*this); });
        FormShow();
        ShowCpuInfoNotes(*this);
    };
    OnActivate = [this, framed = false]() mutable {
        // By its first activation the window system has put its frame around the window: only
        // now does the frame's size count (at scale 2 the title bar pushed the bottom off-screen).
        if (!framed) {
            framed = true;
            KeepInsideScreen(*this);
        }
        FormActivate();
    };
    frame.ramInfo->OnShow = [this] { TabSheet2Show(); };
    frame.ramInfo->OnHide = [this] { TabSheet2Hide(); };
    Timer1->OnTimer = [this] { Timer1Timer(); };
    benchmark.run->OnClick = [this] { Button1Click(); };
    frame.close->OnClick = [this] { Button2Click(); };
    diagnostic.testIt->OnClick = [this] { Button3Click(); };
    diagnostic.stopIt->OnClick = [this] { Button5Click(); };

    AttachMemoryWindowMenu(*frame.cpuInfo, *this);
    // The speed notes gain the curve's peaks once the memory window has measured them.
    OnBandwidthMeasured([this] { ShowCpuInfoNotes(*this); });
    AttachStressRunMenu(*frame.diagnostic, *this);
    AttachContextMenuKeys(*this, {frame.cpuInfo, frame.diagnostic});
    AttachPageKeys(*this, {frame.upperPages, frame.lowerPages});

    Application->Guard([this] { FormCreate(); });
}

TForm1::~TForm1() {
    OnBandwidthMeasured({});
    SetDiagnosticView(nullptr);
}
