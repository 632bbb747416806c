// Placeholder until the "Ram Info" page handlers land in their own file.
#include "app/form1.h"

void TForm1::TabSheet2Show() {}
void TForm1::TabSheet2Hide() {}
void TForm1::Timer1Timer() {}
