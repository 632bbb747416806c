#pragma once
// The main window. Its layout is data (layout_*.cpp); its handlers are defined in the folder of
// the subsystem that owns them.
#include <string_view>

#include "toolkit/controls.h"
#include "toolkit/form.h"
#include "toolkit/image.h"
#include "toolkit/page_control.h"
#include "toolkit/timer.h"

class TForm1 : public TForm {
public:
    TForm1();  // builds the layout, binds the events and runs FormCreate

    // Controls by their names ("Panel25", "Label64", ...).
    TPanel* Panel(std::string_view name) const { return Find<TPanel>(name); }
    TLabel* Label(std::string_view name) const { return Find<TLabel>(name); }
    TButton* Button(std::string_view name) const { return Find<TButton>(name); }
    TCheckBox* CheckBox(std::string_view name) const { return Find<TCheckBox>(name); }
    TGroupBox* GroupBox(std::string_view name) const { return Find<TGroupBox>(name); }
    TImage* Image(std::string_view name) const { return Find<TImage>(name); }
    TPageControl* PageControl(std::string_view name) const { return Find<TPageControl>(name); }
    TTabSheet* TabSheet(std::string_view name) const { return Find<TTabSheet>(name); }
    TTimer* Timer1 = nullptr;

    // app/
    void FormCreate();
    void Button2Click();
    // sysinfo/
    void FormShow();
    void FormActivate();
    void TabSheet2Show();
    void TabSheet2Hide();
    void Timer1Timer();
    // bench/
    void Button1Click();
    // diag/
    void Button3Click();
    void Button5Click();
};

extern TForm1* Form1;
