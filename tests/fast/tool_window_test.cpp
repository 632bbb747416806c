// The tool windows close by Escape and Ctrl+W, and fit the least room a screen gives them: 1280x800
// at scale factor 2 is 640x400 logical pixels, less the window's frame.
#include <gtest/gtest.h>

#include <QShortcut>
#include <memory>

#include "app/tools/memory_window.h"
#include "app/tools/stress_window.h"
#include "support/process_until.h"

namespace {

constexpr std::uint64_t KiB = 1024;

template <class Window>
void ExpectToolWindowKeysAndRoom(Window& window, const char* chart) {
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    // Fits 640x400 with a frame of 16x40 round it, the chart keeping room to be read.
    const QSize least = window.minimumSizeHint();
    EXPECT_LE(least.width(), 640 - 16);
    EXPECT_LE(least.height(), 400 - 40);
    window.resize(least);
    window.show();
    ASSERT_TRUE(ProcessMessagesUntil([&] { return window.isVisible(); }));
    EXPECT_GE(window.template findChild<QWidget*>(chart)->height(), 150);

    for (const QKeySequence& keys :
         {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        window.show();
        QShortcut* found = nullptr;
        for (QShortcut* s : window.template findChildren<QShortcut*>())
            if (s->key() == keys) found = s;
        ASSERT_NE(found, nullptr) << keys.toString().toStdString();
        EXPECT_EQ(found->context(), Qt::WindowShortcut);
        Q_EMIT found->activated();
        EXPECT_FALSE(window.isVisible()) << keys.toString().toStdString();
    }
}

TEST(ToolWindows, CloseByKeysAndFitTheLeastScreen) {
    {
        MemoryWindow memory(nullptr, {{4 * KiB}, {4 * KiB}});
        ExpectToolWindowKeysAndRoom(memory, "MemoryChart");
    }
    StressRunWindow stress(nullptr);
    ExpectToolWindowKeysAndRoom(stress, "StressChart");
}

}  // namespace
