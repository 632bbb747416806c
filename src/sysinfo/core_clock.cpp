#include "sysinfo/core_clock.h"

#include <QLocale>
#include <charconv>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "platform/priority.h"
#include "platform/tick.h"
#include "platform/timestamp_counter.h"

namespace {

constexpr long double TicksPerMhzOverSleep = 500000.0L;  // counter ticks in 500 ms at 1 MHz
constexpr int SignificantDigits = 15;
constexpr qsizetype TextLimit = 7;

// The value with 15 significant digits in fixed notation, trailing zeros and a bare point removed.
// Formatted without the C library's locale, which the toolkit may have set to the user's.
std::string GeneralText(long double value) {
    char buffer[64];
    // The decimal exponent after rounding to 15 digits decides how many decimals those are.
    auto scientific = std::to_chars(buffer, buffer + sizeof buffer, value,
                                    std::chars_format::scientific, SignificantDigits - 1);
    const std::string_view text(buffer, static_cast<std::size_t>(scientific.ptr - buffer));
    const int exponent = std::atoi(std::string(text.substr(text.find('e') + 1)).c_str());
    const int decimals = exponent >= SignificantDigits - 1 ? 0 : SignificantDigits - 1 - exponent;

    auto fixed =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    std::string result(buffer, fixed.ptr);
    if (result.find('.') != std::string::npos) {
        result.erase(result.find_last_not_of('0') + 1);
        if (result.back() == '.') result.pop_back();
    }
    return result;
}

}  // namespace

QChar UserDecimalSeparator() {
    const QString point = QLocale().decimalPoint();
    return point.isEmpty() ? QChar('.') : point.front();
}

CoreClockReading CoreClockReadingFor(std::uint64_t counterDifference) {
    const auto ticks = static_cast<std::uint32_t>(counterDifference);  // only the low 32 bits
    const long double mhz = static_cast<long double>(ticks) / TicksPerMhzOverSleep;
    // Every separator is one character, so cutting before it is put in cuts the same digits.
    std::string figure = GeneralText(mhz).substr(0, std::size_t(TextLimit));
    return {std::move(figure), static_cast<double>(mhz)};
}

QString CoreClockTextOf(const CoreClockReading& reading, QChar decimalSeparator) {
    return QString::fromStdString(reading.figure).replace(QChar('.'), decimalSeparator);
}

QString CoreClockTextFor(std::uint64_t counterDifference, QChar decimalSeparator) {
    return CoreClockTextOf(CoreClockReadingFor(counterDifference), decimalSeparator);
}

CoreClockReading MeasureCoreClock() {
    platform::Sleep(10);
    const platform::PriorityClass priorityClass = platform::GetPriorityClass();
    const platform::ThreadPriority threadPriority = platform::GetThreadPriority();
    platform::SetPriorityClass(platform::PriorityClass::RealTime);
    platform::SetThreadPriority(platform::ThreadPriority::TimeCritical);

    const std::uint64_t start = platform::ReadTimeStampCounter();
    platform::Sleep(500);
    const std::uint64_t end = platform::ReadTimeStampCounter();

    platform::SetThreadPriority(threadPriority);
    platform::SetPriorityClass(priorityClass);
    return CoreClockReadingFor(end - start);
}
