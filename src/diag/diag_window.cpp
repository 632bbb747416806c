#include "diag/diag_window.h"

#include "app/form1.h"
#include "toolkit/application.h"

void ShowPanel(std::string_view panel, const QString& text) { Form1->Panel(panel)->SetCaption(text); }

void ShowStatus(const QString& text) { Form1->Label("Label64")->SetCaption(text); }

void ProcessMessages() { Application->ProcessMessages(); }

QString DoneText(std::int32_t step) { return "done " + QString::number(step) + "%"; }
