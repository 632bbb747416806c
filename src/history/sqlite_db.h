#pragma once
// A thin owner of an SQLite connection and its statements. Every value reaches SQL as a bound
// parameter; statement texts are constants of this program. Failures throw SqliteError with
// SQLite's own message.
#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace history {

class SqliteError : public std::runtime_error {
  public:
    SqliteError(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
    int Code() const { return code_; }  // the primary result code (SQLITE_BUSY, SQLITE_NOTADB, ...)

  private:
    int code_;
};

class Statement;

class Database {
  public:
    // Immutable: read as it is, with no lock and no log replayed (a folder nobody may write).
    // No mode follows a symbolic link in the file's own name; links among its folders are followed.
    enum class Mode { ReadWriteCreate, ReadWrite, ReadOnly, Immutable };
    Database(const std::filesystem::path& file, Mode mode, std::chrono::milliseconds busyTimeout);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void Execute(std::string_view sql);  // one statement without parameters or rows
    Statement Prepare(std::string_view sql);
    std::int64_t LastInsertId() const;
    void SetBusyTimeout(std::chrono::milliseconds busyTimeout);
    [[noreturn]] void Fail(int code) const;

  private:
    sqlite3* db_ = nullptr;
};

class Statement {
  public:
    Statement(Database& database, sqlite3* db, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement(Statement&& other) noexcept;

    // Parameters are numbered from 1, as in SQL.
    Statement& Bind(int index, std::int64_t value);
    Statement& Bind(int index, std::string_view text);
    Statement& Bind(int index, std::optional<std::int64_t> value);         // NULL for nullopt
    Statement& Bind(int index, std::optional<double> value);               // NULL for nullopt
    Statement& BindText(int index, std::optional<std::string_view> text);  // NULL for nullopt

    bool Step();   // true while a row is there
    void Run();    // steps to the end and resets for the next binding
    void Reset();  // for the next binding, without stepping

    std::int64_t Integer(int column) const;
    // An integer column within [low, high]; throws SqliteError (SQLITE_RANGE) for anything else,
    // naming `what`: a stored number is refused rather than wrapped.
    std::int64_t Integer(int column, std::int64_t low, std::int64_t high,
                         std::string_view what) const;
    std::optional<std::int64_t> OptionalInteger(int column) const;
    std::optional<double> OptionalReal(int column) const;
    // A number (integer or real) within [low, high], or NULL; refused as Integer's are.
    std::optional<double> OptionalReal(int column, double low, double high,
                                       std::string_view what) const;
    std::string Text(int column) const;
    // The result column of that name; throws SqliteError when the statement has none.
    int Column(std::string_view name) const;
    bool HasColumn(std::string_view name) const;

  private:
    Database* database_;
    sqlite3_stmt* statement_ = nullptr;
};

}  // namespace history
