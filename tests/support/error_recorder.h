#pragma once
// Puts a recorder in place of the application's modal error box for the lifetime of the object.
#include <QString>
#include <utility>
#include <vector>

#include "toolkit/application.h"

class ErrorRecorder {
  public:
    ErrorRecorder() {
        Application->SetErrorBox([this](const QString& caption, const QString& text) {
            boxes.emplace_back(caption, text);
        });
    }
    ~ErrorRecorder() { Application->SetErrorBox({}); }
    ErrorRecorder(const ErrorRecorder&) = delete;
    ErrorRecorder& operator=(const ErrorRecorder&) = delete;

    std::vector<std::pair<QString, QString>> boxes;  // caption, text
};
