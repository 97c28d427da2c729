// The velocity in Cleland's form from the kinetic constants: it is the rate law's velocity at the
// constants' values, and a values file chooses between the two by the names it gives.
#include "plots/cleland_velocity.h"
#include "plots/plot_series.h"
#include "plots/plot_values.h"
#include "plots/rate_law_velocity.h"
#include "session/mechanism_session.h"
#include "session/mechanism_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace lorimel {
namespace {

// A file that does not open is recorded as a failure under its path, but the test goes on with an
// empty text: EXPECT_TRUE does not return, and ASSERT_TRUE cannot stand in a function that returns
// a value.
std::string fileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file) << path;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// A mechanism file's text opened as the viewer opens it, with its steps where it keeps them.
struct Mechanism {
    Workspace workspace;
    // Handed to each velocity below. Where two steps of a reaction file join the same two forms,
    // the lines alone cannot tell which species a step releases.
    std::vector<ReactionStep> steps;
    explicit Mechanism(const std::string& text) {
        MechanismText read = readMechanismText(text);
        openMechanism(workspace, read.lines);
        steps = std::move(read.steps);
    }
    static Mechanism example(const std::string& relative) {
        return Mechanism(fileText(LORIMEL_SOURCE_DIR "/examples/" + relative));
    }
    std::unique_ptr<VelocityFunction> rateLaw(const char* selection) const {
        return plottedVelocity(workspace.mechanismGraph, workspace.transitionList, selection,
                               steps);
    }
    // Returns the concrete type because the tests also call constantValues and
    // valuesAtUnitRateConstants, which turn rate constants into the kinetic ones.
    std::unique_ptr<ClelandVelocity> cleland(const char* selection) const {
        return plottedClelandVelocity(workspace.mechanismGraph, workspace.transitionList, selection,
                                      steps);
    }
    // Here the names in the values decide which of the two velocities is built, so the result has
    // the common base type and constantKind() tells them apart.
    std::unique_ptr<VelocityFunction> ofValues(const char* selection,
                                               const PlotValues& values) const {
        return plottedVelocityOfValues(workspace.mechanismGraph, workspace.transitionList,
                                       selection, values, steps);
    }
};

// Draws rate constants, converts them to kinetic constants and compares the two velocities at the
// same concentrations. The rate law serves as the reference, so no expected numbers need to be
// written down.
TEST(ClelandVelocity, EqualsTheRateLawAtTheConstantsOfRandomRateConstants) {
    const struct {
        const char* file;
        const char* selection;
        std::vector<std::string> constants; // some of them, in order
    } cases[] = {
        {"rate_laws/ordered_bi_bi.txt", "P", {"V1", "V2", "Keq", "K_A", "K_iQ"}},
        {"rate_laws/ordered_bi_bi.txt", "4:1", {"V1", "V2", "Keq"}},
        {"rate_laws/ping_pong_bi_bi.txt", "P", {"V1", "V2", "Keq", "K_A", "K_B"}},
        {"reactions/two_state_michaelis_menten.txt", "P", {"V1", "V2", "Keq", "K_S", "K_P"}},
        {"rate_laws/ordered_bi_bi_irreversible.txt", "P", {"V1", "K_A", "K_B"}},
        {"rate_laws/theorell_chance.txt", "P", {"V1", "V2", "Keq"}},
    };
    std::mt19937 random(20261231);
    std::uniform_real_distribution<double> exponent(-1, 1); // values from 0.1 to 10
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.selection);
        const Mechanism mechanism = Mechanism::example(c.file);
        const std::unique_ptr<VelocityFunction> rateLaw = mechanism.rateLaw(c.selection);
        const std::unique_ptr<ClelandVelocity> cleland = mechanism.cleland(c.selection);
        // One concentration vector goes to both velocities and is matched by position, so the
        // species must agree in order as well as in name.
        ASSERT_EQ(cleland->speciesNames(), rateLaw->speciesNames());
        const std::vector<std::string>& names = cleland->constantNames();
        // Counts how far the expected names are met as a subsequence: other constants may lie
        // between them, but the order must hold. Were V2 listed before V1, the search for V1, V2
        // would end with found at 1 and fail.
        std::size_t found = 0;
        for (const std::string& name : names)
            if (found < c.constants.size() && name == c.constants[found])
                ++found;
        EXPECT_EQ(found, c.constants.size());
        for (int set = 0; set < 20; ++set) {
            std::vector<double> k(rateLaw->constantNames().size());
            // Drawing the exponent spreads the values evenly over the two decades: -1 gives 0.1, 0
            // gives 1 and 1 gives 10, so small constants come up as often as large ones.
            for (double& value : k)
                value = std::pow(10.0, exponent(random));
            std::vector<double> concentrations(rateLaw->speciesNames().size());
            for (double& value : concentrations)
                value = std::pow(10.0, exponent(random));
            const std::vector<double> constants = cleland->constantValues(k);
            ASSERT_EQ(constants.size(), names.size());
            const double want = rateLaw->velocity(k, concentrations);
            // The absolute part matters only when forward and reverse flux nearly balance and the
            // velocity comes close to 0, where a relative bound alone would shrink below the
            // rounding error.
            EXPECT_NEAR(cleland->velocity(constants, concentrations), want,
                        1e-9 * std::abs(want) + 1e-15)
                << set;
        }
        // At every rate constant 1 the start values give the same velocity too.
        const std::vector<double> ones(rateLaw->constantNames().size(), 1.0);
        // Compared without tolerance, so the start values must come out bit for bit as
        // constantValues gives them for ones.
        EXPECT_EQ(cleland->valuesAtUnitRateConstants(), cleland->constantValues(ones));
        const std::vector<double> concentrations(rateLaw->speciesNames().size(), 0.5);
        const double want = rateLaw->velocity(ones, concentrations);
        // This bound is relative only: where the reference velocity is exactly 0, Cleland's form
        // must give exactly 0 too.
        EXPECT_NEAR(cleland->velocity(cleland->valuesAtUnitRateConstants(), concentrations), want,
                    1e-12 * std::abs(want));
    }
}

// Covers three reasons for refusal: more than one term in a direction, a term in S^2 that the
// constants cannot express, and a step read against its only net direction, which leaves no
// forward term. Building the velocity must already throw; no values are needed.
TEST(ClelandVelocity, RefusesAVelocityThatTheConstantsAloneDoNotGive) {
    const struct {
        const char* file;
        const char* selection;
        const char* message;
    } cases[] = {
        {"rate_laws/random_bi_bi.txt", "5:1,6:1",
         "has several forward terms or several reverse terms: the velocity is not of Cleland's "
         "shape"},
        {"reactions/substrate_inhibition.txt", "P",
         "has a term, V2*(D_S2/D_S)*S^2, that no product of powers of the kinetic constants "
         "equals"},
        {"rate_laws/ordered_bi_bi_irreversible.txt", "1:4",
         "the velocity of 1:4 has no forward term, so it has no V1"},
    };
    for (const auto& c : cases) {
        const Mechanism mechanism = Mechanism::example(c.file);
        try {
            mechanism.cleland(c.selection);
            ADD_FAILURE() << c.file << " " << c.selection;
        } catch (const PlotError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

// A name that is only a kinetic constant selects Cleland's form, a name that is only a rate
// constant selects the rate law, and having both is an error. With neither, the rate law is taken.
// V1 in namedV1 is of both kinds, so it decides nothing: beside K_A it goes to Cleland's form,
// beside k2 to the rate law, and the error for all three lists only k2 and K_A.
TEST(ClelandVelocity, ValuesChooseTheRateLawOrClelandsFormByTheirNames) {
    const Mechanism orderedBiBi = Mechanism::example("rate_laws/ordered_bi_bi.txt");
    // A file whose rate constant is named as a kinetic constant is.
    const Mechanism namedV1("1 2 V1*A\n2 1 k2\n2 3 k3*B\n3 2 k4\n3 4 k5\n4 3 k6*P\n4 1 k7\n"
                            "1 4 k8*Q\n");
    const struct {
        const Mechanism* mechanism;
        PlotValues values;
        const char* kind;    // the velocity's constantKind(), or nothing for an error
        const char* message; // the error's
    } cases[] = {
        {&orderedBiBi, {{"k1", 1}, {"k8", 2}, {"P", 0}}, "rate constant", ""},
        {&orderedBiBi, {{"A", 1}}, "rate constant", ""},
        {&orderedBiBi, {}, "rate constant", ""},
        {&orderedBiBi, {{"k1", 1}, {"unknown", 1}}, "rate constant", ""},
        {&orderedBiBi, {{"V1", 1}, {"K_iQ", 2}, {"Q", 0}}, "kinetic constant of the velocity", ""},
        {&orderedBiBi, {{"Keq", 1}, {"unknown", 1}}, "kinetic constant of the velocity", ""},
        // Names that no mechanism of these species has are left to the rate law to refuse.
        {&orderedBiBi, {{"unknown", 1}, {"K_Z", 1}, {"V3", 1}}, "rate constant", ""},
        {&orderedBiBi, {{"K_is_B", 1}}, "kinetic constant of the velocity", ""},
        {&orderedBiBi,
         {{"k1", 1}, {"k2", 1}, {"K_A", 2}, {"V1", 3}, {"unknown", 1}},
         nullptr,
         "the values name rate constants (k1, k2) and kinetic constants (K_A, V1): give the "
         "values of one kind or of the other"},
        {&namedV1, {{"V1", 1}, {"k2", 1}}, "rate constant", ""},
        {&namedV1, {{"V1", 1}}, "rate constant", ""},
        // A name of both kinds goes with the others.
        {&namedV1, {{"V1", 1}, {"K_A", 1}}, "kinetic constant of the velocity", ""},
        {&namedV1,
         {{"V1", 1}, {"K_A", 1}, {"k2", 1}},
         nullptr,
         "rate constants (k2) and kinetic constants (K_A)"},
    };
    for (const auto& c : cases) {
        // The cases have no label of their own, so the names of their values identify a failing
        // one.
        std::string names;
        for (const auto& [name, value] : c.values)
            names += name + " ";
        SCOPED_TRACE(names);
        try {
            // Only the choice is tested here. Missing constants and unknown names do not stop the
            // velocity from being built, as the case with no values at all shows.
            const std::unique_ptr<VelocityFunction> velocity = c.mechanism->ofValues("P", c.values);
            // Stops a case that expected an error but got a velocity, before the null kind is used
            // in the comparison.
            ASSERT_NE(c.kind, nullptr);
            EXPECT_EQ(velocity->constantKind(), c.kind);
        } catch (const PlotError& error) {
            ASSERT_EQ(c.kind, nullptr) << error.what();
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

TEST(ClelandVelocity, PlotsTheExampleValuesOfKineticConstantsAndRefusesOtherNames) {
    const Mechanism mechanism = Mechanism::example("rate_laws/ordered_bi_bi.txt");
    PlotRequest request;
    request.varied = "A";
    request.values = parsePlotValues(
        fileText(LORIMEL_SOURCE_DIR "/examples/rate_laws/ordered_bi_bi_constants.txt"));
    const std::unique_ptr<VelocityFunction> velocity = mechanism.ofValues("P", request.values);
    const PlotData data = plotData(*velocity, request);
    ASSERT_EQ(data.series.size(), 1u);
    // The points are checked for sign only, which shows that the example file gives each constant
    // and concentration the plot needs, with net flux toward P.
    for (const auto& [x, v] : data.series.front().points)
        EXPECT_GT(v, 0) << x;

    const struct {
        const char* name;
        const char* message;
    } refusals[] = {
        {"k1", "the values name rate constants (k1) and kinetic constants"},
        {"K_X", "\"K_X\" is neither a kinetic constant of the velocity nor a species"},
    };
    // Each refusal adds one name to a fresh copy of the working request. k1 mixes the two kinds
    // and fails in ofValues; K_X leaves the choice at Cleland's form and is refused by plotData,
    // so both calls stand inside the try.
    for (const auto& refusal : refusals) {
        PlotRequest wrong = request;
        wrong.values[refusal.name] = 1;
        try {
            plotData(*mechanism.ofValues("P", wrong.values), wrong);
            ADD_FAILURE() << refusal.name;
        } catch (const PlotError& error) {
            EXPECT_NE(std::string(error.what()).find(refusal.message), std::string::npos)
                << error.what();
        }
    }
    PlotRequest missing = request;
    // The remaining names, V1 among them, still select Cleland's form, so the gap is noticed as a
    // missing kinetic constant and not as a wrong choice of velocity.
    missing.values.erase("K_iA");
    EXPECT_THROW(
        {
            try {
                plotData(*mechanism.ofValues("P", missing.values), missing);
            } catch (const PlotError& error) {
                EXPECT_STREQ(error.what(), "no value for K_iA");
                // The inner catch checks the whole message, and rethrowing lets EXPECT_THROW see
                // the exception; without it the macro would report that nothing was thrown.
                throw;
            }
        },
        PlotError);
}

} // namespace
} // namespace lorimel
