// Placeholder until the activation handler lands in its own file.
#include "app/form1.h"

void TForm1::FormActivate() {}
