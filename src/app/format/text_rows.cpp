/*
 * Measures and lays out rows by characters rather than bytes, so that labels with non-ASCII
 * letters still line up. LabelWidth finds the column's width and AlignedRow pads each label to it.
 */
#include "app/format/text_rows.h"

#include <algorithm>

std::size_t TextWidth(std::string_view text) {
    // Count every byte that does not continue a UTF-8 sequence.
    return std::size_t(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

std::size_t TextPrefix(std::string_view text, std::size_t width) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool starts = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        // Stops at the first byte of the character after the last one wanted, so no sequence is
        // cut: width 1 on a two-byte letter followed by "b" returns 2.
        if (starts && characters++ == width) return i;
    }
    return text.size();
}

std::string AlignedRow(std::string_view label, std::string_view value, std::size_t labelWidth,
                       std::size_t indent) {
    std::string row = std::string(indent, ' ') + std::string(label);
    // Compared before subtracting, because the unsigned difference would wrap for a label wider
    // than the column.
    row.append(labelWidth > TextWidth(label) ? labelWidth - TextWidth(label) : 0, ' ');
    row += "  ";
    row += value;
    // A row whose value is empty ends with its label, not with blanks.
    row.erase(row.find_last_not_of(' ') + 1);
    return row;
}

std::size_t LabelWidth(const std::vector<std::string>& labels) {
    std::size_t width = 0;
    for (const std::string& label : labels) width = std::max(width, TextWidth(label));
    return width;
}

std::string Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}
