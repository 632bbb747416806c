// Test runner: one application object on Qt's offscreen platform for the whole run.
#include <gtest/gtest.h>

#include <QApplication>
#include <clocale>
#include <cstdlib>

#include "toolkit/application.h"
#include "toolkit/font.h"
#include "toolkit/look.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication qtApp(argc, argv);
    TApplication app;
    RegisterWindowFonts();
    UseClassicLook();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
