#include "app/modes/stress_mode.h"

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>

#include "app/charts/latency_plot_painter.h"
#include "app/charts/stress_plot_scene.h"
#include "app/cli/command_line.h"
#include "app/documents/run_metrics.h"
#include "app/documents/stress_summary.h"
#include "app/files/atomic_file.h"
#include "app/files/console.h"
#include "app/files/named_files.h"
#include "app/format/fixed_decimal.h"
#include "app/program/stop_signals.h"
#include "app/results/stress_keeping.h"
#include "app/results/this_machine.h"
#include "history/result_store.h"
#include "platform/affinity.h"
#include "platform/memory_status.h"

namespace {

using namespace std::chrono_literals;

// Where a stress run from the command line was started, in the history.
constexpr const char* kCommandLineSource = "command line";

// What goes on standard error while the run lasts.
class LiveLine {
  public:
    LiveLine(ReportConsole& console, std::chrono::milliseconds duration)
        : console_(console), duration_(duration) {}

    void Show(const StressProgress& progress) {
        const std::string line = StressProgressLine(progress, duration_);
        if (console_.ProgressShown()) {
            console_.Progress(line);
        } else if (progress.elapsed >= nextMinute_) {
            console_.Warning(line);
            nextMinute_ += 1min;
        }
    }

  private:
    ReportConsole& console_;
    std::chrono::milliseconds duration_;
    std::chrono::duration<double> nextMinute_ = 1min;
};

std::string SignalName(int number) {
    if (number == 0) return "";
    const char* abbreviation = sigabbrev_np(number);
    return abbreviation ? "SIG" + std::string(abbreviation) : "signal " + std::to_string(number);
}

StopSignal processStop;
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

// More threads than this many per processor only share the processors: the run loads nothing more
// and takes longer to start and to stop.
constexpr unsigned kThreadsPerProcessor = 8;

}  // namespace

int StressExitCode(const StressSummary& summary, int signal) {
    if (signal != 0) return InterruptedExitCode(signal);
    switch (summary.Verdict()) {
        case StressVerdict::Pass:
            return 0;
        case StressVerdict::Incomplete:
            return kStressIncompleteExitCode;
        case StressVerdict::Fail:
            return 1;
    }
    return 1;
}

int RunStressMode(const StressRequest& request, const StressStreams& streams,
                  const StopSignal& stop, const std::function<void(StressPlan&)>& testSeam) {
    ReportConsole console(streams.out, streams.err, streams.terminal);
    StressPlan plan;
    plan.processors = platform::AllowedProcessors();
    const unsigned allowed = std::max(1u, unsigned(plan.processors.size()));
    plan.threads = ResolveThreadCount(request.threads, allowed);
    if (plan.threads > kThreadsPerProcessor * allowed) {
        console.Warning("kestrovia: --stress takes at most " +
                        std::to_string(kThreadsPerProcessor) +
                        " threads per processor the process may run on: " +
                        std::to_string(kThreadsPerProcessor * allowed) + ", not " +
                        std::to_string(plan.threads));
        return kMisuseExitCode;
    }
    plan.duration = request.duration;

    const platform::MemoryStatus memory = platform::GlobalMemoryStatus();
    if (!memory.availPhys) {
        console.Warning(
            "kestrovia: cannot size the stress run: the available memory could not be read "
            "from /proc/meminfo");
        return 1;
    }
    if (request.memory) {
        const auto bytes =
            ParseStressMemory(*request.memory, *memory.availPhys, StressMinimumBytes(plan.threads));
        if (!bytes.value) {
            console.Warning("kestrovia: " + bytes.error);
            return kMisuseExitCode;
        }
        plan.bytes = *bytes.value;
        // Said rather than refused: a size that threads cannot share in whole pages (1G over three
        // threads) is what a user asks for, and runs a page or so per thread smaller.
        if (const std::uint64_t used = StressBufferBytes(plan.bytes, plan.threads);
            used != plan.bytes) {
            console.Warning("kestrovia: --memory " + *request.memory + " runs as " +
                            std::to_string(used) + " bytes (" + BinarySizeText(used) +
                            "): each thread takes a whole number of " +
                            std::to_string(kStressPageBytes / 1024) + " KiB pages");
        }
    } else {
        plan.bytes = DefaultStressMemory(*memory.availPhys, plan.threads);
    }
    if (testSeam) testSeam(plan);

    // A plot or metrics file that cannot be written is said before the run, not after it.
    if (!NamedFilesWritable({request.plotFile, request.metricsFile}, console)) return 1;
    LiveLine live(console, plan.duration);
    const StressSummary summary = RunStress(
        plan, stop.requested, [&](const StressProgress& progress) { live.Show(progress); });
    console.EndProgress();

    // A stop from outside the process (a test's) counts as Ctrl-C.
    const int signal =
        summary.cutShort ? (stop.number.load() != 0 ? stop.number.load() : SIGINT) : 0;
    console.Text(request.json ? StressSummaryJson(summary, SignalName(signal))
                              : StressSummaryText(summary, SignalName(signal)));
    // The run is over and said: what is still written (the store, a plot, metrics into a fifo
    // nobody reads) is cut by a signal as in every other mode.
    EndOnStopSignalsFromNowOn();
    if (!request.store.empty()) {
        const std::string warning = KeepStressRun(request.store, summary, request.duration,
                                                  StressVerdictText(summary), kCommandLineSource);
        if (!warning.empty()) console.Warning("kestrovia: " + warning);
    }
    int code = StressExitCode(summary, signal);
    if (!request.plotFile.empty()) {
        if (const std::string error =
                WriteLatencyPlot(StressPlotScene(summary.timeline, 720, 560), request.plotFile);
            !error.empty()) {
            console.Warning("kestrovia: " + error);
            if (signal == 0) code = 1;
        }
    }
    if (!request.metricsFile.empty()) {
        RunMetrics metrics;
        metrics.finishedAt = SecondsSinceEpoch();
        metrics.stress = summary;
        metrics.machine = ThisMachine();
        if (const std::string error =
                WriteFileAtomically(request.metricsFile, RunMetricsText(metrics));
            !error.empty()) {
            console.Warning("kestrovia: " + error);
            if (signal == 0) code = 1;
        }
    }
    if (signal != 0) SayInterrupted();
    return code;
}

int RunStressCommand(StressRequest request) {
    const StopSignalsToMode toTheRun(processStop.requested, processStop.number);
    if (request.save) {
        request.store = history::StorePathFromEnvironment();
        if (request.store.empty())
            std::fprintf(stderr, "kestrovia: the run will not be saved: %s\n",
                         history::kNoStorePlace);
    }
    return RunStressMode(request, {stdout, stderr, isatty(STDERR_FILENO) == 1}, processStop);
}
