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

const QString source = QStringLiteral(LORIMEL_SOURCE_DIR "/");

int scatterPoints(const QChartView* view) {
    int count = 0;
    for (const QAbstractSeries* series : view->chart()->series())
        if (const auto* points = qobject_cast<const QScatterSeries*>(series))
            count += static_cast<int>(points->count());
    return count;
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
    EXPECT_EQ(scatterPoints(panel->velocityView()), 36);

    // A step of the Plots page that the mechanism lacks: said, no fit.
    window.plotPanel()->stepEdit()->setText("9:1");
    EXPECT_TRUE(panel->message().startsWith("No fit: ")) << panel->message().toStdString();
    EXPECT_TRUE(panel->reportText().isEmpty());
    window.plotPanel()->stepEdit()->setText("P");
    EXPECT_EQ(panel->message(), "");
}

TEST(FitPanel, SaysWhyATableCannotBeRead) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString bad = folder.filePath("bad.csv");
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("A,B,v\n1,2,3\n1,2\n");
    file.close();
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
