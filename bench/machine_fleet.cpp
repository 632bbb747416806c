// A made-up fleet at the size users of many machines have: 10,000 machines of ten processor models
// with 10 runs each, 20 of them made 7% slower than their model. Writes it as an export file (JSON
// lines), imports it into an empty store with the program, and times the import, --machines and
// --compare; then checks that --machines flags the slow ones and hardly any other. Every figure is
// synthetic (hosts "made-up-NNNNN", processors "Made-up CPU ...", source "made-up fleet") and the
// whole folder is removed at the end: nothing of it is a measurement or is ever shipped.
// Usage: machine_fleet KESTROVIA [MACHINES] [RUNS] [MACHINE_SPREAD_%] [RUN_NOISE_%]
// The spreads are one standard deviation: between machines of one model (0.5%) and between runs
// of one machine (1%).

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "bench/benchmark_run.h"
#include "bench/workload_records.h"
#include "history/result_store.h"
#include "support/timed_process.h"

namespace {

using Clock = std::chrono::steady_clock;

// Machines are dealt to the models in turn. It is also the smallest fleet main accepts, so each
// model has at least one machine.
constexpr int kModels = 10;
constexpr int kSlowMachines = 20;
constexpr double kSlowBy = 0.07;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Model 0 becomes "Made-up CPU 4000 (synthetic fleet)" and model 9 number 4900. main searches for
// "Made-up CPU 4000 (", so a change of this form must be made there too.
std::string ModelName(int model) {
    return "Made-up CPU " + std::to_string(4000 + model * 100) + " (synthetic fleet)";
}

// Gives 4, 8, 16 and 32 in turn, then starts over: model 5 has 8.
int ModelProcessors(int model) {
    return 4 << (model % 4);
}

// The group and title of workload w of a run's 24 (the import takes only a run's own workloads).
std::string WorkloadGroup(int w) {
    // Workloads are numbered group by group, GroupSize to each, so the integer division yields the
    // group's index.
    return std::string(GroupNames[std::size_t(w) / GroupSize]);
}

// The first WorkloadCount numbers index the table directly. Later ones are threaded workloads,
// counted from 1, which carry the title of their twin: w equal to WorkloadCount asks for
// ThreadedRecord(1).
std::string WorkloadTitle(int w) {
    return std::string(std::size_t(w) < WorkloadCount
                           ? WorkloadRecords[std::size_t(w)].title
                           : ThreadedRecord(w - int(WorkloadCount) + 1).twin->title);
}

// Pads with zeros to the given width, at most 16 digits, which with the terminator fill the
// buffer. A value too wide for its width is not cut, so callers mask it first.
std::string Hex(std::uint64_t value, int digits) {
    char text[17];
    std::snprintf(text, sizeof text, "%0*llx", digits, static_cast<unsigned long long>(value));
    return text;
}

// Builds an identifier in the form of a random UUID: the fixed 4 marks the version, and 0x8000
// with 14 random bits gives a variant digit from 8 to b. The bits come from the seeded generator,
// so they repeat from run to run.
std::string RunId(std::mt19937_64& random) {
    const std::uint64_t a = random(), b = random();
    return Hex(a >> 32, 8) + "-" + Hex((a >> 16) & 0xffff, 4) + "-4" + Hex(a & 0xfff, 3) + "-" +
           Hex(0x8000 | (b >> 48 & 0x3fff), 4) + "-" + Hex(b & 0xffffffffffffULL, 12);
}

// One export line as --export writes it, with 24 workloads whose figures follow the total.
std::string Line(std::mt19937_64& random, int machine, int model, int run, double total) {
    // Adding 100000 and dropping the first digit pads with zeros: machine 42 becomes "00042".
    // Names stay distinct up to machine 99999.
    const std::string host = "made-up-" + std::to_string(100000 + machine).substr(1);
    const int processors = ModelProcessors(model);
    // The JSON is joined by hand without escaping, so no name put in may contain a quote or a
    // backslash.
    std::string line =
        "{\"schema\":2,\"version\":\"made up\",\"build\":0,\"kind\":\"benchmark\","
        "\"run\":{\"run\":1,\"id\":\"" +
        RunId(random) + "\",\"finished\":\"2026-12-" + std::to_string(10 + run).substr(0, 2) +
        "T0" + std::to_string(run % 10) +
        ":00:00Z\",\"source\":\"made-up fleet\",\"version\":\"made up\","
        "\"machine\":{\"processor\":\"" +
        ModelName(model) + "\",\"logicalProcessors\":" + std::to_string(processors) +
        ",\"physicalMemoryBytes\":" + std::to_string((4ULL * processors) << 30) +
        ",\"kernel\":\"6.1.0-made-up\",\"hostName\":\"" + host + "\",\"machineId\":\"" +
        Hex(0xf1ee7000000000ULL + std::uint64_t(machine), 16) + "\"},";
    // Takes a share of the total and cuts the fraction off. With a total of 3000 and 4 processors,
    // the threaded score is 3000 x 3.2 = 9600.
    const auto score = [&](double share) { return std::to_string(std::int64_t(total * share)); };
    line += "\"scores\":{\"aluScore\":" + score(1.1) + ",\"fpuScore\":" + score(0.9) +
            ",\"mtScore\":" + score(processors * 0.8) + ",\"totalScore\":" + score(1) +
            "},\"mtInstances\":" + std::to_string(processors) +
            ",\"coreClockMhz\":null,\"workloads\":[";
    // The figures climb from the total itself at w = 0 to 3.3 times it at w = 23. The comma goes
    // before every entry but the first.
    for (int w = 0; w < 24; ++w) {
        line += std::string(w ? "," : "") + "{\"group\":\"" + WorkloadGroup(w) + "\",\"name\":\"" +
                WorkloadTitle(w) + "\",\"ms\":" + std::to_string(1000 + w) +
                ",\"figure\":" + score(1 + w / 10.0) + "}";
    }
    // The newline ends the record, since the format has one object per line.
    return line + "],\"importedAt\":null}}\n";
}

// The hosts slowed on purpose, which main later holds against the ones the program flags.
struct Fleet {
    std::set<std::string> slowHosts;
};

Fleet WriteFleet(const std::filesystem::path& file, int machines, int runs, double machineSpread,
                 double runSpread) {
    // A fixed seed, so the same arguments give the same fleet on the same standard library.
    std::mt19937_64 random(35);
    std::normal_distribution<double> machineLevel(1, machineSpread), runNoise(1, runSpread);
    Fleet fleet;
    std::set<int> slow;
    // The set ignores repeats, so drawing goes on until enough different machines are chosen.
    // Without the minimum, a fleet of fewer than 20 would loop forever.
    while (int(slow.size()) < std::min(kSlowMachines, machines))
        slow.insert(int(random() % std::uint64_t(machines)));
    std::ofstream out(file, std::ios::binary);
    for (int m = 0; m < machines; ++m) {
        const int model = m % kModels;
        // Drawn once per machine and kept for its runs, whereas the run noise below is drawn anew
        // each time. Machine 13 is model 3, with a base of 4200.
        double level = (3000 + 400 * model) * machineLevel(random);
        if (slow.contains(m)) {
            // Lowers the level itself, so each run of the machine is slow: 4200 becomes 3906.
            level *= 1 - kSlowBy;
            // Must build the same host name as Line does, or the slowed machine would not be
            // recognised in the program's output.
            fleet.slowHosts.insert("made-up-" + std::to_string(100000 + m).substr(1));
        }
        for (int r = 0; r < runs; ++r) out << Line(random, m, model, r, level * runNoise(random));
    }
    // The stream closes on return, so the file is complete before its size is read and the import
    // starts.
    return fleet;
}

// This machine's own runs, of the first model, so that --compare has something to compare.
void SaveOwnRuns(const std::filesystem::path& store) {
    // Stays at ten runs or fewer: the hour is written as a 0 and one digit.
    for (int i = 0; i < 10; ++i) {
        history::RunRecord run;
        run.finishedAt = "2026-12-17T0" + std::to_string(i) + ":00:00Z";
        run.programVersion = "made up";
        run.source = "made-up fleet";
        // Processor, count and memory equal those Line writes for model 0, so these runs fall
        // beside that model's. Host name and machine id differ from those of the fleet.
        run.machine = {ModelName(0),    ModelProcessors(0), (4ULL * ModelProcessors(0)) << 30,
                       "6.1.0-made-up", "made-up-here",     "f1ee7fffffffffff"};
        // The remainder is taken before the sum, so the totals vary between 3000 and 3049.
        run.totalScore = 3000 + i * 7 % 50;
        run.aluScore = run.fpuScore = run.mtScore = run.totalScore;
        run.mtInstances = ModelProcessors(0);
        for (int w = 0; w < 24; ++w)
            run.workloads.push_back({WorkloadGroup(w), WorkloadTitle(w), 1000, run.totalScore + w});
        if (const auto saved = history::SaveRun(store, run); !saved.saved) {
            std::fprintf(stderr, "%s\n", saved.warning.c_str());
            std::exit(1);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: machine_fleet KESTROVIA [MACHINES] [RUNS] [MACHINE_SPREAD_%%] "
                     "[RUN_NOISE_%%]\n");
        return 2;
    }
    const std::string program = argv[1];
    // Text that is not a number reads as 0 and is raised to the minimum.
    const int machines = argc > 2 ? std::max(kModels, std::atoi(argv[2])) : 10000;
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 10;
    const double machineSpread = (argc > 4 ? std::atof(argv[4]) : 0.5) / 100;
    const double runSpread = (argc > 5 ? std::atof(argv[5]) : 1) / 100;
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array.
    char pattern[] = "/tmp/kestrovia-fleet-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    const std::filesystem::path home = pattern;
    const auto lines = home / "made-up-fleet.jsonl";

    auto start = Clock::now();
    const Fleet fleet = WriteFleet(lines, machines, runs, machineSpread, runSpread);
    std::printf(
        "made-up fleet: %d machines x %d runs, %d of them %.0f%% slower; spread %.1f%% "
        "between machines, %.1f%% between runs; written in %.0f ms (%.0f MiB)\n",
        machines, runs, int(fleet.slowHosts.size()), kSlowBy * 100, machineSpread * 100,
        runSpread * 100, MsSince(start), double(std::filesystem::file_size(lines)) / (1 << 20));
    // Comes before the import, which therefore adds to a store already holding these ten runs.
    SaveOwnRuns(home / "kestrovia" / "results.sqlite");

    // Cleared when a timed command exits with anything but 0. A missed time goal is printed but
    // doesn't fail the bench.
    bool fine = true;
    const auto timed = [&](const std::vector<std::string>& args, double goalMs,
                           const std::string& out = "/dev/null") {
        const TimedProcess outcome = TimeProcess(program, args, home, out);
        std::string shown;
        // Arguments over 30 characters, such as the import file's path, are shown as FILE to keep
        // the columns aligned.
        for (const auto& arg : args) shown += (arg.size() > 30 ? "FILE" : arg) + " ";
        std::printf("  %-36s %9.0f ms, %7.0f ms processor time  (goal < %.0f ms)  exit %d\n",
                    shown.c_str(), outcome.ms, outcome.cpuMs, goalMs, outcome.exitCode);
        fine = fine && outcome.exitCode == 0;
    };
    timed({"--version"}, 1000);  // the program's start alone, for scale
    // The commands below read what this one stores, so it has to run before them.
    timed({"--import", lines.string()}, 30000);
    const auto json = home / "machines.json";
    timed({"--machines"}, 1000);
    // The output goes to a file here because the check at the end parses it.
    timed({"--machines", "--json"}, 1000, json.string());
    timed({"--compare"}, 200);
    timed({"--compare", "--last", "3"}, 200);
    timed({"--compare", "--machine", "Made-up CPU 4000 ("}, 1000);

    // The same reads in this process, without the program's start.
    const auto store = home / "kestrovia" / "results.sqlite";
    // Each read returns an error text, empty on success. It is printed beside the time and doesn't
    // change the exit code.
    const auto inProcess = [](const char* what, const auto& read) {
        const auto begin = Clock::now();
        const std::string error = read();
        std::printf("  in process: %-24s %9.0f ms%s%s\n", what, MsSince(begin),
                    error.empty() ? "" : "  ", error.c_str());
    };
    inProcess("read the machines", [&] {
        std::vector<history::FleetRow> rows;
        return history::ReadFleet(store, rows);
    });
    inProcess("read a comparison", [&] {
        history::Comparison comparison;
        return history::ReadComparison(store, comparison, 3);
    });
    inProcess("read one model's runs", [&] {
        history::Comparison comparison;
        return history::ReadMachineComparison(store, history::MachinePattern("Made-up CPU 4000 ("),
                                              comparison);
    });

    std::ifstream in(json, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Missing or broken JSON ends up as an empty array here rather than an error. Nothing is then
    // caught and the check below fails.
    const QJsonArray rows = QJsonDocument::fromJson(QByteArray(text.data(), qsizetype(text.size())))
                                .object()
                                .value("fleet")
                                .toArray();
    int caught = 0, others = 0;
    for (const auto& entry : rows) {
        const QJsonObject row = entry.toObject();
        // A row without the flag counts as not slow.
        if (!row.value("slowForModel").toBool()) continue;
        const std::string host =
            row.value("machine").toObject().value("hostName").toString().toStdString();
        (fleet.slowHosts.contains(host) ? caught : others) += 1;
    }
    // Allows one miss and one false alarm, as random spread can hide a slow machine or make a
    // normal one look slow. With 20 slowed, at least 19 must be flagged.
    const bool found = caught + 1 >= int(fleet.slowHosts.size()) && others <= 1;
    std::printf(
        "--machines lists %lld machines and flags %d of the %d made slower and %d other%s "
        "(wanted: at least %d and at most 1): %s\n",
        static_cast<long long>(rows.size()), caught, int(fleet.slowHosts.size()), others,
        others == 1 ? "" : "s", int(fleet.slowHosts.size()) - 1, found ? "ok" : "FAILED");

    // Any value starting with 1 keeps the folder.
    if (const char* keep = std::getenv("KESTROVIA_BENCH_KEEP"); keep && *keep == '1') {
        std::printf("kept in %s\n", home.c_str());
    } else {
        // With an error code passed in, a failed removal doesn't throw, and the result of the
        // bench stands.
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
    }
    // Succeeds only if the commands ran without error and the right machines were flagged.
    return fine && found ? 0 : 1;
}
