#pragma once
// A diagnostic test's verdict as a value: how the test ended and the errors it counted. The panel's
// closing word, the report's rows, its summary and the JSON document are all made from this.
#include <cstdint>

enum class VerdictKind {
    Ok,       // ran to its end without errors: "done: Ok"
    Errors,   // ran to its end with errors: "done: N errors"
    Stopped,  // a stop was asked for while it ran: "stopped", "stopped: N errors"
    NotRun,   // ticked, but the pass ended before its turn
};

struct TestVerdict {
    VerdictKind kind = VerdictKind::NotRun;
    std::int64_t errors = 0;

    bool Ok() const { return kind == VerdictKind::Ok; }
    friend bool operator==(const TestVerdict&, const TestVerdict&) = default;
};

// The verdict of a test that returned `errors`, with or without a stop asked for while it ran.
TestVerdict VerdictOf(std::int64_t errors, bool stopped);
