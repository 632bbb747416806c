// Placeholder bodies until the diagnostic driver lands; replaced by its own file.
#include "app/form1.h"

void TForm1::Button3Click() {}
void TForm1::Button5Click() {}
