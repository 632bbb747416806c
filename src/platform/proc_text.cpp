#include "platform/proc_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace platform {

std::optional<std::string> ReadTextFile(const std::string& path, std::size_t limit) {
    // Non-blocking, so that a fifo or a device put in a file's place cannot hold the program at its
    // open; only a regular file is read, since a fifo, a terminal or a device can block or never
    // end at the first read. Files of /proc and /sys are regular files.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd == -1) return std::nullopt;
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(fd);
        return std::nullopt;
    }
    std::string content;
    char chunk[4096];
    while (content.size() < limit) {
        const ssize_t got = read(fd, chunk, std::min(sizeof chunk, limit - content.size()));
        if (got > 0) {
            content.append(chunk, static_cast<std::size_t>(got));
        } else if (got == 0) {
            break;
        } else if (errno != EINTR) {
            close(fd);
            return std::nullopt;
        }
    }
    close(fd);
    return content;
}

namespace {

std::string_view TrimTrailing(std::string_view text) {
    const auto end = text.find_last_not_of(" \t");
    return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

}  // namespace

void ForEachField(std::string_view text,
                  const std::function<void(std::string_view name, std::string_view value)>& visit) {
    while (!text.empty()) {
        const auto lineEnd = text.find('\n');
        const std::string_view line = text.substr(0, lineEnd);
        text = lineEnd == std::string_view::npos ? std::string_view{} : text.substr(lineEnd + 1);

        const auto colon = line.find(':');
        if (colon == std::string_view::npos) {
            visit({}, line);
            continue;
        }
        std::string_view value = line.substr(colon + 1);
        if (!value.empty() && value.front() == ' ') value.remove_prefix(1);
        visit(TrimTrailing(line.substr(0, colon)), value);
    }
}

}  // namespace platform
