#pragma once
// The splash window shown during the start-up measurements.
#include <string_view>

#include "toolkit/controls.h"
#include "toolkit/form.h"

class TForm2 : public TForm {
  public:
    TForm2();
    TLabel* Label(std::string_view name) const { return Find<TLabel>(name); }

    TLabel* progress = nullptr;  // gains a dot after each start-up measurement
};

extern TForm2* Form2;
