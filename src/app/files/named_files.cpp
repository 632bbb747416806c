/*
 * Tries the names in the order given and stops at the first failure, so one call prints at most
 * one warning.
 */
#include "app/files/named_files.h"

#include "app/files/atomic_file.h"

bool NamedFilesWritable(std::initializer_list<std::string> files, ReportConsole& console) {
    for (const std::string& file : files) {
        if (file.empty()) continue;
        if (const std::string error = CheckFileWritable(file); !error.empty()) {
            console.Warning("kestrovia: " + error);
            return false;
        }
    }
    return true;
}
