#include "app/headless/bench_report.h"

#include <charconv>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "app/window/activity.h"
#include "app/window/form1.h"
#include "app/output/console.h"
#include "app/headless/message_points.h"
#include "app/headless/page_output.h"
#include "app/output/text_rows.h"
#include "bench/mt_instances.h"
#include "toolkit/application.h"

namespace {

constexpr std::size_t kRowIndent = 4;
constexpr std::size_t kGroupIndent = 2;

// The multi-thread score's label names the instance count, "MT Score 2T:" or "MT Score 4T:", and
// "MT Score:" before the first run; the JSON key stays "MT Score" and the count is a member.
struct MtScoreLabel {
    bool isMtScore = false;
    std::optional<int> instances;
};

MtScoreLabel ReadMtScoreLabel(std::string_view label) {
    constexpr std::string_view kPrefix = "MT Score";
    if (!label.starts_with(kPrefix)) return {};
    std::string_view rest = label.substr(kPrefix.size());
    if (rest.ends_with(':')) rest.remove_suffix(1);
    if (rest.size() >= 3 && rest.front() == ' ' && rest.back() == 'T') {
        int count = 0;
        const auto digits = rest.substr(1, rest.size() - 2);
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
        if (error == std::errc() && end == digits.data() + digits.size()) return {true, count};
    }
    return {true, std::nullopt};
}

// The figure of a group caption: "ALU Speed: 5000 Mark" -> "5000 Mark"; empty when it has none.
std::string CaptionFigure(const std::string& caption) {
    const std::size_t colon = caption.find(": ");
    return colon == std::string::npos ? std::string() : caption.substr(colon + 2);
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
            groups_.push_back({&group, CaptionOf(form, group.box),
                               std::vector<bool>(group.rows.size(), false)});
            for (const RowControls& row : group.rows) labels.push_back(ReadRow(form, row).label);
        }
        for (const RowControls& row : SystemResults.rows) labels.push_back(ReadRow(form, row).label);
        width_ = LabelWidth(labels);
    }

    void Begin() { Print(PageTitle(form_.frame.benchmark)); }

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
        for (const PageRow& row : ReadRows(form_, SystemResults.rows))
            Print(AlignedRow(row.label, row.value, width_, kRowIndent));
        Print(std::string(kGroupIndent, ' ') + form_.frame.status->Caption().toStdString());
    }

private:
    static constexpr std::size_t kSingleThreadGroups = 2;

    std::string Value(const GroupState& group, std::size_t r) const {
        return CaptionOf(form_, group.controls->rows[r].value);
    }
    std::string Caption(const GroupState& group) const { return CaptionOf(form_, group.controls->box); }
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
        const PageRow row = ReadRow(form_, group.controls->rows[r]);
        Print(AlignedRow(row.label, row.value, width_, kRowIndent));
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
    Json page = Json::Object();
    for (const GroupControls& group : BenchmarkGroups) {
        const std::string caption = CaptionOf(form, group.box);
        Json& entry = page.Add(group.key, Json::Object());
        entry.Add("caption", Json::String(caption));
        entry.Add("score", CaptionJson(CaptionFigure(caption)));  // the same shape before the first run
        entry.Add("results", RowsJson(ReadRows(form, group.rows)));
    }
    Json& scores = page.Add(Trimmed(CaptionOf(form, SystemResults.box)), Json::Object());
    std::optional<int> instances;
    for (const PageRow& row : ReadRows(form, SystemResults.rows)) {
        const MtScoreLabel mt = ReadMtScoreLabel(row.label);
        if (mt.isMtScore) instances = mt.instances;
        scores.Add(mt.isMtScore ? "MT Score" : JsonKey(row.label), CaptionJson(row.value));
    }
    scores.Add("MT instances", instances ? Json::Integer(*instances) : Json::Null());
    page.Add("status", Json::String(form.frame.status->Caption().toStdString()));
    return page;
}
