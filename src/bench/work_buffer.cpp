#include "bench/work_buffer.h"

alignas(4096) std::int64_t WorkBuffer[WorkBufferLength];

namespace {

// Page faults are not memory work: take every first-touch fault of the buffer here, at start-up,
// so that no timed pass pays for them. A write (a read would only map the shared zero page) of the
// value already there keeps every element zero.
const bool pagesCommitted = [] {
    constexpr std::size_t elementsPerPage = 4096 / sizeof(std::int64_t);
    for (std::size_t i = 0; i < WorkBufferLength; i += elementsPerPage)
        static_cast<volatile std::int64_t&>(WorkBuffer[i]) = 0;
    return true;
}();

}  // namespace
