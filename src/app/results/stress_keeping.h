#pragma once
// A finished stress run as the result history keeps it, and its saving.
#include <chrono>
#include <filesystem>
#include <string>

#include "diag/stress_run.h"
#include "history/stress_record.h"

// The run on this machine, finished now. verdict: as the run's summary says it.
history::StressRecord StressRecordOf(const StressSummary& summary, std::chrono::seconds planned,
                                     const std::string& verdict, const std::string& source);

// Saves it unless the run never started (nothing was tested, so there is nothing to keep).
// Returns the warning for the user, "" when saved or not meant to be.
std::string KeepStressRun(const std::filesystem::path& store, const StressSummary& summary,
                          std::chrono::seconds planned, const std::string& verdict,
                          const std::string& source);
