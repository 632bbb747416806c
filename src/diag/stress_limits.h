#pragma once
// The words that size a stress run: its duration, its memory and its thread count. Pure: each
// takes the text and the machine's figures it needs, so that every rule can be checked with
// made-up figures. A result holds either the value or the reason it was refused.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

template <class T>
struct Parsed {
    std::optional<T> value;
    std::string error;  // set when value is not
};

// "30s", "10m", "2h", or a bare number of seconds; whole numbers from 1 second to 1000 hours.
Parsed<std::chrono::seconds> ParseStressDuration(std::string_view text);

// Memory that a run leaves to the rest of the machine, whatever it is asked for.
inline constexpr std::uint64_t kStressReserveBytes = 256ull << 20;

// "512M", "2G", "1536MiB", "65536K", or a bare number of bytes (K, M, G, T are powers of 1024);
// at least `minimum` and at most the available memory less kStressReserveBytes.
Parsed<std::uint64_t> ParseStressMemory(std::string_view text, std::uint64_t availableBytes,
                                        std::uint64_t minimum);

// Without --memory: a quarter of the available memory, within the same upper limit and at most
// kDefaultStressBytesPerThread per thread. A region of that size is far beyond any cache, so every
// pass is memory traffic, and first touching its pages stays a small part of a short run (some
// virtual machines fault pages in at a few hundred MiB per second).
inline constexpr std::uint64_t kDefaultStressBytesPerThread = 512ull << 20;
std::uint64_t DefaultStressMemory(std::uint64_t availableBytes, unsigned threads);

// A thread count as written: a number, or "all" for every processor the process may run on.
struct ThreadCount {
    bool all = false;
    unsigned count = 0;  // when not all
};
inline constexpr unsigned kMaxStressThreads = 1024;

// "all" or a whole number from 1 to kMaxStressThreads.
Parsed<ThreadCount> ParseThreadCount(std::string_view text);

// The number of threads meant by `count` for a process allowed on `allowedProcessors`.
unsigned ResolveThreadCount(ThreadCount count, unsigned allowedProcessors);
