/*
 * Runs the ALU benchmark kernels on small inputs whose results can be worked out by hand, and
 * checks values, wrapping and how much of the data gets written. The scalar kernels are compared
 * with fixed numbers. The array kernels work on buffers with marked cells, so that a write outside
 * the intended range shows. The string search is followed candidate by candidate with an
 * independent counter that advances in step with it.
 */
#include "bench/alu_kernels.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/brute_force.h"
#include "bench/matrices.h"
#include "bench/power_int64.h"
#include "bench/queens_board.h"

namespace {

struct PowerCase {
    std::int64_t base;
    std::int64_t exponent;
    std::int64_t expected;
};

class PowerInt64Test : public testing::TestWithParam<PowerCase> {};

TEST_P(PowerInt64Test, WrapsModulo2To64) {
    const PowerCase& c = GetParam();
    EXPECT_EQ(PowerInt64(c.base, c.exponent), c.expected) << c.base << "^" << c.exponent;
}

// 3^41 is 36472996377170786403, which is 420491770248316829 short of 2 * 2^64, hence the negative
// result. 2^63 lands exactly on the smallest signed value.
INSTANTIATE_TEST_SUITE_P(Cases, PowerInt64Test,
                         testing::Values(PowerCase{3, 4, 81}, PowerCase{-2, 3, -8},
                                         PowerCase{30, 9, 19'683'000'000'000},
                                         PowerCase{7, 1, 7},  // below 2: the base itself
                                         PowerCase{7, 0, 7}, PowerCase{-5, -3, -5},
                                         PowerCase{65536, 4, 0},  // 2^64 wraps to 0
                                         PowerCase{2, 63, LLONG_MIN},
                                         PowerCase{3, 41, -420'491'770'248'316'829}));

// The default state has to hold prev 1 and cur 2, since only these lead to 3 and then 5.
TEST(FibonacciTest, OneBlockMakesEightStepsFromTheStartingValues) {
    FibonacciState state;
    FibonacciBlock(state);
    // cur runs 3, 5, 8, 13, 21, 34, 55, 89 and total adds each to 4.
    EXPECT_EQ(state.prev, 55u);
    EXPECT_EQ(state.cur, 89u);
    EXPECT_EQ(state.total, 232u);
}

TEST(FactorialFormulaTest, PassRestartsAndEndsAt36Factorial) {
    FactorialFormulaState state{99, 7};  // a pass starts from scratch whatever it finds
    FactorialFormulaPass(state);
    EXPECT_EQ(state.n, 36u);
    // 36! contains 34 factors of two (18 + 9 + 4 + 2 + 1), so the low 34 bits of the wrapped
    // product are zero.
    EXPECT_EQ(state.f, 0x7CF3B3E400000000u);  // 36! modulo 2^64
}

TEST(FermaFormulaTest, SearchFindsNoSolutionSoNeverEndsEarly) {
    EXPECT_FALSE(FermaFormulaSearch());
}

TEST(QsortTest, SortsAscendingDataIntoDescendingOrderInOnePassPerElement) {
    constexpr std::int32_t last = 100;
    constexpr std::int64_t below = -5;
    constexpr std::int64_t above = 777;
    // Elements are counted from 1 to last. Slots 0 and last + 1 are guards whose odd values show a
    // pass that reaches past either end.
    std::vector<std::int64_t> elements(last + 2, 0);
    elements[0] = below;
    elements[last + 1] = above;
    QsortFill(elements.data(), last);
    for (std::int32_t p = 1; p <= last; ++p) {
        ASSERT_EQ(elements[p], p);
    }

    std::int32_t passes = 0;
    std::int64_t exchanges = 0;
    std::int32_t made;
    do {
        made = QsortPass(elements.data(), last);
        exchanges += made;
        ++passes;
    } while (made != 0);

    EXPECT_EQ(passes, last);  // the last one without exchanges
    // In ascending data all 100 * 99 / 2 = 4950 pairs stand in the wrong order, and the total
    // allows one exchange for each.
    EXPECT_EQ(exchanges, last * (last - 1) / 2);
    for (std::int32_t p = 1; p <= last; ++p) {
        EXPECT_EQ(elements[p], last + 1 - p) << "element " << p;
    }
    EXPECT_EQ(elements[0], below);
    EXPECT_EQ(elements[last + 1], above);

    // The array is descending by now, so it has to be filled again before the whole sort can be
    // tried in one call.
    QsortFill(elements.data(), last);
    QsortKernel(elements.data(), last);
    EXPECT_EQ(elements[1], last);
    EXPECT_EQ(elements[last], 1);
    EXPECT_EQ(elements[last + 1], above);
}

// Indices reach 999 both ways, so the pair is kept on the heap rather than the stack. make_unique
// value-initialises it, and the tests count on each cell they leave unset being zero.
struct MatrixPair {
    Matrix a;
    Matrix b;
};

TEST(MatrixTest, AdditionAddsEveryElementAndWraps) {
    const auto m = std::make_unique<MatrixPair>();
    m->a[0][0] = 5;
    m->b[0][0] = 7;
    m->b[500][3] = -9;
    m->a[999][999] = INT32_MAX;
    m->b[999][999] = 1;

    MatrixAdditionPass(m->a, m->b);

    EXPECT_EQ(m->a[0][0], 12);
    EXPECT_EQ(m->a[500][3], -9);
    EXPECT_EQ(m->a[999][999], INT32_MIN);
    EXPECT_EQ(m->b[0][0], 7);  // only a is written
    EXPECT_EQ(m->b[999][999], 1);
}

// The multi-thread addition runs several instances over the same two matrices at once.
TEST(MatrixTest, ConcurrentAdditionPassesShareTheMatricesWithoutRaces) {
    // Both matrices stay all zero, so the expected result is the same however the two passes
    // interleave. The join has to come before the cells are read.
    const auto m = std::make_unique<MatrixPair>();
    std::thread other([&] { MatrixAdditionPass(m->a, m->b); });
    MatrixAdditionPass(m->a, m->b);
    other.join();
    std::int64_t nonZero = 0;
    for (int row = 0; row < MatrixSize; ++row) {
        for (int column = 0; column < MatrixSize; ++column) {
            nonZero += m->a[row][column] != 0;
        }
    }
    EXPECT_EQ(nonZero, 0);
}

TEST(MatrixTest, MultiplyRewritesInPlaceReadingLaterTermsBeforeTheyChange) {
    const auto m = std::make_unique<MatrixPair>();
    // Row 0: a[0][0..3] = 2, 3, 5, 11; b down columns 0 and 1.
    m->a[0][0] = 2;
    m->a[0][1] = 3;
    m->a[0][2] = 5;
    m->a[0][3] = 11;
    m->b[0][0] = 7;
    m->b[1][0] = 13;
    m->b[2][0] = 17;
    m->b[0][1] = 19;
    m->b[1][1] = 23;
    m->b[2][1] = 29;
    // 65536 * 65536 wraps to 0 in 32 bits.
    m->a[10][10] = 65536;
    m->b[10][10] = 65536;
    // The last two rows and columns are never written.
    m->a[998][5] = 41;
    m->a[5][999] = 43;
    m->b[998][5] = 1;
    m->b[5][999] = 1;

    // Each new a[r][c] is a[r][c]*b[0][c] + a[r][c+1]*b[1][c] + a[r][c+2]*b[2][c] in row 0. That
    // gives 14 + 39 + 85 = 138 and then 57 + 115 + 319 = 491.
    MatrixMultiplyPass(m->a, m->b);

    EXPECT_EQ(m->a[0][0], 2 * 7 + 3 * 13 + 5 * 17);
    EXPECT_EQ(m->a[0][1], 3 * 19 + 5 * 23 + 11 * 29);  // the old a[0][2], a[0][3]
    EXPECT_EQ(m->a[0][2], 0);
    EXPECT_EQ(m->a[10][10], 0);
    EXPECT_EQ(m->a[998][5], 41);
    EXPECT_EQ(m->a[5][999], 43);
    EXPECT_EQ(m->b[2][1], 29);
}

TEST(EightQueensTest, PassLeavesQueensBelowTheDiagonalAndOneFreeCell) {
    const auto board = std::make_unique<QueensBoard>();
    for (auto& row : board->cells) {
        for (char& cell : row) {
            cell = QueensQueen;  // stale content: the pass clears every cell first
        }
    }
    // The second round starts from the first one's result instead of a board full of queens, and
    // must end the same.
    for (int pass = 0; pass < 2; ++pass) {
        EightQueensPass(*board);
        int wrong = 0;
        for (int r = 1; r <= QueensBoardSize; ++r) {
            for (int c = 1; c <= QueensBoardSize; ++c) {
                char expected = QueensAttacked;
                if (r >= 2 && c == r - 1) {
                    expected = QueensQueen;
                } else if (r == 1 && c == QueensBoardSize) {
                    expected = QueensFree;
                }
                // wrong goes up on mismatches alone, because && skips the increment otherwise. It
                // keeps counting after the fifth, when the messages stop.
                if (board->At(r, c) != expected && wrong++ < 5) {
                    ADD_FAILURE() << "pass " << pass << " cell (" << r << ", " << c << ") holds "
                                  << board->At(r, c) << ", expected " << expected;
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

std::string Text(const ShortString<5>& s) {
    return std::string(s.chars, s.length);
}

// The candidates in loop order, as alphabet positions counted like an odometer, first one
// outermost.
class CandidateCounter {
  public:
    std::string Text() const {
        std::string text;
        for (int position : positions_) {
            text += SearchAlphabet[position];
        }
        return text;
    }
    void Advance() {
        // The last place moves fastest. One that reaches the alphabet's length goes back to 0 and
        // carries into the place on its left; any other stops the loop.
        for (int place = 4; place >= 0 && ++positions_[place] == SearchAlphabetLength; --place) {
            positions_[place] = 0;
        }
    }
    bool Matches(const ShortString<5>& s) const {
        if (s.length != 5) {
            return false;
        }
        for (int place = 0; place < 5; ++place) {
            if (s.chars[place] != SearchAlphabet[positions_[place]]) {
                return false;
            }
        }
        return true;
    }

  private:
    int positions_[5] = {};
};

TEST(BruteForceTest, BuildsEveryCandidateInOrderAndStopsAtTheTarget) {
    // The alphabet positions of l, o, c, k and i (18, 8, 21, 17, 7) read as a number in base 35,
    // plus one because the target itself is counted: 27,380,578.
    constexpr std::int64_t expectedCount = ((((18 * 35 + 8) * 35 + 21) * 35 + 17) * 35 + 7) + 1;
    std::int64_t count = 0;
    std::int64_t misbuilt = 0;
    CandidateCounter expected;
    std::vector<std::string> first;
    ShortString<5> last{};
    const bool found = BruteForceSearch([&](const ShortString<5>& candidate) {
        if (!expected.Matches(candidate) && misbuilt++ < 5) {
            ADD_FAILURE() << "candidate " << count << " is \"" << Text(candidate)
                          << "\", expected \"" << expected.Text() << "\"";
        }
        if (first.size() < 3) {
            first.push_back(Text(candidate));
        }
        last = candidate;
        // The counter moves once per candidate, after the comparison, so one skipped or repeated
        // candidate makes the following ones mismatch too.
        expected.Advance();
        ++count;
    });

    EXPECT_TRUE(found);
    EXPECT_EQ(count, expectedCount);
    EXPECT_EQ(misbuilt, 0);
    EXPECT_EQ(first, (std::vector<std::string>{"qqqqq", "qqqqw", "qqqqe"}));
    EXPECT_EQ(Text(last), "locki");
}

}  // namespace
