#include "history/fleet.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace history {

namespace {

// The total scores of every run of one processor name and instance count, sorted, and what the
// rank test needs of them. A machine's own runs are among them and are taken out when it is
// compared with the others.
struct Model {
    std::vector<double> totals;
    double ties = 0;  // the sum of t^3 - t over groups of t equal totals
    int machines = 0;
};

std::size_t CountBelow(const std::vector<double>& sorted, double value) {
    return std::size_t(std::lower_bound(sorted.begin(), sorted.end(), value) - sorted.begin());
}
std::size_t CountUpTo(const std::vector<double>& sorted, double value) {
    return std::size_t(std::upper_bound(sorted.begin(), sorted.end(), value) - sorted.begin());
}

// The k-th smallest (from 0) of the model's totals without the machine's own, without copying
// the model's: the smallest total with more than k others at or below it.
double KthOfOthers(const std::vector<double>& model, const std::vector<double>& own,
                   std::size_t k) {
    std::size_t low = 0, high = model.size() - 1;
    while (low < high) {
        const std::size_t middle = (low + high) / 2;
        const double value = model[middle];
        if (CountUpTo(model, value) - CountUpTo(own, value) > k)
            high = middle;
        else
            low = middle + 1;
    }
    return model[low];
}

double MedianOfOthers(const std::vector<double>& model, const std::vector<double>& own) {
    const std::size_t count = model.size() - own.size();
    const double upper = KthOfOthers(model, own, count / 2);
    return count % 2 == 1 ? upper : (KthOfOthers(model, own, count / 2 - 1) + upper) / 2;
}

void Compare(FleetRow& row, const std::vector<double>& own, const Model& model) {
    const std::size_t others = model.totals.size() - own.size();
    row.modelMachines = model.machines - 1;
    if (others == 0 || own.empty()) return;
    row.modelMedian = MedianOfOthers(model.totals, own);
    if (*row.modelMedian != 0) row.ratio = row.totals.median / *row.modelMedian;
    if (int(own.size()) >= kTestedRuns && int(others) >= kTestedRuns) {
        RankSum sum{0, int(own.size()), int(others), model.ties};
        for (const double x : own) {
            sum.u += double(CountBelow(model.totals, x) - CountBelow(own, x)) +
                     double((CountUpTo(model.totals, x) - CountBelow(model.totals, x)) -
                            (CountUpTo(own, x) - CountBelow(own, x))) /
                         2;
        }
        row.difference = RankTest(sum);
    } else {
        row.difference = RangeRule(row.totals.median, KthOfOthers(model.totals, own, 0),
                                   KthOfOthers(model.totals, own, others - 1));
    }
    row.slowForModel =
        row.difference->verdict == Verdict::Slower && row.ratio && *row.ratio < kSlowForModel;
}

}  // namespace

void FleetBuilder::AddTo(Tally& tally, const RunRecord& run) const {
    FleetRow& row = tally.row;
    if (tally.totals.empty()) {
        row.imported = true;
        tally.first = run.machine;
    }
    if (run.importedAt.empty()) row.imported = false;
    // The newest run describes the machine; at the same moment, one that knows the machine id.
    if (tally.totals.empty() || run.finishedAt > row.lastRun ||
        (run.finishedAt == row.lastRun && !run.machine.machineId.empty())) {
        row.machine = run.machine;
        row.lastRun = run.finishedAt;
        row.mtInstances = run.mtInstances;
    }
    tally.totals.emplace_back(run.mtInstances, double(run.totalScore));
}

void FleetBuilder::Add(const RunRecord& run) {
    const Machine& m = run.machine;
    if (m.machineId.empty() && m.hostName.empty()) {
        withoutId_.push_back(run);
        return;
    }
    std::vector<std::size_t>& named = byName_[m.machineId + '\n' + m.hostName];
    const auto same = std::find_if(named.begin(), named.end(), [&](std::size_t i) {
        return SameMachine(machines_[i].first, m);
    });
    std::size_t at = same != named.end() ? *same : machines_.size();
    if (same == named.end()) {
        named.push_back(at);
        machines_.emplace_back();
    }
    AddTo(machines_[at], run);
    if (run.importedAt.empty()) here_ = at;
}

std::vector<FleetRow> FleetBuilder::Finish() {
    // Runs without an id or a name: one machine per processor name and count, and memory total
    // within the range SameMachine allows of the first run of the group.
    std::sort(withoutId_.begin(), withoutId_.end(), [](const RunRecord& a, const RunRecord& b) {
        const Machine &x = a.machine, &y = b.machine;
        return std::tie(x.processorName, x.logicalProcessors, x.physicalMemory, a.id) <
               std::tie(y.processorName, y.logicalProcessors, y.physicalMemory, b.id);
    });
    // This machine's own runs from before ids were kept are its own, not another machine's.
    std::erase_if(withoutId_, [this](const RunRecord& run) {
        if (!here_ || !run.importedAt.empty() ||
            !SameMachine(machines_[*here_].row.machine, run.machine))
            return false;
        AddTo(machines_[*here_], run);
        return true;
    });
    const Machine* first = nullptr;
    for (const RunRecord& run : withoutId_) {
        if (!first || !SameMachine(*first, run.machine)) {
            machines_.emplace_back();
            first = &run.machine;
        }
        // The runs made here are this store's own machine's; imported ones may be any machine's.
        if (!run.importedAt.empty()) machines_.back().row.toldApart = false;
        AddTo(machines_.back(), run);
    }

    std::map<std::pair<std::string, int>, Model> models;
    std::vector<std::vector<double>> own(machines_.size());
    for (std::size_t i = 0; i < machines_.size(); ++i) {
        Tally& tally = machines_[i];
        std::map<int, bool> counted;
        for (const auto& [instances, total] : tally.totals) {
            Model& model = models[{tally.row.machine.processorName, instances}];
            model.totals.push_back(total);
            if (!counted[instances]) ++model.machines;
            counted[instances] = true;
            if (instances == tally.row.mtInstances)
                own[i].push_back(total);
            else
                ++tally.row.otherInstanceRuns;
        }
        std::sort(own[i].begin(), own[i].end());
        tally.row.runs = int(own[i].size());
        std::vector<std::optional<double>> values(own[i].begin(), own[i].end());
        tally.row.totals = Summarize(values);
    }
    for (auto& [key, model] : models) {
        std::sort(model.totals.begin(), model.totals.end());
        for (std::size_t i = 0; i < model.totals.size();) {
            const std::size_t end = CountUpTo(model.totals, model.totals[i]);
            const double t = double(end - i);
            model.ties += t * t * t - t;
            i = end;
        }
    }
    std::vector<FleetRow> rows;
    rows.reserve(machines_.size());
    for (std::size_t i = 0; i < machines_.size(); ++i) {
        FleetRow& row = machines_[i].row;
        Compare(row, own[i], models[{row.machine.processorName, row.mtInstances}]);
        rows.push_back(std::move(row));
    }
    std::stable_sort(rows.begin(), rows.end(), [](const FleetRow& a, const FleetRow& b) {
        if (a.slowForModel != b.slowForModel) return a.slowForModel;
        if (a.ratio.has_value() != b.ratio.has_value()) return a.ratio.has_value();
        return a.ratio && *a.ratio < *b.ratio;
    });
    machines_.clear();
    byName_.clear();
    withoutId_.clear();
    here_.reset();
    return rows;
}

}  // namespace history
