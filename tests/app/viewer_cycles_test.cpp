// The viewer's Cycles tab: every cycle listed with the independent ones marked, each choosing
// the arrows of its + direction, and the line of its fluxes at the values the plots start from.
#include "tests/diagram/diagram_svg.h"

#include "app/viewer/viewed_mechanism.h"
#include "app/viewer/viewer_window.h"
#include "cycles/cycle_fluxes.h"
#include "cycles/link_rates.h"
#include "model/rate_field.h"

#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace lorimel {
namespace {

const QString hillFiveState =
    QStringLiteral(LORIMEL_SOURCE_DIR "/examples/cycles/hill_five_state.txt");

std::vector<std::string> listed(const QListWidget* list) {
    std::vector<std::string> texts;
    for (int row = 0; row < list->count(); ++row)
        texts.push_back(list->item(row)->text().toStdString());
    return texts;
}

TEST(ViewerCycles, ListsEveryCycleWithTheIndependentOnesMarked) {
    struct Case {
        const char* file; // under examples/
        std::vector<std::string> cycles;
    };
    const Case cases[] = {
        {"cycles/hill_five_state.txt",
         {"1 2 3 4 5 (independent)", "1 2 5 (independent)", "2 3 4 5"}},
        // The forms' names stand for the states.
        {"reactions/random_bi_bi.txt",
         {"E EA EAB EB (independent)", "E EA EAB EP (independent)", "E EA EAB EQ (independent)",
          "E EB EAB EP", "E EB EAB EQ", "E EP EAB EQ"}},
        // Two lines each way between the same two states are one link: no cycle.
        {"michaelis_menten.txt", {}},
    };
    for (const Case& test : cases) {
        ViewerWindow window;
        ASSERT_TRUE(window.openFile(QStringLiteral(LORIMEL_SOURCE_DIR "/examples/") +
                                    QString::fromLatin1(test.file)));
        EXPECT_EQ(listed(window.cycleList()), test.cycles) << test.file;
        EXPECT_EQ(window.cycleFluxText(), test.cycles.empty()
                                              ? QStringLiteral("The mechanism has no cycles")
                                              : QStringLiteral("Choose a cycle for its fluxes"))
            << test.file;
    }
}

TEST(ViewerCycles, EachCycleHighlightsTheArrowsOfItsPlusDirection) {
    ViewerWindow window;
    ASSERT_TRUE(window.openFile(hillFiveState));
    window.sideTabs()->setCurrentWidget(window.cycleList()->parentWidget());
    QListWidget* list = window.cycleList();
    ASSERT_EQ(list->count(), 3);
    for (int row = 0; row < list->count(); ++row) {
        list->setCurrentRow(row);
        // Each state of the listed text leads to the next, the last back to the first.
        const QStringList states =
            list->item(row)->text().section(QStringLiteral(" ("), 0, 0).split(QLatin1Char(' '));
        std::set<Arrow> expected;
        for (qsizetype i = 0; i < states.size(); ++i)
            expected.insert({states[i].toInt(), states[(i + 1) % states.size()].toInt()});
        EXPECT_EQ(readSvg(window.shownSvg().toStdString()).highlighted, expected) << row;
    }
    // Another tab takes the highlight with it; coming back restores the cycle's.
    window.sideTabs()->setCurrentWidget(window.patternList());
    EXPECT_TRUE(readSvg(window.shownSvg().toStdString()).highlighted.empty());
    window.sideTabs()->setCurrentWidget(window.cycleList()->parentWidget());
    EXPECT_EQ(readSvg(window.shownSvg().toStdString()).highlighted.size(), 4u);
}

// The "NAME = NUMBER" parts of the flux line; ∞ reads as infinity.
std::map<std::string, long double> fluxNumbers(const QString& line) {
    std::map<std::string, long double> numbers;
    static const QRegularExpression part(QStringLiteral("^(\\S+) = (\\S+)$"));
    for (const QString& piece : line.split(QStringLiteral(", "))) {
        const QRegularExpressionMatch match = part.match(piece);
        if (!match.hasMatch())
            continue;
        const QString value = match.captured(2);
        numbers[match.captured(1).toStdString()] =
            value == QStringLiteral("∞")    ? std::numeric_limits<long double>::infinity()
            : value == QStringLiteral("-∞") ? -std::numeric_limits<long double>::infinity()
                                            : value.toDouble();
    }
    return numbers;
}

void expectSixDigits(long double shown, long double exact, const std::string& what) {
    if (std::isinf(exact))
        EXPECT_EQ(shown, exact) << what;
    else
        EXPECT_NEAR(static_cast<double>(shown), static_cast<double>(exact),
                    5e-6 * std::fabs(static_cast<double>(exact)) + 1e-300)
            << what;
}

TEST(ViewerCycles, TheFluxLineShowsTheCycleAtTheStartingValues) {
    struct Case {
        const char* name;
        PlotValues values; // the others are 1
    };
    const Case cases[] = {
        {"every value 1", {}},
        {"driven round 1 2 3 4 5",
         {{"k12", 4}, {"k23", 3}, {"k34", 2}, {"k45", 5}, {"k51", 1.5}, {"k25", 0.2}}},
        // 2 -> 1 stops: a cycle through it has no - direction and an infinite force.
        {"one way 1 -> 2", {{"k21", 0}}},
        // Neither direction between 1 and 2: the cycles through it have no force.
        {"no link 1-2", {{"k12", 0}, {"k21", 0}}},
        // States 1 and 3 cannot be left: no single steady state.
        {"two traps", {{"k12", 0}, {"k15", 0}, {"k32", 0}, {"k34", 0}}},
    };
    const ViewedMechanism viewed = ViewedMechanism::load(hillFiveState);
    const MechanismGraph& graph = viewed.workspace().mechanismGraph;
    const RateVariables variables = readRateVariables(viewed.workspace().transitionList);
    for (const Case& test : cases) {
        std::vector<double> constants;
        for (const std::string& name : variables.constants)
            constants.push_back(test.values.contains(name) ? test.values.at(name) : 1.0);
        const CycleFluxes exact =
            evaluateCycles(graph, linkRates(graph, variables, constants, {}), viewed.cycles());

        ViewerWindow window;
        window.presetValues(test.values);
        ASSERT_TRUE(window.openFile(hillFiveState));
        window.sideTabs()->setCurrentWidget(window.cycleList()->parentWidget());
        ASSERT_EQ(window.cycleList()->count(), static_cast<int>(exact.cycles.size()));
        for (int row = 0; row < window.cycleList()->count(); ++row) {
            window.cycleList()->setCurrentRow(row);
            const QString line = window.cycleFluxText();
            const std::string what =
                std::string(test.name) + ", row " + std::to_string(row) + ": " + line.toStdString();
            const CycleValues& cycle = exact.cycles[static_cast<std::size_t>(row)];
            std::map<std::string, long double> shown = fluxNumbers(line);
            expectSixDigits(shown["Π+"], cycle.piPlus, what);
            expectSixDigits(shown["Π-"], cycle.piMinus, what);
            if (std::isnan(cycle.force)) {
                EXPECT_TRUE(line.contains(QStringLiteral("χ: none"))) << what;
                EXPECT_FALSE(shown.contains("χ")) << what;
            } else {
                expectSixDigits(shown["χ"], cycle.force, what);
            }
            if (exact.denominator == 0) {
                EXPECT_TRUE(line.contains(QStringLiteral("none, since D = 0"))) << what;
                EXPECT_FALSE(shown.contains("J")) << what;
                continue;
            }
            expectSixDigits(shown["J+"], cycle.fluxPlus, what);
            expectSixDigits(shown["J-"], cycle.fluxMinus, what);
            expectSixDigits(shown["J"], cycle.netFlux, what);
            // The net flux is what the two directions' differ by, as read off the line.
            EXPECT_NEAR(static_cast<double>(shown["J"]),
                        static_cast<double>(shown["J+"] - shown["J-"]),
                        1e-5 * static_cast<double>(shown["J+"] + shown["J-"]))
                << what;
        }
    }
}

TEST(ViewerCycles, ProductsStartAt0AsOnThePlotsPage) {
    struct Case {
        PlotValues values;
        const char* force; // of E EA EAB EP, whose - direction binds P and Q
    };
    const Case cases[] = {
        {{}, "χ = ∞"},
        {{{"P", 2}, {"Q", 1}}, "χ = -0.693147"},
    };
    for (const Case& test : cases) {
        ViewerWindow window;
        window.presetValues(test.values);
        ASSERT_TRUE(window.openFile(
            QStringLiteral(LORIMEL_SOURCE_DIR "/examples/reactions/random_bi_bi.txt")));
        window.sideTabs()->setCurrentWidget(window.cycleList()->parentWidget());
        window.cycleList()->setCurrentRow(1);
        EXPECT_TRUE(window.cycleFluxText().contains(QString::fromUtf8(test.force)))
            << window.cycleFluxText().toStdString();
    }
}

} // namespace
} // namespace lorimel
