// The main window as an assistive tool reads it: roles, names and values of its controls, the
// order of the rows, and switching pages through the page tabs' action.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QStringList>
#include <vector>

#include "support/qstring_print.h"
#include "support/window_fixture.h"

namespace {

struct AccessibleCase {
    const char* control;
    QAccessible::Role role;
    const char* name;
    const char* value;  // nullptr: not checked
};

class WindowAccessibilityTest : public WindowFixture,
                                public ::testing::WithParamInterface<AccessibleCase> {};

QAccessibleInterface* Accessible(const char* control) {
    auto* widget = Form1->findChild<QWidget*>(control);
    if (!widget) return nullptr;
    return QAccessible::queryAccessibleInterface(widget);
}

TEST_P(WindowAccessibilityTest, ControlHasItsRoleNameAndValue) {
    const AccessibleCase& c = GetParam();
    QAccessibleInterface* accessible = Accessible(c.control);
    ASSERT_NE(accessible, nullptr) << c.control;
    EXPECT_EQ(accessible->role(), c.role);
    EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromUtf8(c.name));
    if (c.value) {
        EXPECT_EQ(accessible->text(QAccessible::Value), QString::fromUtf8(c.value));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Controls, WindowAccessibilityTest,
    ::testing::Values(
        // Diagnostic switches: named by their test, shown as "On".
        AccessibleCase{"CheckBox2", QAccessible::CheckBox, "Cache L1 Data write", nullptr},
        AccessibleCase{"CheckBox1", QAccessible::CheckBox, "Cache L1 Data read", nullptr},
        AccessibleCase{"CheckBox9", QAccessible::CheckBox, "[FPU] Digit  \"Pi\"", nullptr},
        AccessibleCase{"CheckBox5", QAccessible::CheckBox, "Repeat checked tests", nullptr},
        // Result panels: the row label names them, the caption is the value.
        AccessibleCase{"Panel52", QAccessible::StaticText, "Cache L1 Data write", ""},
        AccessibleCase{"Panel4", QAccessible::StaticText, "CPU Name", "N/A"},
        AccessibleCase{"Panel23", QAccessible::StaticText, "Core realtime clock", "N/D"},
        AccessibleCase{"Panel28", QAccessible::StaticText, "Brute force", "0"},  // blank dropped
        AccessibleCase{"Panel40", QAccessible::StaticText, "Digit e", "0"},      // two labels
        AccessibleCase{"Panel49", QAccessible::StaticText, "Prime", "0"},
        // Scores beside their captions, colon dropped.
        AccessibleCase{"Label56", QAccessible::StaticText, "ALU Score", "0"},
        AccessibleCase{"Label59", QAccessible::StaticText, "Total Score", "0"},
        // Captions that name nothing else are read as they are.
        AccessibleCase{"Label60", QAccessible::StaticText, "Cache L1 Data write", nullptr},
        AccessibleCase{"Label24", QAccessible::StaticText, "N/D", nullptr},
        // Containers and the rest.
        AccessibleCase{"Panel3", QAccessible::Pane, "", nullptr},
        AccessibleCase{"GroupBox1", QAccessible::Grouping, "ALU Speed", nullptr},
        AccessibleCase{"Button3", QAccessible::Button, "Test it", nullptr},
        AccessibleCase{"Image3", QAccessible::Graphic, "", nullptr},
        AccessibleCase{"TabSheet3", QAccessible::Client, "About", nullptr}),
    [](const auto& instance) { return std::string(instance.param.control); });

TEST_F(WindowFixture, ResultValuesFollowTheirCaptionsAndRowNames) {
    Form1->Panel("Panel52")->SetCaption("done: Ok");
    Form1->Label("Label58")->SetCaption("1234");
    Form1->Label("Label54")->SetCaption("MT Score 2T:");  // the run rewrites this caption
    EXPECT_EQ(Accessible("Panel52")->text(QAccessible::Value), "done: Ok");
    EXPECT_EQ(Accessible("Panel52")->text(QAccessible::Name), "Cache L1 Data write");
    EXPECT_EQ(Accessible("Label58")->text(QAccessible::Value), "1234");
    EXPECT_EQ(Accessible("Label58")->text(QAccessible::Name), "MT Score 2T");
    // What is seen does not change.
    EXPECT_EQ(Form1->CheckBox("CheckBox2")->Caption(), "On");
}

TEST_F(WindowFixture, LoadChartIsAChartOnceDrawn) {
    Form1->Image("Image1")->Canvas();
    EXPECT_EQ(Accessible("Image1")->role(), QAccessible::Chart);
}

// The names of an interface's children that have one, in reading order.
QStringList ChildNames(QAccessibleInterface* parent) {
    QStringList names;
    for (int i = 0; i < parent->childCount(); ++i) {
        const QString name = parent->child(i)->text(QAccessible::Name).trimmed();
        if (!name.isEmpty()) names << name;
    }
    return names;
}

struct ReadingCase {
    const char* name;
    const char* container;
    int from;  // the first child with a name to compare
    std::vector<const char*> names;
};

class ReadingOrderTest : public WindowFixture,
                         public ::testing::WithParamInterface<ReadingCase> {};

TEST_P(ReadingOrderTest, FollowsTheRows) {
    const ReadingCase& c = GetParam();
    QStringList expected;
    for (const char* name : c.names) expected << QString::fromUtf8(name);
    EXPECT_EQ(ChildNames(Accessible(c.container)).mid(c.from, expected.size()), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, ReadingOrderTest,
    ::testing::Values(
        // Each score right after its caption, not all captions first.
        ReadingCase{"SystemResults", "Panel50", 0,
                    {"System results", "ALU Score:", "ALU Score", "FPU Score:", "FPU Score",
                     "MT Score:", "MT Score", "Total Score:", "Total Score", "RUN"}},
        // Across a row of two figures before the next row.
        ReadingCase{"CpuInfoCacheRows", "Panel3", 8,
                    {"Cache L1 D", "Cache L1 D", "L1 Speed", "L1 Speed", "*32bit", "Cache L2"}},
        // Test name, its result, its switch.
        ReadingCase{"DiagnosticRow", "Panel51", 1,
                    {"Cache L1 Data write", "Cache L1 Data write", "Cache L1 Data write",
                     "Cache L1 Data read"}}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST_F(WindowFixture, EveryPageIsReachedThroughItsPageTab) {
    int shown = 0;
    Form1->TabSheet("TabSheet2")->OnShow = [&shown] { ++shown; };
    for (const char* control : {"PageControl1", "PageControl2"}) {
        TPageControl* pages = Form1->PageControl(control);
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(pages->Tabs());
        ASSERT_EQ(list->role(), QAccessible::PageTabList);
        const int tabs = int(pages->Pages().size());
        ASSERT_GE(list->childCount(), tabs);  // the tabs first, then hidden scroll buttons
        for (int i = tabs - 1; i >= 0; --i) {
            QAccessibleInterface* tab = list->child(i);
            EXPECT_EQ(tab->role(), QAccessible::PageTab);
            TTabSheet* page = pages->Pages()[std::size_t(i)];
            EXPECT_EQ(tab->text(QAccessible::Name), page->Caption().trimmed());
            tab->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            EXPECT_EQ(pages->ActivePage(), page) << control << " tab " << i;
            EXPECT_TRUE(tab->state().focused);  // how Qt marks the current page tab
        }
    }
    EXPECT_EQ(shown, 1);  // "Ram Info" starts its timer through the same event as a click
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
