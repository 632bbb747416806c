#include "app/modes/stress_mode.h"

#include <csignal>
#include <cstring>
#include <unistd.h>

#include "app/cli/command_line.h"
#include "app/latency/latency_plot_painter.h"
#include "app/latency/stress_plot_scene.h"
#include "app/output/atomic_file.h"
#include "app/output/console.h"
#include "app/output/run_metrics.h"
#include "app/output/stress_summary.h"
#include "app/results/stress_keeping.h"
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
    if (number == SIGINT) return "SIGINT";
    if (number == SIGTERM) return "SIGTERM";
    return number != 0 ? "signal " + std::to_string(number) : "";
}

StopSignal processStop;
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

extern "C" void OnStopSignal(int number) {
    processStop.number.store(number);
    processStop.requested.store(true);
}

// SIGINT and SIGTERM stop the run for as long as the object lives.
class StopSignalsCaught {
public:
    StopSignalsCaught() {
        struct sigaction action {};
        action.sa_handler = OnStopSignal;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &previousInt_);
        sigaction(SIGTERM, &action, &previousTerm_);
    }
    ~StopSignalsCaught() {
        sigaction(SIGINT, &previousInt_, nullptr);
        sigaction(SIGTERM, &previousTerm_, nullptr);
    }
    StopSignalsCaught(const StopSignalsCaught&) = delete;
    StopSignalsCaught& operator=(const StopSignalsCaught&) = delete;

private:
    struct sigaction previousInt_ {};
    struct sigaction previousTerm_ {};
};

}  // namespace

int RunStressMode(const StressRequest& request, const StressStreams& streams, const StopSignal& stop,
                  const std::optional<StressFault>& fault) {
    ReportConsole console(streams.out, streams.err, streams.terminal);
    StressPlan plan;
    plan.processors = platform::AllowedProcessors();
    plan.threads = ResolveThreadCount(request.threads, unsigned(plan.processors.size()));
    plan.duration = request.duration;
    plan.fault = fault;

    const std::uint64_t available = platform::GlobalMemoryStatus().availPhys;
    if (request.memory) {
        const auto bytes = ParseStressMemory(*request.memory, available, StressMinimumBytes(plan.threads));
        if (!bytes.value) {
            console.Warning("kestrovia: " + bytes.error);
            return kMisuseExitCode;
        }
        plan.bytes = *bytes.value;
    } else {
        plan.bytes = DefaultStressMemory(available, plan.threads);
    }

    // A plot or metrics file that cannot be written is said before the run, not after it.
    for (const std::string& file : {request.plotFile, request.metricsFile}) {
        if (file.empty()) continue;
        if (const std::string error = CheckFileWritable(file); !error.empty()) {
            console.Warning("kestrovia: " + error);
            return 1;
        }
    }
    LiveLine live(console, plan.duration);
    const StressSummary summary =
        RunStress(plan, stop.requested, [&](const StressProgress& progress) { live.Show(progress); });
    console.EndProgress();

    const std::string signal = summary.cutShort ? SignalName(stop.number.load()) : "";
    console.Text(request.json ? StressSummaryJson(summary, signal) : StressSummaryText(summary, signal));
    if (!request.store.empty()) {
        const std::string warning = KeepStressRun(request.store, summary, request.duration,
                                                  StressVerdictText(summary), kCommandLineSource);
        if (!warning.empty()) console.Warning("kestrovia: " + warning);
    }
    if (!request.plotFile.empty()) {
        if (const std::string error = WriteLatencyPlot(StressPlotScene(summary.timeline, 720, 560), request.plotFile);
            !error.empty()) {
            console.Warning("kestrovia: " + error);
            return 1;
        }
    }
    if (!request.metricsFile.empty()) {
        RunMetrics metrics;
        metrics.finishedAt = SecondsSinceEpoch();
        metrics.stress = summary;
        if (const std::string error = WriteFileAtomically(request.metricsFile, RunMetricsText(metrics));
            !error.empty()) {
            console.Warning("kestrovia: " + error);
            return 1;
        }
    }
    return summary.Passed() ? 0 : 1;
}

int RunStressCommand(StressRequest request) {
    const StopSignalsCaught caught;
    if (request.save) {
        request.store = history::StorePathFromEnvironment();
        if (request.store.empty()) std::fprintf(stderr, "kestrovia: the run will not be saved: %s\n", history::kNoStorePlace);
    }
    return RunStressMode(request, {stdout, stderr, isatty(STDERR_FILENO) == 1}, processStop);
}
