/*
 * Turns a stress record into one inserted row, and query rows back into records handed one by one
 * to a callback. The two directions find their columns differently: writing binds parameters by
 * position, so the numbers must match the insert statement, while reading looks columns up by
 * name. Both leave the machine's fields to shared helpers that take a block of positions or
 * columns of their own. Numbers pass a range check on the way in from the store, which is what
 * makes the narrowing and sign-changing casts there keep their values.
 */
#include "history/stress_rows.h"

#include <climits>

#include "history/run_id.h"
#include "history/store_access.h"
#include "history/store_schema.h"

namespace history {

// Changes the caller's record twice: a missing uuid is filled in before anything is bound, and the
// id is set only after the row has gone in.
void InsertStressRun(Database& db, StressRecord& record) {
    if (record.uuid.empty()) record.uuid = NewRunId();
    Statement row = db.Prepare(kInsertStressRun);
    const Machine& m = record.machine;
    row.Bind(1, record.uuid)
        .Bind(2, record.finishedAt)
        .Bind(3, record.programVersion)
        .Bind(4, record.source);
    // The machine takes positions 5 to 8: the next bind below starts at 9, so a change in what
    // BindMachine binds moves all later numbers.
    BindMachine(row, 5, m);
    row.Bind(9, record.plannedSeconds).Bind(10, std::optional<double>(record.ranSeconds));
    row.Bind(11, std::int64_t(record.threads)).Bind(12, std::int64_t(record.memoryBytes));
    // Stored as signed 64-bit integers; the reader accepts 0 to INT64_MAX, so the counts have to
    // stay within that range to come back.
    row.Bind(13, std::int64_t(record.bytesVerified)).Bind(14, std::int64_t(record.errors));
    row.Bind(15, record.verdict).Bind(16, record.lowestClockMhz).Bind(17, record.highestCelsius);
    // An empty importedAt is bound as nullopt, not as empty text. The view points into record,
    // which outlives the Run below.
    row.BindText(18, record.importedAt.empty()
                         ? std::nullopt
                         : std::optional<std::string_view>(record.importedAt));
    BindMachineNames(row, 19, m);
    row.Run();
    // Has to follow Run directly, since another insert on this connection would change the last
    // id.
    record.id = db.LastInsertId();
}

// True when the query yields a row whose first column is above zero; no row at all counts as not
// stored.
bool StressIdStored(Database& db, std::string_view uuid) {
    Statement stored = db.Prepare(kStressIdStored);
    stored.Bind(1, uuid);
    return stored.Step() && stored.Integer(0) > 0;
}

// The record passed to the callback lives for that one call, so a caller that wants to keep it
// must copy it.
void VisitStressRows(Statement& rows, const std::function<void(const StressRecord&)>& each) {
    struct Columns {
        explicit Columns(const Statement& s)
            : id(s.Column("id")),
              uuid(s.Column("uuid")),
              finishedAt(s.Column("finished_at")),
              version(s.Column("program_version")),
              source(s.Column("source")),
              machine(s),
              planned(s.Column("planned_seconds")),
              ran(s.Column("ran_seconds")),
              threads(s.Column("threads")),
              bytes(s.Column("memory_bytes")),
              verified(s.Column("bytes_verified")),
              errors(s.Column("errors")),
              verdict(s.Column("verdict")),
              clock(s.Column("lowest_clock_mhz")),
              celsius(s.Column("highest_celsius")),
              importedAt(s.Column("imported_at")) {}
        int id, uuid, finishedAt, version, source;
        MachineColumns machine;
        int planned, ran, threads, bytes, verified, errors, verdict, clock, celsius, importedAt;
    };
    // Filled at the first row and reused for the rest, so names are looked up once per query, and
    // not at all for an empty result.
    std::optional<Columns> columns;
    while (rows.Step()) {
        if (!columns) columns.emplace(rows);
        const Columns& c = *columns;
        StressRecord record;
        record.id = rows.Integer(c.id, 1, INT64_MAX, "run number");
        record.uuid = rows.Text(c.uuid);
        record.finishedAt = rows.Text(c.finishedAt);
        record.programVersion = rows.Text(c.version);
        record.source = rows.Text(c.source);
        record.machine = c.machine.Read(rows);
        record.plannedSeconds = rows.Integer(c.planned, 0, INT64_MAX, "duration");
        // An absent running time reads as 0, whereas an absent clock or temperature below stays
        // nullopt, meaning unmeasured.
        record.ranSeconds = rows.OptionalReal(c.ran, 0, 1e12, "duration").value_or(0);
        // The upper bound kInt32Max makes the cast to int lossless.
        record.threads = int(rows.Integer(c.threads, 0, kInt32Max, "thread count"));
        record.memoryBytes = std::uint64_t(rows.Integer(c.bytes, 0, INT64_MAX, "memory size"));
        record.bytesVerified =
            std::uint64_t(rows.Integer(c.verified, 0, INT64_MAX, "number of bytes verified"));
        record.errors = std::uint64_t(rows.Integer(c.errors, 0, INT64_MAX, "error count"));
        record.verdict = rows.Text(c.verdict);
        record.lowestClockMhz = rows.OptionalReal(c.clock, 0, 1e6, "clock");
        // The lower bound is absolute zero in degrees Celsius.
        record.highestCelsius = rows.OptionalReal(c.celsius, -273.15, 1e4, "temperature");
        record.importedAt = rows.Text(c.importedAt);
        each(record);
    }
}

}  // namespace history
