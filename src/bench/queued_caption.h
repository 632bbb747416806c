#pragma once
// How a worker thread shows a figure: it hands the caption to the user-interface thread without
// waiting, and the captions are applied there in the order handed over. The control is looked up
// when the call runs, so a caption that outlives its window is dropped.
#include <QString>

#include <string>
#include <utility>

#include "app/form1.h"
#include "toolkit/thread.h"

template <class Control>
void QueueCaption(std::string control, std::string text) {
    TThread::Queue([control = std::move(control), text = std::move(text)] {
        if (Form1) Form1->Find<Control>(control)->SetCaption(QString::fromStdString(text));
    });
}
