// Placeholder until the start-up sequence lands in its own file.
#include "app/form1.h"

void TForm1::FormShow() {}
