/*
 * Prints report text while keeping one live progress line below it. Lines, raw text and warnings
 * all go through one routine that erases the progress line, writes and flushes the text, then
 * draws the progress line again from progress_. Only the first failed write to the output stream
 * is remembered, as an errno value in which 0 means no failure.
 */
#include "app/files/console.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "app/format/text_rows.h"
#include "app/program/standard_streams.h"
#include "app/program/stop_signals.h"

namespace {

constexpr char kClearLine[] = "\r\033[K";  // carriage return, erase to the end of the line

}  // namespace

ReportConsole::ReportConsole(std::FILE* out, std::FILE* err, bool progressShown)
    : out_(out), err_(err), progressShown_(progressShown) {}

ReportConsole::~ReportConsole() {
    EndProgress();
}

void ReportConsole::Line(std::string_view text) {
    Write(out_, text, true);
}

void ReportConsole::Text(std::string_view text) {
    Write(out_, text, false);
}

void ReportConsole::Warning(std::string_view text) {
    Write(err_, text, true);
}

void ReportConsole::Write(std::FILE* stream, std::string_view text, bool endLine) {
    Clear();
    // Cleared so that a failure that sets no errno is not given an older reason; it is then kept
    // as EIO.
    errno = 0;
    bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
    // The call stands left of && so that the newline is still tried after a short write; the flush
    // below does the same.
    if (endLine) written = std::fputc('\n', stream) != EOF && written;
    written = std::fflush(stream) == 0 && written;
    if (!written && stream == out_ && outputError_ == 0) {
        outputError_ = errno != 0 ? errno : EIO;
        // Said now, while the reason is known: the check at the program's end finds only that
        // something failed.
        if (out_ == stdout) ReportOutputFailure(std::strerror(outputError_));
    }
    Draw();
}

std::string ReportConsole::OutputFailure() const {
    return outputError_ != 0 ? std::strerror(outputError_) : "";
}

void ReportConsole::Progress(std::string_view text) {
    // Cut before the comparison, because progress_ holds the cut text.
    text = text.substr(0, TextPrefix(text, kProgressWidth));
    if (!progressShown_ || text == progress_) return;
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
    NoteLiveLine(-1);
    std::fputs(kClearLine, err_);
    std::fflush(err_);
}

void ReportConsole::Draw() {
    if (!progressShown_ || progress_.empty()) return;
    NoteLiveLine(fileno(err_));
    std::fwrite(progress_.data(), 1, progress_.size(), err_);
    std::fflush(err_);
}

std::string ProgressBar(int done, int total, int width) {
    const int shown = total > 0 ? std::clamp(done, 0, total) : 0;
    // Rounds down: 5 of 23 at width 30 gives 150 / 23 = 6 filled cells.
    const int filled = total > 0 ? shown * width / total : 0;
    return "[" + std::string(std::size_t(filled), '#') +
           std::string(std::size_t(width - filled), '.') + "] " + std::to_string(shown) + "/" +
           std::to_string(total);
}
