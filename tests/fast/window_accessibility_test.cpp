// The main window as an assistive tool reads it: roles, names and values of its controls, the
// order of the rows, and switching pages through the page tabs' action.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QStringList>
#include <vector>

#include "support/qstring_print.h"
#include "support/window_fixture.h"

namespace {

struct AccessibleCase {
    const char* control;
    QAccessible::Role role;
    const char* name;
    const char* label;  // the names of its labelled-by relation, joined by blanks
    const char* text;   // nullptr: no text interface
};

class WindowAccessibilityTest : public WindowFixture,
                                public ::testing::WithParamInterface<AccessibleCase> {};

QAccessibleInterface* Accessible(const char* control) {
    auto* widget = Form1->findChild<QWidget*>(control);
    if (!widget) return nullptr;
    return QAccessible::queryAccessibleInterface(widget);
}

QString LabelsOf(QAccessibleInterface* accessible) {
    QStringList names;
    for (const auto& relation : accessible->relations(QAccessible::Label)) {
        names << relation.first->text(QAccessible::Name);
    }
    return names.join(QLatin1Char(' '));
}

// What a screen reader reads for a node: its labels or its name, then its text.
QString Reading(QAccessibleInterface* accessible) {
    const QString label = LabelsOf(accessible);
    QString reading = label.isEmpty() ? accessible->text(QAccessible::Name) : label;
    if (QAccessibleTextInterface* text = accessible->textInterface()) {
        reading += QLatin1Char(' ') + text->text(0, text->characterCount());
    }
    return reading.trimmed();
}

TEST_P(WindowAccessibilityTest, ControlHasItsRoleNameAndText) {
    const AccessibleCase& c = GetParam();
    QAccessibleInterface* accessible = Accessible(c.control);
    ASSERT_NE(accessible, nullptr) << c.control;
    EXPECT_EQ(accessible->role(), c.role);
    EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromUtf8(c.name));
    EXPECT_EQ(LabelsOf(accessible), QString::fromUtf8(c.label));
    QAccessibleTextInterface* text = accessible->textInterface();
    ASSERT_EQ(text != nullptr, c.text != nullptr);
    if (!text) return;
    // A figure: read-only text reached by Tab.
    EXPECT_EQ(text->text(0, -1), QString::fromUtf8(c.text));
    EXPECT_EQ(text->characterCount(), QString::fromUtf8(c.text).size());
    EXPECT_TRUE(accessible->state().readOnly);
    EXPECT_FALSE(accessible->state().editable);
    EXPECT_TRUE(accessible->state().focusable);
    EXPECT_EQ(Form1->findChild<QWidget*>(c.control)->focusPolicy(), Qt::TabFocus);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, WindowAccessibilityTest,
    ::testing::Values(
        // Result panels: read-only text, named by their row label; no name of their own, so that
        // a row's two nodes are told apart.
        AccessibleCase{"Panel4", QAccessible::EditableText, "", "CPU Name", "N/A"},
        AccessibleCase{"Panel23", QAccessible::EditableText, "", "Core realtime clock", "N/D"},
        AccessibleCase{"Panel52", QAccessible::EditableText, "", "Cache L1 Data write", ""},
        AccessibleCase{"Panel28", QAccessible::EditableText, "", "Brute force", "0"},
        AccessibleCase{"Panel40", QAccessible::EditableText, "", "Digit e", "0"},
        AccessibleCase{"Label56", QAccessible::EditableText, "", "ALU Score:", "0"},
        AccessibleCase{"Label59", QAccessible::EditableText, "", "Total Score:", "0"},
        // Figures without a row label carry a name.
        AccessibleCase{"Label25", QAccessible::EditableText, "Status", "",
                       "Close all programms for more clear results and click \"RUN\" "},
        AccessibleCase{"Label64", QAccessible::EditableText, "Diagnostic status", "", "..."},
        AccessibleCase{"Label24", QAccessible::EditableText, "Memory load", "", "N/D"},
        // Labels: their caption without padding blanks, or the name the layout gives.
        AccessibleCase{"Label60", QAccessible::StaticText, "Cache L1 Data write", "", nullptr},
        AccessibleCase{"Label29", QAccessible::StaticText, "Brute force", "", nullptr},
        AccessibleCase{"Label41", QAccessible::StaticText, "Digit e", "", nullptr},
        AccessibleCase{"Label13", QAccessible::StaticText, "L1 Speed *32bit", "", nullptr},
        // Diagnostic switches: their test and their own caption.
        AccessibleCase{"CheckBox2", QAccessible::CheckBox, "Cache L1 Data write On", "", nullptr},
        AccessibleCase{"CheckBox9", QAccessible::CheckBox, "[FPU] Digit  \"Pi\" On", "", nullptr},
        AccessibleCase{"CheckBox5", QAccessible::CheckBox, "Repeat checked tests", "", nullptr},
        // Containers and the rest.
        AccessibleCase{"Panel3", QAccessible::Pane, "", "", nullptr},
        AccessibleCase{"GroupBox1", QAccessible::Grouping, "ALU Speed", "", nullptr},
        AccessibleCase{"Button3", QAccessible::Button, "Test it", "", nullptr},
        AccessibleCase{"Image1", QAccessible::Graphic, "Memory load chart", "", nullptr},
        AccessibleCase{"TabSheet3", QAccessible::Client, "About", "", nullptr}),
    [](const auto& instance) { return std::string(instance.param.control); });

TEST_F(WindowFixture, FiguresFollowTheirCaptionsAndRowLabels) {
    Form1->Panel("Panel52")->SetCaption("done: Ok");
    Form1->Label("Label58")->SetCaption("1234");
    Form1->Label("Label54")->SetCaption("MT Score 2T:");  // the run rewrites this caption
    EXPECT_EQ(Reading(Accessible("Panel52")), "Cache L1 Data write done: Ok");
    EXPECT_EQ(Reading(Accessible("Label58")), "MT Score 2T: 1234");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(Form1)->text(QAccessible::Name),
              "Kestrovia Multi Core v. 1.0.0 (Build 8)");
    // What is seen does not change.
    EXPECT_EQ(Form1->CheckBox("CheckBox2")->Caption(), "On");
    EXPECT_EQ(Form1->windowTitle(), "    Kestrovia Multi Core   v. 1.0.0 (Build 8)");
}

// No node has two children of the same name: a screen reader's user tells them apart.
void ExpectDistinctSiblingNames(QAccessibleInterface* node) {
    QStringList names;
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface* child = node->child(i);
        const QString name = child->text(QAccessible::Name);
        if (!name.isEmpty()) {
            EXPECT_FALSE(names.contains(name)) << name.toStdString();
            names << name;
        }
        EXPECT_EQ(name, name.trimmed());
        ExpectDistinctSiblingNames(child);
    }
}

TEST_F(WindowFixture, SiblingsHaveDistinctNames) {
    ExpectDistinctSiblingNames(QAccessible::queryAccessibleInterface(Form1));
}

TEST_F(WindowFixture, DecorationsAreLeftOutOfTheTree) {
    for (const char* control : {"Image3", "Label42"}) {
        QAccessibleInterface* accessible = Accessible(control);
        EXPECT_EQ(accessible->parent()->indexOfChild(accessible), -1) << control;
    }
    QAccessibleInterface* picture =
        QAccessible::queryAccessibleInterface(Form2->findChild<QWidget*>("Image1"));
    EXPECT_EQ(picture->parent()->indexOfChild(picture), -1);
}

TEST_F(WindowFixture, LoadChartIsAChartOnceDrawn) {
    Form1->Image("Image1")->Canvas();
    EXPECT_EQ(Accessible("Image1")->role(), QAccessible::Chart);
}

// What a screen reader reads of an interface's children, in reading order.
QStringList ChildReadings(QAccessibleInterface* parent) {
    QStringList readings;
    for (int i = 0; i < parent->childCount(); ++i) readings << Reading(parent->child(i));
    return readings;
}

struct ReadingCase {
    const char* name;
    const char* container;
    int from;  // the first child to compare
    std::vector<const char*> names;
};

class ReadingOrderTest : public WindowFixture, public ::testing::WithParamInterface<ReadingCase> {};

TEST_P(ReadingOrderTest, FollowsTheRows) {
    const ReadingCase& c = GetParam();
    QStringList expected;
    for (const char* name : c.names) expected << QString::fromUtf8(name);
    EXPECT_EQ(ChildReadings(Accessible(c.container)).mid(c.from, expected.size()), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, ReadingOrderTest,
    ::testing::Values(
        // Each score right after its caption, not all captions first.
        // Each score right after its caption, not all captions first; the picture is not read.
        ReadingCase{"SystemResults",
                    "Panel50",
                    0,
                    {"System results", "ALU Score:", "ALU Score: 0", "FPU Score:", "FPU Score: 0",
                     "MT Score:", "MT Score: 0", "Total Score:", "Total Score: 0", "RUN"}},
        // Across a row of two figures before the next row.
        ReadingCase{"CpuInfoCacheRows",
                    "Panel3",
                    8,
                    {"Cache L1 D", "Cache L1 D N/A", "L1 Speed", "L1 Speed N/A", "L1 Speed *32bit",
                     "Cache L2"}},
        // "Digit" and its large "e" are one label.
        ReadingCase{"DigitE", "GroupBox2", 14, {"Digit e", "Digit e 0"}},
        // Test name, its result, its switch.
        ReadingCase{"DiagnosticRow",
                    "Panel51",
                    1,
                    {"Cache L1 Data write", "Cache L1 Data write", "Cache L1 Data write On",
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
