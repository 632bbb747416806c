#pragma once
// The machine a run is measured on, as the result history identifies it.
#include "history/run_record.h"

// Processor name as the "CPU Info" page reads it, logical processors, physical memory and the
// kernel release.
history::Machine ThisMachine();
