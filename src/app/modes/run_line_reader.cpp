#include "app/modes/run_line_reader.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <algorithm>
#include <climits>
#include <cmath>

#include "app/documents/run_lines.h"
#include "app/format/json.h"
#include "bench/benchmark_run.h"
#include "bench/workload_records.h"
#include "diag/stress_run.h"
#include "history/run_id.h"

namespace {

using history::ImportRefused;

// No text of a run is longer in a store this program wrote; more is not a run.
constexpr qsizetype kLongestText = 512;
// Every benchmark run stores each single-thread workload and each multi-thread one once.
constexpr qsizetype kRunWorkloads = qsizetype(WorkloadCount + MtCount);

[[noreturn]] void Refuse(const std::string& why) {
    throw ImportRefused(why);
}

// Characters, not UTF-16 units: a character beyond U+FFFF (an emoji) is one, not two.
qsizetype Characters(const QString& text) {
    return text.size() -
           std::count_if(text.begin(), text.end(), [](QChar c) { return c.isLowSurrogate(); });
}

QJsonValue Member(const QJsonObject& object, const char* key) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined()) Refuse(std::string("\"") + key + "\" is missing");
    return value;
}

QJsonObject Object(const QJsonObject& object, const char* key) {
    const QJsonValue value = Member(object, key);
    if (!value.isObject()) Refuse(std::string("\"") + key + "\" is not an object");
    return value.toObject();
}

// Half of a UTF-16 pair without its other half: an escape such as \ud800 that names no
// character, which would reach the store as '?'.
bool HasLoneSurrogate(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return true;
    }
    return false;
}

std::string Text(const QJsonObject& object, const char* key) {
    const QJsonValue value = Member(object, key);
    if (!value.isString()) Refuse(std::string("\"") + key + "\" is not a text");
    const QString text = value.toString();
    if (Characters(text) > kLongestText) Refuse(std::string("\"") + key + "\" is too long");
    if (HasLoneSurrogate(text))
        Refuse(std::string("\"") + key + "\" holds half of a UTF-16 pair, which is no character");
    return text.toStdString();
}

// A whole number within [low, high]. A number written without a fraction or an exponent is read
// exactly up to 2^63 - 1; any other is a double, taken where it is whole and fits.
std::int64_t Whole(const QJsonObject& object, const char* key, std::int64_t low,
                   std::int64_t high) {
    const QJsonValue value = Member(object, key);
    // Two defaults tell a number that fits from one that does not.
    const bool fits = value.isDouble() && value.toInteger(0) == value.toInteger(1);
    const std::int64_t number = value.toInteger(0);
    if (!fits || number < low || number > high)
        Refuse(std::string("\"") + key + "\" is not a whole number from " + std::to_string(low) +
               " to " + std::to_string(high));
    return number;
}

std::optional<double> OptionalNumber(const QJsonObject& object, const char* key, double low,
                                     double high) {
    const QJsonValue value = Member(object, key);
    if (value.isNull()) return std::nullopt;
    const double number = value.toDouble(std::nan(""));
    if (!value.isDouble() || !(number >= low && number <= high))
        Refuse(std::string("\"") + key + "\" is not null or a number within its range");
    return number;
}

constexpr std::int64_t kInt32Max = INT32_MAX;
constexpr std::int64_t kInt64Max = INT64_MAX;

std::string RunId(const QJsonObject& run) {
    std::string id = Text(run, "id");
    for (char& c : id) c = char(c >= 'A' && c <= 'F' ? c - 'A' + 'a' : c);
    if (!history::IsRunId(id)) Refuse("\"id\" is not a run id (a UUID)");
    return id;
}

std::string Finished(const QJsonObject& run) {
    std::string finished = Text(run, "finished");
    if (!history::IsUtcTime(finished))
        Refuse("\"finished\" is not a UTC time as 2026-12-16T08:30:00Z");
    return finished;
}

history::Machine MachineOf(const QJsonObject& run) {
    const QJsonObject m = Object(run, "machine");
    history::Machine machine{Text(m, "processor"), int(Whole(m, "logicalProcessors", 1, kInt32Max)),
                             std::uint64_t(Whole(m, "physicalMemoryBytes", 1, kInt64Max)),
                             Text(m, "kernel")};
    // Both absent in the lines of older versions.
    if (m.contains(QLatin1String("hostName"))) machine.hostName = Text(m, "hostName");
    if (m.contains(QLatin1String("machineId"))) {
        machine.machineId = Text(m, "machineId");
        if (machine.machineId.size() != history::kMachineIdLength ||
            machine.machineId.find_first_not_of("0123456789abcdef") != std::string::npos)
            Refuse("\"machineId\" is not 16 lower-case hexadecimal digits");
    }
    return machine;
}

// The members that open a run of either kind (history::RunRecord, history::StressRecord); its
// number is this store's to give.
template <class Run>
void ReadRunHead(const QJsonObject& run, Run& record) {
    record.uuid = RunId(run);
    record.finishedAt = Finished(run);
    record.source = Text(run, "source");
    record.programVersion = Text(run, "version");
    record.machine = MachineOf(run);
}

// A workload of this program's benchmark, under the group its results stand in.
bool KnownWorkload(const history::WorkloadResult& result) {
    for (const WorkloadRecord& record : WorkloadRecords) {
        const bool alu = record.group == WorkloadGroup::Alu;
        if (result.group == GroupNames[alu ? 0 : 1] && result.name == record.title) return true;
        if (result.group == GroupNames[2] && record.twin && result.name == record.twin->title)
            return true;
    }
    return false;
}

history::RunRecord ReadBenchmarkRun(const QJsonObject& run) {
    history::RunRecord record;
    ReadRunHead(run, record);
    const QJsonObject scores = Object(run, "scores");
    record.aluScore = std::int32_t(Whole(scores, "aluScore", 0, kInt32Max));
    record.fpuScore = std::int32_t(Whole(scores, "fpuScore", 0, kInt32Max));
    record.mtScore = std::int32_t(Whole(scores, "mtScore", 0, kInt32Max));
    record.totalScore = std::int32_t(Whole(scores, "totalScore", 0, kInt32Max));
    record.mtInstances = int(Whole(run, "mtInstances", 1, kInt32Max));
    record.coreClockMhz = OptionalNumber(run, "coreClockMhz", 0, 1e6);
    const QJsonValue workloads = Member(run, "workloads");
    if (!workloads.isArray()) Refuse("\"workloads\" is not a list");
    const QJsonArray list = workloads.toArray();
    if (list.isEmpty()) Refuse("\"workloads\" is empty");
    // Known and none twice, so the right number is the whole set.
    if (list.size() != kRunWorkloads)
        Refuse("\"workloads\" has " + std::to_string(list.size()) + " entries, not the " +
               std::to_string(kRunWorkloads) + " of a run");
    for (const QJsonValue& entry : list) {
        if (!entry.isObject()) Refuse("an entry of \"workloads\" is not an object");
        const QJsonObject w = entry.toObject();
        // A workload not measured has no time and the figure 0; a measured one took time and
        // gave a figure above 0.
        std::optional<std::int32_t> ms;
        if (!Member(w, "ms").isNull()) ms = std::int32_t(Whole(w, "ms", 1, kInt32Max));
        history::WorkloadResult result{Text(w, "group"), Text(w, "name"), ms,
                                       std::int32_t(Whole(w, "figure", 0, kInt32Max))};
        if (!KnownWorkload(result))
            Refuse("\"workloads\" names a workload this program does not have");
        for (const history::WorkloadResult& earlier : record.workloads) {
            if (earlier.group == result.group && earlier.name == result.name)
                Refuse("\"workloads\" names a workload twice");
        }
        record.workloads.push_back(std::move(result));
    }
    return record;
}

history::StressRecord ReadStressRun(const QJsonObject& run) {
    history::StressRecord record;
    ReadRunHead(run, record);
    record.plannedSeconds = Whole(run, "plannedSeconds", 0, kInt64Max);
    record.ranSeconds = OptionalNumber(run, "ranSeconds", 0, 1e12).value_or(0);
    record.threads = int(Whole(run, "threads", 1, kInt32Max));
    record.memoryBytes = std::uint64_t(Whole(run, "memoryBytes", 1, kInt64Max));
    record.bytesVerified = std::uint64_t(Whole(run, "bytesVerified", 0, kInt64Max));
    record.errors = std::uint64_t(Whole(run, "errors", 0, kInt64Max));
    record.verdict = Text(run, "verdict");
    const auto said = [&](StressVerdict verdict) {
        return record.verdict == StressVerdictName(verdict);
    };
    if (!said(StressVerdict::Pass) && !said(StressVerdict::Incomplete) &&
        !said(StressVerdict::Fail))
        Refuse("\"verdict\" is none of PASS, INCOMPLETE and FAIL");
    // Any error fails a run.
    if (record.errors > 0 && !said(StressVerdict::Fail))
        Refuse("\"verdict\" is not FAIL for a run with errors");
    record.lowestClockMhz = OptionalNumber(run, "lowestClockMhz", 0, 1e6);
    record.highestCelsius = OptionalNumber(run, "highestCelsius", -273.15, 1e4);
    return record;
}

// Where a control character stands unescaped inside a JSON text (JSON allows none there, and
// the parser takes them), or npos.
std::size_t RawControlInText(std::string_view line) {
    bool inText = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (!inText) {
            inText = c == '"';
        } else if (c == '\\') {
            ++i;
        } else if (c == '"') {
            inText = false;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            return i;
        }
    }
    return std::string_view::npos;
}

}  // namespace

history::ImportedRun ReadRunLine(std::string_view line) {
    if (const std::size_t at = RawControlInText(line); at != std::string_view::npos)
        Refuse("it is not JSON (a control character inside a text at character " +
               std::to_string(at + 1) + ")");
    QJsonParseError error{};
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray(line.data(), qsizetype(line.size())), &error);
    if (error.error != QJsonParseError::NoError)
        Refuse("it is not JSON (" + error.errorString().toStdString() + " at character " +
               std::to_string(error.offset + 1) + ")");
    if (!document.isObject()) Refuse("it is not a JSON object");
    const QJsonObject object = document.object();
    const std::int64_t schema = Whole(object, "schema", 1, 1000000000);
    if (schema > kReportSchema)
        Refuse("it was written by a newer version of the program (schema " +
               std::to_string(schema) + "; this one knows up to " + std::to_string(kReportSchema) +
               ")");
    const std::string kind = Text(object, "kind");
    const QJsonObject run = Object(object, "run");
    if (kind == kBenchmarkKind) return ReadBenchmarkRun(run);
    if (kind == kStressKind) return ReadStressRun(run);
    Refuse("\"kind\" is neither \"benchmark\" nor \"stress\"");
}
