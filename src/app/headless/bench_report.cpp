#include "app/headless/bench_report.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "app/files/console.h"
#include "app/format/text_rows.h"
#include "app/headless/message_points.h"
#include "app/headless/page_output.h"
#include "app/headless/scoped_watch.h"
#include "app/window/activity.h"
#include "app/window/form1.h"
#include "app/window/layout_captions.h"
#include "app/window/run_texts.h"
#include "bench/benchmark_run.h"
#include "toolkit/application.h"

namespace {

constexpr std::size_t kRowIndent = 4;
constexpr std::size_t kGroupIndent = 2;

// The system results as the window shows them: "0" from "RUN" until the run has scored.
std::array<std::pair<std::string, std::int32_t>, 4> SystemScores(const BenchmarkRun& run) {
    const auto shown = [&run](std::int32_t score) { return run.scored ? score : 0; };
    return {{{"ALU Score", shown(run.aluScore)},
             {"FPU Score", shown(run.fpuScore)},
             {"MT Score", shown(run.mtScore)},
             {"Total Score", shown(run.totalScore)}}};
}

// What has been printed of one group of results.
struct GroupState {
    std::vector<std::string> labels;  // the rows' titles, from the workload records
    std::string captionBefore;        // the group box's caption when "RUN" was pressed
    std::vector<bool> printed;
    bool headed = false;
    bool captionPrinted = false;
};

// A system result's label: the multi-thread score's names the instance count once a run has.
std::string SystemLabel(const TForm1& form, std::size_t i) {
    return i == 2 ? Trimmed(form.benchmarkTexts.mtScoreName) : RowLabel(SystemResults.rows[i]);
}

// Prints a run as it goes from the run's own events: a single-thread result as soon as it is
// known, a group's caption once it has scored, the rest when the last worker has ended.
class BenchmarkPrinter {
  public:
    BenchmarkPrinter(TForm1& form, ReportConsole& console, bool printText)
        : form_(form), console_(console), printText_(printText) {
        std::vector<std::string> labels;
        const BenchmarkRun run = CurrentBenchmarkRun(*form.benchmarkState);
        for (std::size_t g = 0; g < GroupNames.size(); ++g) {
            GroupState& group = groups_.emplace_back();
            for (const ResultRow& row : GroupRows(run, g)) group.labels.emplace_back(row.title);
            group.captionBefore = form.benchmarkTexts.groupCaptions[g];
            group.printed.assign(group.labels.size(), false);
            labels.insert(labels.end(), group.labels.begin(), group.labels.end());
        }
        for (std::size_t i = 0; i < SystemResults.rows.size(); ++i)
            labels.push_back(SystemLabel(form, i));
        width_ = LabelWidth(labels);
    }

    void Begin() { Print(PageTitle(kBenchmarkPage)); }

    BenchmarkEvents Events() {
        BenchmarkEvents events;
        events.workloadStarted = [this](std::size_t workload) { ShowProgress(workload); };
        events.workloadDone = [this](std::size_t workload, std::int32_t result) {
            const RowPlace place = PlaceOf(WorkloadRecords, workload);
            PrintRow(groups_[place.group], place.row, result);
        };
        // The multi-thread group's caption follows its rows, printed when the run has ended.
        events.groupScored = [this](std::size_t g) {
            if (g >= kSingleThreadGroups) return;
            GroupState& group = groups_[g];
            if (!group.captionPrinted && AllPrinted(group) && Caption(g) != group.captionBefore)
                PrintCaption(group, g);
        };
        return events;
    }

    // Once the last worker instance has ended: whatever is not printed yet, as the window shows it.
    void Finish() {
        console_.EndProgress();
        const BenchmarkRun run = CurrentBenchmarkRun(*form_.benchmarkState);
        for (std::size_t g = 0; g < groups_.size(); ++g) {
            GroupState& group = groups_[g];
            const std::vector<ResultRow> rows = GroupRows(run, g);
            for (std::size_t r = 0; r < group.printed.size(); ++r) {
                if (!group.printed[r]) PrintRow(group, r, rows[r].figure);
            }
            if (!group.captionPrinted && Caption(g) != group.captionBefore) PrintCaption(group, g);
        }
        Print(std::string(kGroupIndent, ' ') + LayoutCaption(SystemResults.box));
        const auto scores = SystemScores(run);
        for (std::size_t i = 0; i < scores.size(); ++i) {
            Print(AlignedRow(SystemLabel(form_, i), std::to_string(scores[i].second), width_,
                             kRowIndent));
        }
        Print(std::string(kGroupIndent, ' ') + form_.benchmarkTexts.status);
    }

  private:
    static constexpr std::size_t kSingleThreadGroups = 2;

    std::string Caption(std::size_t g) const { return form_.benchmarkTexts.groupCaptions[g]; }
    static bool AllPrinted(const GroupState& group) {
        for (const bool printed : group.printed) {
            if (!printed) return false;
        }
        return true;
    }

    void Print(const std::string& line) {
        if (printText_) console_.Line(line);
    }

    void PrintRow(GroupState& group, std::size_t r, std::int32_t value) {
        if (!group.headed) Print(std::string(kGroupIndent, ' ') + group.captionBefore);
        group.headed = true;
        Print(AlignedRow(group.labels[r], std::to_string(value), width_, kRowIndent));
        group.printed[r] = true;
    }

    void PrintCaption(GroupState& group, std::size_t g) {
        Print(std::string(kGroupIndent, ' ') + Caption(g));
        group.captionPrinted = true;
    }

    // Workload i of 24, by the row that names it.
    void ShowProgress(std::size_t workload) {
        std::size_t total = 0;
        for (const GroupState& group : groups_) total += group.printed.size();
        const RowPlace place = PlaceOf(WorkloadRecords, workload);
        console_.Progress("Benchmark: workload " + std::to_string(workload + 1) + " of " +
                          std::to_string(total) + ", " + groups_[place.group].labels[place.row]);
    }

    TForm1& form_;
    ReportConsole& console_;
    bool printText_;
    std::vector<GroupState> groups_;
    std::size_t width_ = 0;
};

}  // namespace

Json RunBenchmarkReport(TForm1& form, ReportConsole& console, bool printText) {
    form.frame.lowerPages->SetActivePage(form.frame.benchmark);
    BenchmarkPrinter printer(form, console, printText);
    printer.Begin();
    {
        const ScopedWatch watching(form.BenchmarkWatch, printer.Events());
        form.benchmark.run->Click();
        // The handler returns while the last test's instances still run; they score when they
        // end.
        WaitUntil([] { return CurrentActivity() == Activity::None; },
                  std::chrono::milliseconds(50));
        Application->ProcessMessages();
    }
    printer.Finish();
    return BenchmarkJson(form);
}

Json BenchmarkJson(const TForm1& form) {
    return BenchmarkJson(CurrentBenchmarkRun(*form.benchmarkState), form.benchmarkTexts);
}

Json BenchmarkJson(const BenchmarkRun& run, const BenchmarkTexts& texts) {
    Json page = Json::Object();
    const std::array<std::int32_t, 3> scores{run.aluScore, run.fpuScore, run.mtScore};
    for (std::size_t g = 0; g < GroupNames.size(); ++g) {
        const std::vector<ResultRow> rows = GroupRows(run, g);
        // A group's score exists once every workload of the group has its time; the multi-thread
        // group's once the run has scored.
        const bool scored =
            g == MultiThreadGroup
                ? run.scored
                : std::ranges::all_of(rows, [](const ResultRow& row) { return row.ms != 0; });
        Json& entry = page.Add(GroupNames[g], Json::Object());
        entry.Add("caption", Json::String(texts.groupCaptions[g]));
        // The multi-thread figure has no unit, as its caption shows it.
        entry.Add("score", FigureJson(!scored                 ? PageFigure::Text("")
                                      : g != MultiThreadGroup ? PageFigure::Whole(scores[g], "Mark")
                                                              : PageFigure::Whole(scores[g])));
        std::vector<FigureRow> figures;
        for (const ResultRow& row : rows)
            figures.push_back({std::string(row.title), PageFigure::Whole(row.figure)});
        entry.Add("results", RowsJson(figures));
    }
    Json& system = page.Add(Trimmed(LayoutCaption(SystemResults.box)), Json::Object());
    for (const auto& [key, score] : SystemScores(run))
        system.Add(key, FigureJson(PageFigure::Whole(score)));
    system.Add("mtInstances", run.mtInstances != 0 ? Json::Integer(run.mtInstances) : Json::Null());
    page.Add("status", Json::String(texts.status));
    return page;
}
