// Building a form's controls from a layout table.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <stdexcept>
#include <vector>

#include "toolkit/form.h"
#include "toolkit/image.h"
#include "toolkit/layout.h"
#include "toolkit/page_control.h"

namespace {

// The two fonts differ in face, weight and colour, so a control that got the wrong one is noticed.
const FontSpec kNavy11{"Tahoma", 11, false, false, colors::Navy};
const FontSpec kRed11Bold{"MS Sans Serif", 11, true, false, colors::Red};

// Fills a table row by position; bevels, automatic size and check mark keep their defaults and are
// set afterwards where needed. An empty rectangle gives zeros for place and size, and an empty
// font means that the row has none of its own.
ControlSpec Row(ControlKind kind, const char* name, const char* parent, QRect where,
                const char* caption = "", FontSpec font = {}) {
    return {kind, name, parent, where.x(), where.y(), where.width(), where.height(), caption, font};
}

// Builds a small table with every kind of control the tests look at. A parent is given by name and
// stands in an earlier row; a null parent means the form itself.
std::vector<ControlSpec> SmallWindow() {
    std::vector<ControlSpec> rows{
        Row(ControlKind::Panel, "Panel1", nullptr, {0, 0, 457, 532}),
        Row(ControlKind::PageControl, "PageControl1", "Panel1", {2, 6, 450, 193}),
        Row(ControlKind::TabSheet, "TabSheet1", "PageControl1", {}, "CPU Info"),
        Row(ControlKind::TabSheet, "TabSheet2", "PageControl1", {}, "  About  "),
        Row(ControlKind::Panel, "Panel3", "TabSheet1", {0, 0, 441, 161}, "", kNavy11),
        Row(ControlKind::Label, "Label1", "Panel3", {8, 8, 0, 0}, "Brute force "),
        Row(ControlKind::Panel, "Panel4", "Panel3", {72, 8, 361, 17}, "N/A"),
        Row(ControlKind::Label, "Label13", "Panel3", {400, 88, 33, 13}, "*32bit"),
        Row(ControlKind::CheckBox, "CheckBox2", "TabSheet2", {304, 32, 41, 17}, "On"),
        Row(ControlKind::CheckBox, "CheckBox5", "TabSheet2", {144, 203, 129, 17}, "Repeat"),
        Row(ControlKind::GroupBox, "GroupBox1", "TabSheet2", {0, 0, 217, 153}, "ALU Speed"),
        Row(ControlKind::Image, "Image1", "GroupBox1", {24, 16, 121, 100}),
        Row(ControlKind::Panel, "Panel41", nullptr, {0, 536, 457, 17}, "", kRed11Bold),
        Row(ControlKind::Button, "Button2", nullptr, {376, 496, 65, 25}, "CLOSE"),
    };
    // These indices count the rows above: 0 is Panel1, 7 is Label13, 8 is CheckBox2 and 12 is
    // Panel41. A row inserted before them shifts them, and the settings would then land on other
    // controls.
    rows[0].inner = Bevel::Raised;
    rows[0].outer = Bevel::Lowered;
    rows[7].autoSize = false;
    rows[8].checked = true;
    rows[12].outer = Bevel::Lowered;
    return rows;
}

// Builds the whole form anew for each test, so nothing a test does to a control can reach another
// test.
class BuildControlsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        rows = SmallWindow();
        BuildControls(form, rows);
    }
    TForm form{"Form1"};
    std::vector<ControlSpec> rows;
};

TEST_F(BuildControlsTest, EveryControlHasItsNameParentPlaceAndCaption) {
    auto* panel1 = form.Find<TPanel>("Panel1");
    EXPECT_EQ(panel1->parentWidget(), &form);
    EXPECT_EQ(panel1->geometry(), QRect(0, 0, 457, 532));
    EXPECT_EQ(panel1->BevelInner(), Bevel::Raised);
    EXPECT_EQ(panel1->BevelOuter(), Bevel::Lowered);

    auto* panel4 = form.Find<TPanel>("Panel4");
    EXPECT_EQ(panel4->parentWidget(), form.Find<TPanel>("Panel3"));
    // Places are relative to the parent: (72, 8) is counted from the corner of Panel3, not from
    // that of the form.
    EXPECT_EQ(panel4->geometry(), QRect(72, 8, 361, 17));
    EXPECT_EQ(panel4->Caption(), "N/A");

    EXPECT_EQ(form.Find<TButton>("Button2")->Caption(), "CLOSE");
    EXPECT_EQ(form.Find<TGroupBox>("GroupBox1")->Caption(), "ALU Speed");
    EXPECT_TRUE(form.Find<TCheckBox>("CheckBox2")->Checked());
    EXPECT_FALSE(form.Find<TCheckBox>("CheckBox5")->Checked());
    // The canvas is created by this call with the control's size, so its measures show that the
    // row's 121 x 100 reached the image.
    EXPECT_EQ(form.Find<TImage>("Image1")->Canvas().Width(), 121);
    EXPECT_EQ(form.Find<TImage>("Image1")->Canvas().Height(), 100);
    // The row sets only the outer bevel, so this checks the default of the inner one.
    EXPECT_EQ(form.Find<TPanel>("Panel41")->BevelInner(), Bevel::None);
    // The name exists but belongs to a panel, so Find must check the kind as well and throw
    // instead of returning a wrongly typed pointer.
    EXPECT_THROW(form.Find<TLabel>("Panel4"), std::logic_error);  // a name of another kind
}

TEST_F(BuildControlsTest, TabSheetsBecomePagesOfTheirPageControl) {
    auto* pages = form.Find<TPageControl>("PageControl1");
    ASSERT_EQ(pages->Pages().size(), 2u);
    // Pages follow the order of their rows, and the first one is active without being chosen.
    EXPECT_EQ(pages->Pages()[0], form.Find<TTabSheet>("TabSheet1"));
    EXPECT_EQ(pages->Pages()[1]->Caption(), "  About  ");
    EXPECT_EQ(pages->ActivePage(), pages->Pages()[0]);
    EXPECT_EQ(pages->geometry(), QRect(2, 6, 450, 193));
}

TEST_F(BuildControlsTest, LabelsSizeThemselvesUnlessTheirSizeIsFixed) {
    auto* label1 = form.Find<TLabel>("Label1");
    // Measured with the font the label really ended up with, which it takes from Panel3. The row
    // gives only the place (8, 8); its zero size is replaced by that of the caption, trailing
    // blank included.
    const QFontMetrics metrics(label1->font());
    EXPECT_EQ(label1->geometry(),
              QRect(8, 8, metrics.horizontalAdvance("Brute force "), metrics.height()));
    // The one label with automatic size switched off keeps the 33 x 13 of its row.
    EXPECT_EQ(form.Find<TLabel>("Label13")->geometry(), QRect(400, 88, 33, 13));
}

TEST_F(BuildControlsTest, FontsAndColoursAreSetOrTakenFromTheParent) {
    auto* panel3 = form.Find<TPanel>("Panel3");
    auto* label1 = form.Find<TLabel>("Label1");  // no font of its own
    // Panel3 has the font in its own row and Label1 gets it as a child, yet both must pass the
    // same checks.
    for (QWidget* control : {static_cast<QWidget*>(panel3), static_cast<QWidget*>(label1)}) {
        EXPECT_EQ(control->font().pixelSize(), 11) << control->objectName().toStdString();
        // Compares the families actually used, since a system without Tahoma puts another font in
        // its place.
        EXPECT_EQ(QFontInfo(control->font()).family(), QFontInfo(MakeFont(kNavy11)).family());
        EXPECT_EQ(control->palette().color(QPalette::WindowText), colors::Navy);
    }
    auto* panel41 = form.Find<TPanel>("Panel41");
    EXPECT_TRUE(panel41->font().bold());
    EXPECT_EQ(panel41->palette().color(QPalette::WindowText), colors::Red);
    // Controls without a font of their own keep the form's.
    EXPECT_EQ(form.Find<TButton>("Button2")->font(), form.font());
}

TEST(BuildControls, AnUnknownParentIsAnError) {
    TForm form("Form1");
    // No row defines Panel99. The label must not quietly end up on the form instead.
    const ControlSpec rows[] = {Row(ControlKind::Label, "Label1", "Panel99", {8, 8, 0, 0})};
    EXPECT_THROW(BuildControls(form, rows), std::logic_error);
}

TEST(BuildControls, ARowLabelMustComeEarlierInTheTables) {
    TForm form("Form1");
    const ControlSpec rows[] = {
        Row(ControlKind::Panel, "Panel4", nullptr, {72, 8, 361, 17}, "N/A").LabelledBy("Label1"),
        Row(ControlKind::Label, "Label1", nullptr, {8, 8, 0, 0}, "CPU Name")};
    EXPECT_THROW(BuildControls(form, rows), std::logic_error);
}

TEST(BuildControls, APageOutsideAPageControlIsAnError) {
    TForm form("Form1");
    // The parent exists and comes first; only its kind is wrong, since a tab sheet needs a page
    // control.
    const ControlSpec rows[] = {Row(ControlKind::Panel, "Panel1", nullptr, {0, 0, 10, 10}),
                                Row(ControlKind::TabSheet, "TabSheet1", "Panel1", {})};
    EXPECT_THROW(BuildControls(form, rows), std::logic_error);
}

}  // namespace
