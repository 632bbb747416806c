// Tooltip text in lines of a readable width.
#include "app/format/wrapped_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct WrapCase {
    const char* text;
    std::size_t width;
    const char* wrapped;
};

class Wrapped : public ::testing::TestWithParam<WrapCase> {};

TEST_P(Wrapped, BreaksAtBlanksWithinTheWidth) {
    EXPECT_EQ(WrappedText(GetParam().text, GetParam().width), GetParam().wrapped);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Wrapped,
    ::testing::Values(WrapCase{"", 10, ""}, WrapCase{"short one", 10, "short one"},
                      // A line of exactly the width stays whole.
                      WrapCase{"aaaa bbbbb cc", 10, "aaaa bbbbb\ncc"},
                      WrapCase{"a longerthanwidth word", 10, "a\nlongerthanwidth\nword"},
                      // Breaks already there are kept; repeated blanks collapse.
                      WrapCase{"one two\nthree  four five", 9, "one two\nthree\nfour five"},
                      // "µ" and "é" are one character each, two bytes each.
                      WrapCase{"µµµµ éé x", 7, "µµµµ éé\nx"}));

TEST(Wrapped, ANoteKeepsEveryWordInOrder) {
    const std::string note =
        "The processor reports 48 KiB of L1 data cache per core (12-way, 64-byte lines), 2 in all. "
        "The panel shows one cache's size.";
    const std::string wrapped = WrappedText(note);
    std::string joined = wrapped;
    for (char& c : joined)
        if (c == '\n') c = ' ';
    EXPECT_EQ(joined, note);
    EXPECT_NE(wrapped.find('\n'), std::string::npos);
}

}  // namespace
