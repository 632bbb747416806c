#pragma once
// A private copy of a store and its write-ahead log, for reading a store whose folder cannot be
// written: SQLite reads the log only where it can make the log's index (-shm) beside the file,
// and opened immutable it leaves out every run still in the log. Qt-free.
#include <filesystem>
#include <string>

namespace history {

// Whether `file` has a write-ahead log with anything in it.
bool HasWriteAheadLog(const std::filesystem::path& file);

class StoreCopy {
  public:
    // Copies the log, then the file (so that a checkpoint in between loses nothing), into a new
    // folder of this user's own under $TMPDIR (or /tmp where TMPDIR is no usable folder), locked
    // while in use; first removes the copies there of this user's programs that were ended by a
    // signal. Throws std::runtime_error saying why not.
    explicit StoreCopy(const std::filesystem::path& file);
    ~StoreCopy();  // the folder and everything SQLite made in it are removed
    StoreCopy(const StoreCopy&) = delete;
    StoreCopy& operator=(const StoreCopy&) = delete;

    const std::filesystem::path& File() const { return file_; }

  private:
    std::filesystem::path folder_, file_;
    int lock_ = -1;  // the folder, locked while the copy is in use
};

}  // namespace history
