#pragma once
// Where the report writes: its lines on standard output, and one live progress line on standard
// error while that is a terminal. A line printed while a progress line stands takes its place,
// and the progress line is drawn again below it.
#include <cstdio>
#include <string>
#include <string_view>

class ReportConsole {
  public:
    static constexpr std::size_t kProgressWidth = 79;

    // progressShown: whether progress is drawn at all (normally: standard error is a terminal).
    ReportConsole(std::FILE* out, std::FILE* err, bool progressShown);
    ~ReportConsole();
    ReportConsole(const ReportConsole&) = delete;
    ReportConsole& operator=(const ReportConsole&) = delete;

    void Line(std::string_view text);     // one line on standard output, flushed
    void Text(std::string_view text);     // text as it is on standard output (the JSON document)
    void Warning(std::string_view text);  // one line on standard error, whatever it is

    // Replaces the progress line; the same text again draws nothing. A text wider than
    // kProgressWidth is cut, since a line that wraps can no longer be taken back.
    void Progress(std::string_view text);
    void EndProgress();  // clears it

    bool ProgressShown() const { return progressShown_; }

    // Whether a write to standard output failed (a full disk, a closed pipe), and why.
    bool OutputFailed() const { return outputError_ != 0; }
    std::string OutputFailure() const;

  private:
    void Write(std::FILE* stream, std::string_view text, bool endLine);
    void Clear();
    void Draw();

    std::FILE* out_;
    std::FILE* err_;
    bool progressShown_;
    std::string progress_;  // the line standing on the terminal, empty for none
    int outputError_ = 0;   // errno of the first failed write to out_
};

// "[#####.....] 5/23": a bar of `width` cells for done out of total.
std::string ProgressBar(int done, int total, int width = 30);
