// The cycles of the textbook schemes: every simple cycle once, in order, an independent set,
// and their fluxes by Hill's method against the numerical steady state of the rate matrix; and
// detailed balance at rates from state energies and barriers.
#include "tests/common/cycle_scheme.h"

#include "cycles/cycle_fluxes.h"
#include "cycles/cycle_search.h"
#include "cycles/flux_diagrams.h"
#include "cycles/independent_cycles.h"
#include "cycles/link_rates.h"
#include "trees/in_tree_enumerator.h"
#include "verification/steady_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>

namespace lorimel {
namespace {

using testing::CycleScheme;
using testing::SchemeValues;

// The counts are fixed by hand, so they check the search from outside. The test confirms both:
// `cycles` by trying every subset of links, and `independent` by the formula links - states + 1.
struct SchemeCase {
    const char* name; // under examples/cycles/
    std::size_t cycles;
    std::size_t independent;
};

// Each scheme needs at least one cycle, because the bounded search below asks for `cycles` - 1 of
// them. For the scheme with a single cycle that bound is 0, which must give an empty, incomplete
// result.
const SchemeCase schemes[] = {
    {"hill_five_state", 3, 2}, {"hill_eight_state", 14, 4}, {"antiporter_six_state", 1, 1},
    {"two_site_cube", 28, 5},  {"channel_with_leak", 3, 2},
};

// The number of sets of links that form one cycle (every state of the set on exactly two of
// its links, all of them connected), found by trying every subset.
std::size_t cyclesBySubsets(const MechanismGraph& graph) {
    // Each bit of `subset` stands for one link, so the graph must have fewer than 64 links. The
    // work doubles with each further link, which keeps this count for small schemes only.
    const std::vector<GraphLink>& links = graph.links();
    std::size_t count = 0;
    for (std::uint64_t subset = 1; subset < (std::uint64_t{1} << links.size()); ++subset) {
        std::vector<int> degree(static_cast<std::size_t>(graph.stateCount()) + 1, 0);
        std::vector<std::int32_t> reached;
        for (std::size_t i = 0; i < links.size(); ++i)
            if (subset >> i & 1) {
                ++degree[static_cast<std::size_t>(links[i].lowerState)];
                ++degree[static_cast<std::size_t>(links[i].upperState)];
                // Any state the subset touches will do as the start of the flood. Each link of the
                // subset overwrites the last choice, which leaves exactly one state here.
                reached.assign(1, links[i].lowerState);
            }
        // Degrees of 0 and 2 alone still admit several separate cycles. Two triangles without a
        // common state pass this check, and the flood then reaches 3 of their 6 states, so they
        // are not counted.
        if (std::any_of(degree.begin(), degree.end(), [](int d) { return d != 0 && d != 2; }))
            continue;
        // Connected: flood from one state over the subset's links.
        for (bool grew = true; grew;) {
            grew = false;
            for (std::size_t i = 0; i < links.size(); ++i) {
                if (!(subset >> i & 1))
                    continue;
                const bool lower = std::count(reached.begin(), reached.end(), links[i].lowerState);
                const bool upper = std::count(reached.begin(), reached.end(), links[i].upperState);
                // A link with exactly one end reached extends the flood by its other end. Links
                // with both ends reached are passed over, so no state enters `reached` twice and
                // its size can be compared with the number of states touched.
                if (lower != upper) {
                    reached.push_back(lower ? links[i].upperState : links[i].lowerState);
                    grew = true;
                }
            }
        }
        const auto states = std::count_if(degree.begin(), degree.end(), [](int d) { return d; });
        count += static_cast<std::size_t>(states) == reached.size();
    }
    return count;
}

// The net flux of every link from the steady state of the rate matrix, lower to upper state.
std::vector<long double> steadyLinkFluxes(const CycleScheme& scheme, const SchemeValues& values) {
    const auto n = static_cast<std::size_t>(scheme.graph.stateCount());
    // States are numbered from 1 and the matrix from 0, hence the - 1 at each index. Rates are
    // added and not assigned, so that parallel lines between the same two states both count.
    RateMatrix rates(n, std::vector<long double>(n, 0.0L));
    for (const Transition& transition : scheme.transitions)
        rates[static_cast<std::size_t>(transition.fromState - 1)]
             [static_cast<std::size_t>(transition.toState - 1)] +=
            testing::lineRate(transition, scheme.variables, values);
    const SteadyState steady = steadyState(rates);
    std::vector<long double> fluxes;
    for (const GraphLink& link : scheme.graph.links()) {
        const auto lower = static_cast<std::size_t>(link.lowerState - 1);
        const auto upper = static_cast<std::size_t>(link.upperState - 1);
        // What flows up the link less what flows down it: the fraction in each state times the
        // rate out of it. The result is positive when the net flow goes from the lower to the
        // upper state, the sign that `linkFluxes` is compared with.
        fluxes.push_back(steady.fractions[lower] * rates[lower][upper] -
                         steady.fractions[upper] * rates[upper][lower]);
    }
    return fluxes;
}

// Both callers in need of perturbed or random values come through here, so the graph and its
// variables always belong to the same scheme.
LinkRates ratesAt(const CycleScheme& scheme, const SchemeValues& values) {
    return linkRates(scheme.graph, scheme.variables, values.constants, values.concentrations);
}

class Schemes : public ::testing::TestWithParam<SchemeCase> {};

// Checks the list of cycles in three ways: its size against two counts found without the search,
// the form of each cycle, and the order of neighbours. The independent set and the bounded search
// are then held against that same list.
TEST_P(Schemes, EverySimpleCycleOnceInCanonicalOrderWithAnIndependentSet) {
    const CycleScheme scheme = testing::readCycleScheme(GetParam().name);
    CycleSearch search = findCycles(scheme.graph);
    ASSERT_TRUE(search.complete);
    EXPECT_EQ(search.cycles.size(), GetParam().cycles);
    EXPECT_EQ(search.cycles.size(), cyclesBySubsets(scheme.graph));
    for (std::size_t c = 0; c < search.cycles.size(); ++c) {
        const Cycle& cycle = search.cycles[c];
        ASSERT_GE(cycle.states.size(), 3u);
        // A cycle could be written from any of its states and in either direction. Starting at the
        // lowest state and demanding that the second be lower than the last leaves one way: a
        // triangle is 1, 2, 3 and not 1, 3, 2.
        EXPECT_EQ(cycle.states.front(),
                  *std::min_element(cycle.states.begin(), cycle.states.end()));
        EXPECT_LT(cycle.states[1], cycle.states.back());
        EXPECT_EQ(std::set(cycle.states.begin(), cycle.states.end()).size(), cycle.states.size());
        // `links[i]` joins `states[i]` to the state after it, and the last link leads back to the
        // first state, hence the modulo. `minmax` drops the direction, since a link stores its
        // ends as lower and upper.
        for (std::size_t i = 0; i < cycle.states.size(); ++i) {
            const GraphLink& link = scheme.graph.links()[cycle.links[i]];
            EXPECT_EQ(std::minmax(cycle.states[i], cycle.states[(i + 1) % cycle.states.size()]),
                      std::minmax(link.lowerState, link.upperState));
        }
        if (c > 0) {
            // Strictly increasing order also rules out duplicates, because two equal cycles would
            // end up side by side.
            EXPECT_LT(search.cycles[c - 1].states, cycle.states);
        }
    }

    const std::vector<Cycle> independent = independentCycles(scheme.graph);
    EXPECT_EQ(independent.size(), GetParam().independent);
    // The number of independent cycles of a connected graph: a spanning tree uses states - 1
    // links, and each link beyond those closes one further cycle.
    EXPECT_EQ(independent.size(), scheme.graph.links().size() -
                                      static_cast<std::size_t>(scheme.graph.stateCount()) + 1);
    // The flags are set on the full list, so the count below matches only if every independent
    // cycle is also one that the search found.
    markIndependent(search.cycles, independent);
    EXPECT_EQ(std::count_if(search.cycles.begin(), search.cycles.end(),
                            [](const Cycle& cycle) { return cycle.independent; }),
              static_cast<std::ptrdiff_t>(independent.size()));

    // The first cycles up to a bound, and whether there were more.
    const CycleSearch bounded = findCycles(scheme.graph, GetParam().cycles - 1);
    EXPECT_FALSE(bounded.complete);
    ASSERT_EQ(bounded.cycles.size(), GetParam().cycles - 1);
    for (std::size_t c = 0; c < bounded.cycles.size(); ++c)
        EXPECT_EQ(bounded.cycles[c].states, search.cycles[c].states);
    // A bound equal to the number of cycles must still report a complete search: reaching the
    // bound does not by itself mean that something was left out.
    EXPECT_TRUE(findCycles(scheme.graph, GetParam().cycles).complete);
}

// Compares the flux of each link with two other results: the sum over the cycles that pass through
// it, and the steady state solved from the rate matrix, which knows nothing of cycles.
TEST_P(Schemes, NetStepFluxesAreTheSignedSumsOfTheNetCycleFluxes) {
    const CycleScheme scheme = testing::readCycleScheme(GetParam().name);
    const std::vector<Cycle> cycles = findCycles(scheme.graph).cycles;
    // The seed is fixed, so the four draws, and with them any failure, repeat from run to run.
    std::mt19937_64 random(7);
    for (int draw = 0; draw < 4; ++draw) {
        const SchemeValues values = testing::randomValues(scheme.variables, random);
        const CycleFluxes fluxes = evaluateCycles(scheme.graph, ratesAt(scheme, values), cycles);
        const std::vector<long double> steady = steadyLinkFluxes(scheme, values);
        const std::vector<GraphLink>& links = scheme.graph.links();
        for (std::size_t link = 0; link < links.size(); ++link) {
            // The cycles through the link, with the sign of the way they take it.
            long double sum = 0;
            long double scale = 0;
            for (std::size_t c = 0; c < cycles.size(); ++c) {
                const Cycle& cycle = cycles[c];
                // A simple cycle passes a link at most once, so the first match is the only one.
                const auto at = std::find(cycle.links.begin(), cycle.links.end(), link);
                if (at == cycle.links.end())
                    continue;
                // The state at the same position as the link is the one the cycle leaves by it. If
                // that is the lower state, the cycle runs up the link and its net flux counts as
                // positive, otherwise as negative.
                const bool up = cycle.states[static_cast<std::size_t>(at - cycle.links.begin())] ==
                                links[link].lowerState;
                sum += (up ? 1 : -1) * fluxes.cycles[c].netFlux;
                scale += fluxes.cycles[c].fluxPlus + fluxes.cycles[c].fluxMinus;
            }
            // The tolerance follows the one-way fluxes, because net fluxes can nearly cancel while
            // their rounding errors do not. On a link that no cycle uses, sum and scale are both
            // 0, and the tiny constant is all that is allowed.
            EXPECT_NEAR(static_cast<double>(fluxes.linkFluxes[link]), static_cast<double>(sum),
                        1e-12 * static_cast<double>(scale) + 1e-300)
                << GetParam().name << " link " << links[link].lowerState << "-"
                << links[link].upperState;
            // The constant is larger here because the steady state is solved separately and brings
            // rounding errors of its own, even where the cycle fluxes are small.
            EXPECT_NEAR(static_cast<double>(fluxes.linkFluxes[link]),
                        static_cast<double>(steady[link]),
                        1e-12 * static_cast<double>(scale) + 1e-15);
        }
        long double total = 0;
        for (long double fraction : fluxes.fractions)
            total += fraction;
        EXPECT_NEAR(static_cast<double>(total), 1.0, 1e-15);
    }
}

// Computes the sum of flux diagrams a second way. The cycle is contracted, and for each in-tree
// toward state 1 of the smaller graph the rates of its steps are multiplied; the sum of these
// products must equal `fluxDiagramSum`.
TEST_P(Schemes, FluxDiagramsAreTheInTreesOfTheGraphWithTheCycleJoined) {
    const CycleScheme scheme = testing::readCycleScheme(GetParam().name);
    std::mt19937_64 random(11);
    const SchemeValues values = testing::randomValues(scheme.variables, random);
    const LinkRates rates = ratesAt(scheme, values);
    for (const Cycle& cycle : findCycles(scheme.graph).cycles) {
        const ContractedGraph contracted = contractCycle(scheme.graph, scheme.transitions, cycle);
        long double sum = 0;
        std::size_t trees = 0;
        forEachInTree(contracted.graph, 1, [&](const InTree& tree) {
            // Starting from 1 gives a tree without steps the weight 1, so it still counts as one
            // diagram.
            long double product = 1;
            for (const InTreeStep& step : tree) {
                // Parallel lines in one direction act as a single step, so their rates are added
                // before they enter the product. The line numbers index the contracted graph's own
                // transitions, not those of the scheme.
                long double rate = 0;
                for (std::size_t line : step.direction->transitions)
                    rate +=
                        testing::lineRate(contracted.transitions[line], scheme.variables, values);
                product *= rate;
            }
            sum += product;
            ++trees;
        });
        EXPECT_GE(trees, 1u);
        const long double diagrams = fluxDiagramSum(scheme.graph, rates, cycle);
        // Comparing the ratio with 1 makes the tolerance relative, since products of several rates
        // can be very large or very small.
        EXPECT_NEAR(static_cast<double>(diagrams / sum), 1.0, 1e-14);
    }
}

INSTANTIATE_TEST_SUITE_P(Textbook, Schemes, ::testing::ValuesIn(schemes),
                         [](const ::testing::TestParamInfo<SchemeCase>& param) {
                             // The scheme names serve as test names as they are, which GoogleTest
                             // allows only for letters, digits and underscores. A new example file
                             // has to keep to that.
                             return std::string(param.param.name);
                         });

// Rates k_ij = exp(-(B_ij - G_i)) from a free energy G_i of each state and a barrier B_ij = B_ji
// of each link obey detailed balance: every cycle's force and net flux vanish. Raising one
// direction's rate unbalances exactly the independent cycles through its link.
TEST(DetailedBalance, HoldsAtRatesFromEnergiesAndBreaksOnlyThroughThePerturbedStep) {
    for (const SchemeCase& c : schemes) {
        const CycleScheme scheme = testing::readCycleScheme(c.name);
        std::vector<Cycle> cycles = findCycles(scheme.graph).cycles;
        const std::vector<Cycle> independent = independentCycles(scheme.graph);
        std::mt19937_64 random(3);
        std::uniform_real_distribution<double> energy(0.0, 3.0);
        std::vector<double> free(static_cast<std::size_t>(scheme.graph.stateCount()));
        for (double& g : free)
            g = energy(random);
        SchemeValues values;
        values.constants.assign(scheme.variables.constants.size(), 0.0);
        // Concentrations of 1 make the rate of each line equal to its constant, so the constants
        // set below are the rates of the formula above.
        values.concentrations.assign(scheme.variables.species.size(), 1.0);
        const std::vector<GraphLink>& links = scheme.graph.links();
        for (const GraphLink& link : links) {
            // Drawn once per link and used for both directions, which is what makes the rates
            // balance. Barriers lie from 3 to 6 and energies from 0 to 3, so no rate exceeds 1.
            // Round a triangle the barriers cancel, and both ways collect the same G1 + G2 + G3.
            const double barrier = 3.0 + energy(random);
            for (const GraphDirection& direction : link.directions)
                for (std::size_t line : direction.transitions)
                    values.constants[scheme.variables.lines[line].constant] = std::exp(
                        -(barrier - free[static_cast<std::size_t>(direction.step.from - 1)]));
        }
        const CycleFluxes balanced = evaluateCycles(scheme.graph, ratesAt(scheme, values), cycles);
        for (const CycleValues& cycle : balanced.cycles) {
            EXPECT_TRUE(isBalanced(cycle.force)) << c.name << " " << cycle.force;
            // Rounding leaves a small net flux, so it is measured against the one-way flux of the
            // same cycle and not against 0.
            EXPECT_LE(std::fabs(cycle.netFlux), 1e-14 * cycle.fluxPlus) << c.name;
        }

        // One link at a time, with a fresh copy of the balanced values, so that each round shows
        // the effect of a single changed constant.
        for (std::size_t link = 0; link < links.size(); ++link) {
            SchemeValues perturbed = values;
            const std::size_t line = links[link].directions.front().transitions.front();
            perturbed.constants[scheme.variables.lines[line].constant] *= 1.5;
            const LinkRates rates = ratesAt(scheme, perturbed);
            const CycleFluxes fluxes = evaluateCycles(scheme.graph, rates, independent);
            const std::vector<CycleValues> forces = cycleForces(scheme.graph, rates, independent);
            for (std::size_t i = 0; i < independent.size(); ++i) {
                // `cycleForces` must give exactly the force that the full evaluation gives, with
                // no tolerance, so callers may use either one.
                EXPECT_EQ(forces[i].force, fluxes.cycles[i].force);
                const auto& through = independent[i].links;
                const bool holdsLink =
                    std::find(through.begin(), through.end(), link) != through.end();
                EXPECT_EQ(!isBalanced(fluxes.cycles[i].force), holdsLink) << c.name << " " << link;
                if (holdsLink) {
                    // The changed rate enters one of the two products of the cycle, so their ratio
                    // moves from 1 to 1.5 or to 1/1.5. The sign depends on which way the cycle
                    // takes the link, hence the absolute value: about 0.405.
                    EXPECT_NEAR(std::fabs(static_cast<double>(fluxes.cycles[i].force)),
                                std::log(1.5), 1e-12);
                }
            }
        }
    }
}

// The force of a cycle that one-way steps close in one direction only, or in neither.
TEST(CycleForce, IsInfiniteOneWayAndUndefinedWithNoWayRound) {
    // All four cases form the triangle 1, 2, 3. In the third, 1 to 3 is absent, so only the way 1,
    // 2, 3, 1 is closed. In the last, 2 to 3 is absent one way round and 2 to 1 the other, so both
    // products are 0 and their ratio is undefined.
    const struct {
        std::vector<std::string> lines;
        double force; // nan: none
        double netSign;
        bool balanced;
    } cases[] = {
        {{"1 2 a", "2 3 b", "3 1 c"}, INFINITY, 1, false},
        {{"2 1 a", "3 2 b", "1 3 c"}, -INFINITY, -1, false},
        {{"1 2 a", "2 1 b", "2 3 c", "3 1 d", "3 2 e"}, INFINITY, 1, false},
        {{"1 2 a", "3 2 b", "3 1 c", "1 3 d"}, NAN, 0, true},
    };
    for (const auto& c : cases) {
        const TransitionList transitions = testing::numberedTransitions(c.lines);
        const MechanismGraph graph(transitions, 3);
        const RateVariables variables = readRateVariables(transitions);
        // The values do not matter here, only which steps exist; 1 keeps every listed step above
        // zero.
        const std::vector<double> ones(variables.constants.size(), 1.0);
        const std::vector<Cycle> cycles = findCycles(graph).cycles;
        ASSERT_EQ(cycles.size(), 1u);
        const CycleFluxes fluxes =
            evaluateCycles(graph, linkRates(graph, variables, ones, {}), cycles);
        const CycleValues& cycle = fluxes.cycles.front();
        // NaN is not equal to itself, so it needs a check of its own.
        if (std::isnan(c.force)) {
            EXPECT_TRUE(std::isnan(static_cast<double>(cycle.force)));
        } else {
            EXPECT_EQ(static_cast<double>(cycle.force), c.force);
        }
        EXPECT_EQ((cycle.netFlux > 0) - (cycle.netFlux < 0), c.netSign);
        // An undefined force counts as balanced: with no way round in either direction, no net
        // flux runs through the cycle.
        EXPECT_EQ(isBalanced(cycle.force), c.balanced);
    }
}

// Lines between the same two states are one link: two states have no cycle however many lines
// join them, and parallel lines add into one rate of the cycle's product.
TEST(CycleSearch, ParallelLinesAreOneLink) {
    // Four lines, but a single link between the two states. Were each line a link of its own,
    // going out by one and back by another would look like a cycle.
    const TransitionList two = testing::numberedTransitions({"1 2 a", "2 1 b", "1 2 c", "2 1 d"});
    EXPECT_TRUE(findCycles(MechanismGraph(two, 2)).cycles.empty());
    EXPECT_TRUE(independentCycles(MechanismGraph(two, 2)).empty());

    const TransitionList three =
        testing::numberedTransitions({"1 2 a", "1 2 b", "2 3 c", "3 1 d", "2 1 e"});
    const MechanismGraph graph(three, 3);
    const std::vector<Cycle> cycles = findCycles(graph).cycles;
    ASSERT_EQ(cycles.size(), 1u);
    EXPECT_EQ(cycles.front().states, (std::vector<std::int32_t>{1, 2, 3}));
    const RateVariables variables = readRateVariables(three);
    const std::vector<double> constants{2, 3, 5, 7, 11};
    const CycleFluxes fluxes =
        evaluateCycles(graph, linkRates(graph, variables, constants, {}), cycles);
    // With a = 2 and b = 3 in parallel from 1 to 2, the product is (2 + 3) * 5 * 7 = 175. The
    // other way round lacks the steps 1 to 3 and 3 to 2, so its product is 0 although 2 to 1 has
    // the rate 11. Such small whole numbers are exact, so no tolerance is needed.
    EXPECT_EQ(fluxes.cycles.front().piPlus, (2 + 3) * 5 * 7);
    EXPECT_EQ(fluxes.cycles.front().piMinus, 0);
}

} // namespace
} // namespace lorimel
