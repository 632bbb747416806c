#include "sysinfo/startup_figures.h"

std::int32_t L2TestBytes = 0;
std::int32_t L2Speed = 0;
std::int32_t L1TestUnits = 0;
std::int32_t L1Speed = 0;
std::int32_t MemSpeed = 0;
StartupFigureSources StartupSources;
