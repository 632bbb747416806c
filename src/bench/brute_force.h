#pragma once
// The brute-force search: every five-character text over SearchAlphabet, built afresh in
// length-prefixed strings of fixed capacity, until one equals SearchTarget.
#include <cstddef>
#include <cstdint>

#include "bench/keep_alive.h"

inline constexpr char SearchAlphabet[] = "qwertyuiopasdfghjklzxcvnm0123456789";  // no letter b
inline constexpr int SearchAlphabetLength = sizeof SearchAlphabet - 1;
inline constexpr char SearchTarget[] = "locki";
inline constexpr std::size_t SearchTargetLength = sizeof SearchTarget - 1;

// A length byte followed by room for Capacity characters; what does not fit is cut off.
template <std::size_t Capacity>
struct ShortString {
    std::uint8_t length;
    char chars[Capacity];
};

inline ShortString<1> OneCharString(char c) {
    ShortString<1> s;
    s.length = 1;
    s.chars[0] = c;
    return s;
}

template <std::size_t Capacity, std::size_t SourceCapacity>
void AssignShortString(ShortString<Capacity>& target, const ShortString<SourceCapacity>& source) {
    const std::size_t length = source.length < Capacity ? source.length : Capacity;
    for (std::size_t i = 0; i < length; ++i) {
        target.chars[i] = source.chars[i];
    }
    target.length = static_cast<std::uint8_t>(length);
}

template <std::size_t Capacity, std::size_t TailCapacity>
void AppendShortString(ShortString<Capacity>& target, const ShortString<TailCapacity>& tail) {
    const std::size_t room = Capacity - target.length;
    const std::size_t length = tail.length < room ? tail.length : room;
    for (std::size_t i = 0; i < length; ++i) {
        target.chars[target.length + i] = tail.chars[i];
    }
    target.length = static_cast<std::uint8_t>(target.length + length);
}

template <std::size_t Capacity>
bool EqualsSearchTarget(const ShortString<Capacity>& s) {
    if (s.length != SearchTargetLength) {
        return false;
    }
    for (std::size_t i = 0; i < SearchTargetLength; ++i) {
        if (s.chars[i] != SearchTarget[i]) {
            return false;
        }
    }
    return true;
}

namespace brute_force_detail {

// target := target + c, with c first made a one-character string. The barriers keep each string
// in memory and each of its steps a real store.
template <std::size_t Capacity>
void AppendChar(ShortString<Capacity>& target, char c) {
    ShortString<1> one = OneCharString(c);
    KeepAlive(one);
    AppendShortString(target, one);
    KeepAlive(target);
}

template <std::size_t Capacity, std::size_t SourceCapacity>
void CopyThenAppend(ShortString<Capacity>& target, const ShortString<SourceCapacity>& source,
                    char c) {
    AssignShortString(target, source);
    KeepAlive(target);
    AppendChar(target, c);
}

}  // namespace brute_force_detail

// Hands every candidate to visit (in loop order, before it is compared) and returns true at the
// first one equal to SearchTarget.
template <class Visitor>
bool BruteForceSearch(Visitor&& visit) {
    using brute_force_detail::CopyThenAppend;
    for (int i1 = 0; i1 < SearchAlphabetLength; ++i1) {
        for (int i2 = 0; i2 < SearchAlphabetLength; ++i2) {
            for (int i3 = 0; i3 < SearchAlphabetLength; ++i3) {
                for (int i4 = 0; i4 < SearchAlphabetLength; ++i4) {
                    for (int i5 = 0; i5 < SearchAlphabetLength; ++i5) {
                        ShortString<1> first = OneCharString(SearchAlphabet[i1]);
                        KeepAlive(first);
                        ShortString<2> s2;
                        CopyThenAppend(s2, first, SearchAlphabet[i2]);
                        ShortString<3> s3;
                        CopyThenAppend(s3, s2, SearchAlphabet[i3]);
                        ShortString<4> s4;
                        CopyThenAppend(s4, s3, SearchAlphabet[i4]);
                        ShortString<5> s5;
                        CopyThenAppend(s5, s4, SearchAlphabet[i5]);
                        visit(static_cast<const ShortString<5>&>(s5));
                        if (EqualsSearchTarget(s5)) {
                            return true;
                        }
                    }
                }
            }
        }
    }
    return false;
}
