#pragma once
// WindowFixture: a fresh application object, main window and splash window for each test.
//
//   class MyTest : public WindowFixture {};          or TEST_F(WindowFixture, ...)
//
// SetUp makes a new application object titled as the program's (so that a test may run the
// message loop and end it, which an application does only once), puts a recorder in place of the
// modal error box, and creates Form1 and Form2 (the process-wide pointers Form1 and Form2 point at
// them, so the handlers find them). TearDown deletes both windows, clears the pointers and puts
// the runner's application object back. Errors() lists every error box raised during the test.
// Nothing is shown: Form1's show event runs the start-up measurements, so a test that shows or
// runs the window decides first what OnShow and OnActivate should do.
#include <gtest/gtest.h>

#include <QApplication>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

#include "app/program/application_title.h"
#include "app/window/form1.h"
#include "app/window/form2.h"
#include "support/error_recorder.h"
#include "support/process_until.h"
#include "toolkit/application.h"

class WindowFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        application_ = std::make_unique<TApplication>();
        Application->SetTitle(kApplicationTitle);
        recorder_ = std::make_unique<ErrorRecorder>();
        Form1 = new TForm1();
        Form2 = new TForm2();
    }

    void TearDown() override {
        delete Form2;
        delete Form1;
        Form2 = nullptr;
        Form1 = nullptr;
        recorder_.reset();
        application_.reset();
    }

    // Shows the main window as the active one without its show and activation handlers (no
    // start-up measurements, no clock), for tests of its drawing and keys.
    static void ShowBare() {
        Form1->OnShow = nullptr;
        Form1->OnActivate = nullptr;
        Form1->show();
        QApplication::setActiveWindow(Form1);
    }

    // FormActivate, or one "Ram Info" refresh, and the messages until the clock reading it asked
    // a worker for is in (about half a second).
    static void Activate() {
        Form1->FormActivate();
        ProcessMessagesUntil([] { return !Form1->clockReadings.Awaited(ClockUse::Activation); });
    }
    static void Refresh() {
        Form1->Timer1Timer();
        ProcessMessagesUntil([] { return !Form1->clockReadings.Awaited(ClockUse::RamInfo); });
    }

    // Every error box raised during the test, in order: caption, text.
    const std::vector<std::pair<QString, QString>>& Errors() const { return recorder_->boxes; }

  private:
    std::unique_ptr<TApplication> application_;
    std::unique_ptr<ErrorRecorder> recorder_;
};
