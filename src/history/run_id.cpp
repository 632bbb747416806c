/*
 * Makes and checks the textual ids of runs. A new id takes its 16 bytes from the kernel's random
 * source, while a content id takes them from a SHA-1 over a fixed sequence of length-marked
 * fields. Both then overwrite the version and variant bits and share one formatter, whose output
 * has the form that IsRunId accepts.
 */
#include "history/run_id.h"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>

#include "history/sha1.h"

namespace history {

namespace {

// Two digits a byte and a dash before bytes 4, 6, 8 and 10 give 32 + 4 = 36 characters, with
// dashes at positions 8, 13, 18 and 23. IsRunId relies on the same layout.
std::string UuidText(const std::array<std::uint8_t, 16>& bytes) {
    constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 0x0f];
    }
    return text;
}

// Each field with its length before it, so that no two runs give the same text.
void AddField(std::string& text, std::string_view field) {
    // "ab" then "c" gives "2:ab", "1:c", while "a" then "bc" gives "1:a", "2:bc"; merely joined,
    // both would read "abc".
    text += std::to_string(field.size());
    text += ':';
    text += field;
    text += '\n';
}

void AddField(std::string& text, std::int64_t number) {
    AddField(text, std::to_string(number));
}

// The namespace of these ids (a version-4 UUID made for it once).
constexpr std::array<std::uint8_t, 16> ContentIdNamespace{
    0x5c, 0x2e, 0x8b, 0x61, 0x3f, 0x0d, 0x4a, 0x9e, 0xb7, 0x14, 0xc6, 0x02, 0xd8, 0x73, 0x5a, 0xe1};

}  // namespace

// The fields, their order and their text forms are all part of the id: changing one gives the same
// stored run another id, and an import would then no longer recognise it. The machine's id and
// host name do not enter it.
std::string ContentRunId(const RunRecord& run, int occurrence) {
    std::string name(ContentIdNamespace.begin(), ContentIdNamespace.end());
    AddField(name, run.finishedAt);
    AddField(name, run.programVersion);
    AddField(name, run.source);
    AddField(name, run.machine.processorName);
    AddField(name, run.machine.logicalProcessors);
    AddField(name, std::int64_t(run.machine.physicalMemory));
    AddField(name, run.machine.kernelRelease);
    for (const std::int64_t figure : std::initializer_list<std::int64_t>{
             run.aluScore, run.fpuScore, run.mtScore, run.totalScore, run.mtInstances})
        AddField(name, figure);
    if (run.coreClockMhz) {
        char number[32];
        // to_chars does not depend on the locale, so the id is the same under any user's settings.
        // It writes no terminating zero, hence the length taken from the end pointer.
        const auto written = std::to_chars(number, number + sizeof number, *run.coreClockMhz);
        AddField(name, std::string_view(number, std::size_t(written.ptr - number)));
    } else {
        AddField(name, "none");
    }
    AddField(name, run.importedAt);
    for (const WorkloadResult& w : run.workloads) {
        AddField(name, w.group);
        AddField(name, w.name);
        // A missing time is written as a word, so it differs from a measured 0.
        AddField(name, w.ms ? std::to_string(*w.ms) : "none");
        AddField(name, w.figure);
    }
    AddField(name, occurrence);
    const std::array<std::uint8_t, 20> digest = Sha1(name);
    std::array<std::uint8_t, 16> bytes{};
    // SHA-1 gives 20 bytes and a UUID holds 16; the last four are dropped.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = digest[i];
    // The upper half of the byte gives way to the version and the lower half stays: 0xa7 becomes
    // 0x57.
    bytes[6] = std::uint8_t((bytes[6] & 0x0f) | 0x50);  // version 5
    // Only the top two bits are replaced, so 0xff becomes 0xbf and this group of the text begins
    // with 8, 9, a or b.
    bytes[8] = std::uint8_t((bytes[8] & 0x3f) | 0x80);  // the RFC 4122 variant
    return UuidText(bytes);
}

std::string NewRunId() {
    std::array<std::uint8_t, 16> bytes{};
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        // getrandom may deliver fewer bytes than asked for or be interrupted by a signal, so the
        // loop goes on from `filled` until the array is full. Other errors throw, so no id is made
        // from partly filled bytes.
        const ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error("no random numbers for a run id");
        }
        filled += std::size_t(got);
    }
    bytes[6] = std::uint8_t((bytes[6] & 0x0f) | 0x40);  // version 4
    bytes[8] = std::uint8_t((bytes[8] & 0x3f) | 0x80);  // the RFC 4122 variant
    return UuidText(bytes);
}

bool IsRunId(std::string_view text) {
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-') return false;
        } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

}  // namespace history
