#pragma once
// The report's text form: a title line, then rows of a label and a value with the values in one
// column. Qt-free.
#include <string>
#include <string_view>
#include <vector>

// One row of a page as the report prints it.
struct PageRow {
    std::string label;  // without blanks at either end
    std::string value;  // as the window shows it
};

// Characters as a terminal counts them (UTF-8 code points; the captions are single-width).
std::size_t TextWidth(std::string_view text);

// The length in bytes of the first `width` characters of text (all of it when shorter).
std::size_t TextPrefix(std::string_view text, std::size_t width);

// "  label   value": `indent` blanks, the label padded to labelWidth, two blanks, the value.
std::string AlignedRow(std::string_view label, std::string_view value, std::size_t labelWidth,
                       std::size_t indent = 2);

// The widest of the labels.
std::size_t LabelWidth(const std::vector<std::string>& labels);

// A caption without its blanks at either end ("Brute force " -> "Brute force").
std::string Trimmed(std::string_view text);
