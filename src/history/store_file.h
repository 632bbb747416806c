#pragma once
// The store's file and folder before SQLite opens them: never through a symbolic link, never
// another user's file, and private to the user (folder 0700, file 0600). Qt-free.
#include <filesystem>
#include <string>

namespace history {

enum class FileState { Absent, Usable, Refused };

struct FileCheck {
    FileState state = FileState::Absent;
    std::string reason;  // for Refused: why, for the user ("it is a symbolic link")
    bool exists = true;  // for Refused: something stands at the file's place
};

// What stands at `file`, without following it.
FileCheck CheckStoreFile(const std::filesystem::path& file);

// Why the store's write-ahead log, its index or its journal cannot be what SQLite makes beside the
// file (a link, a folder, a fifo standing there), naming it; "" when each is absent or a file.
std::string CheckCompanionFiles(const std::filesystem::path& file);

// Creates the missing folders (0700) and an absent file (0600), and takes group and other
// permissions away from the store's own folder. Returns why not ("" when done).
std::string PrepareStoreFile(const std::filesystem::path& file);

// Takes group and other permissions away from a store file of this user (one an earlier version
// made readable by everyone); called once the file is known to be a store.
void MakePrivate(const std::filesystem::path& file);

// Whether this user may create files in the folder (where SQLite keeps its lock and log).
bool FolderWritable(const std::filesystem::path& file);

}  // namespace history
