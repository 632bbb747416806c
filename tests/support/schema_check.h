#pragma once
// Runs Python validators from tests/formats on documents the test made: the published JSON schema
// (python3-jsonschema) and the OpenMetrics parser (python3-prometheus-client), both from Debian.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <string>
#include <utility>
#include <vector>

struct CheckedFiles {
    int exitCode = -1;
    std::string output;  // one line per document: "<name>.json: ok" or "<name>.json: invalid at ..."

    // The validator's verdict on the document written as `name`: "ok", or its first complaint.
    std::string Verdict(const std::string& name) const {
        const std::string head = "/" + name + ": ";
        const std::size_t at = output.find(head);
        if (at == std::string::npos) return "not checked";
        const std::size_t start = at + head.size();
        return output.substr(start, output.find('\n', start) - start);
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

inline CheckedFiles ValidateAgainstSchema(const std::vector<std::pair<std::string, std::string>>& documents) {
    return RunFormatCheck("validate_json.py", {KESTROVIA_JSON_SCHEMA}, documents);
}
