// The main window and the splash window as the user first sees them, and how the program ends.
#include <gtest/gtest.h>

#include <QTimer>

#include "app/window/start_page.h"
#include "support/window_fixture.h"

namespace {

using WindowTest = WindowFixture;

// Picks the form a table row is looked up in. Panel1, Label1 to Label4 and Image1 are names in
// both windows, so a control's name alone does not identify it.
enum class Window { Main, Splash };
// None is for rows whose control is not a check box: the caption test then leaves the checked
// state alone. On and Off give the state a check box must start in.
enum class Tick { None, On, Off };

// Dereferences the global form pointer at the moment of the call, so the form asked for must
// already exist.
TForm& Of(Window window) {
    if (window == Window::Main) return *Form1;
    return *Form2;
}

// The one control of that name in the window; fails the test when there are none or several.
QWidget* Named(Window window, const char* name) {
    // The search covers the whole tree below the form, so a control is found however deep its
    // panel is nested. The form itself is not among the results.
    const auto found = Of(window).findChildren<QWidget*>(QString::fromUtf8(name));
    // EXPECT rather than ASSERT, because ASSERT can only be used in a function returning void. The
    // test is marked failed and goes on: with several matches the first is returned, with none a
    // null pointer, which callers skip.
    EXPECT_EQ(found.size(), 1) << "controls named " << name;
    return found.isEmpty() ? nullptr : found.front();
}

// The caption is read through the concrete control type, so each type is tried in turn. A new kind
// of captioned control needs its own line here before it can appear in the table. The control must
// not be null, since the failure message reads its name.
QString CaptionOf(const QWidget* control) {
    if (auto* panel = dynamic_cast<const TPanel*>(control)) return panel->Caption();
    if (auto* label = dynamic_cast<const TLabel*>(control)) return label->Caption();
    if (auto* button = dynamic_cast<const TButton*>(control)) return button->Caption();
    if (auto* box = dynamic_cast<const TCheckBox*>(control)) return box->Caption();
    if (auto* group = dynamic_cast<const TGroupBox*>(control)) return group->Caption();
    if (auto* page = dynamic_cast<const TTabSheet*>(control)) return page->Caption();
    // The failure has to be recorded here: the empty string returned next would otherwise match a
    // row that expects an empty caption.
    ADD_FAILURE() << "no caption on " << control->objectName().toStdString();
    return {};
}

// One expected control. The tick defaults to None, so only check box rows have to spell it out.
struct Initial {
    Window window;
    const char* name;
    const char* caption;
    Tick tick = Tick::None;
};

constexpr Window M = Window::Main;
constexpr Window S = Window::Splash;

// Captions are compared character for character, spaces included: "  About  " has two on each side
// and "Brute force " has one at the end. A control missing from the table is not checked, so a new
// one needs a row; its name must be unique within its window, or Named fails.
const Initial kInitial[] = {
    // Frame, status line and page tabs.
    {M, "Panel1", ""},
    {M, "Panel41", ""},
    {M, "Label25", "Close all programms for more clear results and click \"RUN\" "},
    {M, "Button2", "CLOSE"},
    {M, "TabSheet1", "CPU Info"},
    {M, "TabSheet2", "Ram Info"},
    {M, "TabSheet3", "  About  "},
    {M, "TabSheet4", "CPU Benchmark"},
    {M, "TabSheet5", " Diagnostic "},
    // CPU Info.
    {M, "Label1", "CPU Name"},
    {M, "Panel4", "N/A"},
    {M, "Label2", "Family Id"},
    {M, "Panel5", "N/A"},
    {M, "Label3", "Vendor"},
    {M, "Panel6", "N/A"},
    {M, "Label4", "Features"},
    {M, "Panel7", "N/A"},
    {M, "Label7", "Cache L1 D"},
    {M, "Panel11", "N/A"},
    {M, "Label5", "Cache L2"},
    {M, "Panel8", "N/A"},
    {M, "Label8", "Core Num"},
    {M, "Panel9", "N/A"},
    {M, "Label6", "Core Speed"},
    {M, "Panel10", "N/A"},
    {M, "Label9", "L1 Speed"},
    {M, "Panel12", "N/A"},
    {M, "Label10", "L2 Speed"},
    {M, "Panel13", "N/A"},
    {M, "Label11", "Mem read"},
    {M, "Panel14", "N/A"},
    {M, "Label12", "Mem write"},
    {M, "Panel15", "N/A"},
    {M, "Label13", "*32bit"},
    {M, "Label14", "*32bit"},
    {M, "Label15", "*32bit"},
    {M, "Label16", "*32bit"},
    // Ram Info.
    {M, "Label17", "Virtual memory"},
    {M, "Panel17", "N/D"},
    {M, "Label18", "Virtual mem. in use"},
    {M, "Panel18", "N/D"},
    {M, "Label19", "Size of pagefile"},
    {M, "Panel19", "N/D"},
    {M, "Label20", "Pagefile in use"},
    {M, "Panel20", "N/D"},
    {M, "Label21", "Physical memory"},
    {M, "Panel21", "N/D"},
    {M, "Label22", "Physical mem. in use"},
    {M, "Panel22", "N/D"},
    {M, "Label23", "Core realtime clock"},
    {M, "Panel23", "N/D"},
    {M, "Panel24", ""},
    {M, "Label24", "N/D"},
    // About.
    {M, "Label66", "Result=(ALU*0,75+FPU*0,25)*0.35+MULTI*0,65"},
    // CPU Benchmark.
    {M, "GroupBox1", "ALU Speed"},
    {M, "Label26", "Fibonachi digits"},
    {M, "Panel25", "0"},
    {M, "Label27", "Factorial formula"},
    {M, "Panel26", "0"},
    {M, "Label28", "Ferma formula"},
    {M, "Panel27", "0"},
    {M, "Label29", "Brute force "},
    {M, "Panel28", "0"},
    {M, "Label30", "Matrix addition"},
    {M, "Panel29", "0"},
    {M, "Label31", "Matrix multiply"},
    {M, "Panel30", "0"},
    {M, "Label32", "Qsort [256kb]"},
    {M, "Panel31", "0"},
    {M, "Label33", "8 Queens"},
    {M, "Panel32", "0"},
    {M, "GroupBox2", "FPU Speed"},
    {M, "Label34", "Hyperbolic cosecant"},
    {M, "Panel33", "0"},
    {M, "Label35", "Hyperbolic tangent"},
    {M, "Panel34", "0"},
    {M, "Label36", "Digit Pi calculating"},
    {M, "Panel35", "0"},
    {M, "Label38", "Mandelbrot's fractal"},
    {M, "Panel36", "0"},
    {M, "Label39", "Planet rotation"},
    {M, "Panel37", "0"},
    {M, "Label37", "Factorial"},
    {M, "Panel38", "0"},
    {M, "Label40", "Prime"},
    {M, "Panel39", "0"},
    {M, "Label41", "Digit"},
    {M, "Label42", "e   "},
    {M, "Panel40", "0"},
    {M, "GroupBox3", "Multi Thread Speed"},
    {M, "Label43", "Factorial "},
    {M, "Panel42", "0"},
    {M, "Label44", "Ferma"},
    {M, "Panel43", "0"},
    {M, "Label45", "8 Queens"},
    {M, "Panel44", "0"},
    {M, "Label46", "Matrix addition"},
    {M, "Panel45", "0"},
    {M, "Label47", "Hyperbolic cosecant"},
    {M, "Panel46", "0"},
    {M, "Label48", "Mandelbrot's fractal"},
    {M, "Panel47", "0"},
    {M, "Label49", "Planet rotation"},
    {M, "Panel48", "0"},
    {M, "Label50", "Prime"},
    {M, "Panel49", "0"},
    {M, "Panel50", ""},
    {M, "Label51", "System results"},
    {M, "Label52", "ALU Score:"},
    {M, "Label56", "0"},
    {M, "Label53", "FPU Score:"},
    {M, "Label57", "0"},
    {M, "Label54", "MT Score:"},
    {M, "Label58", "0"},
    {M, "Label55", "Total Score:"},
    {M, "Label59", "0"},
    {M, "Button1", "RUN"},
    // Diagnostic.
    {M, "Label72", "Stability diagnostic"},
    {M, "Label60", "Cache L1 Data write"},
    {M, "Panel52", ""},
    {M, "CheckBox2", "On", Tick::On},
    {M, "Label67", "Cache L1 Data read"},
    {M, "Panel55", ""},
    {M, "CheckBox1", "On", Tick::On},
    {M, "Label61", "Cache L2 write"},
    {M, "Panel53", ""},
    {M, "CheckBox3", "On", Tick::On},
    {M, "Label68", "Cache L2 read"},
    {M, "Panel56", ""},
    {M, "CheckBox6", "On", Tick::On},
    {M, "Label62", "RAM Controler write"},
    {M, "Panel54", ""},
    {M, "CheckBox4", "On", Tick::On},
    {M, "Label69", "RAM Controler read"},
    {M, "Panel57", ""},
    {M, "CheckBox7", "On", Tick::On},
    {M, "Label70", "[ALU] Ferma formula"},
    {M, "Panel58", ""},
    {M, "CheckBox8", "On", Tick::On},
    {M, "Label71", "[FPU] Digit  \"Pi\""},
    {M, "Panel59", ""},
    {M, "CheckBox9", "On", Tick::On},
    {M, "CheckBox5", "Repeat checked tests", Tick::Off},
    {M, "Panel60", ""},
    {M, "Label64", "..."},
    {M, "Button3", "Test it"},
    {M, "Button5", "Stop it"},
    // Splash.
    {S, "Panel1", "preparing..."},
    {S, "Label2", "Kestrovia Multi Core"},
    {S, "Label1", "preparing ..."},
    {S, "Label3", "["},
    {S, "Label4", "]"},
};

TEST_F(WindowTest, EveryControlStartsWithItsCaption) {
    for (const Initial& row : kInitial) {
        SCOPED_TRACE(row.name);
        const QWidget* control = Named(row.window, row.name);
        // Named has already recorded the failure, so the loop goes on and the remaining rows are
        // still checked.
        if (!control) continue;
        EXPECT_EQ(CaptionOf(control).toStdString(), row.caption);
        if (row.tick != Tick::None) {
            auto* box = dynamic_cast<const TCheckBox*>(control);
            // A tick on a row whose control is not a check box is a mistake in the table. ASSERT
            // leaves the whole test here, not just this row, because the next line dereferences
            // the pointer.
            ASSERT_NE(box, nullptr);
            // Works for both states: a row with On needs Checked() to be true, and the one with
            // Off, CheckBox5, needs it to be false.
            EXPECT_EQ(box->Checked(), row.tick == Tick::On);
        }
    }
    // The rights notice is ours to word, but it is there and fits on its page.
    const TLabel* notice = Form1->Label("Label63");
    // Checked apart from the width, because a label with no text could pass the fit check below.
    EXPECT_FALSE(notice->Caption().isEmpty());
    EXPECT_LE(notice->geometry().right(), Form1->Panel("Panel2")->width());
    EXPECT_TRUE(Errors().empty());
}

TEST_F(WindowTest, PagesSitOnTheirPageControlsInTabOrder) {
    struct Expected {
        const char* control;
        std::vector<const char*> pages;
        const char* opensOn;
    };
    // Both elements name their type because a range-for over a braced list cannot deduce it from
    // bare braces.
    for (const Expected& row :
         {Expected{"PageControl1", {"TabSheet1", "TabSheet2", "TabSheet3"}, "TabSheet1"},
          Expected{"PageControl2", {"TabSheet4", "TabSheet5"}, "TabSheet4"}}) {
        SCOPED_TRACE(row.control);
        const TPageControl* control = Form1->PageControl(row.control);
        // Stops the test on a wrong count, since the loop below indexes the control's pages by the
        // expected list.
        ASSERT_EQ(control->Pages().size(), row.pages.size());
        for (std::size_t i = 0; i < row.pages.size(); ++i) {
            EXPECT_EQ(control->Pages()[i]->objectName().toStdString(), row.pages[i]);
        }
        // Compares the sheets themselves, not their names: the page in front must be the very
        // object the form returns for that name.
        EXPECT_EQ(control->ActivePage(), Form1->TabSheet(row.opensOn));
    }
}

// Position is relative to the named parent, not to the window. CheckBox4 at 304, 116 is measured
// from the corner of Panel51.
struct Placement {
    Window window;
    const char* name;
    const char* parent;
    int x, y, width, height;  // width 0: auto-sized, only the position is fixed
};

TEST_F(WindowTest, KeyControlsSitWhereTheLayoutPutsThem) {
    const Placement rows[] = {
        {M, "Panel1", "Form1", 0, 0, 457, 532},
        {M, "Panel41", "Form1", 0, 536, 457, 17},
        {M, "Label25", "Panel41", 8, 1, 0, 0},
        {M, "Button2", "Form1", 376, 496, 65, 25},
        {M, "PageControl1", "Panel1", 2, 6, 450, 193},
        {M, "PageControl2", "Panel1", 3, 200, 448, 329},
        {M, "Panel3", "TabSheet1", 0, 0, 441, 161},
        {M, "Panel4", "Panel3", 72, 8, 361, 17},
        {M, "Label13", "Panel3", 400, 88, 33, 13},
        {M, "Image1", "Panel24", 24, 16, 121, 100},
        {M, "Panel25", "GroupBox1", 112, 19, 81, 17},
        {M, "Panel26", "GroupBox1", 112, 34, 81, 18},
        {M, "Label42", "GroupBox2", 32, 124, 0, 0},
        {M, "GroupBox3", "TabSheet4", 224, 0, 217, 153},
        {M, "Image3", "Panel50", 2, 2, 212, 137},
        {M, "Button1", "Panel50", 72, 112, 65, 25},
        {M, "Panel51", "TabSheet5", 0, 0, 440, 297},
        {M, "CheckBox4", "Panel51", 304, 116, 41, 17},
        {M, "CheckBox5", "Panel51", 144, 203, 129, 17},
        {M, "Panel60", "Panel51", 8, 224, 265, 25},
        {M, "Button5", "Panel51", 368, 224, 65, 25},
        {S, "Panel1", "Form2", 0, 0, 273, 201},
        {S, "Image1", "Panel1", 2, 2, 270, 196},
        {S, "Label3", "Panel1", 88, 176, 0, 0},
    };
    for (const Placement& row : rows) {
        SCOPED_TRACE(row.name);
        const QWidget* control = Named(row.window, row.name);
        if (!control) continue;
        ASSERT_NE(control->parentWidget(), nullptr);
        // The direct parent must match, so putting an extra container between a control and its
        // panel fails the row even if nothing moves on screen.
        EXPECT_EQ(control->parentWidget()->objectName().toStdString(), row.parent);
        EXPECT_EQ(control->pos(), QPoint(row.x, row.y));
        // Labels 25, 42 and 3 have width 0 because their size follows from text and font. Only the
        // width is looked at, so the height in such a row has no effect.
        if (row.width > 0) {
            EXPECT_EQ(control->size(), QSize(row.width, row.height));
        }
    }
}

TEST_F(WindowTest, FontsAndColoursOfDistinctCaptions) {
    struct Look {
        const char* name;
        int pixelSize;
        bool bold, italic;
        QColor colour;
    };
    // These rows are looked up in the main window alone, so they need no window column.
    const Look rows[] = {
        {"Panel4", 11, false, false, colors::Navy},
        {"Label26", 11, false, false, colors::Navy},
        {"Label42", 15, true, true, colors::Navy},
        {"Label25", 13, true, false, colors::Black},
        {"Label51", 13, true, false, colors::WindowText},
        {"Label59", 13, true, false, colors::Navy},
        {"Label24", 11, true, false, colors::Navy},
        {"Label72", 13, true, false, colors::Navy},
        {"CheckBox5", 11, false, false, colors::Navy},
        {"Label66", 11, false, false, colors::WindowText},
    };
    for (const Look& row : rows) {
        SCOPED_TRACE(row.name);
        const QWidget* control = Named(Window::Main, row.name);
        if (!control) continue;
        // Qt returns -1 here for a font whose size was set in points, so the row also requires
        // that the size was set in pixels.
        EXPECT_EQ(control->font().pixelSize(), row.pixelSize);
        EXPECT_EQ(control->font().bold(), row.bold);
        EXPECT_EQ(control->font().italic(), row.italic);
        // The widget is asked which palette role it draws its foreground with, because the role
        // can differ between kinds of control, such as labels and buttons.
        EXPECT_EQ(control->palette().color(control->foregroundRole()), row.colour);
    }
}

TEST_F(WindowTest, MainWindowFrame) {
    EXPECT_EQ(Form1->Caption().toStdString(), "    Kestrovia Multi Core   v. 1.0.0 (Build 8)");
    EXPECT_EQ(Form1->pos(), QPoint(100, 100));
    // The client area holds the page area and the status line below it, and ends where it ends.
    EXPECT_EQ(Form1->size(), QSize(458, 553));
    // QRect::bottom() is the last row inside the rectangle, hence the added one. Panel41 starts at
    // 536 and is 17 high, so bottom() is 552 and the sum is 553, the height of the form.
    EXPECT_EQ(Form1->Panel("Panel41")->geometry().bottom() + 1, Form1->height());
    EXPECT_EQ(Form1->font().pixelSize(), 11);
    EXPECT_EQ(Form1->palette().color(QPalette::Window), colors::ButtonFace);
    const TTimer* timer = Form1->Timer1;
    ASSERT_NE(timer, nullptr);
    // The timer exists from the start but does not run yet, and the window is complete in size and
    // position while still hidden.
    EXPECT_FALSE(timer->Enabled());
    EXPECT_EQ(timer->Interval(), 500);
    EXPECT_FALSE(Form1->isVisible());
}

TEST_F(WindowTest, CreationRemovesOnlyTheMinimizeAndMaximizeBoxes) {
    const std::uint32_t kept = TForm::WS_CAPTION | TForm::WS_SYSMENU | TForm::WS_THICKFRAME;
    // The style word and Qt's window flags are checked separately, as two records of the same fact
    // that have to agree.
    EXPECT_EQ(Form1->StyleWord() & (TForm::WS_MINIMIZEBOX | TForm::WS_MAXIMIZEBOX), 0u);
    EXPECT_EQ(Form1->StyleWord() & kept, kept);
    EXPECT_FALSE(Form1->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(Form1->windowFlags() & Qt::WindowMaximizeButtonHint);

    // Bits other than the two boxes are written back as they were read.
    const std::uint32_t before = kept | TForm::WS_MINIMIZEBOX | TForm::WS_MAXIMIZEBOX;
    // Puts the two boxes back and runs the creation handler a second time by hand, so its effect
    // is measured from a known word.
    Form1->SetStyleWord(before);
    Form1->FormCreate();
    // The whole word is compared, unlike the masked checks above, so a bit that was lost and a bit
    // that was added both fail.
    EXPECT_EQ(Form1->StyleWord(), kept);
}

// Tests that a handler is set on each event, without running one. The other tests replace or clear
// some of these handlers, so this check depends on a freshly made form.
TEST_F(WindowTest, EveryEventIsBound) {
    EXPECT_TRUE(Form1->OnShow);
    EXPECT_TRUE(Form1->OnActivate);
    EXPECT_TRUE(Form1->TabSheet("TabSheet2")->OnShow);
    EXPECT_TRUE(Form1->TabSheet("TabSheet2")->OnHide);
    EXPECT_TRUE(Form1->Timer1->OnTimer);
    for (const char* button : {"Button1", "Button2", "Button3", "Button5"}) {
        EXPECT_TRUE(Form1->Button(button)->OnClick) << button;
    }
}

TEST_F(WindowTest, SplashIsHiddenFramelessAndItsProgressGrows) {
    EXPECT_FALSE(Form2->isVisible());
    EXPECT_TRUE(Form2->windowFlags() & Qt::FramelessWindowHint);
    // Tested as a mask: if the constant covers more than one bit, none of them may be set.
    EXPECT_EQ(Form2->StyleWord() & TForm::WS_CAPTION, 0u);
    EXPECT_EQ(Form2->pos(), QPoint(200, 250));
    EXPECT_EQ(Form2->size(), QSize(274, 201));

    TLabel* progress = Form2->Label("Label3");
    const int width = progress->width();
    // The caption goes from "[" to "[...". The label must size itself to the text and grow to the
    // right, so its width rises while its position stays at 88, 176.
    progress->SetCaption(progress->Caption() + "...");
    EXPECT_GT(progress->width(), width);
    EXPECT_EQ(progress->pos(), QPoint(88, 176));
}

// Runs the message loop with the start-up handlers left out; `action` is queued to run inside it.
// Returns the loop's exit code, or -1 when the loop had to be stopped from outside.
int RunLoopWith(const std::function<void()>& action) {
    Form1->OnShow = nullptr;
    Form1->OnActivate = nullptr;
    // Nothing here needs painting, and Qt's styles paint on Qt's own thread pool, where the
    // thread sanitizer sees unsynchronised accesses inside Qt.
    Form1->setUpdatesEnabled(false);
    // With a delay of 0 the action waits until the loop handles events, so it runs inside Run and
    // not before it. Form1 as context drops the action if the form is gone by then.
    QTimer::singleShot(0, Form1, action);
    bool stuck = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    // Stops a loop that the action failed to end, so that a broken close shows as a failed test
    // and not as a hang. The lambda refers to a local variable, which is sound because the
    // watchdog is destroyed when this function returns.
    QObject::connect(&watchdog, &QTimer::timeout, Form1, [&stuck] {
        stuck = true;
        Application->Terminate();
    });
    // Ten seconds, in milliseconds. The timer fires inside the loop, so it cannot interrupt a
    // handler that does not return or pump messages.
    watchdog.start(10000);
    const int code = Application->Run(*Form1);
    // The flag decides and not the code, since a loop ended by the watchdog may well return 0 too.
    return stuck ? -1 : code;
}

// The action is a plain function pointer, so only lambdas without captures fit. The name becomes
// part of the test's name and is limited to letters, digits and underscores.
struct WayToClose {
    const char* name;
    void (*action)();
};

// googletest finds this function through the parameter's namespace and prints the name in
// messages; without it the raw bytes would be printed.
void PrintTo(const WayToClose& way, std::ostream* out) {
    *out << way.name;
}

// WindowFixture already derives from googletest's Test, so only the parameter interface is added.
// TestWithParam would bring in Test a second time.
class CloseTest : public WindowFixture, public ::testing::WithParamInterface<WayToClose> {};

TEST_P(CloseTest, EndsTheProgramWithCodeZero) {
    EXPECT_EQ(RunLoopWith(GetParam().action), 0);
    EXPECT_TRUE(Errors().empty());
}

// The last argument names the cases, giving for example
// Window/CloseTest.EndsTheProgramWithCodeZero/CloseButton.
INSTANTIATE_TEST_SUITE_P(
    Window, CloseTest,
    ::testing::Values(WayToClose{"CloseButton", [] { Form1->Button("Button2")->Click(); }},
                      WayToClose{"CloseBox", [] { Form1->close(); }}),
    [](const ::testing::TestParamInfo<WayToClose>& way) { return way.param.name; });

TEST_F(WindowTest, CloseDuringALongHandlerLetsItFinishFirst) {
    std::vector<int> steps;
    // Replaces the button's own handler. Step 1 is noted before the close is requested and step 2
    // after the messages were pumped, so a close that cut the handler short would leave only {1}.
    Form1->Button("Button1")->OnClick = [&steps] {
        steps.push_back(1);
        Form1->Button("Button2")->Click();
        // A nested pass through the messages, as a long handler makes to keep the window
        // responsive. The pending close is met here and must let control return to the next line.
        Application->ProcessMessages();
        steps.push_back(2);
    };
    EXPECT_EQ(RunLoopWith([] { Form1->Button("Button1")->Click(); }), 0);
    EXPECT_EQ(steps, (std::vector<int>{1, 2}));
}

TEST_F(WindowTest, CloseStaysAbovePageAreaOnEveryPage) {
    Form1->OnShow = nullptr;
    Form1->OnActivate = nullptr;
    // childAt finds visible children only, so the form has to be shown. The two handlers are
    // cleared first because showing the window would run them.
    Form1->show();
    TButton* close = Form1->Button("Button2");
    for (const char* page : {"TabSheet4", "TabSheet5"}) {
        SCOPED_TRACE(page);
        Form1->PageControl("PageControl2")->SetActivePage(Form1->TabSheet(page));
        // The button's geometry is in the form's coordinates because Form1 is its parent. It
        // covers 376 to 440 by 496 to 520, so the centre is 408, 508, which is also inside Panel1
        // (457 x 532). The stacking order therefore decides which of the two is found.
        EXPECT_EQ(Form1->childAt(close->geometry().center()), close);
    }
    Form1->hide();
}

TEST_F(WindowTest, StartPageSwitchesOnlyKnownPages) {
    struct Case {
        const char* page;
        const char* sheet1;
        const char* sheet2;
    };
    // A known name moves at most one of the two page controls, and the other keeps its sheet. An
    // empty or unknown name leaves both as they were.
    const Case cases[] = {
        {"", "TabSheet1", "TabSheet4"},          {"nonsense", "TabSheet1", "TabSheet4"},
        {"raminfo", "TabSheet2", "TabSheet4"},   {"about", "TabSheet3", "TabSheet4"},
        {"benchmark", "TabSheet1", "TabSheet4"}, {"diagnostic", "TabSheet1", "TabSheet5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        // The rows share one form, so both controls go back to their first sheet each time.
        // Otherwise the "benchmark" row would still find TabSheet3, left there by "about".
        Form1->PageControl("PageControl1")->SetActivePage(Form1->TabSheet("TabSheet1"));
        Form1->PageControl("PageControl2")->SetActivePage(Form1->TabSheet("TabSheet4"));
        ShowStartPage(*Form1, c.page);
        EXPECT_EQ(Form1->PageControl("PageControl1")->ActivePage(), Form1->TabSheet(c.sheet1));
        EXPECT_EQ(Form1->PageControl("PageControl2")->ActivePage(), Form1->TabSheet(c.sheet2));
    }
}

}  // namespace
