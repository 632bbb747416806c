#pragma once
// Stress runs to rows and back, for the store's readers and writers inside the history folder.
#include <functional>
#include <string_view>

#include "history/sqlite_db.h"
#include "history/stress_record.h"

namespace history {

// Adds it, giving it an id (uuid) when it has none; sets record.id.
void InsertStressRun(Database& db, StressRecord& record);

bool StressIdStored(Database& db, std::string_view uuid);

// Steps through a stress_runs query; numbers are range-checked as the runs' are.
void VisitStressRows(Statement& rows, const std::function<void(const StressRecord&)>& each);

}  // namespace history
