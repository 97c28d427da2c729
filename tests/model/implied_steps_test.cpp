// The steps numbered lines imply: what each line releases follows from the lines back.
#include "model/implied_steps.h"
#include "model/rate_field.h"
#include "model/transition_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lorimel {
namespace {

using Changes = std::vector<std::vector<LigandChange>>;

Changes changesOf(const std::vector<std::string>& lines) {
    const TransitionList transitions = parseTransitions(lines);
    const std::vector<ReactionStep> steps =
        impliedSteps(transitions, readRateVariables(transitions));
    Changes changes;
    for (std::size_t line = 0; line < steps.size(); ++line) {
        EXPECT_EQ(steps[line].forwardLine, line);
        EXPECT_FALSE(steps[line].reverseLine);
        changes.push_back(steps[line].ligands);
    }
    return changes;
}

TEST(ImpliedSteps, ALineReleasesWhatEveryLineBackCarriesAndNoLineItsWayDoes) {
    const struct {
        const char* name;
        std::vector<std::string> lines;
        Changes expected;
    } cases[] = {
        {"BindingAndRelease",
         {"1 2 k1*A*A", "2 1 k2", "2 3 k3", "3 2 k4*P", "3 1 k5"},
         {{{"A", -2}}, {{"A", 2}}, {{"P", 1}}, {{"P", -1}}, {}}},
        // Parallel lines that all carry A release it back; those that differ release nothing.
        {"ParallelLines",
         {"1 2 k1*A", "1 2 k2*A*B", "2 1 k3", "2 1 k4"},
         {{{"A", -1}}, {{"A", -1}, {"B", -1}}, {{"A", 1}}, {{"A", 1}}}},
        // A carried both ways is released by neither; a line to itself releases nothing.
        {"BothWaysAndSelfLoop",
         {"1 2 k1*A", "2 1 k2*A", "1 1 k3*S"},
         {{{"A", -1}}, {{"A", -1}}, {{"S", -1}}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(changesOf(c.lines), c.expected) << c.name;
}

} // namespace
} // namespace lorimel
