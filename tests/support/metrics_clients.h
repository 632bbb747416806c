#pragma once
// The programs that read --metrics files in production: Debian's promtool and node_exporter,
// unpacked by scripts/metrics-clients.sh (./test.sh runs it).
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <string>

#include "support/schema_check.h"

inline QString MetricsClient(const char* name) {
    const QString path = QString(KESTROVIA_METRICS_CLIENTS) + "/" + name;
    EXPECT_TRUE(QFileInfo(path).isExecutable())
        << path.toStdString() << " is missing: run scripts/metrics-clients.sh";
    return path;
}

struct PromtoolVerdict {
    int exitCode = -1;
    std::string output;  // its complaints, one a line; empty when clean
};

// `promtool check metrics` on `text`, which it reads from standard input.
inline PromtoolVerdict PromtoolCheck(const std::string& text) {
    QProcess promtool;
    promtool.setProcessChannelMode(QProcess::MergedChannels);
    promtool.start(MetricsClient("promtool"), {"check", "metrics"});
    promtool.write(text.data(), qint64(text.size()));
    promtool.closeWriteChannel();
    EXPECT_TRUE(promtool.waitForFinished(60 * 1000));
    return {promtool.exitStatus() == QProcess::NormalExit ? promtool.exitCode() : -1,
            QString::fromUtf8(promtool.readAll()).toStdString()};
}

// node_exporter started on loopback with only its textfile collector on `folder`, scraped once
// and stopped (tests/formats/scrape_textfile.py): the node_textfile_* and kestrovia_* lines it
// served, then per file "NAME: exported" or its samples that were not served as written.
inline CheckedFiles ScrapeTextfiles(const QString& folder) {
    QProcess python;
    python.setProcessChannelMode(QProcess::MergedChannels);
    python.start("/usr/bin/python3", {QString(KESTROVIA_FORMAT_CHECKS) + "/scrape_textfile.py",
                                      MetricsClient("prometheus-node-exporter"), folder});
    EXPECT_TRUE(python.waitForFinished(180 * 1000));
    CheckedFiles checked;
    checked.exitCode = python.exitStatus() == QProcess::NormalExit ? python.exitCode() : -1;
    checked.output = QString::fromUtf8(python.readAll()).toStdString();
    return checked;
}
