#include "history/sqlite_db.h"

namespace history {

namespace {

int OpenFlags(Database::Mode mode) {
    switch (mode) {
        case Database::Mode::ReadWriteCreate: return SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        case Database::Mode::ReadWrite: return SQLITE_OPEN_READWRITE;
        case Database::Mode::ReadOnly: return SQLITE_OPEN_READONLY;
    }
    return SQLITE_OPEN_READONLY;
}

}  // namespace

Database::Database(const std::filesystem::path& file, Mode mode,
                   std::chrono::milliseconds busyTimeout) {
    const int opened = sqlite3_open_v2(file.c_str(), &db_, OpenFlags(mode) | SQLITE_OPEN_NOMUTEX, nullptr);
    if (opened != SQLITE_OK) {
        const std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(opened);
        sqlite3_close(db_);
        db_ = nullptr;
        throw SqliteError(opened & 0xff, message);
    }
    sqlite3_extended_result_codes(db_, 0);
    sqlite3_busy_timeout(db_, int(busyTimeout.count()));
}

Database::~Database() { sqlite3_close_v2(db_); }

void Database::Fail(int code) const { throw SqliteError(code & 0xff, sqlite3_errmsg(db_)); }

void Database::Execute(std::string_view sql) { Prepare(sql).Run(); }

Statement Database::Prepare(std::string_view sql) { return Statement(*this, db_, sql); }

std::int64_t Database::LastInsertId() const { return sqlite3_last_insert_rowid(db_); }

Statement::Statement(Database& database, sqlite3* db, std::string_view sql) : database_(&database) {
    const int prepared = sqlite3_prepare_v2(db, sql.data(), int(sql.size()), &statement_, nullptr);
    if (prepared != SQLITE_OK) database_->Fail(prepared);
}

Statement::~Statement() { sqlite3_finalize(statement_); }

Statement::Statement(Statement&& other) noexcept
    : database_(other.database_), statement_(other.statement_) {
    other.statement_ = nullptr;
}

Statement& Statement::Bind(int index, std::int64_t value) {
    const int bound = sqlite3_bind_int64(statement_, index, value);
    if (bound != SQLITE_OK) database_->Fail(bound);
    return *this;
}

Statement& Statement::Bind(int index, std::string_view text) {
    const int bound = sqlite3_bind_text(statement_, index, text.data(), int(text.size()), SQLITE_TRANSIENT);
    if (bound != SQLITE_OK) database_->Fail(bound);
    return *this;
}

Statement& Statement::Bind(int index, std::optional<std::int64_t> value) {
    if (value) return Bind(index, *value);
    const int bound = sqlite3_bind_null(statement_, index);
    if (bound != SQLITE_OK) database_->Fail(bound);
    return *this;
}

bool Statement::Step() {
    const int stepped = sqlite3_step(statement_);
    if (stepped == SQLITE_ROW) return true;
    if (stepped == SQLITE_DONE) return false;
    sqlite3_reset(statement_);
    database_->Fail(stepped);
}

void Statement::Run() {
    while (Step()) {
    }
    sqlite3_reset(statement_);
}

std::int64_t Statement::Integer(int column) const { return sqlite3_column_int64(statement_, column); }

std::optional<std::int64_t> Statement::OptionalInteger(int column) const {
    if (sqlite3_column_type(statement_, column) == SQLITE_NULL) return std::nullopt;
    return Integer(column);
}

std::string Statement::Text(int column) const {
    const auto* text = sqlite3_column_text(statement_, column);
    return text ? std::string(reinterpret_cast<const char*>(text), std::size_t(sqlite3_column_bytes(statement_, column)))
                : std::string();
}

}  // namespace history
