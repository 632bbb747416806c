#pragma once
// How a worker thread shows a figure: it hands the caption to the user-interface thread without
// waiting, and the captions are applied there in the order handed over. `pick` chooses the control
// among Form1's when the call runs, so a caption that outlives its window is dropped.
#include <QString>
#include <string>
#include <utility>

#include "app/window/form1.h"
#include "toolkit/thread.h"

template <class Pick>
void QueueCaption(Pick pick, std::string text) {
    TThread::Queue([pick, text = std::move(text)] {
        if (Form1) pick(*Form1)->SetCaption(QString::fromStdString(text));
    });
}
