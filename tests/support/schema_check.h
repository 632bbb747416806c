#pragma once
// Runs Python checks from tests/formats on files the test made: the published JSON schema
// (python3-jsonschema) and the Prometheus text parser (python3-prometheus-client), both from
// Debian.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

// validate_json.py marks ajv's complaints with "(ajv)" at their end.
enum class Validator { PythonJsonschema, Ajv };

struct CheckedFiles {
    int exitCode = -1;
    std::string
        output;  // one line per document: "<name>.json: ok" or "<name>.json: invalid at ..."

    // The verdict on the file written as `name`: "ok", or its first complaint. A file of JSON
    // lines is "ok" when every line is.
    std::string Verdict(const std::string& name) const {
        std::string verdict = "not checked";
        std::size_t start = 0;
        while (start < output.size()) {
            const std::size_t end = std::min(output.find('\n', start), output.size());
            const std::string line = output.substr(start, end - start);
            start = end + 1;
            const std::size_t at = line.find("/" + name + ":");
            if (at == std::string::npos || line.find('/') != 0) continue;
            std::string rest = line.substr(at + name.size() + 2);
            // "NAME:LINE: verdict" for JSON lines
            if (!rest.empty() && std::isdigit(static_cast<unsigned char>(rest[0])))
                rest = rest.substr(rest.find(':') + 1);
            if (rest.starts_with(" ")) rest.erase(0, 1);
            if (rest != "ok") return rest;
            verdict = "ok";
        }
        return verdict;
    }

    // Whether `validator` complained about the file written as `name` (any line of a JSON lines
    // file).
    bool RefusedBy(const std::string& name, Validator validator) const {
        std::size_t start = 0;
        while (start < output.size()) {
            const std::size_t end = std::min(output.find('\n', start), output.size());
            const std::string line = output.substr(start, end - start);
            start = end + 1;
            if (line.find('/') != 0 || line.find("/" + name + ":") == std::string::npos) continue;
            if (line.find(": invalid at ") == std::string::npos) continue;
            if (line.ends_with(" (ajv)") == (validator == Validator::Ajv)) return true;
        }
        return false;
    }
};

// Writes each {name, text} to a file of that name and runs `script` on all of them, after
// `leading` arguments.
inline CheckedFiles RunFormatCheck(const char* script, const QStringList& leading,
                                   const std::vector<std::pair<std::string, std::string>>& files) {
    QTemporaryDir folder;
    QStringList arguments{QString(KESTROVIA_FORMAT_CHECKS) + "/" + script};
    arguments << leading;
    for (const auto& [name, text] : files) {
        const QString path = folder.filePath(QString::fromStdString(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(text.data(), qint64(text.size()));
        arguments << path;
    }
    QProcess python;
    python.setProcessChannelMode(QProcess::MergedChannels);
    // Debian's interpreter, whose packages install-deps.sh provides.
    python.start("/usr/bin/python3", arguments);
    EXPECT_TRUE(python.waitForFinished(120 * 1000)) << script;
    CheckedFiles checked;
    checked.exitCode = python.exitStatus() == QProcess::NormalExit ? python.exitCode() : -1;
    checked.output = QString::fromUtf8(python.readAll()).toStdString();
    return checked;
}

inline CheckedFiles ValidateAgainstSchema(
    const std::vector<std::pair<std::string, std::string>>& documents) {
    return RunFormatCheck("validate_json.py", {KESTROVIA_JSON_SCHEMA}, documents);
}

// Parses each file with prometheus_client's parser of the classic text format; the output lists
// every sample as "  name{label="value",...} value", labels sorted.
inline CheckedFiles ParseMetrics(const std::vector<std::pair<std::string, std::string>>& files) {
    return RunFormatCheck("parse_metrics.py", {}, files);
}
