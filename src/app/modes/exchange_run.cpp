/*
 * Moves stored runs out to a file with one line for each run, and reads such lines back into the
 * store. On export the store hands its records to two callbacks, which write lines into a spool
 * file that is then put in place of the target. Import runs the other way: the store asks for the
 * next run, and a callback takes lines from LineReader and parses them until the file ends. Errors
 * returned as text go through Failed to the error output and give exit code 1.
 */
#include "app/modes/exchange_run.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/cli/command_line.h"
#include "app/documents/run_lines.h"
#include "app/files/atomic_file.h"
#include "app/files/spool_file.h"
#include "app/format/printable_text.h"
#include "app/modes/run_line_reader.h"
#include "history/run_exchange.h"

namespace {

// Returns the exit code itself, so a caller can report and leave in one statement.
int Failed(const std::string& error) {
    std::fprintf(stderr, "kestrovia: %s\n", error.c_str());
    return 1;
}

std::string Runs(long long count) {
    return std::to_string(count) + (count == 1 ? " run" : " runs");
}

// Lines of a file of any size in a small buffer; a line longer than any run is refused, so that a
// file without newlines cannot take the memory.
class LineReader {
  public:
    // 1,048,576 bytes, not counting the newline.
    static constexpr std::size_t kLongestLine = 1 << 20;

    // The descriptor is only borrowed: the caller opens it and closes it after the last line.
    LineReader(int descriptor, std::string name)
        : descriptor_(descriptor), name_(std::move(name)) {}

    // The next line without its newline; false at the end. Throws ImportRefused.
    bool Next(std::string& line) {
        line.clear();
        for (;;) {
            // Refilled only once the buffered bytes are all handed out, so the read overwrites
            // nothing still needed. A line that crosses the buffer's end has its first part in
            // `line` already.
            if (position_ == filled_) {
                // For "a" and "b" with one newline between them, the calls give "a", then "b" from
                // here, then false. A file that ends in a newline yields no extra empty line.
                if (ended_) {
                    // A last line without its newline counts as a line too.
                    if (line.empty()) return false;
                    ++number_;
                    return true;
                }
                const ssize_t got = read(descriptor_, buffer_, sizeof buffer_);
                if (got < 0) {
                    // A signal interrupted the read before it delivered anything, so it is simply
                    // tried again.
                    if (errno == EINTR) continue;
                    throw history::ImportRefused("'" + name_ +
                                                 "' cannot be read: " + std::strerror(errno));
                }
                position_ = 0;
                filled_ = std::size_t(got);
                // At the end both positions are 0, so later calls come straight back to the check
                // above without reading again.
                ended_ = got == 0;
                continue;
            }
            const char* start = buffer_ + position_;
            const auto* newline =
                static_cast<const char*>(std::memchr(start, '\n', filled_ - position_));
            const std::size_t taken = newline ? std::size_t(newline - start) : filled_ - position_;
            // Checked before appending, so the line never grows past the limit. The number is one
            // ahead because this line has not been counted yet.
            if (line.size() + taken > kLongestLine)
                throw history::ImportRefused("line " + std::to_string(number_ + 1) + " of '" +
                                             name_ + "' is longer than any run");
            line.append(start, taken);
            // The extra one steps over the newline, which is not part of the line.
            position_ += taken + (newline ? 1 : 0);
            if (newline) {
                ++number_;
                return true;
            }
        }
    }
    long long Number() const { return number_; }

  private:
    int descriptor_;
    std::string name_;
    char buffer_[1 << 16];
    std::size_t position_ = 0, filled_ = 0;
    bool ended_ = false;
    long long number_ = 0;  // lines read so far
};

}  // namespace

// Nothing touches the target until the store has been read to its end without an error.
int RunExport(const CommandLine& options) {
    const auto store = history::StorePathFromEnvironment();
    if (store.empty()) return Failed(history::kNoStorePlace);
    // Line by line into a file without a name, then into place whole: a long history needs no
    // memory of its size, and a store that fails half way leaves the target as it was.
    SpoolFile lines;
    if (lines.File() == nullptr) return Failed(lines.Error());
    const auto put = [&lines](const std::string& line) {
        std::fwrite(line.data(), 1, line.size(), lines.File());
    };
    long long runs = 0, stressRuns = 0;
    // Each kind of record has its own callback, but both write to the same spool, so the lines
    // keep the order in which the records are delivered.
    const std::string error = history::ReadForExport(
        store, options.since,
        [&](const history::RunRecord& run) {
            put(RunLine(run));
            ++runs;
        },
        [&](const history::StressRecord& run) {
            put(StressRunLine(run));
            ++stressRuns;
        });
    if (!error.empty()) return Failed(error);
    // Writing leaves the file position at the end, so it goes back to the start before the
    // descriptor is handed over for copying.
    if (const std::string failed = lines.Rewind(); !failed.empty()) return Failed(failed);
    if (const std::string failed =
            WriteFileAtomicallyFrom(options.exchangeFile, lines.Descriptor());
        !failed.empty())
        return Failed(failed);
    // The file is opened by its path as given; only the message shows it through PrintableText.
    std::printf("Exported %s (%lld benchmark, %lld stress) into %s\n",
                Runs(runs + stressRuns).c_str(), runs, stressRuns,
                PrintableText(options.exchangeFile).c_str());
    return 0;
}

int RunImport(const CommandLine& options) {
    const auto store = history::StorePathFromEnvironment();
    if (store.empty())
        return Failed(std::string("nothing was imported: ") + history::kNoStorePlace);
    const std::string name = PrintableText(options.exchangeFile);
    // Not a folder, a fifo or a device: O_NONBLOCK keeps the open of a fifo from waiting.
    const int descriptor = open(options.exchangeFile.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) return Failed("cannot read '" + name + "': " + std::strerror(errno));
    // Asks about the open descriptor, not the path, so the file checked is the very file read
    // below.
    struct stat status {};
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(descriptor);
        return Failed("cannot read '" + name + "': it is not a plain file");
    }
    // Clears this one flag and keeps the others; it was wanted only for the open.
    fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    LineReader lines(descriptor, name);
    std::string line;
    history::ImportCounts counts;
    const std::string error = history::ImportRuns(
        store,
        [&](history::ImportedRun& run) {
            while (lines.Next(line)) {
                // The carriage return makes an empty line with a Windows ending blank too. Skipped
                // lines still count, so the numbers in messages match the file.
                if (line.find_first_not_of(" \t\r") == std::string::npos) continue;  // a blank line
                // Only parsing is inside the try: its errors lack the place in the file, while
                // those from LineReader already name the file and must not be wrapped twice.
                try {
                    run = ReadRunLine(line);
                } catch (const history::ImportRefused& refused) {
                    throw history::ImportRefused("line " + std::to_string(lines.Number()) +
                                                 " of '" + name + "': " + refused.what());
                }
                return true;
            }
            return false;
        },
        counts);
    // Closed before the error is looked at, so that both ways out release it.
    close(descriptor);
    if (!error.empty()) return Failed(error);
    // Runs found in the file, new or not: 7 added and 3 already stored make 10.
    const long long read = counts.added + counts.alreadyStored;
    if (read == 0) {
        std::printf("'%s' holds no runs: nothing imported\n", name.c_str());
    } else if (counts.added == 0) {
        // One run reads "its one run is already stored", five read "all 5 are already stored". The
        // temporary string lives until printf returns, so its pointer stays valid.
        std::printf(
            "Imported 0 runs from '%s': %s already stored\n", name.c_str(),
            read == 1 ? "its one run is" : ("all " + std::to_string(read) + " are").c_str());
    } else if (counts.alreadyStored == 0) {
        std::printf("Imported %s from '%s'\n", Runs(counts.added).c_str(), name.c_str());
    } else {
        std::printf("Imported %s from '%s' (%lld already stored, left out)\n",
                    Runs(counts.added).c_str(), name.c_str(),
                    static_cast<long long>(counts.alreadyStored));
    }
    // A file without runs, or with runs that are all stored already, still counts as success, so
    // the same import can be repeated.
    return 0;
}
