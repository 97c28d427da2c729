// The viewer's Fit page on Qt's offscreen platform: the table opened fits the window's
// mechanism, the charts and the report follow the step and the mechanism, and what cannot be
// fitted is said.
#include "app/viewer/fit_panel.h"
#include "app/viewer/plot_panel.h"
#include "app/viewer/viewer_window.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScatterSeries>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace lorimel {
namespace {

// Drives the viewer's Fit page through its own widgets and reads back its message, report text and
// charts. The first test follows one ViewerWindow from the empty page through a cancelled chooser,
// an opened table, changes of axis and plot, and a step typed on the Plots page, so each check
// rests on the state the earlier ones left. The second writes a table with a row at the origin to
// see what the reciprocal plot drops. The last uses a bare FitPanel, with no window or mechanism,
// to see the reasons given for unreadable tables.
const QString source = QStringLiteral(LORIMEL_SOURCE_DIR "/");

// Counts the points of scatter series alone: qobject_cast gives null for a series of another
// class, such as a line, so fitted curves add nothing to the count.
int scatterPoints(const QChartView* view) {
    int count = 0;
    for (const QAbstractSeries* series : view->chart()->series())
        if (const auto* points = qobject_cast<const QScatterSeries*>(series))
            count += static_cast<int>(points->count());
    return count;
}

// Reads the title through Qt's property system, which spares a cast to the axis's class. The chart
// must already have an axis in this orientation, since front() on an empty list is undefined.
QString axisTitle(const QChartView* view, Qt::Orientation orientation) {
    return view->chart()->axes(orientation).front()->property("titleText").toString();
}

TEST(FitPanel, TheWindowsFitPageFitsTheTableOpenedToItsMechanism) {
    ViewerWindow window;
    ASSERT_TRUE(window.openFile(source + "examples/rate_laws/ordered_bi_bi.txt"));
    FitPanel* panel = window.fitPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(window.pages()->tabText(window.pages()->indexOf(panel)), "Fit");
    EXPECT_TRUE(panel->message().startsWith("Open a table")) << panel->message().toStdString();

    // Open Data... asks the chooser; a cancel changes nothing.
    std::optional<QString> answer;
    // The chooser captures answer by reference, so assigning to it later changes what the next
    // click gets. While it is empty it stands for a cancelled dialog.
    panel->setDataChooser([&] { return answer; });
    panel->openDataButton()->click();
    EXPECT_TRUE(panel->reportText().isEmpty());
    answer = source + "tests/fit/ordered_bi_bi_rates.csv";
    panel->openDataButton()->click();
    EXPECT_EQ(panel->message(), "") << panel->message().toStdString();
    const QString report = panel->reportText();
    for (const char* part : {"36 rows of A, B, weighted by 1/sd^2", "the velocity of P",
                             "Taken as zero (not in the table): P, Q", "K_iA", "AICc"})
        EXPECT_TRUE(report.contains(part)) << part << "\n" << report.toStdString();
    // One entry for each concentration column of the table, A and B; v and sd are not offered.
    EXPECT_EQ(panel->variedBox()->count(), 2);
    // Every rate in the velocity plot and in the residuals.
    EXPECT_EQ(scatterPoints(panel->velocityView()), 36);
    EXPECT_EQ(scatterPoints(panel->residualView()), 36);

    // Against B: six groups of A, the same rates.
    panel->variedBox()->setCurrentText("B");
    EXPECT_TRUE(panel->velocityView()
                    ->chart()
                    ->axes(Qt::Horizontal)
                    .front()
                    ->property("titleText")
                    .toString() == "[B]");
    // Regrouping changes which series a rate belongs to but neither drops nor doubles one, so the
    // total is still the table's 36 rows.
    EXPECT_EQ(scatterPoints(panel->velocityView()), 36);

    // Plot: the double-reciprocal plot and back, the residuals against B throughout.
    const struct {
        // Index in plotBox. The direct plot is already showing, so 1 comes first and 0 then has to
        // bring back the titles that 1 replaced.
        int plot;
        const char* x;
        const char* y;
    } plots[] = {{1, "1/[B]", "1/v"}, {0, "[B]", "v"}};
    for (const auto& c : plots) {
        panel->plotBox()->setCurrentIndex(c.plot);
        EXPECT_EQ(axisTitle(panel->velocityView(), Qt::Horizontal), c.x);
        EXPECT_EQ(axisTitle(panel->velocityView(), Qt::Vertical), c.y);
        EXPECT_EQ(axisTitle(panel->residualView(), Qt::Horizontal), "[B]");
        EXPECT_EQ(scatterPoints(panel->velocityView()), 36);
        EXPECT_EQ(scatterPoints(panel->residualView()), 36);
    }

    // A step of the Plots page that the mechanism lacks: said, no fit.
    window.plotPanel()->stepEdit()->setText("9:1");
    EXPECT_TRUE(panel->message().startsWith("No fit: ")) << panel->message().toStdString();
    EXPECT_TRUE(panel->reportText().isEmpty());
    // Going back to a step the mechanism has must clear the message without the table being opened
    // again.
    window.plotPanel()->stepEdit()->setText("P");
    EXPECT_EQ(panel->message(), "");
}

TEST(FitPanel, TheDoubleReciprocalPlotSaysHowManyRowsItLeavesOut) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString rates = folder.filePath("rates.csv");
    QFile file(rates);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Five rows, the first with S = 0 and v = 0. Neither has a reciprocal, so the direct plot can
    // show 5 points and the double-reciprocal plot only 4.
    file.write("S,v\n0,0\n0.02,76\n0.06,97\n0.22,159\n1.1,207\n");
    file.close();
    ViewerWindow window;
    ASSERT_TRUE(window.openFile(source + "examples/fit/michaelis_menten.txt"));
    FitPanel* panel = window.fitPanel();
    ASSERT_TRUE(panel->openData(rates)) << panel->message().toStdString();
    const struct {
        int plot;
        int points;
        bool note;
    } plots[] = {{0, 5, false}, {1, 4, true}, {0, 5, false}};
    // The residuals keep all 5 points whichever plot is chosen, and the return to plot 0 shows
    // that the note goes away with the reciprocal plot.
    for (const auto& c : plots) {
        panel->plotBox()->setCurrentIndex(c.plot);
        EXPECT_EQ(panel->message(), "") << panel->message().toStdString();
        EXPECT_EQ(scatterPoints(panel->velocityView()), c.points) << c.plot;
        EXPECT_EQ(scatterPoints(panel->residualView()), 5) << c.plot;
        EXPECT_EQ(
            panel->velocityView()->chart()->title().contains("; 1 row left out (v ≤ 0 or [S] = 0)"),
            c.note)
            << panel->velocityView()->chart()->title().toStdString();
    }
}

TEST(FitPanel, SaysWhyATableCannotBeRead) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString bad = folder.filePath("bad.csv");
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("A,B,v\n1,2,3\n1,2\n");
    file.close();
    // A panel without a mechanism is enough here, because the table's own fault is what gets
    // reported.
    FitPanel panel;
    const struct {
        QString path;
        const char* message;
    } cases[] = {
        {bad, "bad.csv:3: the row has 2 fields where the header has 3"},
        {folder.filePath("none.csv"), "Cannot open"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(panel.openData(c.path));
        EXPECT_TRUE(panel.message().contains(c.message)) << panel.message().toStdString();
    }
}

} // namespace
} // namespace lorimel
