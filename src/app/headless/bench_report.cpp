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
#include "app/window/activity.h"
#include "app/window/form1.h"
#include "app/window/layout_captions.h"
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
    const GroupControls* controls;
    std::string captionBefore;  // the group box's caption when "RUN" was pressed
    std::vector<bool> printed;
    bool headed = false;
    bool captionPrinted = false;
};

class BenchmarkPrinter {
  public:
    BenchmarkPrinter(TForm1& form, ReportConsole& console, bool printText)
        : form_(form), console_(console), printText_(printText) {
        std::vector<std::string> labels;
        for (const GroupControls& group : BenchmarkGroups) {
            groups_.push_back(
                {&group, CaptionOf(form, group.box), std::vector<bool>(group.rows.size(), false)});
            for (const RowControls& row : group.rows) labels.push_back(ReadRow(form, row).label);
        }
        for (const RowControls& row : SystemResults.rows)
            labels.push_back(ReadRow(form, row).label);
        width_ = LabelWidth(labels);
    }

    void Begin() { Print(PageTitle(kBenchmarkPage)); }

    // While the handler runs: the single-thread results are final as soon as their panels leave
    // the "0" the run put there.
    void Visit() {
        for (std::size_t g = 0; g < kSingleThreadGroups; ++g) {
            GroupState& group = groups_[g];
            for (std::size_t r = 0; r < group.printed.size(); ++r) {
                if (!group.printed[r] && Value(group, r) != "0") PrintRow(group, r);
            }
            if (!group.captionPrinted && AllPrinted(group) && Caption(group) != group.captionBefore)
                PrintCaption(group);
        }
        ShowProgress();
    }

    // Once the last worker instance has ended: whatever is not printed yet, as the window shows it.
    void Finish() {
        console_.EndProgress();
        for (GroupState& group : groups_) {
            for (std::size_t r = 0; r < group.printed.size(); ++r) {
                if (!group.printed[r]) PrintRow(group, r);
            }
            if (!group.captionPrinted && Caption(group) != group.captionBefore) PrintCaption(group);
        }
        Print(std::string(kGroupIndent, ' ') + CaptionOf(form_, SystemResults.box));
        const auto scores = SystemScores(CurrentBenchmarkRun());
        for (std::size_t i = 0; i < scores.size(); ++i) {
            Print(AlignedRow(ReadRow(form_, SystemResults.rows[i]).label,
                             std::to_string(scores[i].second), width_, kRowIndent));
        }
        Print(std::string(kGroupIndent, ' ') + form_.frame.status->Caption().toStdString());
    }

  private:
    static constexpr std::size_t kSingleThreadGroups = 2;

    std::string Value(const GroupState& group, std::size_t r) const {
        return CaptionOf(form_, group.controls->rows[r].value);
    }
    std::string Caption(const GroupState& group) const {
        return CaptionOf(form_, group.controls->box);
    }
    static bool AllPrinted(const GroupState& group) {
        for (const bool printed : group.printed) {
            if (!printed) return false;
        }
        return true;
    }

    void Print(const std::string& line) {
        if (printText_) console_.Line(line);
    }

    void PrintRow(GroupState& group, std::size_t r) {
        if (!group.headed) Print(std::string(kGroupIndent, ' ') + group.captionBefore);
        group.headed = true;
        const std::size_t g = std::size_t(group.controls - BenchmarkGroups.data());
        const BenchmarkRun run = CurrentBenchmarkRun();
        const std::int32_t value = g == 2 ? run.mt[r] : run.SingleThreadResult(g * GroupSize + r);
        Print(AlignedRow(ReadRow(form_, group.controls->rows[r]).label, std::to_string(value),
                         width_, kRowIndent));
        group.printed[r] = true;
    }

    void PrintCaption(GroupState& group) {
        Print(std::string(kGroupIndent, ' ') + Caption(group));
        group.captionPrinted = true;
    }

    // Workload i of 24: the first single-thread test not finished yet, or else the multi-thread
    // test started last (its panel has left the "0" of the reset).
    void ShowProgress() {
        int total = 0;
        int current = 0;
        const RowControls* running = nullptr;
        bool singleThreadPending = false;
        for (std::size_t g = 0; g < groups_.size(); ++g) {
            const GroupState& group = groups_[g];
            const bool multiThread = g >= kSingleThreadGroups;
            for (std::size_t r = 0; r < group.printed.size(); ++r) {
                ++total;
                const bool found = multiThread ? !singleThreadPending && Value(group, r) != "0"
                                               : !singleThreadPending && !group.printed[r];
                if (!found) continue;
                singleThreadPending = !multiThread;
                current = total;
                running = &group.controls->rows[r];
            }
        }
        if (!running) return;
        console_.Progress("Benchmark: workload " + std::to_string(current) + " of " +
                          std::to_string(total) + ", " + ReadRow(form_, *running).label);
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
        const MessagePointWatch watch([&printer] { printer.Visit(); });
        form.benchmark.run->Click();
    }
    // The handler returns while the last test's instances still run; they score when they end.
    WaitUntil([] { return CurrentActivity() == Activity::None; }, std::chrono::milliseconds(50),
              [&printer] { printer.Visit(); });
    Application->ProcessMessages();
    printer.Finish();
    return BenchmarkJson(form);
}

Json BenchmarkJson(const TForm1& form) {
    const BenchmarkRun run = CurrentBenchmarkRun();
    Json page = Json::Object();
    // A group's score exists once every workload of the group has its time; the multi-thread
    // group's once the run has scored.
    const auto timed = [&run](std::size_t first) {
        return std::all_of(run.singleThreadMs.begin() + first,
                           run.singleThreadMs.begin() + first + GroupSize,
                           [](std::int32_t ms) { return ms != 0; });
    };
    const std::array<std::optional<std::int32_t>, 3> scores{
        timed(0) ? std::optional(run.aluScore) : std::nullopt,
        timed(GroupSize) ? std::optional(run.fpuScore) : std::nullopt,
        run.scored ? std::optional(run.mtScore) : std::nullopt};
    for (std::size_t g = 0; g < BenchmarkGroups.size(); ++g) {
        Json& entry = page.Add(GroupNames[g], Json::Object());
        entry.Add("caption", Json::String(CaptionOf(form, BenchmarkGroups[g].box)));
        // The multi-thread figure has no unit, as its caption shows it.
        entry.Add("score", FigureJson(!scores[g] ? PageFigure::Text("")
                                      : g < 2    ? PageFigure::Whole(*scores[g], "Mark")
                                                 : PageFigure::Whole(*scores[g])));
        std::vector<FigureRow> rows;
        for (std::size_t i = 0; i < GroupSize; ++i) {
            const bool threaded = g == 2;
            const std::string_view title = threaded ? ThreadedRecord(int(i) + 1).twin->title
                                                    : WorkloadRecords[g * GroupSize + i].title;
            const std::int32_t value =
                threaded ? run.mt[i] : run.SingleThreadResult(g * GroupSize + i);
            rows.push_back({std::string(title), PageFigure::Whole(value)});
        }
        entry.Add("results", RowsJson(rows));
    }
    Json& system = page.Add(Trimmed(LayoutCaption(SystemResults.box)), Json::Object());
    for (const auto& [key, score] : SystemScores(run))
        system.Add(key, FigureJson(PageFigure::Whole(score)));
    system.Add("mtInstances", run.mtInstances != 0 ? Json::Integer(run.mtInstances) : Json::Null());
    page.Add("status", Json::String(form.frame.status->Caption().toStdString()));
    return page;
}
