/*
 * Lets report text and a changing progress line share one terminal without mixing. Every write
 * takes the progress line away, prints, flushes and puts the line back, with progress_ holding the
 * text to redraw. The descriptor in standingOn mirrors that state for the signal handler, which
 * cannot touch the object or stdio.
 */
#include "app/output/console.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "app/output/text_rows.h"

namespace {

constexpr char kClearLine[] = "\r\033[K";  // carriage return, erase to the end of the line

// The descriptor on which a progress line stands, -1 for none: all a signal handler may look at.
std::atomic<int> standingOn{-1};

// Goes on after a short write with the bytes that are left. It calls only write, which a signal
// handler may use.
void WriteAll(int fd, const char* text, std::size_t size) {
    while (size > 0) {
        const ssize_t written = write(fd, text, size);
        if (written <= 0) return;
        text += written;
        size -= std::size_t(written);
    }
}

// Restricted to async-signal-safe calls: it uses write instead of stdio, and _exit instead of
// exit, so no buffers are flushed and no destructors run. The exit code follows the shell's
// convention: SIGINT, number 2, gives 130.
extern "C" void OnInterrupt(int signal) {
    const int fd = standingOn.load();
    if (fd >= 0) WriteAll(fd, kClearLine, sizeof kClearLine - 1);
    WriteAll(STDERR_FILENO, program_invocation_short_name, std::strlen(program_invocation_short_name));
    constexpr char said[] = ": interrupted\n";
    WriteAll(STDERR_FILENO, said, sizeof said - 1);
    _exit(128 + signal);
}

}  // namespace

ReportConsole::ReportConsole(std::FILE* out, std::FILE* err, bool progressShown)
    : out_(out), err_(err), progressShown_(progressShown) {}

ReportConsole::~ReportConsole() { EndProgress(); }

void ReportConsole::Line(std::string_view text) { Write(out_, text, true); }

void ReportConsole::Text(std::string_view text) { Write(out_, text, false); }

void ReportConsole::Warning(std::string_view text) { Write(err_, text, true); }

void ReportConsole::Write(std::FILE* stream, std::string_view text, bool endLine) {
    Clear();
    // Cleared first so that a value found after a failure comes from these calls; if they set
    // none, EIO stands in.
    errno = 0;
    bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
    // The call stands before "&& written" so that the newline, and the flush below, are still
    // attempted after an earlier failure.
    if (endLine) written = std::fputc('\n', stream) != EOF && written;
    written = std::fflush(stream) == 0 && written;
    // Only the first failure on the output stream is kept for OutputFailure; failures on the error
    // stream are not recorded.
    if (!written && stream == out_ && outputError_ == 0) outputError_ = errno != 0 ? errno : EIO;
    Draw();
}

std::string ReportConsole::OutputFailure() const {
    return outputError_ != 0 ? std::strerror(outputError_) : "";
}

void ReportConsole::Progress(std::string_view text) {
    // Cut before the comparison, because progress_ holds the cut text: a change beyond the width
    // causes no redraw.
    text = text.substr(0, TextPrefix(text, kProgressWidth));
    if (!progressShown_ || text == progress_) return;
    // Must run while progress_ still holds the old text, since Clear does nothing when it is
    // empty.
    Clear();
    progress_ = text;
    Draw();
}

void ReportConsole::EndProgress() {
    Clear();
    progress_.clear();
}

void ReportConsole::Clear() {
    if (!progressShown_ || progress_.empty()) return;
    standingOn.store(-1);
    std::fputs(kClearLine, err_);
    std::fflush(err_);
}

void ReportConsole::Draw() {
    if (!progressShown_ || progress_.empty()) return;
    // Set before the text is written, so a signal in the middle of drawing still erases the part
    // already shown.
    standingOn.store(fileno(err_));
    std::fwrite(progress_.data(), 1, progress_.size(), err_);
    std::fflush(err_);
}

void ReportConsole::EndOnInterrupt() {
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM}) sigaction(signal, &action, nullptr);
}

std::string ProgressBar(int done, int total, int width) {
    // Keeps the bar within its width when done is out of range. With done 3, total 8 and width 10,
    // filled is 30 / 8 = 3, giving "[###.......] 3/8"; a total of 0 gives an empty bar and no
    // division.
    const int shown = total > 0 ? std::clamp(done, 0, total) : 0;
    const int filled = total > 0 ? shown * width / total : 0;
    return "[" + std::string(std::size_t(filled), '#') + std::string(std::size_t(width - filled), '.') +
           "] " + std::to_string(shown) + "/" + std::to_string(total);
}
