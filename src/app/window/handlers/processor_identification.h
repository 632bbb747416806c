#pragma once
// The core-count and feature panels of the "CPU Info" page.
class TForm1;

void ShowCoreCount(TForm1& form);         // Panel9, and the "2x"/"4x" prefix of Panel11 and Panel8
void ProbeInstructionSets(TForm1& form);  // Panel7
