// The plotted numbers: the velocity from the steady state against the textbook forms, and the
// classic double-reciprocal diagnostics read off the plotted lines.
#include "model/mechanism_reader.h"
#include "plots/cleland_velocity.h"
#include "plots/plot_arguments.h"
#include "plots/plot_defaults.h"
#include "plots/plot_series.h"
#include "plots/plot_values.h"
#include "plots/rate_law_velocity.h"
#include "plots/steady_state_velocity.h"
#include "session/mechanism_session.h"
#include "session/mechanism_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

// GCC 12 at -O3 warns wrongly (-Wrestrict) on short strings assigned inside the lambdas below.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

namespace lorimel {
namespace {

// Ping-pong bi-bi: E + A = EA = FP = F + P, F + B = FB = EQ = E + Q.
constexpr const char* pingPong = "1 2 k1*A\n2 1 k2\n2 3 k3\n3 2 k4\n3 4 k5\n4 3 k6*P\n"
                                 "4 5 k7*B\n5 4 k8\n5 6 k9\n6 5 k10\n6 1 k11\n1 6 k12*Q\n";
// Ordered bi-bi: E + A = EA, EA + B = EAB, EAB = EQ + P, EQ = E + Q.
constexpr const char* orderedBiBi =
    "1 2 k1*A\n2 1 k2\n2 3 k3*B\n3 2 k4\n3 4 k5\n4 3 k6*P\n4 1 k7\n1 4 k8*Q\n";

struct Mechanism {
    Workspace workspace;
    std::vector<ReactionStep> steps; // a reaction file's
    explicit Mechanism(const std::string& text) {
        openMechanism(workspace, splitMechanismLines(text));
    }
    // A reaction file, with its steps.
    static Mechanism ofReactions(const std::string& text) {
        MechanismText read = readMechanismText(text);
        Mechanism mechanism("");
        openMechanism(mechanism.workspace, read.lines);
        mechanism.steps = std::move(read.steps);
        return mechanism;
    }
    // As the plots compute it, from the rate law.
    std::unique_ptr<VelocityFunction> velocity(const char* selection) const {
        return plottedVelocity(workspace.mechanismGraph, workspace.transitionList, selection,
                               steps);
    }
    // Apart from the rate law, from the numerical steady state.
    SteadyStateVelocity steadyVelocity(const char* selection) const {
        const RateVariables variables = readRateVariables(workspace.transitionList);
        return SteadyStateVelocity(workspace.mechanismGraph, workspace.transitionList, variables,
                                   selectSteps(selection, workspace.mechanismGraph,
                                               workspace.transitionList, variables, steps));
    }
};

PlotValues someConstants(int count) {
    PlotValues values;
    for (int i = 1; i <= count; ++i)
        values[std::string("k").append(std::to_string(i))] =
            0.3 + 1.7 * std::fmod(i * 0.618, 1.0) * i;
    return values;
}

PlotRequest initialVelocityFamily(int constants) {
    PlotRequest request;
    request.kind = PlotKind::DoubleReciprocal;
    request.varied = "A";
    request.from = 0.2;
    request.to = 20;
    request.familySpecies = "B";
    request.familyValues = {0.25, 0.5, 1, 2, 8};
    request.values = someConstants(constants);
    request.values["P"] = 0; // initial velocities: no products yet
    request.values["Q"] = 0;
    return request;
}

struct Line {
    double slope = 0;
    double intercept = 0;
};

// The straight line through a plotted series, checked to be straight.
Line lineThrough(const PlotSeries& series) {
    const auto& [x0, y0] = series.points.front();
    const auto& [x1, y1] = series.points.back();
    const Line line{(y1 - y0) / (x1 - x0), y0 - (y1 - y0) / (x1 - x0) * x0};
    for (const auto& [x, y] : series.points)
        EXPECT_NEAR(y, line.intercept + line.slope * x, 1e-9 * std::abs(y)) << series.label;
    return line;
}

TEST(Plots, PingPongGivesParallelDoubleReciprocalLines) {
    const Mechanism mechanism(pingPong);
    const PlotData data = plotData(*mechanism.velocity("3:4"), initialVelocityFamily(12));
    EXPECT_EQ(data.xTitle, "1/[A]");
    EXPECT_EQ(data.yTitle, "1/v");
    ASSERT_EQ(data.series.size(), 5u);
    const Line first = lineThrough(data.series.front());
    for (const PlotSeries& series : data.series) {
        const Line line = lineThrough(series);
        EXPECT_NEAR(line.slope, first.slope, 1e-9 * std::abs(first.slope)) << series.label;
    }
    // The intercepts differ: more B, less 1/v.
    EXPECT_GT(lineThrough(data.series[0]).intercept, lineThrough(data.series[4]).intercept);
}

TEST(Plots, OrderedBiBiGivesLinesThatMeetLeftOfTheVerticalAxis) {
    const Mechanism mechanism(orderedBiBi);
    const PlotData data = plotData(*mechanism.velocity("4:1"), initialVelocityFamily(8));
    ASSERT_EQ(data.series.size(), 5u);
    for (std::size_t a = 0; a < data.series.size(); ++a) {
        for (std::size_t b = a + 1; b < data.series.size(); ++b) {
            const Line p = lineThrough(data.series[a]);
            const Line q = lineThrough(data.series[b]);
            ASSERT_GT(std::abs(p.slope - q.slope), 1e-6 * std::abs(p.slope));
            const double meet = (q.intercept - p.intercept) / (p.slope - q.slope);
            EXPECT_LT(meet, 0) << data.series[a].label << " and " << data.series[b].label;
            // The dashed continuations follow the same lines.
            const auto& [x, y] = data.series[a].continuation.front();
            EXPECT_NEAR(y, p.intercept + p.slope * x, 1e-9 * std::abs(p.intercept));
        }
    }
}

TEST(Plots, VelocityFollowsTheTextbookFormOnEveryStepOfThePath) {
    // E + S = ES -> EP -> E + P: v = k1 k2 k3 [S] / (k3 (km1 + k2) + k1 (k2 + k3) [S]), the
    // same net flux through each step of the single path.
    const Mechanism mechanism("1 2 k1*S\n2 1 km1\n2 3 k2\n3 1 k3\n");
    const double k1 = 3, km1 = 2, k2 = 5, k3 = 0.7;
    PlotRequest request;
    request.varied = "S";
    request.values = {{"k1", k1}, {"km1", km1}, {"k2", k2}, {"k3", k3}};
    for (const char* step : {"1:2", "2:3", "3:1", "2:1,1:3"}) {
        const PlotData data = plotData(*mechanism.velocity(step), request);
        EXPECT_EQ(data.xTitle, "[S]");
        ASSERT_EQ(data.series.size(), 1u);
        ASSERT_EQ(data.series.front().points.size(), 50u);
        const double sign = std::string_view(step) == "2:1,1:3" ? -2 : 1;
        for (const auto& [s, v] : data.series.front().points)
            EXPECT_NEAR(v, sign * k1 * k2 * k3 * s / (k3 * (km1 + k2) + k1 * (k2 + k3) * s), 1e-12)
                << step;
    }
}

TEST(Plots, ValuesFileReadsNamesAndRefusesWhatIsNotAValue) {
    EXPECT_EQ(parsePlotValues("# rate constants\nk1 = 10\n\n  A 0.5\r\nkm1=2e-3\n"),
              (PlotValues{{"A", 0.5}, {"k1", 10}, {"km1", 0.002}}));
    struct Case {
        const char* text;
        const char* message;
    };
    for (const Case& c :
         {Case{"k1 = 1\nk2\n", "line 2: \"k2\" is not NAME = VALUE"},
          Case{"k1 = x\n", "line 1: the value of k1 is not a number: \"x\""},
          Case{"k1 = 1 2\n", "is not a number: \"1 2\""}, Case{"k1 =\n", "is not a number: \"\""},
          Case{"k1 = inf\n", "is not a number"},
          Case{"k1 = -1\n", "line 1: the value of k1 is negative"},
          Case{"k1 = 1\nk1 = 2\n", "line 2: k1 is given twice"}}) {
        try {
            parsePlotValues(c.text);
            ADD_FAILURE() << c.text;
        } catch (const PlotError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

TEST(Plots, RefusesWhatCannotBePlotted) {
    const Mechanism mechanism(orderedBiBi);
    struct Case {
        std::function<void(PlotRequest&)> change;
        const char* message;
    };
    const Case cases[] = {
        {[](PlotRequest& r) { r.varied = "X"; }, "\"X\" is not a species"},
        {[](PlotRequest& r) { r.familySpecies = "A"; }, "the family's species is the varied"},
        {[](PlotRequest& r) { r.familyValues.clear(); }, "has no values"},
        {[](PlotRequest& r) { r.from = 0; },
         "the double-reciprocal plot needs a range from above 0: 1/[A] has no value at [A] = 0"},
        {[](PlotRequest& r) { r.from = -1; }, "not 0 <= from < to"},
        {[](PlotRequest& r) { r.to = 0.1; }, "not 0 <= from < to"},
        {[](PlotRequest& r) { r.points = 1; }, "2 to 10000 points"},
        {[](PlotRequest& r) { r.extendLeft = -1; }, "continuation of the lines"},
        {[](PlotRequest& r) { r.values.erase("k3"); }, "no value for k3"},
        {[](PlotRequest& r) { r.values["k9"] = 1; }, "\"k9\" is neither"},
        {[](PlotRequest& r) { r.values["k3"] = 0; }, "v is 0 at [A] = 20, [B] = 0.25"},
    };
    for (const Case& c : cases) {
        PlotRequest request = initialVelocityFamily(8);
        c.change(request);
        try {
            plotData(*mechanism.velocity("4:1"), request);
            ADD_FAILURE() << c.message;
        } catch (const PlotError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
    const Mechanism plain("1 2 k1\n2 1 k2\n");
    PlotRequest request;
    request.varied = "A";
    EXPECT_THROW(plotData(*plain.velocity("1:2"), request), PlotError);
}

TEST(Plots, RateLawAgreesWithTheSteadyStateOfTheRateMatrix) {
    // Random bi-bi, with the velocity of a species released by two branches, and the products
    // present, so that every term of the rate law counts.
    const Mechanism randomBiBi("1 2 k1*A\n2 1 k2\n1 3 k3*B\n3 1 k4\n2 4 k5*B\n4 2 k6\n"
                               "3 4 k7*A\n4 3 k8\n4 5 k9\n5 4 k10*P\n5 1 k11\n1 5 k12*Q\n");
    const Mechanism pingPongBiBi(pingPong);
    const Mechanism orderedBiBiMechanism(orderedBiBi);
    // Two forms, so only the steps tell A's binding from P's release.
    const Mechanism twoState =
        Mechanism::ofReactions("E + A <=> EA : k1 k2\nEA + B <=> E + P + Q : k3 k4\n");
    const struct {
        const Mechanism& mechanism;
        const char* selection;
        int constants;
    } cases[] = {{pingPongBiBi, "6:1", 12},
                 {orderedBiBiMechanism, "3:4", 8},
                 {randomBiBi, "P", 12},
                 {randomBiBi, "1:2,1:3", 12},
                 {twoState, "P", 4}};
    for (const auto& c : cases) {
        PlotRequest request = initialVelocityFamily(c.constants);
        request.values["P"] = 0.3;
        request.values["Q"] = 0.7;
        const PlotData byRateLaw = plotData(*c.mechanism.velocity(c.selection), request);
        const PlotData bySteadyState = plotData(c.mechanism.steadyVelocity(c.selection), request);
        ASSERT_EQ(byRateLaw.series.size(), bySteadyState.series.size());
        for (std::size_t s = 0; s < byRateLaw.series.size(); ++s)
            for (std::size_t p = 0; p < byRateLaw.series[s].points.size(); ++p) {
                const double y = byRateLaw.series[s].points[p].second;
                EXPECT_NEAR(y, bySteadyState.series[s].points[p].second, 1e-11 * std::abs(y))
                    << c.selection;
            }
    }
}

TEST(Plots, VelocityPlotStartsAtZeroConcentration) {
    const Mechanism mechanism(orderedBiBi);
    PlotRequest request;
    request.varied = "A";
    request.from = 0;
    request.to = 10;
    request.points = 11;
    request.values = someConstants(8);
    request.values["B"] = 1;
    request.values["P"] = 0;
    request.values["Q"] = 0;
    const PlotData data = plotData(*mechanism.velocity("P"), request);
    ASSERT_EQ(data.series.size(), 1U);
    const auto& points = data.series.front().points;
    // No A, no turnover; then v rises with [A], toward V at saturation.
    EXPECT_EQ(points.front(), (std::pair<double, double>(0, 0)));
    for (std::size_t i = 1; i < points.size(); ++i)
        EXPECT_GT(points[i].second, points[i - 1].second) << i;
    EXPECT_DOUBLE_EQ(points.back().first, 10);
}

TEST(Plots, RangeTakesZeroButNotANegativeOrEmptyRange) {
    const struct {
        const char* text;
        double from, to; // from > to: refused
    } cases[] = {
        {"0:10", 0, 10}, {"0.1:10", 0.1, 10}, {" 0 : 2 ", 0, 2}, {"-1:2", 1, 0},
        {"5:5", 1, 0},   {"10:1", 1, 0},      {"x", 1, 0},       {"0:inf", 1, 0},
    };
    for (const auto& c : cases) {
        if (c.from > c.to) {
            EXPECT_THROW(parsePlotRange(c.text), PlotError) << c.text;
            continue;
        }
        EXPECT_EQ(parsePlotRange(c.text), (std::pair<double, double>(c.from, c.to))) << c.text;
    }
}

TEST(Plots, StartsOnTheFormationOfTheFirstProduct) {
    const struct {
        const char* mechanism;
        std::vector<std::string> products;
        const char* selection;
    } cases[] = {
        {orderedBiBi, {"P", "Q"}, "P"},
        {pingPong, {"P", "Q"}, "P"},
        // Theorell-Chance: P leaves as B binds, in the step 2 -> 3, whose line back binds P.
        {"1 2 k1*A\n2 1 k2\n2 3 k3*B\n3 2 k4*P\n3 1 k5\n1 3 k6*Q\n", {"P", "Q"}, "P"},
        // The file lists the release of Q first; P binds on the line back of 5 -> 1 as well.
        {"1 2 k1*A\n2 1 k2\n2 3 k3*B\n3 2 k4\n3 4 k5\n4 3 k6*Q\n4 5 k7\n5 4 k8*P\n"
         "5 1 k9\n1 5 k10*P\n",
         {"Q", "P"},
         "Q"},
        // No line binds a species back: no product, and the first line's step.
        {"1 2 k1*A\n2 1 k2\n2 3 k3\n3 1 k4\n", {}, "1:2"},
        // A species on lines of both directions is a substrate of one and a product of none.
        {"1 2 k1*A\n2 1 k2*A\n2 3 k3\n3 1 k4\n", {}, "1:2"},
        {"2 1 k1\n1 2 k2\n", {}, "2:1"},
    };
    for (const auto& c : cases) {
        const Mechanism mechanism(c.mechanism);
        const RateVariables variables = readRateVariables(mechanism.workspace.transitionList);
        EXPECT_EQ(productSpecies(mechanism.workspace.transitionList, variables), c.products)
            << c.mechanism;
        EXPECT_EQ(defaultPlottedSelection(mechanism.workspace.mechanismGraph,
                                          mechanism.workspace.transitionList, variables),
                  c.selection)
            << c.mechanism;
    }
}

TEST(Plots, AReactionFileStartsOnTheFirstProductOfItsSteps) {
    const struct {
        const char* mechanism;
        std::vector<std::string> products;
        const char* selection;
    } cases[] = {
        // Both steps join E and ES: the lines cannot tell P from S, the steps can.
        {"E + S <=> ES : k1 k2\nES <=> E + P : k3 k4\n", {"P"}, "P"},
        // Q leaves one way, on no line; X is an activator and no product.
        {"E + A <=> EA : k1 k2\nEA + X <=> EAX : k3 k4\nEAX -> E + X + Q : k5\n", {"Q"}, "Q"},
    };
    for (const auto& c : cases) {
        const Mechanism mechanism = Mechanism::ofReactions(c.mechanism);
        const TransitionList& transitions = mechanism.workspace.transitionList;
        const RateVariables variables = readRateVariables(transitions);
        EXPECT_EQ(productSpecies(transitions, variables, mechanism.steps), c.products)
            << c.mechanism;
        EXPECT_EQ(defaultPlottedSelection(mechanism.workspace.mechanismGraph, transitions,
                                          variables, mechanism.steps),
                  c.selection)
            << c.mechanism;
    }
}

// A reaction file's fast steps stay at equilibrium in the plots as in --rate-law: the
// Henri-Michaelis-Menten v = kcat S / (K_S + S), from the rate constants (the unit forward
// constant of `fast K_S` taking no value) or from the kinetic constants V1 and K_S.
TEST(Plots, AReactionFilesFastStepsStayAtEquilibrium) {
    const Mechanism mechanism =
        Mechanism::ofReactions("E + S <=> ES : fast K_S\nES -> E + P : kcat\n");
    const std::unique_ptr<VelocityFunction> rates = mechanism.velocity("P");
    EXPECT_EQ(rates->constantNames(), (std::vector<std::string>{"K_S", "kcat"}));
    ASSERT_EQ(rates->speciesNames(), (std::vector<std::string>{"S"}));
    const double kS = 2, kcat = 3, s = 4;
    EXPECT_NEAR(rates->velocity(std::vector<double>{kS, kcat}, std::vector<double>{s}),
                kcat * s / (kS + s), 1e-12);

    const PlotValues constants{{"V1", kcat}, {"K_S", kS}};
    const std::unique_ptr<VelocityFunction> cleland = plottedVelocityOfValues(
        mechanism.workspace.mechanismGraph, mechanism.workspace.transitionList, "P", constants,
        mechanism.steps);
    ASSERT_EQ(cleland->constantNames(), (std::vector<std::string>{"V1", "K_S"}));
    EXPECT_NEAR(cleland->velocity(std::vector<double>{kcat, kS}, std::vector<double>{s}),
                kcat * s / (kS + s), 1e-12);
}

TEST(Plots, TitleNamesTheFormationOfASpeciesAndTheStepsOfAFlux) {
    PlotData velocity;
    velocity.xTitle = "[A]";
    velocity.yTitle = "v";
    PlotData reciprocal;
    reciprocal.xTitle = "1/[A]";
    reciprocal.yTitle = "1/v";
    EXPECT_EQ(plotTitle("P", velocity), "Formation of P: v against [A]");
    EXPECT_EQ(plotTitle("1:2", velocity), "Step 1:2: v against [A]");
    EXPECT_EQ(plotTitle("5:1,6:1", reciprocal), "Step 5:1,6:1: 1/v against 1/[A]");
}

TEST(Plots, RateFieldsAndStepsThatGiveNoVelocity) {
    for (const char* field : {"k1**A", "*A", "k1*"}) {
        const Mechanism bad(std::string("1 2 ").append(field).append("\n2 1 k2\n"));
        EXPECT_THROW(bad.velocity("1:2"), InvalidRateField) << field;
    }
    const Mechanism mechanism(orderedBiBi);
    for (const char* selection : {"4", "4:9", "1:3", "Z"})
        EXPECT_THROW(mechanism.velocity(selection), StepSelectionError) << selection;
}

} // namespace
} // namespace lorimel
