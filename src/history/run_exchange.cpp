/*
 * Moves runs out of a store and into one, with the caller supplying the visitors or the source of
 * entries. An export first learns the store's schema, upgrades an older store if it can, and then
 * reads in a separate pass, benchmark runs before stress runs. An import pulls entries one by one
 * inside a single write, where an id lookup decides between storing and counting as a duplicate.
 * An exception from the source leaves that write and becomes the returned text.
 */
#include "history/run_exchange.h"

#include <unistd.h>

#include <map>

#include "history/store_access.h"
#include "history/store_file.h"
#include "history/store_schema.h"
#include "history/stress_rows.h"

namespace history {

std::string ReadForExport(const std::filesystem::path& file, const std::string& since,
                          const RunVisitor& runs, const StressVisitor& stressRuns,
                          std::chrono::milliseconds busyTimeout) {
    // Stays 0 when the callback is not run, and the upgrade below is then skipped, so that an
    // export does not go on to write where no schema was found.
    int schema = 0;
    if (std::string error =
            ReadStore(file, busyTimeout, [&schema](Database&, int s) { schema = s; });
        !error.empty())
        return error;
    // A store this user may not write is read as it is: its runs get the ids the upgrade would
    // give them, known from their content.
    const bool writable = FolderWritable(file) && access(file.c_str(), R_OK | W_OK) == 0;
    // The folder must be writable as well as the file, because SQLite creates its journal or
    // write-ahead log beside the database.
    if (schema > 0 && schema < kStoreSchema && writable) {
        // The callback has nothing to write: opening the store for writing is what brings it up to
        // date.
        const std::string failed =
            WriteStore(file, busyTimeout,
                       "the result history in " + file.string() + " cannot be brought up to date: ",
                       [](Database&) {});
        if (!failed.empty()) return failed;
    }
    // The version is taken afresh from this pass, since the upgrade above may have changed it.
    return ReadStore(file, busyTimeout, [&](Database& db, int version) {
        Statement selected = db.Prepare(kSelectSince);
        selected.Bind(1, since);
        if (version < RunIdsSince) {
            // Ids are worked out for the store before the first run is passed on, keyed by row
            // number. The visited record is const, so the id goes into a copy.
            const std::map<std::int64_t, std::string> ids = ContentIds(db);
            VisitRows(db, selected, [&](const RunRecord& run) {
                RunRecord withId = run;
                withId.uuid = ids.at(run.id);
                runs(withId);
            });
        } else {
            VisitRows(db, selected, runs);
        }
        if (version < kStressSince) return;
        Statement stress = db.Prepare(kSelectStressSince);
        stress.Bind(1, since);
        VisitStressRows(stress, stressRuns);
    });
}

std::string ImportRuns(const std::filesystem::path& file, const ImportSource& next,
                       ImportCounts& counts, std::chrono::milliseconds busyTimeout) {
    counts = {};
    if (file.empty()) return std::string("nothing was imported: ") + kNoStorePlace;
    // Taken once, so that the entries of one import carry the same time.
    const std::string importedAt = NowUtc();
    try {
        const std::string failed =
            WriteStore(file, busyTimeout, "nothing was imported into " + file.string() + ": ",
                       [&](Database& db) {
                           // A fleet's runs touch the id index all over: room for it in memory.
                           db.Execute("PRAGMA cache_size = -65536");
                           RunWriter writer(db);
                           ImportedRun entry;
                           while (next(entry)) {
                               if (auto* run = std::get_if<RunRecord>(&entry)) {
                                   // The lookup runs in the same transaction as the inserts, so it
                                   // also finds an entry added earlier in this import: an id that
                                   // comes twice adds one and counts one as already stored.
                                   if (writer.Stored(run->uuid)) {
                                       ++counts.alreadyStored;
                                       continue;
                                   }
                                   run->importedAt = importedAt;
                                   writer.Insert(*run);
                               } else {
                                   auto& stress = std::get<StressRecord>(entry);
                                   if (StressIdStored(db, stress.uuid)) {
                                       ++counts.alreadyStored;
                                       continue;
                                   }
                                   stress.importedAt = importedAt;
                                   InsertStressRun(db, stress);
                               }
                               ++counts.added;
                           }
                       });
        // The counts grew while the transaction was open; once it is undone they would report runs
        // that the store does not hold.
        if (!failed.empty()) counts = {};
        return failed;
    } catch (const ImportRefused& refused) {
        counts = {};
        return std::string("nothing was imported: ") + refused.what();
    }
}

}  // namespace history
