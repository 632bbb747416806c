#include "app/window/form2.h"

#include "app/window/layout_rows.h"
#include "app/window/layout_splash.h"
#include "app/window/picture.h"
#include "toolkit/image.h"

TForm2* Form2 = nullptr;

TForm2::TForm2() : TForm("Form2") {
    SetCaption("Form2");
    // No border and no title bar; as a splash screen it gets no task-bar button either.
    SetStyleWord(StyleWord() & ~(WS_CAPTION | WS_THICKFRAME | WS_SYSMENU));
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    // Placed at a fixed point, not centred.
    move(200, 250);
    resize(274, 201);
    setFont(MakeFont(layout::Tahoma(11, colors::WindowText)));
    BuildControls(*this, SplashLayout());
    Find<TImage>("Image1")->SetPicture(DecorativePicture());
    progress = Find<TLabel>("Label3");
}
