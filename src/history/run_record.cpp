/*
 * Holds the rules by which two machine descriptions count as one machine, and writes and checks
 * the UTC time text of the runs. NowUtc produces the 20-character form that IsUtcTime accepts in
 * full.
 */
#include "history/run_record.h"

#include <ctime>

namespace history {

bool SameMemory(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t larger = a > b ? a : b;
    const std::uint64_t difference = a > b ? a - b : b - a;
    // Under one percent of the larger: 8000 and 7930 match (70 < 80), 8000 and 7920 do not. Below
    // 100 the division gives 0, so equal sizes, two zeros among them, need the second test.
    return difference < larger / 100 || difference == 0;
}

bool SameMachine(const Machine& a, const Machine& b) {
    // An empty machine id matches any other, so the relation does not carry over: a run without an
    // id can match two machines whose ids differ.
    return a.processorName == b.processorName && a.logicalProcessors == b.logicalProcessors &&
           SameMemory(a.physicalMemory, b.physicalMemory) &&
           (a.machineId.empty() || b.machineId.empty() || a.machineId == b.machineId);
}

std::string NowUtc() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

namespace {

// The number of `count` digits at `at`, or -1.
int Digits(std::string_view text, std::size_t at, std::size_t count) {
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

bool IsUtcTime(std::string_view text, bool dateOnly) {
    // The length is tested first, since the fixed positions read here and in Digits rely on it.
    if (text.size() != (dateOnly ? 10u : 20u) || text[4] != '-' || text[7] != '-') return false;
    const int year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
    // Digits gives -1 for a non-digit, which these bounds refuse; the month must be in range
    // before it indexes kDays.
    if (year < 0 || month < 1 || month > 12 || day < 1) return false;
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // 2000 is a leap year, 1900 is not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (day > kDays[month - 1] || (month == 2 && day == 29 && !leap)) return false;
    if (dateOnly) return true;
    if (text[10] != 'T' || text[13] != ':' || text[16] != ':' || text[19] != 'Z') return false;
    const int hour = Digits(text, 11, 2), minute = Digits(text, 14, 2),
              second = Digits(text, 17, 2);
    // A leap second, written as 60, is refused.
    return hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60;
}

}  // namespace history
