// The linear-time directing and the streamed script against the literal directTowardState and
// the StateTerms the script is made of, on many random mechanisms.
#include "tests/common/ladder_mechanism.h"

#include "expressions/byte_sink.h"
#include "expressions/expression_builder.h"
#include "expressions/reference/direct_toward_state.h"
#include "expressions/reference/literal_terms.h"
#include "model/link_numbering.h"
#include "model/matrices.h"
#include "model/mechanism_reader.h"
#include "model/transition_parser.h"
#include "patterns/pattern_generator.h"
#include "trees/tree_director.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>

namespace lorimel {
namespace {

// A rate-constant name: the letter and the number (built in steps, which GCC 12's -Wrestrict
// does not misread).
std::string rateName(char letter, std::size_t number) {
    std::string name(1, letter);
    name += std::to_string(number);
    return name;
}

// Parameters of one family of random mechanisms. The instances below fill it by position, so the
// order of the fields must match the order of the values there.
struct MechanismShape {
    const char* name;
    int mostStates;
    double lineChance;     // for each ordered pair of states
    double reverseChance;  // that a step has its reverse line too
    double parallelChance; // that a direction has a second line
    bool selfSteps;        // lines from a state to itself
    bool foreignLinks;     // link numbers drawn at random instead of numbered by pair
    bool badStates;        // states below 1
};

// GoogleTest finds this overload through the argument's namespace and prints the shape's name in
// its messages instead of the raw bytes of the struct.
void PrintTo(const MechanismShape& value, std::ostream* out) {
    *out << value.name;
}

// Draws the state count, then the lines, then shuffles and numbers them. Everything random comes
// from the one generator passed in, so adding, dropping or reordering a draw changes all later
// mechanisms of the run.
TransitionList randomMechanism(const MechanismShape& shape, std::mt19937& random) {
    std::uniform_int_distribution<int> states(1, shape.mostStates);
    std::uniform_real_distribution<double> chance(0, 1);
    const int n = states(random);
    TransitionList transitions;
    auto add = [&](int from, int to) {
        // The number is the line's place in the list before shuffling, which keeps names unique: a
        // first line k1 with a parallel line gives k1 and p2, and the next line is k3.
        transitions.push_back({from, to, rateName('k', transitions.size() + 1), 0});
        if (chance(random) < shape.parallelChance)
            transitions.push_back({from, to, rateName('p', transitions.size() + 1), 0});
    };
    for (int a = 1; a <= n; ++a) {
        // Starting b at a visits each pair once; the coin below picks which way the first line
        // runs, and the reverse line is drawn separately.
        for (int b = a; b <= n; ++b) {
            if ((a == b && !shape.selfSteps) || chance(random) >= shape.lineChance)
                continue;
            const bool forward = chance(random) < 0.5;
            add(forward ? a : b, forward ? b : a);
            // For a state paired with itself the reverse would be the same step again, so it is
            // left out.
            if (a != b && chance(random) < shape.reverseChance)
                add(forward ? b : a, forward ? a : b);
        }
    }
    if (shape.badStates && chance(random) < 0.5)
        add(0, states(random));
    // Shuffling comes before numbering, so numberLinks meets the pairs in random order and not
    // sorted by state.
    std::shuffle(transitions.begin(), transitions.end(), random);
    numberLinks(transitions);
    // Overwrites the numbers just given with draws from 1 to half the line count, so unrelated
    // steps can share a link: 7 lines draw from 1 to 3. The lower bound of 1 keeps the range valid
    // for lists of fewer than two lines.
    if (shape.foreignLinks) {
        std::uniform_int_distribution<std::int32_t> link(
            1, std::max<std::int32_t>(1, static_cast<std::int32_t>(transitions.size() / 2)));
        for (Transition& transition : transitions)
            transition.link = link(random);
    }
    return transitions;
}

// Gives 0 for a list without transitions.
std::int32_t highestLink(const TransitionList& transitions) {
    std::int32_t highest = 0;
    for (const Transition& transition : transitions)
        highest = std::max(highest, transition.link);
    return highest;
}

// The generated patterns of the mechanism, then random ones: ascending sets, and lists with
// repeats, links out of range and the empty pattern.
PatternList somePatterns(const TransitionList& transitions, std::mt19937& random) {
    PatternGenerator generator;
    generator.generate(buildMatrices(transitions).linkMatrix);
    PatternList patterns = generator.patterns();
    // Both ends of the range lie outside the numbers in use: with a highest link of 4, entries run
    // from 0 to 5.
    std::uniform_int_distribution<std::int32_t> link(0, highestLink(transitions) + 1);
    std::uniform_int_distribution<int> size(0, 5);
    for (int k = 0; k < 12; ++k) {
        Pattern pattern(static_cast<std::size_t>(size(random)));
        for (std::int32_t& entry : pattern)
            entry = link(random);
        // Even rounds are sorted and odd ones stay in the order drawn, so the director meets both
        // kinds of input.
        if (k % 2 == 0)
            std::sort(pattern.begin(), pattern.end());
        patterns.push_back(pattern);
    }
    return patterns;
}

// Counts a repeated link once, as a tree uses one direction per link: {2, 5, 2} gives 2. It sorts
// a copy because std::unique drops only neighbouring repeats.
std::size_t distinctLinks(PatternView view) {
    Pattern pattern(view.begin(), view.end());
    std::sort(pattern.begin(), pattern.end());
    return static_cast<std::size_t>(std::unique(pattern.begin(), pattern.end()) - pattern.begin());
}

// Writes the failing input in full, since the random mechanism exists nowhere else and a failure
// has to be reproduced from the message.
std::string show(const TransitionList& transitions, PatternView pattern, std::int32_t target) {
    std::string text = "target ";
    text += std::to_string(target);
    text += ", pattern";
    for (std::int32_t link : pattern)
        text += ' ' + std::to_string(link);
    text += ", mechanism:\n";
    for (const Transition& t : transitions) {
        text += std::to_string(t.fromState) + ' ' + std::to_string(t.toState) + ' ' + t.rateName;
        text += " link ";
        text += std::to_string(t.link) + '\n';
    }
    return text;
}

// The numerator lines as the script writes them from StateTerms.
std::string numeratorLines(const StateTerms& terms) {
    // An empty sum is written as 0 and an empty product as 1. If state 1 has the terms {k1, k2}
    // and {}, its line reads E(1) = k1*k2 + 1; and ends in CR LF.
    std::string text;
    for (std::size_t state = 1; state <= terms.size(); ++state) {
        text += "E(" + std::to_string(state) + ") = ";
        // States count from 1, the vector from 0.
        const std::vector<Term>& sum = terms[state - 1];
        if (sum.empty())
            text += "0";
        for (std::size_t k = 0; k < sum.size(); ++k) {
            if (k > 0)
                text += " + ";
            if (sum[k].empty())
                text += "1";
            for (std::size_t f = 0; f < sum[k].size(); ++f) {
                if (f > 0)
                    text += "*";
                text += sum[k][f];
            }
        }
        text += ";\r\n";
    }
    return text;
}

std::string scriptNumerator(const ExpressionBuilder& builder) {
    std::string script;
    StringSink sink(script);
    builder.writeScript(sink);
    // The spaces and line ends belong to the script's format. The heading's last space stands
    // before the first numerator line, so it has to be skipped for the text to start at E(1).
    const std::string heading = "\r\n%% numerator \r\n ";
    const std::size_t start = script.find(heading) + heading.size();
    // The search for the end begins at the numerator. The line end matched before the
    // denominator's heading is cut off, while the last numerator line keeps its own, as
    // numeratorLines writes it.
    return script.substr(start, script.find("\r\n%% denominator") - start);
}

// Whether the director chooses what directTowardState does for every pattern and target, and
// tells rightly whether that is a whole tree.
testing::AssertionResult directsAsTheLiteralProcedure(const TransitionList& transitions,
                                                      const PatternList& patterns, std::int32_t n) {
    // The builder supplies both the candidates for the literal procedure and the link directions
    // for the director, so the two start from the same data and a difference comes from the
    // directing.
    const LiteralTerms builder(transitions, patterns, n);
    TreeDirector director(builder.linkDirections(), n);
    for (const PatternView pattern : patterns) {
        for (std::int32_t target = 1; target <= n; ++target) {
            EdgeList candidates = builder.collectCandidates(pattern, target);
            const EdgeList expected = directTowardState(candidates, target);
            // chosen() is read after this call and before termOf, so that it shows what direct()
            // picked for this pattern and target.
            const bool complete = director.direct(pattern, target);
            EdgeList chosen;
            Term factors;
            for (const LinkDirection* direction : director.chosen()) {
                chosen.push_back({direction->from, direction->to});
                factors.push_back(direction->factor);
            }
            // The edges must agree in order too, not just as a set. A whole tree has one edge per
            // distinct link: the pattern {1, 1, 2} is complete with two edges, not three.
            if (chosen != expected || complete != (expected.size() == distinctLinks(pattern)))
                return testing::AssertionFailure() << show(transitions, pattern, target);
            // termOf gives the same factors, or none where the directions are not a tree.
            const Term* term = director.termOf(pattern, target);
            // The conditional binds last: for a complete tree it fails on a missing term or on
            // other factors, and for an incomplete one it fails on any term at all.
            if (complete ? term == nullptr || *term != factors : term != nullptr)
                return testing::AssertionFailure()
                       << "termOf differs: " << show(transitions, pattern, target);
        }
    }
    return testing::AssertionSuccess();
}

class TermsDifferential : public testing::TestWithParam<MechanismShape> {};

TEST_P(TermsDifferential, DirectsAsDirectTowardStateDoes) {
    // A fixed seed repeats the same sequence of mechanisms on every run with the same standard
    // library.
    std::mt19937 random(1222);
    for (int round = 0; round < 1500; ++round) {
        const TransitionList transitions = randomMechanism(GetParam(), random);
        const std::int32_t n = stateCount(transitions);
        ASSERT_TRUE(
            directsAsTheLiteralProcedure(transitions, somePatterns(transitions, random), n));
    }
}

// A random tree of 34 to 45 states, some steps one way only, and two more steps both ways.
TransitionList longMechanism(std::mt19937& random) {
    const int n = std::uniform_int_distribution<int>(34, 45)(random);
    std::uniform_real_distribution<double> chance(0, 1);
    TransitionList transitions;
    auto add = [&](int from, int to) {
        transitions.push_back({from, to, rateName('k', transitions.size() + 1), 0});
    };
    // Each new state is joined to one with a lower number, which makes the graph a connected tree
    // and lets every state reach state 1 by the steps always added here. The way back is added
    // nine times in ten.
    for (int state = 2; state <= n; ++state) {
        const int other = std::uniform_int_distribution<int>(1, state - 1)(random);
        add(state, other);
        if (chance(random) < 0.9)
            add(other, state);
    }
    std::uniform_int_distribution<int> anyState(1, n);
    for (int extra = 0; extra < 2; ++extra) {
        const int a = anyState(random);
        // Picks the next state, with the last wrapping round to state 1, so a and b always differ.
        // The pair may already be joined, in which case these are parallel lines.
        const int b = a % n + 1;
        add(a, b);
        add(b, a);
    }
    std::shuffle(transitions.begin(), transitions.end(), random);
    numberLinks(transitions);
    return transitions;
}

// Patterns of some 40 links have more than 64 candidates, which the director keeps in lists
// instead of in one word.
TEST(TermsDifferential, LongPatternsDirectAsDirectTowardStateDoes) {
    std::mt19937 random(4022);
    for (int round = 0; round < 25; ++round) {
        const TransitionList transitions = longMechanism(random);
        const std::int32_t n = stateCount(transitions);
        PatternGenerator generator;
        generator.generate(buildMatrices(transitions).linkMatrix);
        PatternList patterns;
        // Thins the generated patterns to a few dozen spread over the whole list: 100 patterns
        // give a step of 3 and 34 of them are checked. The minimum of 1 keeps the loop advancing
        // when there are fewer than 30.
        const std::size_t step = std::max<std::size_t>(1, generator.patterns().size() / 30);
        for (std::size_t index = 0; index < generator.patterns().size(); index += step)
            patterns.push_back(generator.patterns()[index]);
        std::uniform_int_distribution<std::int32_t> link(0, highestLink(transitions) + 1);
        // Lengths of 30 to 60 drawn with repeats and out-of-range links bring the irregular input
        // of the short patterns to the long ones.
        std::uniform_int_distribution<std::size_t> size(30, 60);
        for (int k = 0; k < 10; ++k) {
            Pattern pattern(size(random));
            for (std::int32_t& entry : pattern)
                entry = link(random);
            if (k % 2 == 0)
                std::sort(pattern.begin(), pattern.end());
            patterns.push_back(pattern);
        }
        ASSERT_TRUE(directsAsTheLiteralProcedure(transitions, patterns, n));
    }
}

TEST_P(TermsDifferential, ScriptWritesTheStateTerms) {
    std::mt19937 random(2212);
    for (int round = 0; round < 300; ++round) {
        const TransitionList transitions = randomMechanism(GetParam(), random);
        const std::int32_t n = stateCount(transitions);
        PatternList patterns = somePatterns(transitions, random);
        // Repeats, which a state's list holds once.
        if (!patterns.empty())
            patterns.push_back(patterns.front());
        const ExpressionBuilder builder(transitions, patterns, n);
        const LiteralTerms literal(transitions, patterns, n);
        // Compares the streamed text with the text made from the literal terms, byte for byte. The
        // message passes an empty pattern and target 0, since a difference here belongs to the
        // mechanism as a whole.
        ASSERT_EQ(scriptNumerator(builder),
                  numeratorLines(literal.stateTerms(literal.statePatterns())))
            << show(transitions, {}, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    RandomMechanisms, TermsDifferential,
    testing::Values(MechanismShape{"BothWays", 6, 0.6, 1.0, 0.0, false, false, false},
                    MechanismShape{"OneWaySteps", 6, 0.6, 0.5, 0.0, false, false, false},
                    MechanismShape{"ParallelAndSelfSteps", 5, 0.6, 0.7, 0.3, true, false, false},
                    MechanismShape{"ForeignLinkNumbers", 5, 0.6, 0.7, 0.2, true, true, true},
                    MechanismShape{"OneOrTwoStates", 2, 0.8, 0.5, 0.3, true, false, true}),
    [](const auto& param) { return std::string(param.param.name); });

// A 2 x 8 ladder has enough pattern-state pairs for several threads and several pieces per
// numerator line.
TEST(TermsDifferential, ThreadedScriptWritesTheStateTerms) {
    TransitionList transitions = parseTransitions(splitMechanismLines(ladderMechanism(8)));
    numberLinks(transitions);
    PatternGenerator generator;
    generator.generate(buildMatrices(transitions).linkMatrix);
    // Pins the size of the workload, so the test cannot shrink unnoticed to one that no longer
    // needs several threads.
    ASSERT_EQ(generator.patternCount(), 10864);
    // No thread limit is set, so the builder runs with its default.
    const ExpressionBuilder builder(transitions, generator.patterns(), 16);
    const LiteralTerms literal(transitions, generator.patterns(), 16);
    EXPECT_EQ(scriptNumerator(builder),
              numeratorLines(literal.stateTerms(literal.statePatterns())));
}

} // namespace
} // namespace lorimel
