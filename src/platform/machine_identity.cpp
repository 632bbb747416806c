#include "platform/machine_identity.h"

#include <unistd.h>

#include <climits>
#include <cstring>
#include <mutex>

#include "platform/proc_text.h"

namespace platform {
namespace {

constexpr const char* kDefaultPath = "/etc/machine-id";

std::mutex pathLock;
std::string machineIdPath = kDefaultPath;

}  // namespace

std::string HostName() {
    // Room for the kernel's longest name and its terminating zero: a buffer one byte short makes
    // gethostname fail on a name of the full length.
    char name[HOST_NAME_MAX + 1] = {};
    if (gethostname(name, sizeof name) != 0) return {};
    return std::string(name, strnlen(name, sizeof name));
}

std::optional<std::string> ReadMachineId() {
    std::string path;
    {
        const std::lock_guard lock(pathLock);
        path = machineIdPath;
    }
    auto text = ReadTextFile(path, 64);
    if (!text) return std::nullopt;
    while (!text->empty() && (text->back() == '\n' || text->back() == ' ')) text->pop_back();
    if (text->size() != 32) return std::nullopt;
    for (char& c : *text) {
        if (c >= 'A' && c <= 'F') c = char(c - 'A' + 'a');
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return std::nullopt;
    }
    if (text->find_first_not_of('0') == std::string::npos) return std::nullopt;  // the null id
    return text;
}

void SetMachineIdPath(std::string path) {
    const std::lock_guard lock(pathLock);
    machineIdPath = path.empty() ? kDefaultPath : std::move(path);
}

}  // namespace platform
