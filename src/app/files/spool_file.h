#pragma once
// A document that must reach its reader whole or not at all, written first into a file without a
// name, so that it needs no memory of its size and a failure half way leaves nothing behind.
#include <cstdio>
#include <string>
#include <string_view>

class SpoolFile {
  public:
    SpoolFile();  // in $TMPDIR, else /tmp; File() is null when neither takes a file
    ~SpoolFile();
    SpoolFile(const SpoolFile&) = delete;
    SpoolFile& operator=(const SpoolFile&) = delete;

    std::FILE* File() const { return file_; }
    // Why no file could be made, for File() == nullptr.
    const std::string& Error() const { return error_; }

    // Flushes what was written and hands it to `put` from its start in pieces, as long as put
    // takes them. Empty when all was handed over; else why not (a write into the spool that
    // failed, such as a full disk, is found here).
    template <typename Put>
    std::string HandOver(Put&& put);

    // Flushes what was written and rewinds the descriptor to its start; empty, or why not.
    std::string Rewind();
    int Descriptor() const;

  private:
    std::FILE* file_ = nullptr;
    std::string error_;
};

template <typename Put>
std::string SpoolFile::HandOver(Put&& put) {
    if (std::string failed = Rewind(); !failed.empty()) return failed;
    char chunk[1 << 16];
    for (;;) {
        const std::size_t got = std::fread(chunk, 1, sizeof chunk, file_);
        if (got > 0 && !put(std::string_view(chunk, got))) return {};
        if (got < sizeof chunk) return std::ferror(file_) ? "cannot read the spooled document" : "";
    }
}
