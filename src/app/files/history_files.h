#pragma once
// The result history's own files, which no output file the user names may replace. Qt-free.
#include <string>

// Whether `target` is the store of this environment (history::StorePathFromEnvironment) or its
// -wal, -shm or -journal, compared as files: through symbolic links, "..", "." and hard links, and,
// for a file not there yet, as the same name in the same (resolved) folder.
bool IsHistoryFile(const std::string& target);
