#pragma once
// What the diagnostic's routines touch of the main window: their result panels, the status line
// (Label64) and the message processing that keeps the window alive during a run.
#include <QString>

#include <cstdint>
#include <string_view>

void ShowPanel(std::string_view panel, const QString& text);
void ShowStatus(const QString& text);
void ProcessMessages();

// "done " k "%", the progress text of the memory and compute tests.
QString DoneText(std::int32_t step);
