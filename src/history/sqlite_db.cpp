/*
 * Opens SQLite connections, runs statements on them and turns SQLite's result codes into
 * exceptions. A Database prepares Statements, which keep a plain pointer back to it and report
 * failures through its Fail, so it must outlive their use. A statement goes through binding,
 * stepping and column reads, then a reset before it is bound again. Column reads come in two
 * kinds: plain ones accept SQLite's conversions, while those given a range refuse what does not
 * fit.
 */
#include "history/sqlite_db.h"

#include <limits.h>
#include <stdlib.h>

#include <cctype>

namespace history {

namespace {

int OpenFlags(Database::Mode mode) {
    switch (mode) {
        case Database::Mode::ReadWriteCreate:
            return SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        case Database::Mode::ReadWrite:
            return SQLITE_OPEN_READWRITE;
        case Database::Mode::ReadOnly:
            return SQLITE_OPEN_READONLY;
        // The name is then a "file:" URI, and this flag makes SQLite parse it as one, with its
        // immutable parameter.
        case Database::Mode::Immutable:
            return SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
    }
    return SQLITE_OPEN_READONLY;
}

// A file name as an SQLite URI: every byte but the unreserved ones and '/' percent-encoded, so
// that '?', '#' and '%' in a folder's name stay part of the name.
std::string ImmutableUri(const std::filesystem::path& file) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const char c : file.native()) {
        // Unsigned, because isalnum is undefined for negative values and the shift below must give
        // an index from 0 to 15. A '%' (0x25) becomes "%25".
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) != 0 || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            uri += c;
        } else {
            uri += '%';
            uri += kHex[byte >> 4];
            uri += kHex[byte & 15];
        }
    }
    return uri + "?immutable=1";
}

// The file's folder with its symbolic links resolved, and the file's own name as it is: SQLite's
// NOFOLLOW refuses a link in any part of the name, and a home or data folder that is a link (as on
// image-based systems) is the user's choice, while a link standing for the store file is not.
std::filesystem::path ResolvedFolder(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.parent_path();
    char resolved[PATH_MAX];
    // A bare file name, or a folder that cannot be resolved, is passed on unchanged, and opening
    // it then decides the outcome.
    if (folder.empty() || !realpath(folder.c_str(), resolved)) return file;
    return std::filesystem::path(resolved) / file.filename();
}

}  // namespace

Database::Database(const std::filesystem::path& file, Mode mode,
                   std::chrono::milliseconds busyTimeout) {
    const std::filesystem::path resolved = ResolvedFolder(file);
    const std::string name = mode == Mode::Immutable ? ImmutableUri(resolved) : resolved.native();
    // NOMUTEX leaves out the connection's own locking, so a connection and its statements must not
    // be used by two threads at once.
    const int opened = sqlite3_open_v2(
        name.c_str(), &db_, OpenFlags(mode) | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (opened != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and the message belongs to
        // it, so it is copied before the close. The destructor does not run for a constructor that
        // throws, which is why the handle is closed here.
        const std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(opened);
        sqlite3_close(db_);
        db_ = nullptr;
        throw SqliteError(opened & 0xff, message);
    }
    sqlite3_extended_result_codes(db_, 0);
    sqlite3_busy_timeout(db_, int(busyTimeout.count()));
}

Database::~Database() {
    // The v2 close waits for statements not yet finalized, so one destroyed later can still
    // release itself.
    sqlite3_close_v2(db_);
}

// The text is that of the connection's latest error, so call this before another SQLite call
// replaces it. The mask keeps the primary code: 266 (SQLITE_IOERR_READ) gives 10 (SQLITE_IOERR).
void Database::Fail(int code) const {
    throw SqliteError(code & 0xff, sqlite3_errmsg(db_));
}

void Database::Execute(std::string_view sql) {
    Prepare(sql).Run();
}

Statement Database::Prepare(std::string_view sql) {
    return Statement(*this, db_, sql);
}

void Database::SetBusyTimeout(std::chrono::milliseconds busyTimeout) {
    sqlite3_busy_timeout(db_, int(busyTimeout.count()));
}

std::int64_t Database::LastInsertId() const {
    return sqlite3_last_insert_rowid(db_);
}

Statement::Statement(Database& database, sqlite3* db, std::string_view sql) : database_(&database) {
    // The length is passed, so the view need not end in a zero byte. On failure SQLite leaves
    // statement_ null, so throwing from here leaks nothing.
    const int prepared = sqlite3_prepare_v2(db, sql.data(), int(sql.size()), &statement_, nullptr);
    if (prepared != SQLITE_OK) database_->Fail(prepared);
}

Statement::~Statement() {
    sqlite3_finalize(statement_);
}

Statement::Statement(Statement&& other) noexcept
    : database_(other.database_), statement_(other.statement_) {
    // Leaves the source with nothing to finalize, as finalizing null does nothing; otherwise both
    // destructors would free the same statement.
    other.statement_ = nullptr;
}

// SQLite refuses to bind a statement that has been stepped and not reset. A bound value survives a
// reset, so it stays until it is bound again.
Statement& Statement::Bind(int index, std::int64_t value) {
    const int bound = sqlite3_bind_int64(statement_, index, value);
    if (bound != SQLITE_OK) database_->Fail(bound);
    return *this;
}

// SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string may be gone before the first
// step. A view whose data() is null binds NULL, not an empty text.
Statement& Statement::Bind(int index, std::string_view text) {
    const int bound =
        sqlite3_bind_text(statement_, index, text.data(), int(text.size()), SQLITE_TRANSIENT);
    if (bound != SQLITE_OK) database_->Fail(bound);
    return *this;
}

Statement& Statement::Bind(int index, std::optional<std::int64_t> value) {
    if (value) return Bind(index, *value);
    const int bound = sqlite3_bind_null(statement_, index);
    if (bound != SQLITE_OK) database_->Fail(bound);
    return *this;
}

Statement& Statement::Bind(int index, std::optional<double> value) {
    const int bound = value ? sqlite3_bind_double(statement_, index, *value)
                            : sqlite3_bind_null(statement_, index);
    if (bound != SQLITE_OK) database_->Fail(bound);
    return *this;
}

Statement& Statement::BindText(int index, std::optional<std::string_view> text) {
    if (text) return Bind(index, *text);
    const int bound = sqlite3_bind_null(statement_, index);
    if (bound != SQLITE_OK) database_->Fail(bound);
    return *this;
}

// The result is ignored because it only repeats the error of the last step, which Step has already
// thrown.
void Statement::Reset() {
    sqlite3_reset(statement_);
}

bool Statement::Step() {
    const int stepped = sqlite3_step(statement_);
    if (stepped == SQLITE_ROW) return true;
    if (stepped == SQLITE_DONE) return false;
    // Ends the failed execution so that the statement can be used again. The reset reports the
    // same error, so Fail still finds its message.
    sqlite3_reset(statement_);
    database_->Fail(stepped);
}

void Statement::Run() {
    while (Step()) {
    }
    sqlite3_reset(statement_);
}

// SQLite converts what it finds: NULL and a text such as "abc" both read as 0.
std::int64_t Statement::Integer(int column) const {
    return sqlite3_column_int64(statement_, column);
}

std::int64_t Statement::Integer(int column, std::int64_t low, std::int64_t high,
                                std::string_view what) const {
    const std::int64_t value = Integer(column);
    // The range alone is not enough: with low at 0, a text "abc" would pass as 0. A real 3.7 would
    // read as 3 but is refused, and the message quotes 3.7.
    if (sqlite3_column_type(statement_, column) != SQLITE_INTEGER || value < low || value > high) {
        // Only a number is quoted: a text in a number's column may carry terminal escapes.
        const int type = sqlite3_column_type(statement_, column);
        const std::string shown =
            type == SQLITE_INTEGER || type == SQLITE_FLOAT
                ? reinterpret_cast<const char*>(sqlite3_column_text(statement_, column))
            : type == SQLITE_NULL ? "NULL"
                                  : "not a number";
        throw SqliteError(SQLITE_RANGE,
                          "it holds an impossible " + std::string(what) + " (" + shown + ")");
    }
    return value;
}

// Names are compared exactly, including case, and the index counts from 0, unlike parameters. The
// message has no subject of its own because callers put it after the file's name.
int Statement::Column(std::string_view name) const {
    const int count = sqlite3_column_count(statement_);
    for (int i = 0; i < count; ++i) {
        if (name == sqlite3_column_name(statement_, i)) return i;
    }
    throw SqliteError(SQLITE_ERROR, "it has no column " + std::string(name));
}

// Needs only a prepared statement, not a row, so it also works on a query with LIMIT 0.
bool Statement::HasColumn(std::string_view name) const {
    const int count = sqlite3_column_count(statement_);
    for (int i = 0; i < count; ++i) {
        if (name == sqlite3_column_name(statement_, i)) return true;
    }
    return false;
}

std::optional<std::int64_t> Statement::OptionalInteger(int column) const {
    // Tested first because a NULL would otherwise read as 0, the same as a stored zero.
    if (sqlite3_column_type(statement_, column) == SQLITE_NULL) return std::nullopt;
    return Integer(column);
}

std::optional<double> Statement::OptionalReal(int column) const {
    if (sqlite3_column_type(statement_, column) == SQLITE_NULL) return std::nullopt;
    return sqlite3_column_double(statement_, column);
}

std::optional<double> Statement::OptionalReal(int column, double low, double high,
                                              std::string_view what) const {
    // The type is taken before the value is read, while it still tells what was stored. An integer
    // 3000 is accepted as 3000.0; a text is refused even if it looks like a number.
    const int type = sqlite3_column_type(statement_, column);
    if (type == SQLITE_NULL) return std::nullopt;
    const double value = sqlite3_column_double(statement_, column);
    // NaN fails both comparisons.
    if ((type != SQLITE_FLOAT && type != SQLITE_INTEGER) || !(value >= low && value <= high))
        throw SqliteError(SQLITE_RANGE, "it holds an impossible " + std::string(what));
    return value;
}

// The byte count is asked for after the text, so it measures the UTF-8 form, and zero bytes inside
// are kept. NULL and an empty text both come back empty.
std::string Statement::Text(int column) const {
    const auto* text = sqlite3_column_text(statement_, column);
    return text ? std::string(reinterpret_cast<const char*>(text),
                              std::size_t(sqlite3_column_bytes(statement_, column)))
                : std::string();
}

}  // namespace history
