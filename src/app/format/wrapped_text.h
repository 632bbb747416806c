#pragma once
// Breaks a sentence or two into lines of a readable width, for tooltips. Qt-free.
#include <cstddef>
#include <string>
#include <string_view>

inline constexpr std::size_t TipLineWidth = 60;

// Breaks at blanks so that no line exceeds `width` characters (UTF-8 sequences count as one);
// a word longer than that stands on its own line. Line breaks already in the text are kept.
std::string WrappedText(std::string_view text, std::size_t width = TipLineWidth);
