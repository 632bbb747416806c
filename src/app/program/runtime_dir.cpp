#include "app/program/runtime_dir.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

std::string made;  // the directory ProvideRuntimeDir made, empty for none

}  // namespace

void ProvideRuntimeDir() {
    const char* set = std::getenv("XDG_RUNTIME_DIR");
    if (set && *set) return;
    const char* temp = std::getenv("TMPDIR");
    std::string pattern = std::string(temp && *temp ? temp : "/tmp") + "/kestrovia-runtime-XXXXXX";
    if (!mkdtemp(pattern.data())) return;  // then Qt's own complaint is the best there is
    made = pattern;
    setenv("XDG_RUNTIME_DIR", made.c_str(), 1);
}

void RemoveRuntimeDir() {
    if (made.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(made, ignored);
    unsetenv("XDG_RUNTIME_DIR");
    made.clear();
}
