#pragma once
// A main window for the diagnostic's tests, with a probe that runs at every message-processing
// point (a zero-interval timer fires once in each round of message processing), so a test can
// record what the window shows there, click "Stop it", or corrupt WorkBuffer as a fault would.
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <vector>

#include "bench/work_buffer.h"
#include "diag/stop_flag.h"
#include "support/qstring_print.h"
#include "support/window_fixture.h"
#include "sysinfo/startup_figures.h"

// The diagnostic sizes and loads a test sets, in place of the start-up figures.
struct DiagFigures {
    std::int32_t l1TestUnits, l1Speed, l2TestBytes, l2Speed, memSpeed;
};

// What the window showed at one message-processing point.
struct Snapshot {
    QString panel, status;
};

class DiagFixture : public WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        StopRequested = false;
        probe_.setInterval(0);
        QObject::connect(&probe_, &QTimer::timeout, &probe_, [this] {
            ++points;
            if (atPoint) atPoint();
        });
        probe_.start();
    }

    void TearDown() override {
        probe_.stop();
        StopRequested = true;  // as after start-up
        WindowFixture::TearDown();
    }

    // The window's start-up figures the diagnostic reads.
    static void SetFigures(const DiagFigures& f) {
        StartupFigures& figures = Form1->startupFigures;
        figures.l1.size = f.l1TestUnits;
        figures.l1.speed = f.l1Speed;
        figures.l2.size = f.l2TestBytes;
        figures.l2.speed = f.l2Speed;
        figures.memRead = f.memSpeed;
    }

    QString PanelText(const char* name) const { return Form1->Panel(name)->Caption(); }
    QString Status() const { return Form1->Label("Label64")->Caption(); }
    void ClickStop() { Form1->Button("Button5")->Click(); }
    void ClickTest() { Form1->Button("Button3")->Click(); }
    void SetGate(const char* gate, bool on) { Form1->CheckBox(gate)->SetChecked(on); }
    void SetAllGates(bool on) {
        for (const char* gate : {"CheckBox1", "CheckBox2", "CheckBox3", "CheckBox4", "CheckBox6",
                                 "CheckBox7", "CheckBox8", "CheckBox9"})
            SetGate(gate, on);
    }

    // Records the panel's and the status line's texts at every message-processing point.
    void RecordAt(const char* panel, std::function<void()> also = {}) {
        atPoint = [this, panel, also] {
            seen.push_back({PanelText(panel), Status()});
            if (also) also();
        };
    }

    std::function<void()> atPoint;
    int points = 0;
    std::vector<Snapshot> seen;

  private:
    QTimer probe_;
};
