#include "history/machine_pattern.h"

#include <locale.h>
#include <wctype.h>

#include <utility>

namespace history {

namespace {

// Case mappings of every Unicode letter, whatever locale the user runs the program in.
locale_t Utf8Letters() {
    static const locale_t letters = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
    return letters;
}

// The code point of the well-formed UTF-8 sequence at `at` and its length; length 0 for a byte
// that starts none (it is then kept as it is).
std::pair<char32_t, std::size_t> Decoded(const std::string& text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    char32_t code = 0;
    if (lead < 0x80) return {lead, 1};
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2, code = lead & 0x1Fu;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3, code = lead & 0x0Fu;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4, code = lead & 0x07u;
    else
        return {0, 0};
    if (text.size() - at < length) return {0, 0};
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return {0, 0};
        code = (code << 6) | (byte(i) & 0x3Fu);
    }
    const char32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < shortest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return {0, 0};
    return {code, length};
}

void Encode(char32_t code, std::string& out) {
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

// Every letter in its small form ("ÄÖÜ" as "äöü"); bytes that are not UTF-8 stay as they are.
std::string Folded(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const auto [code, length] = Decoded(text, at);
        if (length == 0) {
            out += text[at++];
            continue;
        }
        const char32_t small = Utf8Letters() != locale_t(0)
                                   ? char32_t(towlower_l(wint_t(code), Utf8Letters()))
                               : code >= 'A' && code <= 'Z' ? code - 'A' + 'a'
                                                            : code;
        Encode(small, out);
        at += length;
    }
    return out;
}

}  // namespace

std::string MachineDescription(const Machine& m) {
    return (m.hostName.empty() ? std::string() : m.hostName + ": ") + m.processorName + ", " +
           std::to_string(m.logicalProcessors) + " logical processors, " +
           std::to_string(m.physicalMemory >> 20) + " MiB, kernel " + m.kernelRelease;
}

MachinePattern::MachinePattern(std::string text) : text_(std::move(text)), folded_(Folded(text_)) {}

bool MachinePattern::Matches(const Machine& machine) const {
    return Folded(MachineDescription(machine)).find(folded_) != std::string::npos;
}

}  // namespace history
