/*
 * Cuts the text at its line feeds and wraps each piece separately into one output string, filling
 * every line with as many words as fit.
 */
#include "app/format/wrapped_text.h"

namespace {

// Characters, not bytes: continuation bytes of UTF-8 do not count.
std::size_t Length(std::string_view text) {
    std::size_t n = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

void WrapLine(std::string_view line, std::size_t width, std::string& out) {
    std::size_t used = 0;
    bool first = true;
    while (!line.empty()) {
        const std::size_t blank = line.find(' ');
        const std::string_view word = line.substr(0, blank);
        line = blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1);
        // Blanks in a row or at an end give empty words; skipping them leaves one blank between
        // words.
        if (word.empty()) continue;
        const std::size_t length = Length(word);
        // The 1 is the joining blank: at width 10 with 5 used, a word of 4 still fits and one of 5
        // moves down.
        if (!first && used + 1 + length > width) {
            out += '\n';
            used = 0;
        } else if (!first) {
            out += ' ';
            ++used;
        }
        out += word;
        used += length;
        first = false;
    }
}

}  // namespace

std::string WrappedText(std::string_view text, std::size_t width) {
    std::string out;
    while (true) {
        const std::size_t end = text.find('\n');
        WrapLine(text.substr(0, end), width, out);
        if (end == std::string_view::npos) return out;
        out += '\n';
        text = text.substr(end + 1);
    }
}
