#pragma once
// What a stress run prints: its live line, and its summary as text or as one JSON document.
#include <string>

#include "diag/stress_run.h"

// "3:05 of 20:00  passes 37  verified 12.3 GiB  errors 0"
std::string StressProgressLine(const StressProgress& progress, std::chrono::milliseconds duration);

// The verdict as the summary's last line gives it ("PASS", "FAIL").
std::string StressVerdictText(const StressSummary& summary);

// stopSignal: the name of the signal that cut the run short ("SIGTERM"), empty for none.
std::string StressSummaryText(const StressSummary& summary, const std::string& stopSignal);
std::string StressSummaryJson(const StressSummary& summary, const std::string& stopSignal);
