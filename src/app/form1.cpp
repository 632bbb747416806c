#include "app/form1.h"

#include "app/layout_rows.h"
#include "app/picture.h"
#include "toolkit/application.h"

TForm1* Form1 = nullptr;

namespace {
// The frame of the original window adds 8 px across and 34 px down to the client area; Qt sizes
// the client area, so the outer size of 466 x 591 becomes this.
constexpr int kClientWidth = 466 - 8;
constexpr int kClientHeight = 591 - 34;
}  // namespace

TForm1::TForm1() : TForm("Form1") {
    SetCaption("    Kestrovia Multi Core   v. 1.0.0 (Build 8)");
    // Placed at a fixed point, not centred, and not rescaled for the screen.
    move(100, 100);
    resize(kClientWidth, kClientHeight);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colors::ButtonFace);
    palette.setColor(QPalette::Button, colors::ButtonFace);
    palette.setColor(QPalette::WindowText, colors::WindowText);
    setPalette(palette);
    setAutoFillBackground(true);
    setFont(MakeFont(FontSpec{"Tahoma", 11, false, false, colors::WindowText}));

    for (auto table : {FrameLayout(), CpuInfoLayout(), RamInfoLayout(), AboutLayout(),
                       BenchmarkLayout(), DiagnosticLayout()}) {
        BuildControls(*this, table);
    }
    Image("Image3")->SetPicture(DecorativePicture());

    Timer1 = new TTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->SetInterval(500);
    Timer1->SetEnabled(false);

    // The toolkit runs each of these through the application's guard.
    OnShow = [this] { FormShow(); };
    OnActivate = [this] { FormActivate(); };
    TabSheet("TabSheet2")->OnShow = [this] { TabSheet2Show(); };
    TabSheet("TabSheet2")->OnHide = [this] { TabSheet2Hide(); };
    Timer1->OnTimer = [this] { Timer1Timer(); };
    Button("Button1")->OnClick = [this] { Button1Click(); };
    Button("Button2")->OnClick = [this] { Button2Click(); };
    Button("Button3")->OnClick = [this] { Button3Click(); };
    Button("Button5")->OnClick = [this] { Button5Click(); };

    Application->Guard([this] { FormCreate(); });
}
