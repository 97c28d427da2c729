// The viewer's plots from the kinetic constants: the Plots page's "Values of:" choice switches
// its table between the rate constants and the kinetic constants, and lorimel-view --plot takes
// a values file of either kind.
#include "tests/common/cli_run.h"

#include "app/viewer/plot_panel.h"
#include "app/viewer/viewer_window.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLineSeries>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace lorimel {
namespace {

// The path ends in a slash, so a test appends a file's path below the examples folder directly.
const QString examples = QStringLiteral(LORIMEL_SOURCE_DIR "/examples/");

// The table's rows as (name, value) texts.
std::vector<std::pair<QString, QString>> tableRows(const PlotPanel& panel) {
    // Both cells of a row are dereferenced without a check, so this needs a table in which each
    // row has an item for the name and one for the value.
    std::vector<std::pair<QString, QString>> rows;
    for (int row = 0; row < panel.valueTable()->rowCount(); ++row)
        rows.emplace_back(panel.valueTable()->item(row, 0)->text(),
                          panel.valueTable()->item(row, 1)->text());
    return rows;
}

// The names keep the table's row order, so comparing them with an expected list checks the order
// as well as the content.
QStringList tableNames(const PlotPanel& panel) {
    QStringList names;
    for (const auto& [name, value] : tableRows(panel))
        names << name;
    return names;
}

// Sets the cell's text through its item, which makes the table widget send its change signals as
// an edit by hand does; the tests read the redrawn curve right after. A name that is not in the
// table changes nothing and reports nothing, so a misspelt name shows up only in the checks that
// follow.
void setValue(const PlotPanel& panel, const QString& name, const QString& value) {
    for (int row = 0; row < panel.valueTable()->rowCount(); ++row)
        if (panel.valueTable()->item(row, 0)->text() == name)
            panel.valueTable()->item(row, 1)->setText(value);
}

// The points of the chart's named curves, the data.
std::vector<QPointF> curvePoints(const PlotPanel& panel) {
    // Series without a name, and those that are not line series, are left out. The points of
    // several curves follow one another in the chart's order, with no mark between the curves.
    std::vector<QPointF> points;
    for (QAbstractSeries* one : panel.chartView()->chart()->series())
        if (auto* line = qobject_cast<QLineSeries*>(one); line && !one->name().isEmpty())
            for (int p = 0; p < line->count(); ++p)
                points.push_back(line->at(p));
    return points;
}

// The sizes are asserted first because the loop indexes `got` by the positions of `want`, and an
// empty `want` fails so that two charts without curves do not pass as equal. The x values must
// match exactly; y may differ by a 1e-12 part of the wanted value, so a wanted 0 must be met
// exactly. A failed assertion leaves only this helper, and the calling test goes on.
void expectSameCurves(const std::vector<QPointF>& got, const std::vector<QPointF>& want) {
    ASSERT_EQ(got.size(), want.size());
    ASSERT_FALSE(want.empty());
    for (std::size_t p = 0; p < want.size(); ++p) {
        EXPECT_EQ(got[p].x(), want[p].x()) << p;
        EXPECT_NEAR(got[p].y(), want[p].y(), 1e-12 * std::abs(want[p].y())) << p;
    }
}

// In the order of the table's rows, which the tests below index by number: row 0 is V1, 1 is V2, 2
// is Keq, 3 is K_A and 8 is K_iB.
const QStringList orderedBiBiConstants{
    QStringLiteral("V1"),   QStringLiteral("V2"),   QStringLiteral("Keq"), QStringLiteral("K_A"),
    QStringLiteral("K_B"),  QStringLiteral("K_P"),  QStringLiteral("K_Q"), QStringLiteral("K_iA"),
    QStringLiteral("K_iB"), QStringLiteral("K_iP"), QStringLiteral("K_iQ")};
// These rows come after the constants, so the expected table is the two lists joined.
const QStringList orderedBiBiSpecies{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("P"),
                                     QStringLiteral("Q")};

TEST(PlotConstants, TheChoiceSwitchesTheTableAndKeepsTheCurveAtTheStartValues) {
    ViewerWindow window;
    ASSERT_TRUE(window.openFile(examples + QStringLiteral("rate_laws/ordered_bi_bi.txt")));
    const PlotPanel& panel = *window.plotPanel();
    ASSERT_EQ(panel.constantsBox()->count(), 2);
    EXPECT_EQ(panel.constantsBox()->currentText(), QStringLiteral("Rate constants"));
    EXPECT_EQ(panel.message(), QString());
    // Kept from before the first switch, as the state that the return to the rate constants must
    // restore.
    const std::vector<std::pair<QString, QString>> rateRows = tableRows(panel);
    const std::vector<QPointF> rateCurve = curvePoints(panel);

    // The kinetic constants of the velocity of P, then the same species rows.
    panel.constantsBox()->setCurrentIndex(1);
    EXPECT_EQ(panel.message(), QString());
    EXPECT_EQ(tableNames(panel), orderedBiBiConstants + orderedBiBiSpecies);
    // With every rate constant at 1: V1 = k5*k7/(k5 + k7), Keq = 1, K_iB = (k2 + k4)/k3.
    const std::vector<std::pair<QString, QString>> kineticRows = tableRows(panel);
    // With the ones put in, V1 = 1*1/(1 + 1) = 0.5 and K_iB = (1 + 1)/1 = 2.
    EXPECT_EQ(kineticRows[0].second, QStringLiteral("0.5"));
    EXPECT_EQ(kineticRows[2].second, QStringLiteral("1"));
    EXPECT_EQ(kineticRows[8].second, QStringLiteral("2"));
    expectSameCurves(curvePoints(panel), rateCurve);

    // Each kind keeps its own values: V1 doubled doubles v; back on the rate constants the
    // table and the curve are as they were, and the kinetic constants keep V1.
    setValue(panel, QStringLiteral("V1"), QStringLiteral("1"));
    // V2 has to double along with V1, from 0.5 to 1. The rate law has V1*V2 in its numerator and
    // one of the two in each term of its denominator, so doubling both gives 4/2 = 2 times the
    // velocity at every point, while V1 alone would change the curve's shape.
    setValue(panel, QStringLiteral("V2"), QStringLiteral("1"));
    std::vector<QPointF> doubled = rateCurve;
    for (QPointF& point : doubled)
        point.setY(2 * point.y());
    expectSameCurves(curvePoints(panel), doubled);
    panel.constantsBox()->setCurrentIndex(0);
    EXPECT_EQ(tableRows(panel), rateRows);
    expectSameCurves(curvePoints(panel), rateCurve);
    // An edit on this side must not reach the kinetic constants: derived anew with k3 = 5, K_iB
    // would be 2/5 = 0.4 and the curve would no longer be the doubled one.
    setValue(panel, QStringLiteral("k3"), QStringLiteral("5"));
    panel.constantsBox()->setCurrentIndex(1);
    EXPECT_EQ(tableRows(panel)[0].second, QStringLiteral("1"));
    expectSameCurves(curvePoints(panel), doubled);
    panel.constantsBox()->setCurrentIndex(0);
    EXPECT_EQ(tableRows(panel)[2], std::pair(QStringLiteral("k3"), QStringLiteral("5")));
    // The file is opened again while the kinetic constants are chosen, so the rate constants' k3 =
    // 5 has to survive the reload out of sight.
    panel.constantsBox()->setCurrentIndex(1);
    // A reload keeps them too.
    ASSERT_TRUE(window.openFile(examples + QStringLiteral("rate_laws/ordered_bi_bi.txt")));
    EXPECT_EQ(tableRows(panel)[0].second, QStringLiteral("1"));
    panel.constantsBox()->setCurrentIndex(0);
    EXPECT_EQ(tableRows(panel)[2].second, QStringLiteral("5"));
    panel.constantsBox()->setCurrentIndex(1);

    // The plot page is brought to the front before the window is shown, so that the picture
    // grabbed below is of this page.
    window.pages()->setCurrentWidget(window.plotPanel());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QString folder = QStringLiteral(LORIMEL_PROGRAM_DIR "/screenshots");
    // Also succeeds when the folder is there from an earlier run.
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(
        window.grab().toImage().save(folder + QStringLiteral("/viewer-plot-constants.png")));

    // Another velocity has constants of its own, at their start values.
    panel.stepEdit()->setText(QStringLiteral("Q"));
    EXPECT_EQ(panel.message(), QString());
    // V1 was set to 1 for the velocity of P; 0.5 here shows that the edit did not carry over to
    // the velocity of Q.
    EXPECT_EQ(tableRows(panel)[0].second, QStringLiteral("0.5"));
}

TEST(PlotConstants, AVelocityWithoutClelandsFormSaysWhyAndKeepsTheSpecies) {
    const struct {
        const char* file;
        const char* step;
        const char* message;
    } cases[] = {
        {"rate_laws/random_bi_bi.txt", "5:1,6:1", "is not of Cleland's shape"},
        {"reactions/substrate_inhibition.txt", "P",
         "has a term, V2*(D_S2/D_S)*S^2, that no product of powers of the kinetic constants "
         "equals"},
        {"rate_laws/ordered_bi_bi.txt", "9:1",
         "unknown state 9: the mechanism has the states 1 to 4"},
    };
    // Each case gets a window of its own, so no value or choice carries over from the case before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ViewerWindow window;
        ASSERT_TRUE(window.openFile(examples + QLatin1String(c.file)));
        const PlotPanel& panel = *window.plotPanel();
        panel.stepEdit()->setText(QLatin1String(c.step));
        const std::vector<std::pair<QString, QString>> rateRows = tableRows(panel);
        // Recorded rather than taken to be empty, since a step such as 9:1 names a state that the
        // mechanism lacks, whichever constants are chosen.
        const QString rateMessage = panel.message();
        panel.constantsBox()->setCurrentIndex(1);
        EXPECT_TRUE(panel.message().contains(QLatin1String(c.message)))
            << panel.message().toStdString();
        // Only the species stay in the table.
        QStringList species;
        // Rate constants are told from species by a leading lowercase k alone, so the example
        // files used here must have no species whose name starts with one.
        for (const auto& [name, value] : rateRows)
            if (name.front() != u'k')
                species << name;
        EXPECT_EQ(tableNames(panel), species);
        panel.constantsBox()->setCurrentIndex(0);
        EXPECT_EQ(tableRows(panel), rateRows);
        EXPECT_EQ(panel.message(), rateMessage);
    }
}

// The preset comes before the file is opened, so the panel has to hold the values until there is a
// mechanism to apply them to. V1 and K_A among the names make the panel start on the kinetic
// constants without a choice in the box; constants not named, such as V2, keep their start values.
TEST(PlotConstants, PresetKineticConstantsStartTheTableOnThem) {
    ViewerWindow window;
    PlotPanel& panel = *window.plotPanel();
    panel.preset({{"V1", 3}, {"K_A", 0.25}, {"P", 0}, {"Q", 0}}, QString(), QString(), QString(),
                 QString());
    ASSERT_TRUE(window.openFile(examples + QStringLiteral("rate_laws/ordered_bi_bi.txt")));
    EXPECT_EQ(panel.constantsBox()->currentIndex(), 1);
    EXPECT_EQ(tableNames(panel), orderedBiBiConstants + orderedBiBiSpecies);
    EXPECT_EQ(tableRows(panel)[0].second, QStringLiteral("3"));
    EXPECT_EQ(tableRows(panel)[3].second, QStringLiteral("0.25"));
    EXPECT_EQ(tableRows(panel)[1].second, QStringLiteral("0.5")); // V2 at its start value
    EXPECT_EQ(panel.message(), QString());
}

CliRun runView(const QStringList& arguments) {
    return runBuiltProgram(QStringLiteral("lorimel-view"), arguments);
}

// A file that cannot be opened gives no bytes, the same as an empty one, so two missing files
// would compare equal.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(PlotConstants, ThePlotCommandTakesAValuesFileOfEitherKind) {
    QTemporaryDir dir;
    auto path = [&](const char* name) { return dir.filePath(QLatin1String(name)); };
    const QString orderedBiBi = examples + QStringLiteral("rate_laws/ordered_bi_bi.txt");
    const QString constants = examples + QStringLiteral("rate_laws/ordered_bi_bi_constants.txt");
    // The example's constants are those of initial_velocities.txt: the same picture.
    QFile rates(path("rates.txt"));
    ASSERT_TRUE(rates.open(QIODevice::WriteOnly));
    // The added line stands on its own only if the example file ends with a line break.
    rates.write(fileBytes(examples + QStringLiteral("rate_laws/initial_velocities.txt")) +
                "B = 1\n");
    // Closing writes out the buffered bytes; the program started below reads the file from another
    // process.
    rates.close();
    for (const QString& values : {constants, path("rates.txt")}) {
        const CliRun run =
            runView({QStringLiteral("--plot"), QStringLiteral("velocity"),
                     QStringLiteral("--values"), values, QStringLiteral("-o"),
                     values == constants ? path("c.svg") : path("r.svg"), orderedBiBi});
        EXPECT_EQ(run.exitStatus, 0) << run.err.toStdString();
    }
    // Finding the title also proves that the first picture exists, without which the comparison of
    // bytes below could pass on two missing files.
    EXPECT_TRUE(fileBytes(path("c.svg")).contains("<title>Formation of P: v against [A]</title>"));
    EXPECT_EQ(fileBytes(path("c.svg")), fileBytes(path("r.svg")));

    // A message may be a whole line or just a part of one, as it is searched for in the standard
    // error. The names in the values file settle the kind: K_Z next to V1 is refused as no kinetic
    // constant, K_Z next to k1 as no rate constant, and k1 together with V1 and K_A as a mixture.
    // The last case names one kind only but leaves constants without a value.
    const struct {
        const char* values;
        const char* mechanism;
        int exitStatus;
        const char* message;
    } refusals[] = {
        {"k1 = 1\nV1 = 2\nK_A = 1\n", "rate_laws/ordered_bi_bi.txt", 1,
         "lorimel-view: cannot plot: the values name rate constants (k1) and kinetic constants "
         "(K_A, V1): give the values of one kind or of the other\n"},
        {"V1 = 2\nK_Z = 1\n", "rate_laws/ordered_bi_bi.txt", 1,
         "lorimel-view: cannot plot: \"K_Z\" is neither a kinetic constant of the velocity nor a "
         "species of the mechanism\n"},
        {"V1 = 2\n", "rate_laws/random_bi_bi.txt", 1, "is not of Cleland's shape"},
        {"k1 = 2\nK_Z = 1\n", "rate_laws/ordered_bi_bi.txt", 1,
         "\"K_Z\" is neither a rate constant nor a species of the mechanism\n"},
        {"V1 = 2\n", "rate_laws/ordered_bi_bi.txt", 1, "no value for V2, Keq, K_A"},
    };
    for (const auto& refusal : refusals) {
        // Opening for writing only empties the file, so nothing of the previous case's values
        // remains.
        QFile values(path("values.txt"));
        ASSERT_TRUE(values.open(QIODevice::WriteOnly));
        values.write(refusal.values);
        values.close();
        const CliRun run =
            runView({QStringLiteral("--plot"), QStringLiteral("velocity"),
                     QStringLiteral("--values"), path("values.txt"), QStringLiteral("-o"),
                     path("x.svg"), examples + QLatin1String(refusal.mechanism)});
        EXPECT_EQ(run.exitStatus, refusal.exitStatus) << refusal.values;
        EXPECT_TRUE(run.err.contains(refusal.message)) << run.err.toStdString();
        // A refused plot must leave no picture behind. The cases share this name, so a picture
        // written by one would fail the later ones too.
        EXPECT_FALSE(QFile::exists(path("x.svg")));
    }
}

} // namespace
} // namespace lorimel
