/*
 * Saves and reads stress runs by handing a callback to the shared store functions, which supply
 * the database, and by leaving the row work to the stress row functions. Failures come back as
 * text, where an empty string means success.
 */
#include "history/stress_store.h"

#include "history/store_access.h"
#include "history/store_schema.h"
#include "history/stress_rows.h"

namespace history {

SaveOutcome SaveStressRun(const std::filesystem::path& file, StressRecord& record,
                          std::chrono::milliseconds busyTimeout) {
    // Without a file there is nothing to open, so the record stays untouched: no uuid, no id.
    if (file.empty()) return {false, std::string("the stress run was not saved: ") + kNoStorePlace};
    const std::string failed =
        WriteStore(file, busyTimeout, "the stress run was not saved in " + file.string() + ": ",
                   [&record](Database& db) { InsertStressRun(db, record); });
    return {failed.empty(), failed};
}

std::string ReadNewestStressRuns(const std::filesystem::path& file,
                                 std::optional<std::int64_t> limit, const StressVisitor& each,
                                 std::chrono::milliseconds busyTimeout) {
    return ReadStore(file, busyTimeout, [&](Database& db, int schema) {
        // An older store has no stress table, so preparing the query would fail; returning here
        // makes it read as empty.
        if (schema < kStressSince) return;
        Statement rows = db.Prepare(kSelectStressNewest);
        // SQLite takes a negative LIMIT as no limit, so nullopt becomes -1.
        rows.Bind(1, limit.value_or(-1));
        VisitStressRows(rows, each);
    });
}

}  // namespace history
