/*
 * Builds a frameless splash window at a fixed place and size; its controls must be built before
 * the picture can be set.
 */
#include "app/form2.h"

#include "app/layout_rows.h"
#include "app/picture.h"
#include "toolkit/image.h"

TForm2* Form2 = nullptr;

TForm2::TForm2() : TForm("Form2") {
    SetCaption("Form2");
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    move(200, 250);
    resize(274, 201);
    setFont(MakeFont(FontSpec{"Tahoma", 11, false, false, colors::WindowText}));
    BuildControls(*this, SplashLayout());
    Find<TImage>("Image1")->SetPicture(DecorativePicture());
}
