#pragma once
// A FILE* whose output a test can read back, for code that writes to standard streams.
#include <cstdio>
#include <cstdlib>
#include <string>

class StreamCapture {
  public:
    StreamCapture() : file_(open_memstream(&buffer_, &size_)) {}
    ~StreamCapture() {
        std::fclose(file_);
        std::free(buffer_);
    }
    StreamCapture(const StreamCapture&) = delete;
    StreamCapture& operator=(const StreamCapture&) = delete;

    std::FILE* File() const { return file_; }
    std::string Text() {
        std::fflush(file_);
        return std::string(buffer_, size_);
    }

  private:
    char* buffer_ = nullptr;
    std::size_t size_ = 0;
    std::FILE* file_;
};
