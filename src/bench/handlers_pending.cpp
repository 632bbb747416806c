// Placeholder body until the benchmark run lands; replaced by its own file.
#include "app/form1.h"

void TForm1::Button1Click() {}
