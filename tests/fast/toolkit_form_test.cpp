// Forms: the style word's title-bar boxes and the show and activate events.
#include <gtest/gtest.h>

#include <QWindow>

#include "support/process_until.h"
#include "toolkit/form.h"

namespace {

// The bits in cleared are taken out of a new form's style; the two flags say which title-bar
// buttons must be left.
struct StyleCase {
    const char* name;
    std::uint32_t cleared;
    bool minimize, maximize;
};

class StyleWordTest : public ::testing::TestWithParam<StyleCase> {};

TEST_P(StyleWordTest, BoxBitsDecideTheTitleBarButtons) {
    const StyleCase& c = GetParam();
    TForm form("Form");
    // Starts from the form's own word and only clears bits, so the rest of the frame is passed
    // back as it was. With 0 cleared, the same word is written again.
    const std::uint32_t style = form.StyleWord() & ~c.cleared;
    form.SetStyleWord(style);
    EXPECT_EQ(form.StyleWord(), style);
    const Qt::WindowFlags flags = form.windowFlags();
    EXPECT_EQ(bool(flags & Qt::WindowMinimizeButtonHint), c.minimize);
    EXPECT_EQ(bool(flags & Qt::WindowMaximizeButtonHint), c.maximize);
    // The rest of the frame stays: title, system menu, close box, no frameless window.
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::FramelessWindowHint);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, StyleWordTest,
    ::testing::Values(StyleCase{"Both", 0, true, true},
                      StyleCase{"NoMinimize", TForm::WS_MINIMIZEBOX, false, true},
                      StyleCase{"NoMaximize", TForm::WS_MAXIMIZEBOX, true, false},
                      StyleCase{"Neither", TForm::WS_MINIMIZEBOX | TForm::WS_MAXIMIZEBOX, false,
                                false}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST(Form, ANewFormHasBothBoxesAndASizeableFrame) {
    TForm form("Form");
    const std::uint32_t style = form.StyleWord();
    for (std::uint32_t bit : {TForm::WS_MINIMIZEBOX, TForm::WS_MAXIMIZEBOX, TForm::WS_SYSMENU,
                              TForm::WS_THICKFRAME, TForm::WS_CAPTION}) {
        // Comparing with the bit itself, not just with zero, also holds for a constant made up of
        // several bits: all of them must be set.
        EXPECT_EQ(style & bit, bit) << std::hex << bit;
    }
}

TEST(Form, ChangingTheStyleOfAShownFormKeepsItShown) {
    TForm form("Form");
    form.show();
    // Qt hides a visible window when its flags change, so the form has to show itself again.
    form.SetStyleWord(form.StyleWord() & ~TForm::WS_MAXIMIZEBOX);
    EXPECT_TRUE(form.isVisible());
}

TEST(Form, ShowEventRunsOnceBeforeTheWindowIsOnScreen) {
    TForm form("Form");
    int shows = 0;
    // Starts as true, so that the check below fails if the handler does not run.
    bool onScreenDuringShow = true;
    form.OnShow = [&] {
        ++shows;
        // The handle is null until the native window has been created, hence the test before the
        // call.
        onScreenDuringShow = form.windowHandle() && form.windowHandle()->isVisible();
    };
    form.show();
    EXPECT_EQ(shows, 1);
    EXPECT_FALSE(onScreenDuringShow);
    form.hide();
    form.show();
    // Hiding and showing again must not raise the event a second time.
    EXPECT_EQ(shows, 1);
}

TEST(Form, EveryActivationRaisesTheActivateEvent) {
    TForm form("Form");
    TForm other("Other");
    int activations = 0;
    form.OnActivate = [&] { ++activations; };
    form.show();
    other.show();
    other.activateWindow();
    ASSERT_TRUE(ProcessMessagesUntil([&] { return other.isActiveWindow(); }));
    // Drops the activations that came from showing the form, so that only the two rounds are
    // counted.
    activations = 0;
    for (int round = 1; round <= 2; ++round) {
        form.activateWindow();
        EXPECT_TRUE(ProcessMessagesUntil([&] { return activations >= round; }));
        // The other form must take over between rounds, since activating a form that is already
        // active changes nothing.
        other.activateWindow();
        EXPECT_TRUE(ProcessMessagesUntil([&] { return other.isActiveWindow(); }));
    }
    // The waits above accept any count that is high enough; this one rules out surplus events.
    EXPECT_EQ(activations, 2);
    // Raises the event directly, with no messages processed in between.
    form.Activate();
    EXPECT_EQ(activations, 3);
}

}  // namespace
