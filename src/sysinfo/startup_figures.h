#pragma once
// The figures the start-up sequence measures once; zero until then, read by the diagnostic.
#include <cstdint>

extern std::int32_t L2TestBytes;
extern std::int32_t L2Speed;
extern std::int32_t L1TestUnits;
extern std::int32_t L1Speed;
extern std::int32_t MemSpeed;
