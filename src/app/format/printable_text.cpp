#include "app/format/printable_text.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

struct Sequence {
    std::size_t length = 0;  // 0: no well-formed sequence starts here
    char32_t code = 0;
};

// The well-formed UTF-8 sequence at the start of `text`.
Sequence FirstSequence(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    char32_t code = 0;
    if (lead < 0x80) return {1, lead};
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2, code = lead & 0x1F;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3, code = lead & 0x0F;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4, code = lead & 0x07;
    else
        return {};
    if (text.size() < length) return {};
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return {};
        code = (code << 6) | (byte(i) & 0x3F);
    }
    const char32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < shortest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {};
    return {length, code};
}

// Characters a terminal shows as nothing or that move what follows: the format characters
// (Unicode's category Cf: the bidirectional controls, which make a name read as another, the
// zero-width space and joiners, the word joiner, the byte-order mark, the soft hyphen, the tags)
// and the line and paragraph separators.
struct Range {
    char32_t first, last;
};
constexpr Range kUnseen[] = {
    {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},
    {0x070F, 0x070F},   {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},
    {0x200B, 0x200F},   {0x2028, 0x202E},   {0x2060, 0x2064},   {0x2066, 0x206F},
    {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD}, {0x110CD, 0x110CD},
    {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
    {0xE0020, 0xE007F},
};

bool Unseen(char32_t code) {
    const auto after = std::upper_bound(std::begin(kUnseen), std::end(kUnseen), code,
                                        [](char32_t c, const Range& r) { return c < r.first; });
    return after != std::begin(kUnseen) && code <= std::prev(after)->last;
}

// C0 controls, DEL, and the C1 controls U+0080 to U+009F (ESC's eight-bit forms).
bool Control(char32_t code) {
    return code < 0x20 || (code >= 0x7F && code <= 0x9F);
}

// `text` with U+FFFD for each byte outside a well-formed sequence and for each character `drop`
// picks.
template <class Drop>
std::string Replaced(std::string_view text, Drop drop) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const Sequence sequence = FirstSequence(text);
        if (sequence.length == 0 || drop(sequence.code)) {
            out += kReplacement;
        } else {
            out += text.substr(0, sequence.length);
        }
        text.remove_prefix(std::max<std::size_t>(sequence.length, 1));
    }
    return out;
}

}  // namespace

std::string PrintableText(std::string_view text) {
    return Replaced(text, [](char32_t code) { return Control(code) || Unseen(code); });
}

std::string WellFormedUtf8(std::string_view text) {
    return Replaced(text, [](char32_t) { return false; });
}
