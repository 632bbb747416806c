#include "app/files/history_files.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "history/result_store.h"

namespace {

// The name in its folder with every link, "." and ".." of the folder resolved; empty when the
// folder is not there (then nothing can be written under that name either).
std::string ResolvedName(const std::filesystem::path& file) {
    std::filesystem::path folder = file.parent_path();
    if (folder.empty()) folder = ".";
    char* resolved = realpath(folder.c_str(), nullptr);
    if (resolved == nullptr) return {};
    std::string name = std::string(resolved) + "/" + file.filename().string();
    std::free(resolved);
    return name;
}

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    struct stat first {
    }, second{};
    const bool aThere = stat(a.c_str(), &first) == 0;
    const bool bThere = stat(b.c_str(), &second) == 0;
    if (aThere && bThere) return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    if (aThere || bThere) return false;
    const std::string name = ResolvedName(a);
    return !name.empty() && name == ResolvedName(b);
}

}  // namespace

bool IsHistoryFile(const std::string& target) {
    const std::filesystem::path store = history::StorePathFromEnvironment();
    if (store.empty() || target.empty()) return false;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        if (SameFile(target, store.string() + suffix)) return true;
    }
    return false;
}
