// lorimel-view's window on Qt's offscreen platform: the lists drive the highlights, the file is
// followed on disk, and a screenshot lands in build/screenshots/.
#include "tests/common/cli_run.h"
#include "tests/diagram/diagram_svg.h"

#include "app/viewer/plot_chart.h"
#include "app/viewer/plot_panel.h"
#include "app/viewer/rate_law_panel.h"
#include "app/viewer/viewed_mechanism.h"
#include "app/viewer/viewer_window.h"
#include "plots/plot_series.h"
#include "plots/rate_law_velocity.h"

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPen>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace lorimel {
namespace {

// Drives the viewer's window through its own widgets and checks what comes out: the SVG parsed
// back into nodes and arrows, the chart's series, the texts on the pages and the exported files.
// Expected values come from a second path where there is one, such as the mechanism loaded
// directly, the curves computed again or the output of lorimel-cli. Tests that need a window or a
// folder build their own, and the helpers between them write the mechanism files, answer the
// dialogs and run the built programs. Changes to a file on disk and the Rate law page's reaction
// to typing arrive through the event loop, so those tests wait, while the plot fields are read
// back right after they are set.
const QString orderedBiBi = QStringLiteral(LORIMEL_SOURCE_DIR "/examples/ordered_bi_bi.txt");

// WriteOnly empties an existing file first, so this is also an in-place save. The QFile closes
// when the helper returns, which flushes the text before the caller goes on. A failed ASSERT
// leaves only this helper: the test is marked failed but continues.
void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// An editor's save: the new text goes to another file that then replaces the old one.
void replaceFile(const QString& path, const QByteArray& content) {
    // The new text is complete before it takes the old name, and both names are in one folder, so
    // the rename does not cross file systems. Afterwards the path leads to a different file, which
    // a follower of the old one has to notice.
    writeFile(path + QStringLiteral(".new"), content);
    ASSERT_EQ(std::rename(QFile::encodeName(path + QStringLiteral(".new")).constData(),
                          QFile::encodeName(path).constData()),
              0);
}

// Goes through the pattern list row by row and works out the arrows from the mechanism itself: a
// transition belongs to a pattern when its link number is in it. Comparing whole sets finds a
// surplus arrow as well as a missing one.
TEST(Viewer, EachPatternHighlightsExactlyItsLinks) {
    ViewerWindow window;
    ASSERT_TRUE(window.openFile(QStringLiteral(LORIMEL_SOURCE_DIR "/examples/random_bi_bi.txt")));
    // A second load of the same file, independent of the window, gives the patterns and
    // transitions to compare with. Row n of the list has to be pattern n of the generator.
    const ViewedMechanism viewed =
        ViewedMechanism::load(QStringLiteral(LORIMEL_SOURCE_DIR "/examples/random_bi_bi.txt"));
    const PatternList& patterns = viewed.workspace().patternGenerator.patterns();
    ASSERT_EQ(window.patternList()->count(), static_cast<int>(patterns.size()));
    // Before a row is chosen, nothing may be highlighted.
    EXPECT_TRUE(readSvg(window.shownSvg().toStdString()).highlighted.empty());
    for (int row = 0; row < window.patternList()->count(); ++row) {
        window.patternList()->setCurrentRow(row);
        std::set<Arrow> expected;
        for (const Transition& transition : viewed.workspace().transitionList)
            for (std::int32_t link : patterns[static_cast<std::size_t>(row)])
                if (transition.link == link)
                    expected.insert({transition.fromState, transition.toState});
        EXPECT_EQ(readSvg(window.shownSvg().toStdString()).highlighted, expected) << row;
    }
}

// Checks the trees by their shape instead of by a stored list: each one must have three arrows
// with different sources, and following them from any state must end at the state the tree is for.
TEST(Viewer, EachTreeLeadsEveryOtherStateIntoItsState) {
    ViewerWindow window;
    ASSERT_TRUE(window.openFile(orderedBiBi));
    window.sideTabs()->setCurrentWidget(window.treeList());
    // The four states form a ring of four links. A tree leaves out one link, which gives four
    // trees, and each is directed into each state in turn: 16 rows.
    ASSERT_EQ(window.treeList()->count(), 4 * 4); // four trees into each of the four states
    for (int row = 0; row < window.treeList()->count(); ++row) {
        window.treeList()->setCurrentRow(row);
        const SvgContent svg = readSvg(window.shownSvg().toStdString());
        // States are numbered from 1, so the 0 stays only if no node is marked as the target, and
        // the assertion below then stops the test.
        std::int32_t target = 0;
        for (const auto& [state, classes] : svg.nodeClasses)
            if (classes == "node target")
                target = state;
        // The rows are grouped by target state, four to each: rows 0 to 3 belong to state 1, and
        // row 5 gives 5 / 4 + 1 = 2.
        ASSERT_EQ(target, row / 4 + 1);
        // Following the highlighted arrows from any state reaches the target.
        std::map<std::int32_t, std::int32_t> next;
        // emplace reports false when the state already has an arrow, so this fails for a tree that
        // leaves one state twice.
        for (const Arrow& arrow : svg.highlighted)
            EXPECT_TRUE(next.emplace(arrow.first, arrow.second).second);
        // Three arrows with different sources out of four states leave one state without an arrow,
        // which can only be the target if the walks below succeed.
        EXPECT_EQ(next.size(), 3u);
        for (std::int32_t state = 1; state <= 4; ++state) {
            std::int32_t at = state;
            // The longest way in a tree of four states has three arrows. The limit of four steps
            // ends the walk if the arrows run in a circle, and a state without an arrow stays
            // where it is, so both faults show as a wrong end state and not as a hang.
            for (int step = 0; step < 4 && at != target; ++step)
                at = next.contains(at) ? next[at] : at;
            EXPECT_EQ(at, target) << window.treeList()->item(row)->text().toStdString();
        }
    }
    // The factors in ascending link order.
    EXPECT_EQ(window.treeList()->item(0)->text().toStdString(), "State 1, tree 1: km1*k4*km2");
}

// Takes one path through a replacement, a faulty save in place, a removal and a new file, in that
// order. The pattern counts tell the versions apart: two states with one link have 1 pattern, a
// triangle of three states has 3.
TEST(Viewer, FollowsTheFileAndKeepsTheLastGoodVersion) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("m.txt"));
    writeFile(path, "1 2 k1\n2 1 km1\n");
    ViewerWindow window;
    // The spy is connected before the file changes, so a reload cannot be missed. Its wait() runs
    // the event loop until the next signal and returns false if none comes in time.
    QSignalSpy reloaded(&window, &ViewerWindow::reloaded);
    ASSERT_TRUE(window.openFile(path));
    EXPECT_EQ(window.patternList()->count(), 1);

    // Three states joined by three links: leaving out any one link still connects them, hence
    // three patterns.
    replaceFile(path, "1 2 k1\n2 1 km1\n2 3 k2\n3 2 km2\n3 1 k3\n1 3 km3\n");
    ASSERT_TRUE(reloaded.wait(5000));
    EXPECT_EQ(window.patternList()->count(), 3);
    EXPECT_EQ(readSvg(window.shownSvg().toStdString()).nodeClasses.size(), 3u);

    // Written in place, with a bad line: the error shows and the three states stay.
    writeFile(path, "1 2 k1\nx 1 km1\n");
    ASSERT_TRUE(reloaded.wait(5000));
    // The status line names the bad line while the list keeps the three patterns of the version
    // before, so a save with a typing error does not empty the window.
    EXPECT_TRUE(window.statusText().contains(QStringLiteral("Invalid Input File: line 2")))
        << window.statusText().toStdString();
    EXPECT_EQ(window.patternList()->count(), 3);

    // Removed and written again.
    ASSERT_TRUE(QFile::remove(path));
    // The removal is reported as a reload of its own. It is awaited before the file is written
    // again, so that the window really meets the missing file.
    ASSERT_TRUE(reloaded.wait(5000));
    writeFile(path, "1 2 a\n2 1 b\n2 2 s\n");
    // One signal may not be enough here: the file is created empty and then filled, so a reload
    // can come before the text is there. The loop accepts up to five reloads or pauses of two
    // seconds and stops as soon as the new count appears.
    for (int i = 0; i < 5 && window.patternList()->count() != 1; ++i)
        reloaded.wait(2000);
    EXPECT_EQ(window.patternList()->count(), 1);
    // The step 2 -> 2 is drawn as a loop, yet the count above is still 1, because a step from a
    // state to itself takes part in no pattern.
    EXPECT_EQ(readSvg(window.shownSvg().toStdString()).edgeClasses.at({2, 2}), "edge self");
}

// openFile returns false for a file it cannot show and leaves the reason in the status text. A
// file with nothing in it and a file that does not exist give different reasons.
TEST(Viewer, ShowsWhyAFileCannotBeShown) {
    QTemporaryDir dir;
    ViewerWindow window;
    const QString empty = dir.filePath(QStringLiteral("empty.txt"));
    writeFile(empty, "");
    EXPECT_FALSE(window.openFile(empty));
    EXPECT_TRUE(window.statusText().contains(QStringLiteral("No File Selected")));
    EXPECT_FALSE(window.openFile(dir.filePath(QStringLiteral("missing.txt"))));
    EXPECT_TRUE(window.statusText().contains(QStringLiteral("Invalid Input File: cannot open")));
}

// The viewer opens a reaction file as its numbered twin, with no misreading in the converted
// lines, and names the line of a faulty one.
TEST(Viewer, OpensAReactionFileAsItsNumberedTwin) {
    for (const char* name : {"ordered_bi_bi", "ping_pong_bi_bi", "random_bi_bi"}) {
        const QString examples = QStringLiteral(LORIMEL_SOURCE_DIR "/examples/");
        const ViewedMechanism reactions = ViewedMechanism::load(
            examples + QStringLiteral("reactions/") + QLatin1String(name) + QStringLiteral(".txt"));
        const ViewedMechanism twin = ViewedMechanism::load(
            examples + QStringLiteral("rate_laws/") + QLatin1String(name) + QStringLiteral(".txt"));
        // A conversion that wrote lines the reader takes differently would show up here, before
        // the matrices are compared.
        EXPECT_TRUE(reactions.misreadings().empty()) << name;
        // Equal kinetic matrices mean that the states have the same numbers and the same rate
        // terms in the same places, which is more than an equal count of patterns would show.
        EXPECT_EQ(reactions.workspace().kineticMatrix, twin.workspace().kineticMatrix) << name;
        EXPECT_EQ(reactions.patternCount(), twin.patternCount()) << name;
    }
    // The text does not settle which species are bound in the forms, so it has to be refused.
    // Reaching ADD_FAILURE means that nothing was thrown, and an exception of another type is not
    // caught here and fails the test as well.
    try {
        ViewedMechanism::fromText("E + A <=> EA : k1 k2\nEA <=> EQ + P : k3 k4\n");
        ADD_FAILURE() << "an ambiguous reaction file was shown";
    } catch (const MechanismNotShown& error) {
        EXPECT_TRUE(
            std::string(error.what())
                .starts_with("Invalid Input File\nline 2: the steps leave open which species"))
            << error.what();
    }
}

// A file that names its forms shows them wherever the viewer shows a state: the diagram's
// nodes, the trees' list and the title of a plot of steps.
TEST(Viewer, ShowsTheFormsOfAFileThatNamesThem) {
    // In this file the steps are written as reactions, so its states have names (E, EA, F, FB) as
    // well as numbers.
    const QString file =
        QStringLiteral(LORIMEL_SOURCE_DIR "/examples/reactions/ping_pong_bi_bi.txt");
    ViewerWindow window;
    ASSERT_TRUE(window.openFile(file));
    // Each node carries two texts in this order: the form's name, then the state's number.
    EXPECT_EQ(readSvg(window.shownSvg().toStdString()).nodeTexts,
              (std::map<std::int32_t, std::vector<std::string>>{
                  {1, {"E", "1"}}, {2, {"EA", "2"}}, {3, {"F", "3"}}, {4, {"FB", "4"}}}));
    // The names stay while an item is highlighted.
    window.sideTabs()->setCurrentWidget(window.treeList());
    // Choosing a row draws the diagram again with the tree highlighted, and the names have to
    // survive that.
    window.treeList()->setCurrentRow(5);
    EXPECT_EQ(readSvg(window.shownSvg().toStdString()).nodeTexts.at(2),
              (std::vector<std::string>{"EA", "2"}));

    // Gathers the part of each row before the first comma and drops repeats that follow one
    // another: "State 1 (E), tree 1: ..." gives "State 1 (E)". A state that came back after
    // another one would be added again, so the comparison also checks that the rows are grouped.
    std::vector<QString> states;
    for (int row = 0; row < window.treeList()->count(); ++row) {
        const QString state = window.treeList()->item(row)->text().section(QLatin1Char(','), 0, 0);
        if (states.empty() || states.back() != state)
            states.push_back(state);
    }
    EXPECT_EQ(states, (std::vector<QString>{
                          QStringLiteral("State 1 (E)"), QStringLiteral("State 2 (EA)"),
                          QStringLiteral("State 3 (F)"), QStringLiteral("State 4 (FB)")}));

    PlotPanel* panel = window.plotPanel();
    // Setting the text plots at once, so the message and the title can be read without waiting. An
    // empty message means that the plot was drawn.
    panel->stepEdit()->setText(QStringLiteral("4:1,2:3"));
    EXPECT_EQ(panel->message(), QString());
    EXPECT_EQ(panel->chartView()->chart()->title(),
              QStringLiteral("Step 4:1,2:3 (FB -> E, EA -> F): v against [A]"));

    // The numbered twin of the file knows its states by number alone.
    ASSERT_TRUE(window.openFile(
        QStringLiteral(LORIMEL_SOURCE_DIR "/examples/rate_laws/ping_pong_bi_bi.txt")));
    EXPECT_EQ(readSvg(window.shownSvg().toStdString()).nodeTexts.at(2),
              (std::vector<std::string>{"2"}));
    EXPECT_TRUE(window.treeList()->item(0)->text().startsWith(QStringLiteral("State 1, tree 1")));
    // The step typed for the first file is still in the field after the second is opened and is
    // plotted again. Only the names in brackets go.
    EXPECT_EQ(panel->chartView()->chart()->title(), QStringLiteral("Step 4:1,2:3: v against [A]"));
}

// Names are added for the whole selection or not at all: one part that is not a step between known
// states leaves the text as it was typed.
TEST(Viewer, NamesTheStepsOfAPlotByTheirForms) {
    // The form of state n is at index n - 1, so "3:1" reads forms[2] and forms[0] and becomes F ->
    // E. State 4 has no entry here, and state 0 would lie before the first.
    const std::vector<std::string> forms{"E", "EA", "F"};
    const struct {
        const char* selection;
        const char* named;
    } cases[] = {
        {"1:2", "1:2 (E -> EA)"},
        {"3:1,2:3", "3:1,2:3 (F -> E, EA -> F)"},
        {"P", "P"},         // a species
        {"1:4", "1:4"},     // no such state
        {"0:1", "0:1"},     // nor this one
        {"1:x", "1:x"},     // not a step
        {"1:2,", "1:2,"},   // an empty step
        {"1:2:3", "1:2:3"}, // nor a step
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(namedSteps(c.selection, forms), c.named) << c.selection;
    // A mechanism without names has an empty list, and even a valid step then keeps its plain
    // text.
    EXPECT_EQ(namedSteps("1:2", {}), "1:2");
}

// A misread file is neither refused nor accepted whole: openFile succeeds and the readable part is
// drawn with a warning, but the plots stay empty, since their curves would come from a mechanism
// other than the one written.
TEST(Viewer, DrawsAMisreadFileWithAWarningAndRefusesItsPlots) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("m.txt"));
    // The third line parses as a transition, but it leads to state 0. It is left out, so two
    // states remain in the diagram.
    writeFile(path, "1 2 k1*A\n2 1 k-1\n1 0 km4*Q\n");
    ViewerWindow window;
    QSignalSpy reloaded(&window, &ViewerWindow::reloaded);
    ASSERT_TRUE(window.openFile(path));
    EXPECT_TRUE(window.statusText().endsWith(
        QStringLiteral("; warning: line 3: the state 0 is below 1, and states are numbered from "
                       "1: the transition 1 -> 0 (\"km4*Q\") takes part in nothing")))
        << window.statusText().toStdString();
    EXPECT_EQ(readSvg(window.shownSvg().toStdString()).nodeClasses.size(), 2u);
    PlotPanel* panel = window.plotPanel();
    EXPECT_TRUE(panel->message().startsWith(QStringLiteral("No plot: the file reads otherwise")));
    EXPECT_TRUE(panel->message().contains(QStringLiteral("\nline 3: the state 0 is below 1")));
    EXPECT_TRUE(panel->chartView()->chart()->series().isEmpty());
    // Changing a field does not plot it either.
    panel->rangeEdit()->setText(QStringLiteral("0.2:5"));
    EXPECT_TRUE(panel->chartView()->chart()->series().isEmpty());

    // Corrected, the file plots again and the warning is gone.
    replaceFile(path, "1 2 k1*A\n2 1 k-1\n");
    ASSERT_TRUE(reloaded.wait(5000));
    EXPECT_FALSE(window.statusText().contains(QStringLiteral("warning")));
    EXPECT_EQ(panel->message(), QString());
    EXPECT_FALSE(panel->chartView()->chart()->series().isEmpty());
}

TEST(Viewer, RendersTheScreenshot) {
    ViewerWindow window;
    ASSERT_TRUE(window.openFile(orderedBiBi));
    // The third pattern is selected so that the picture shows highlighted arrows.
    window.patternList()->setCurrentRow(2);
    window.show();
    // The picture is taken after the window has been exposed, when its layout has the size it is
    // shown with.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QImage image = window.grab().toImage();
    const QString folder = QStringLiteral(LORIMEL_PROGRAM_DIR "/screenshots");
    // mkpath also succeeds when the folder is already there, so a second run simply writes over
    // the picture.
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(image.save(folder + QStringLiteral("/viewer.png")));
}

constexpr const char* orderedBiBiWithSpecies =
    "1 2 k1*A\n2 1 k2\n2 3 k3*B\n3 2 k4\n3 4 k5\n4 3 k6*P\n4 1 k7\n1 4 k8*Q\n";

// Column 0 holds the name and column 1 the value. Setting the item's text raises the table's
// change signal just as an edit by hand does. A name that is not in the table changes nothing and
// is not reported.
void setValue(QTableWidget* table, const QString& name, const QString& value) {
    for (int row = 0; row < table->rowCount(); ++row)
        if (table->item(row, 0)->text() == name)
            table->item(row, 1)->setText(value);
}

// Sets up a double-reciprocal plot with a family through the fields, computes the same plot
// directly and compares curve by curve and point by point.
TEST(Viewer, PlotsTheFamilyFromTheTable) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("m.txt"));
    writeFile(path, orderedBiBiWithSpecies);
    ViewerWindow window;
    ASSERT_TRUE(window.openFile(path));
    PlotPanel* panel = window.plotPanel();
    ASSERT_EQ(panel->valueTable()->rowCount(), 12); // k1..k8, then A, B, P, Q
    // k1 to k8 take rows 0 to 7, so the first species is in row 8.
    EXPECT_EQ(panel->valueTable()->item(8, 0)->text(), QStringLiteral("A"));
    panel->stepEdit()->setText(QStringLiteral("4:1"));
    // Index 1 is the double-reciprocal plot and index 0 the velocity plot.
    panel->kindBox()->setCurrentIndex(1);
    panel->familyBox()->setCurrentText(QStringLiteral("B"));
    panel->familyValuesEdit()->setText(QStringLiteral("0.5, 1, 4"));
    // Of these three values only k3 departs from what the table starts with. P and Q are 0 already
    // and are set so that the test does not depend on that.
    setValue(panel->valueTable(), QStringLiteral("k3"), QStringLiteral("5"));
    setValue(panel->valueTable(), QStringLiteral("P"), QStringLiteral("0"));
    setValue(panel->valueTable(), QStringLiteral("Q"), QStringLiteral("0"));
    EXPECT_EQ(panel->message(), QString());

    // The chart holds exactly the computed curves.
    const ViewedMechanism viewed = ViewedMechanism::load(path);
    const MechanismGraph& graph = viewed.workspace().mechanismGraph;
    PlotRequest request;
    request.kind = PlotKind::DoubleReciprocal;
    request.varied = "A";
    request.familySpecies = "B";
    request.familyValues = {0.5, 1, 4};
    // A and B have no value here, because A is the axis and B takes the family's three values. The
    // table holds values for both, and the match below shows that they do not affect the curves.
    request.values = {{"k1", 1}, {"k2", 1}, {"k3", 5}, {"k4", 1}, {"k5", 1},
                      {"k6", 1}, {"k7", 1}, {"k8", 1}, {"P", 0},  {"Q", 0}};
    const PlotData expected =
        plotData(*plottedVelocity(graph, viewed.workspace().transitionList, "4:1"), request);
    // The named series are the data; the dashed continuations and the axis line have no name.
    QList<QAbstractSeries*> series;
    for (QAbstractSeries* one : panel->chartView()->chart()->series())
        if (!one->name().isEmpty())
            series.push_back(one);
    ASSERT_EQ(series.size(), 3);
    // Seven series: one curve for each of the three family values, a dashed continuation for each,
    // and the axis line.
    EXPECT_EQ(panel->chartView()->chart()->series().size(), 3 + 3 + 1);
    for (qsizetype i = 0; i < series.size(); ++i) {
        auto* line = qobject_cast<QLineSeries*>(series[i]);
        ASSERT_NE(line, nullptr);
        // The chart has to keep the order of the family values, since curve i is compared with
        // computed series i.
        const PlotSeries& want = expected.series[static_cast<std::size_t>(i)];
        EXPECT_EQ(line->name().toStdString(), want.label);
        ASSERT_EQ(line->count(), static_cast<int>(want.points.size()));
        // QPointF's own comparison allows for rounding in the last digits, so the points need not
        // match bit for bit.
        for (int p = 0; p < line->count(); ++p)
            EXPECT_EQ(line->at(p), QPointF(want.points[static_cast<std::size_t>(p)].first,
                                           want.points[static_cast<std::size_t>(p)].second));
    }

    // What cannot be plotted is said, and the last chart stays.
    panel->rangeEdit()->setText(QStringLiteral("5:1"));
    EXPECT_TRUE(panel->message().contains(QStringLiteral("is not MIN:MAX with MIN < MAX")));
    EXPECT_EQ(panel->chartView()->chart()->series().size(), 7);
    // A valid range again, so that the screenshot shows a plot without the message.
    panel->rangeEdit()->setText(QStringLiteral("0.1:10"));

    window.pages()->setCurrentWidget(panel);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QString folder = QStringLiteral(LORIMEL_PROGRAM_DIR "/screenshots");
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(window.grab().toImage().save(folder + QStringLiteral("/viewer-plot.png")));
}

// The names of the species a family can be of, as the list offers them.
QStringList familyChoices(const PlotPanel& panel) {
    QStringList names;
    // Entry 0 is the choice of no family, so the species start at 1.
    for (int i = 1; i < panel.familyBox()->count(); ++i) // after "(none)"
        names << panel.familyBox()->itemText(i);
    return names;
}

// The named curves of the chart, the data; dashed continuations and the axis line have no name.
QList<QLineSeries*> namedCurves(const PlotPanel& panel) {
    QList<QLineSeries*> curves;
    for (QAbstractSeries* one : panel.chartView()->chart()->series())
        if (!one->name().isEmpty())
            curves.push_back(qobject_cast<QLineSeries*>(one));
    return curves;
}

// Checks what a newly opened mechanism plots before anyone touches a field. Other tests build on
// these starting values, such as the P in the step field and the A on the axis.
TEST(Viewer, PlotsStartOnTheFormationOfTheFirstProductAtInitialVelocity) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("m.txt"));
    writeFile(path, orderedBiBiWithSpecies);
    ViewerWindow window;
    ASSERT_TRUE(window.openFile(path));
    const PlotPanel* panel = window.plotPanel();
    EXPECT_EQ(panel->stepEdit()->text(), QStringLiteral("P"));
    EXPECT_EQ(panel->variedBox()->currentText(), QStringLiteral("A"));
    // The rate constants and the substrates at 1, the products at 0.
    for (int row = 0; row < panel->valueTable()->rowCount(); ++row) {
        const QString name = panel->valueTable()->item(row, 0)->text();
        // P and Q are released on the way round the ring, so they count as products and start at
        // 0, which makes the plot one of initial velocity.
        const bool product = name == QStringLiteral("P") || name == QStringLiteral("Q");
        EXPECT_EQ(panel->valueTable()->item(row, 1)->text(),
                  product ? QStringLiteral("0") : QStringLiteral("1"))
            << name.toStdString();
    }
    EXPECT_EQ(panel->message(), QString());
    EXPECT_EQ(panel->chartView()->chart()->title(),
              QStringLiteral("Formation of P: v against [A]"));
    const QList<QLineSeries*> curves = namedCurves(*panel);
    ASSERT_EQ(curves.size(), 1);
    // With P and Q at 0 the backward product of rates, which contains both, vanishes, so P is only
    // formed. The velocity would still be 0 at [A] = 0, so this also requires the starting range
    // to begin above 0.
    for (int p = 0; p < curves.front()->count(); ++p)
        EXPECT_GT(curves.front()->at(p).y(), 0) << p;
    window.pages()->setCurrentWidget(window.plotPanel());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QString folder = QStringLiteral(LORIMEL_PROGRAM_DIR "/screenshots");
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(window.grab().toImage().save(folder + QStringLiteral("/viewer-plot-start.png")));
    // A step keeps its own title.
    window.plotPanel()->stepEdit()->setText(QStringLiteral("4:1"));
    EXPECT_EQ(panel->chartView()->chart()->title(), QStringLiteral("Step 4:1: v against [A]"));
}

// The rows run one after another on the same panel, so each starts from the axis the row before
// has left. The order matters: familyBefore has to be on the list at that moment. In row 3, P can
// be chosen because B is still on the axis, and it is dropped when P moves there.
TEST(Viewer, FamilyListLeavesOutTheSpeciesOnTheAxis) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("m.txt"));
    writeFile(path, orderedBiBiWithSpecies);
    ViewerWindow window;
    ASSERT_TRUE(window.openFile(path));
    PlotPanel* panel = window.plotPanel();
    const struct {
        const char* varied;
        const char* familyBefore;
        QStringList choices;
        const char* familyAfter; // a family of the species now on the axis goes back to none
    } cases[] = {
        {"A", "B", {"B", "P", "Q"}, "B"},
        {"B", "P", {"A", "P", "Q"}, "P"},
        {"P", "P", {"A", "B", "Q"}, "(none)"},
        {"A", "Q", {"B", "P", "Q"}, "Q"},
    };
    for (const auto& c : cases) {
        // The family is chosen before the axis changes, because the question is what the change
        // does to a family already chosen.
        panel->familyBox()->setCurrentText(QLatin1String(c.familyBefore));
        panel->variedBox()->setCurrentText(QLatin1String(c.varied));
        EXPECT_EQ(familyChoices(*panel), c.choices) << c.varied;
        EXPECT_EQ(panel->familyBox()->currentText(), QLatin1String(c.familyAfter)) << c.varied;
    }
}

// A velocity plot may start at concentration 0, but a reciprocal one would need 1/0 there, so the
// same range "0:10" is accepted for one kind and refused for the other.
TEST(Viewer, RangeFromZeroForVelocityAndAboveZeroForTheReciprocal) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("m.txt"));
    writeFile(path, orderedBiBiWithSpecies);
    ViewerWindow window;
    ASSERT_TRUE(window.openFile(path));
    PlotPanel* panel = window.plotPanel();
    const struct {
        int kind; // 0 velocity, 1 double reciprocal
        const char* range;
        const char* message; // empty: plotted
    } cases[] = {
        {0, "0:10", ""},
        {1, "0:10", "the double-reciprocal plot needs a range from above 0"},
        {1, "0.5:10", ""},
        {0, "-1:10", "is not a number of at least 0"},
        {0, "10:10", "is not MIN:MAX with MIN < MAX"},
    };
    for (const auto& c : cases) {
        // The kind is set before the range, so the panel briefly combines the new kind with the
        // last row's range. Only the message after both changes is checked.
        panel->kindBox()->setCurrentIndex(c.kind);
        panel->rangeEdit()->setText(QLatin1String(c.range));
        if (*c.message == '\0') {
            EXPECT_EQ(panel->message(), QString()) << c.range;
            ASSERT_EQ(namedCurves(*panel).size(), 1);
            const QLineSeries* curve = namedCurves(*panel).front();
            // The lower end of the range has to be on the curve. For the velocity it is the first
            // x. For the reciprocal the x values are 1/[A] and the smallest concentration comes
            // last: with "0.5:10" the last x is 2, and 1 / 2 gives 0.5 back.
            EXPECT_DOUBLE_EQ(
                c.kind == 0 ? curve->at(0).x() : 1 / curve->at(curve->count() - 1).x(),
                QString::fromLatin1(c.range).section(QLatin1Char(':'), 0, 0).toDouble())
                << c.range;
        } else {
            EXPECT_TRUE(panel->message().contains(QLatin1String(c.message)))
                << c.range << ": " << panel->message().toStdString();
        }
    }
}

// A reader compares the two plots by colour, so the colour has to belong to the family value and
// not to the kind of plot.
TEST(Viewer, EachFamilyValueKeepsItsColourInBothPlots) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("m.txt"));
    writeFile(path, orderedBiBiWithSpecies);
    ViewerWindow window;
    ASSERT_TRUE(window.openFile(path));
    PlotPanel* panel = window.plotPanel();
    panel->familyBox()->setCurrentText(QStringLiteral("B"));
    panel->familyValuesEdit()->setText(QStringLiteral("0.5, 1, 2, 5"));
    std::map<QString, QColor> colours[2];
    for (int kind : {0, 1}) {
        panel->kindBox()->setCurrentIndex(kind);
        ASSERT_EQ(panel->message(), QString());
        // The curve's name is the key, so the comparison of the maps below requires the same names
        // in both plots as well as the same colours.
        for (const QLineSeries* curve : namedCurves(*panel))
            colours[kind][curve->name()] = curve->pen().color();
    }
    ASSERT_EQ(colours[0].size(), 4U);
    EXPECT_EQ(colours[0], colours[1]);
    // Equal maps would also result if the curves were all of one colour. Four different values
    // rule that out.
    std::set<QRgb> distinct;
    for (const auto& [name, colour] : colours[0])
        distinct.insert(colour.rgb());
    EXPECT_EQ(distinct.size(), 4U);
    // The dashed continuation of each reciprocal line has its line's colour.
    for (QAbstractSeries* one : panel->chartView()->chart()->series()) {
        auto* line = qobject_cast<QLineSeries*>(one);
        // The axis line has no name either, and the dash pattern tells the continuations from it.
        if (line->name().isEmpty() && line->pen().style() == Qt::DashLine) {
            EXPECT_EQ(distinct.count(line->pen().color().rgb()), 1U);
        }
    }
}

// The dialogs of the File menu, answering from queues (an empty path or queue is a cancel) and
// keeping the errors shown.
struct FakeDialogs {
    std::deque<QString> mechanisms;
    std::deque<QString> exports;
    QStringList exportTitles;
    QStringList errors;
    // Takes the next answer from the front. A queued empty path is used up and answered as a
    // cancel, so a test can place a cancel between two files and see afterwards that it was asked
    // for.
    static std::optional<QString> next(std::deque<QString>& answers) {
        const QString path = answers.empty() ? QString() : answers.front();
        if (!answers.empty())
            answers.pop_front();
        if (path.isEmpty())
            return std::nullopt;
        return path;
    }
    // The functions hold a pointer to this object, so it has to stay where it is for as long as
    // the window may open a dialog.
    ViewerDialogs dialogs() {
        return {[this] { return next(mechanisms); },
                [this](const QString& title) {
                    exportTitles << title;
                    return next(exports);
                },
                [this](const QString& message) { errors << message; }};
    }
};

// The platform's key for `key`, or Ctrl with `letter` where it has none.
QKeySequence platformKey(QKeySequence::StandardKey key, Qt::Key letter) {
    const QKeySequence standard(key);
    return standard.isEmpty() ? QKeySequence(Qt::CTRL | letter) : standard;
}

// Compares the actions with a table, then triggers Open and Quit. The dialogs are replaced before
// Open is triggered, since a real file dialog would wait for a user.
TEST(Viewer, FileMenuHasTheUsualActionsAndShortcuts) {
    ViewerWindow window;
    const struct {
        QAction* action;
        const char* text;
        QKeySequence shortcut;
    } cases[] = {
        {window.openAction(), "&Open...", platformKey(QKeySequence::Open, Qt::Key_O)},
        {window.exportDiagramAction(), "Export &Diagram...", QKeySequence(Qt::CTRL | Qt::Key_E)},
        {window.exportPlotAction(), "Export &Plot...",
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E)},
        {window.quitAction(), "&Quit", platformKey(QKeySequence::Quit, Qt::Key_Q)},
    };
    const QList<QAction*> menus = window.menuBar()->actions();
    ASSERT_EQ(menus.size(), 1);
    EXPECT_EQ(menus.front()->text(), QStringLiteral("&File"));
    const QList<QAction*> items = menus.front()->menu()->actions();
    for (const auto& c : cases) {
        ASSERT_NE(c.action, nullptr) << c.text;
        EXPECT_EQ(c.action->text(), QLatin1String(c.text));
        EXPECT_EQ(c.action->shortcut(), c.shortcut) << c.text;
        // Checked apart from the comparison above, because two empty shortcuts would also be
        // equal.
        EXPECT_FALSE(c.action->shortcut().isEmpty()) << c.text;
        EXPECT_TRUE(items.contains(c.action)) << c.text;
    }

    // Open asks for a file and shows it; a cancel keeps what is shown.
    FakeDialogs fake;
    // The first trigger gets a file, the second a cancel. The queue is empty at the end only if
    // both triggers asked for a path.
    fake.mechanisms = {orderedBiBi, QString()};
    window.setDialogs(fake.dialogs());
    window.openAction()->trigger();
    EXPECT_TRUE(window.statusText().startsWith(QStringLiteral("ordered_bi_bi.txt: 4 states")))
        << window.statusText().toStdString();
    window.openAction()->trigger();
    EXPECT_TRUE(window.statusText().startsWith(QStringLiteral("ordered_bi_bi.txt")));
    EXPECT_TRUE(fake.mechanisms.empty());

    // The window has to be visible before Quit, or the last check would hold without Quit doing
    // anything.
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.quitAction()->trigger();
    EXPECT_FALSE(window.isVisible());
}

// The width and height of a PNG image, (0, 0) for anything else.
QSize imageSize(const QByteArray& bytes) {
    QImage image;
    return image.loadFromData(bytes, "PNG") ? image.size() : QSize();
}

// Each row of the table names an action, the path the dialog answers with, and either the start of
// the error or a check of the written bytes. The actions run through the menu's own route, with
// only the dialogs replaced.
TEST(Viewer, ExportsTheDiagramAsShownAndThePlotAsDrawn) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("m.txt"));
    writeFile(path, orderedBiBiWithSpecies);
    ViewerWindow window;
    FakeDialogs fake;
    window.setDialogs(fake.dialogs());
    ASSERT_TRUE(window.openFile(path));
    window.patternList()->setCurrentRow(1); // a pattern's arrows highlighted
    // Taken after the pattern is selected, so the exported SVG has to contain the highlighting to
    // be equal byte for byte.
    const QByteArray shown = window.shownSvg();
    auto file = [&](const char* name) { return dir.filePath(QLatin1String(name)); };
    writeFile(file("old.svg"), "old picture");
    const struct {
        QAction* action;
        QString path;
        const char* error; // empty: written
        std::function<void(const QByteArray&)> check;
    } cases[] = {
        {window.exportDiagramAction(), file("d.svg"), "",
         [&](const QByteArray& bytes) { EXPECT_EQ(bytes, shown); }},
        {window.exportDiagramAction(), file("d.PNG"), "",
         [](const QByteArray& bytes) { EXPECT_GE(imageSize(bytes).width(), 800); }},
        {window.exportPlotAction(), file("p.svg"), "",
         [](const QByteArray& bytes) {
             EXPECT_TRUE(bytes.contains("<svg"));
             EXPECT_TRUE(bytes.contains("Formation of P: v against [A]"));
         }},
        {window.exportPlotAction(), file("p.png"), "",
         [](const QByteArray& bytes) { EXPECT_EQ(imageSize(bytes), QSize(800, 560)); }},
        {window.exportDiagramAction(), file("d.pdf"), "A diagram is exported as .svg or .png", {}},
        {window.exportPlotAction(), file("missing/p.svg"), "Cannot write", {}},
    };
    for (const auto& c : cases) {
        // Both the answer and the collected errors are set afresh for each row, so one row's error
        // cannot count for the next.
        fake.exports = {c.path};
        fake.errors.clear();
        c.action->trigger();
        if (*c.error == '\0') {
            EXPECT_TRUE(fake.errors.isEmpty()) << fake.errors.join(u' ').toStdString();
            QFile written(c.path);
            ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << c.path.toStdString();
            c.check(written.readAll());
        } else {
            ASSERT_EQ(fake.errors.size(), 1) << c.path.toStdString();
            EXPECT_TRUE(fake.errors.front().startsWith(QLatin1String(c.error)))
                << fake.errors.front().toStdString();
            // A refused export leaves no file behind, not even an empty one.
            EXPECT_FALSE(QFileInfo::exists(c.path));
        }
    }
    // A cancel writes nothing; the old file stays.
    fake.exports = {QString()};
    window.exportDiagramAction()->trigger();
    QFile old(file("old.svg"));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old picture"));

    // The Plots page's button exports the plot; while nothing is plotted there is none to export.
    fake.exportTitles.clear();
    fake.exports = {file("button.svg")};
    // The button uses the same replaced dialog as the menu, which the recorded title shows.
    window.plotPanel()->exportButton()->click();
    EXPECT_EQ(fake.exportTitles, QStringList{QStringLiteral("Export Plot")});
    EXPECT_TRUE(QFileInfo::exists(file("button.svg")));
    // "x" is not a range, so the panel has a message and the button is disabled. exportPlot can
    // still be called directly, and it returns the reason. If it returned nothing, value_or would
    // give an empty text and the check would fail.
    window.plotPanel()->rangeEdit()->setText(QStringLiteral("x"));
    EXPECT_FALSE(window.plotPanel()->exportButton()->isEnabled());
    EXPECT_TRUE(window.exportPlot(file("none.svg"))
                    .value_or(QString())
                    .startsWith(QStringLiteral("No plot to export: ")));
}

// The preset is given while no mechanism is open and has to be kept until one is, because the
// table and the lists of species are filled from the file.
TEST(Viewer, CommandLineOptionsPresetThePlots) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("m.txt"));
    writeFile(path, orderedBiBiWithSpecies);
    ViewerWindow window;
    // X is not a species of this mechanism, and its value is passed over without a message. The
    // family is A, which would be on the axis without the preset, so it can be chosen only because
    // B takes its place there.
    window.plotPanel()->preset({{"k3", 5}, {"P", 0}, {"Q", 0}, {"X", 2}}, QStringLiteral("4:1"),
                               QStringLiteral("B"), QStringLiteral("0.5:5"),
                               QStringLiteral("A=1,2"));
    ASSERT_TRUE(window.openFile(path));
    PlotPanel* panel = window.plotPanel();
    EXPECT_EQ(panel->stepEdit()->text(), QStringLiteral("4:1"));
    EXPECT_EQ(panel->variedBox()->currentText(), QStringLiteral("B"));
    EXPECT_EQ(panel->familyBox()->currentText(), QStringLiteral("A"));
    EXPECT_EQ(panel->familyValuesEdit()->text(), QStringLiteral("1,2"));
    // The table's rows start at k1, so row 2 is k3 with the preset value, and row 1 is k2, which
    // was not preset and keeps 1.
    EXPECT_EQ(panel->valueTable()->item(2, 1)->text(), QStringLiteral("5")); // k3
    EXPECT_EQ(panel->valueTable()->item(1, 1)->text(), QStringLiteral("1")); // k2
    EXPECT_EQ(panel->message(), QString());
    int named = 0;
    for (QAbstractSeries* one : panel->chartView()->chart()->series())
        named += one->name().isEmpty() ? 0 : 1;
    // One curve each for the family values 1 and 2.
    EXPECT_EQ(named, 2);
}

CliRun runView(const QStringList& arguments) {
    return runBuiltProgram(QStringLiteral("lorimel-view"), arguments);
}

// Runs the built program instead of the window: first the plots that must be written, then a table
// of refusals, each with its exit status and a part of its message. The refused cases share the
// output x.svg, so one check at the end covers them.
TEST(ViewerPlotCommand, WritesThePlotAndRefusesBadInput) {
    QTemporaryDir dir;
    const QString mechanism = dir.filePath(QStringLiteral("m.txt"));
    writeFile(mechanism, orderedBiBiWithSpecies);
    const QString values = dir.filePath(QStringLiteral("values.txt"));
    // A and B are missing here because they need no fixed value: A is the axis and B the family. A
    // line starting with # is a comment.
    writeFile(values, "# initial velocities\nk1 = 10\nk2 = 1\nk3 = 5\nk4 = 1\nk5 = 2\n"
                      "k6 = 1\nk7 = 3\nk8 = 1\nP = 0\nQ = 0\n");
    // The ordered mechanism with the product Q dropped from line 8 by a space.
    const QString misread = dir.filePath(QStringLiteral("misread.txt"));
    // The spaces around the star end the rate field after "k8", so Q would be lost from the rate
    // without any syntax error.
    writeFile(misread, QByteArray(orderedBiBiWithSpecies).replace("k8*Q", "k8 * Q"));
    const QString badValues = dir.filePath(QStringLiteral("bad-values.txt"));
    writeFile(badValues, "k1 = 10\nk2 = x\n");
    auto path = [&](const char* name) { return dir.filePath(QLatin1String(name)); };
    // The arguments the cases have in common. They leave out the values and the output file, which
    // the cases add or omit.
    const QStringList plot{QStringLiteral("--plot"),   QStringLiteral("reciprocal"),
                           QStringLiteral("--step"),   QStringLiteral("4:1"),
                           QStringLiteral("--family"), QStringLiteral("B=0.5,1,2")};
    // The ending of the output file alone selects the format.
    for (const char* name : {"r.svg", "r.png"}) {
        const CliRun outcome =
            runView(plot + QStringList{QStringLiteral("--values"), values, QStringLiteral("-o"),
                                       path(name), mechanism});
        EXPECT_EQ(outcome.exitStatus, 0) << outcome.err.toStdString();
    }
    QFile svg(path("r.svg"));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    const QByteArray picture = svg.readAll();
    EXPECT_TRUE(picture.contains("<svg"));
    EXPECT_TRUE(picture.contains("[B] = 0.5"));
    EXPECT_TRUE(picture.contains("<title>Step 4:1: 1/v against 1/[A]</title>"));
    // A reaction file's step is named by its forms.
    const CliRun named = runView(
        plot +
        QStringList{QStringLiteral("--values"), values, QStringLiteral("-o"), path("n.svg"),
                    QStringLiteral(LORIMEL_SOURCE_DIR "/examples/reactions/ordered_bi_bi.txt")});
    EXPECT_EQ(named.exitStatus, 0) << named.err.toStdString();
    QFile namedSvg(path("n.svg"));
    ASSERT_TRUE(namedSvg.open(QIODevice::ReadOnly));
    EXPECT_TRUE(
        namedSvg.readAll().contains("<title>Step 4:1 (EQ -> E): 1/v against 1/[A]</title>"));
    // Removed again so that the count of files at the end covers only the inputs and the two
    // plots.
    ASSERT_TRUE(namedSvg.remove());

    struct Case {
        QStringList arguments;
        int exitStatus;
        const char* message;
    };
    const QString valuesOption = QStringLiteral("--values");
    const QString out = QStringLiteral("-o");
    // Status 2 goes with a refused plot kind, output name, range or step, status 1 with a value, a
    // species or a file that cannot be used. Unlike the window, where a constant starts at 1, the
    // command refuses to plot without values and names the missing ones. In "m.txt/x.svg" a file
    // stands where a folder should be, so writing fails whatever the user's rights are.
    const Case cases[] = {
        {{QStringLiteral("--plot"), QStringLiteral("lines"), out, path("x.svg"), mechanism},
         2,
         "velocity or reciprocal"},
        {{QStringLiteral("--plot"), QStringLiteral("velocity"), mechanism}, 2, "-o OUT"},
        {{QStringLiteral("--plot"), QStringLiteral("velocity"), out, path("x.pdf"), mechanism},
         2,
         "a .svg or .png file"},
        {plot + QStringList{QStringLiteral("--range"), QStringLiteral("3"), out, path("x.svg"),
                            mechanism},
         2, "is not MIN:MAX"},
        {{QStringLiteral("--plot"), QStringLiteral("velocity"), QStringLiteral("--step"),
          QStringLiteral("9:1"), out, path("x.svg"), mechanism},
         2,
         "lorimel-view: "},
        {plot + QStringList{valuesOption, badValues, out, path("x.svg"), mechanism}, 1,
         "values file line 2: the value of k2 is not a number"},
        {plot + QStringList{out, path("x.svg"), mechanism}, 1, "no value for k1, k2"},
        {plot + QStringList{valuesOption, values, out, path("x.svg"), path("missing.txt")}, 1,
         "Invalid Input File\ncannot open"},
        {plot + QStringList{valuesOption, values, QStringLiteral("--vary"), QStringLiteral("Z"),
                            out, path("x.svg"), mechanism},
         1, "\"Z\" is not a species"},
        {plot + QStringList{valuesOption, values, out, path("m.txt/x.svg"), mechanism}, 1,
         "Invalid Output File\nlorimel-view: cannot write"},
        {plot + QStringList{valuesOption, values, out, path("x.svg"), misread}, 1,
         "misread.txt:8: the text \"* Q\" after the rate field \"k8\" reads as part of it"},
    };
    for (const Case& c : cases) {
        const CliRun outcome = runView(c.arguments);
        EXPECT_EQ(outcome.exitStatus, c.exitStatus) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(outcome.err.contains(c.message)) << outcome.err.toStdString();
    }
    EXPECT_FALSE(QFile::exists(path("x.svg")));
    // Six files: m.txt, values.txt, misread.txt, bad-values.txt, r.svg and r.png. The count also
    // finds a leftover under another name, such as x.pdf.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 6); // the inputs and r.svg, r.png
}

// lorimel-cli's standard output for these arguments on `path`, which must succeed.
QString cliText(const QStringList& arguments, const QString& path) {
    const CliRun run = runCli(QStringList(arguments) << path);
    EXPECT_EQ(run.exitStatus, 0) << arguments.join(QLatin1Char(' ')).toStdString();
    return QString::fromUtf8(run.out);
}

// The viewer open on the ordered bi-bi with its species, showing its Rate law page.
struct RateLawPage {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("m.txt"));
    ViewerWindow window;
    RateLawPanel* panel = window.rateLawPanel();

    // A constructor cannot use ASSERT, so a failed step is recorded and the test goes on. The page
    // is brought to the front and shown, because it updates only while it can be seen.
    RateLawPage() {
        writeFile(path, orderedBiBiWithSpecies);
        EXPECT_TRUE(window.openFile(path));
        window.pages()->setCurrentWidget(panel);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
};

// The page and the command line must give the same text, character for character, for a species
// and for a step. The two contains checks pin the content itself, which a mistake common to both
// would otherwise hide.
TEST(ViewerRateLaw, ShowsWhatTheCommandLinePrintsForThePlottedVelocity) {
    RateLawPage page;
    // The plots start on the formation of the first product, P.
    ASSERT_EQ(page.window.plotPanel()->stepEdit()->text(), QStringLiteral("P"));
    EXPECT_EQ(page.panel->message(), QStringLiteral("The velocity of P"));
    EXPECT_EQ(page.panel->rateLawText(), cliText({QStringLiteral("--rate-law"), "P"}, page.path));
    const QString parameters = page.panel->parametersText();
    EXPECT_EQ(parameters, cliText({QStringLiteral("--parameters"), "P"}, page.path));
    EXPECT_TRUE(parameters.contains(QStringLiteral("\nK_iA      D_1 / D_A        k2/k1\n")));
    EXPECT_TRUE(
        parameters.contains(QStringLiteral("Cleland's form:\n  v = V1*V2*(A*B - P*Q/Keq) / (\n")));

    // A new velocity in the Plots page's field shows once typing pauses.
    page.window.plotPanel()->stepEdit()->setText(QStringLiteral("4:1"));
    // The page does not react within setText, so the message is polled while events are processed.
    // Once it has changed, the texts belong to the new velocity and need no further waiting.
    QTRY_COMPARE(page.panel->message(), QStringLiteral("The velocity of 4:1"));
    EXPECT_EQ(page.panel->rateLawText(), cliText({QStringLiteral("--rate-law"), "4:1"}, page.path));
    EXPECT_EQ(page.panel->parametersText(),
              cliText({QStringLiteral("--parameters"), "4:1"}, page.path));

    // A velocity the page cannot see waits until it is shown.
    page.window.pages()->setCurrentIndex(0);
    page.window.plotPanel()->stepEdit()->setText(QStringLiteral("Q"));
    // Gives a delayed update the time to happen, so that the old message afterwards shows it was
    // held back and not merely late.
    QTest::qWait(500);
    EXPECT_EQ(page.panel->message(), QStringLiteral("The velocity of 4:1"));
    page.window.pages()->setCurrentWidget(page.panel);
    // Read without waiting: showing the page brings it up to date at once, with no pause as after
    // typing.
    EXPECT_EQ(page.panel->message(), QStringLiteral("The velocity of Q"));
    EXPECT_EQ(page.panel->rateLawText(), cliText({QStringLiteral("--rate-law"), "Q"}, page.path));
}

TEST(ViewerRateLaw, ARefusedVelocityShowsWhyInsteadOfARateLaw) {
    RateLawPage page;
    // Each reason is the one lorimel-cli --rate-law gives for the same velocity.
    for (const QString& velocity : {QStringLiteral("2:2"), QStringLiteral("1:3"),
                                    QStringLiteral("X"), QStringLiteral("1:")}) {
        page.window.plotPanel()->stepEdit()->setText(velocity);
        const CliRun refused = runCli({QStringLiteral("--rate-law"), velocity, page.path});
        ASSERT_EQ(refused.exitStatus, 2) << velocity.toStdString();
        // Without the program's prefix and the final line break, the command's error is the bare
        // reason that the page shows.
        const QString reason = QString::fromUtf8(refused.err)
                                   .remove(QStringLiteral("lorimel-cli: --rate-law: "))
                                   .trimmed();
        QTRY_COMPARE(page.panel->message(), reason);
        // The texts of the velocity before must not stay beside the reason, and with nothing to
        // copy both buttons are disabled.
        EXPECT_EQ(page.panel->rateLawText(), QString()) << velocity.toStdString();
        EXPECT_EQ(page.panel->parametersText(), QString()) << velocity.toStdString();
        EXPECT_FALSE(page.panel->copyTextButton()->isEnabled());
        EXPECT_FALSE(page.panel->copyLatexButton()->isEnabled());
    }
    // A velocity without a forward term has a rate law but no parameters, as on the command line.
    const QString irreversible =
        QStringLiteral(LORIMEL_SOURCE_DIR "/examples/rate_laws/ordered_bi_bi_irreversible.txt");
    // The field is set before the other file is opened. The message after openFile is read without
    // waiting, so opening a file uses the field's current text at once.
    page.window.plotPanel()->stepEdit()->setText(QStringLiteral("A"));
    ASSERT_TRUE(page.window.openFile(irreversible));
    EXPECT_EQ(page.panel->message(), QStringLiteral("The velocity of A"));
    EXPECT_EQ(page.panel->rateLawText(),
              cliText({QStringLiteral("--rate-law"), "A"}, irreversible));
    // The parameters' place holds the explanation. The rate law itself is there, so copying stays
    // possible.
    EXPECT_TRUE(page.panel->parametersText().startsWith(
        QStringLiteral("The velocity of A has no forward term, so it has no V1")));
    EXPECT_TRUE(page.panel->copyTextButton()->isEnabled());
}

TEST(ViewerRateLaw, TheCopyButtonsPutTheTextAndTheLatexOnTheClipboard) {
    RateLawPage page;
    const QStringList rateLaw{QStringLiteral("--rate-law"), QStringLiteral("P")};
    const QStringList parameters{QStringLiteral("--parameters"), QStringLiteral("P")};
    const QStringList latex{QStringLiteral("--format"), QStringLiteral("latex")};
    QClipboard* clipboard = QGuiApplication::clipboard();
    // The clipboard belongs to the whole process, so it is emptied first and an earlier text
    // cannot pass for the copied one.
    clipboard->clear();
    QTest::mouseClick(page.panel->copyTextButton(), Qt::LeftButton);
    // The copied text is the rate law, one more line break and then the parameters. The LaTeX
    // button joins its two parts in the same way.
    EXPECT_EQ(clipboard->text(),
              cliText(rateLaw, page.path) + QLatin1Char('\n') + cliText(parameters, page.path));
    QTest::mouseClick(page.panel->copyLatexButton(), Qt::LeftButton);
    EXPECT_EQ(clipboard->text(), cliText(rateLaw + latex, page.path) + QLatin1Char('\n') +
                                     cliText(parameters + latex, page.path));
}

// No file is opened, so the page has to explain itself when it is shown and offer nothing to copy.
TEST(ViewerRateLaw, WithoutAMechanismThePageSaysSo) {
    ViewerWindow window;
    window.pages()->setCurrentWidget(window.rateLawPanel());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.rateLawPanel()->message(), QStringLiteral("No mechanism is shown"));
    EXPECT_FALSE(window.rateLawPanel()->copyTextButton()->isEnabled());
}

TEST(ViewerRateLaw, AMisreadFileHasNoRateLaw) {
    RateLawPage page;
    // Saved in place and then opened again directly, so the test does not depend on when the
    // followed file is noticed.
    writeFile(page.path, QByteArray(orderedBiBiWithSpecies).replace("k8*Q", "k8 * Q"));
    // openFile succeeds because the file can still be drawn. Only the results computed from it are
    // withheld, as with the plots.
    ASSERT_TRUE(page.window.openFile(page.path));
    EXPECT_TRUE(page.panel->message().startsWith(
        QStringLiteral("No rate law: the file reads otherwise than it is written")));
    EXPECT_EQ(page.panel->rateLawText(), QString());
    EXPECT_FALSE(page.panel->copyTextButton()->isEnabled());
}

} // namespace
} // namespace lorimel
