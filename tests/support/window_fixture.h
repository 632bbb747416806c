#pragma once
// WindowFixture: a fresh application object, main window and splash window for each test.
//
//   class MyTest : public WindowFixture {};          or TEST_F(WindowFixture, ...)
//
// SetUp makes a new application object titled as the program's (so that a test may run the
// message loop and end it, which an application does only once), puts a recorder in place of the
// modal error box, and creates Form1 and Form2 (the process-wide pointers Form1 and Form2 point at
// them, so the handlers find them). TearDown deletes both windows, clears the pointers and puts
// the runner's application object back. `errors` holds every error box raised during the test,
// in order. Nothing is shown: Form1's show event runs the start-up measurements, so a test that
// shows or runs the window decides first what OnShow and OnActivate should do.
#include <gtest/gtest.h>

#include <QString>
#include <memory>
#include <vector>

#include "app/application_title.h"
#include "app/form1.h"
#include "app/form2.h"
#include "toolkit/application.h"

struct ErrorBoxRecord {
    QString caption;
    QString text;
};

class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        application_ = std::make_unique<TApplication>();
        Application->SetTitle(kApplicationTitle);
        Application->SetErrorBox([this](const QString& caption, const QString& text) {
            errors.push_back({caption, text});
        });
        Form1 = new TForm1();
        Form2 = new TForm2();
    }

    void TearDown() override {
        delete Form2;
        delete Form1;
        Form2 = nullptr;
        Form1 = nullptr;
        application_.reset();  // its error box goes with it
    }

    std::vector<ErrorBoxRecord> errors;

private:
    std::unique_ptr<TApplication> application_;
};
