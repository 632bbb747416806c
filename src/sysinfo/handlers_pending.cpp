// Placeholder bodies until the system-information handlers land; replaced by their own files.
#include "app/form1.h"

void TForm1::FormShow() {}
void TForm1::FormActivate() {}
void TForm1::TabSheet2Show() {}
void TForm1::TabSheet2Hide() {}
void TForm1::Timer1Timer() {}
