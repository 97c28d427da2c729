// Rate-constant names that MATLAB and Octave cannot run, and the spellings suggested for them.
#include "expressions/script_names.h"

#include <gtest/gtest.h>

namespace lorimel {
namespace {

// Builds one transition per name, in the given order and with repeats kept. All run from state 1
// to state 2 on link 1, so the names are all that differs between them.
TransitionList withNames(const std::vector<std::string>& names) {
    TransitionList transitions;
    for (const std::string& name : names)
        transitions.push_back({1, 2, name, 1});
    return transitions;
}

TEST(ScriptNames, IdentifiersFollowMatlabsRules) {
    // The string of 63 letters is the longest length accepted; the list below holds one of 64
    // letters, so the two pin the limit from both sides.
    const std::vector<std::string> valid{"k1", "km1", "K_cat", "a", "k_", std::string(63, 'k')};
    for (const std::string& name : valid)
        EXPECT_TRUE(isScriptIdentifier(name)) << name;
    const std::vector<std::string> invalid{"",
                                           "k-1",
                                           "1k",
                                           "_k",
                                           "k.1",
                                           "end",
                                           "while",
                                           "endfunction",
                                           "unwind_protect",
                                           std::string(64, 'k')};
    for (const std::string& name : invalid)
        EXPECT_FALSE(isScriptIdentifier(name)) << name;
}

TEST(ScriptNames, NamesTheProblemsWithReasonAndSpelling) {
    struct Case {
        std::string name;
        std::string reason;
        std::string suggestion;
    };
    // '-' is spelled m, '+' is spelled p and other bad characters become an underscore. A bad
    // beginning, a keyword or a name the script itself uses gets a k in front, so "2k" becomes
    // k2k.
    const std::vector<Case> cases{
        {"k-1", "it holds '-'", "km1"},
        {"k+2", "it holds '+'", "kp2"},
        {"k.3", "it holds '.'", "k_3"},
        {"2k", "it does not begin with a letter", "k2k"},
        {"_x", "it does not begin with a letter", "k_x"},
        {"", "the name is empty", "k"},
        {"end", "it is a keyword", "kend"},
        {"K", "the script's rate vector is K", "kK"},
        {"E", "the script's numerators are E", "kE"},
        {"k\xe9", "it holds a byte that is not a letter, digit or underscore", "k_"},
        {std::string(64, 'a'), "it is longer than 63 characters", std::string(63, 'a')},
    };
    std::vector<std::string> names;
    for (const Case& c : cases)
        names.push_back(c.name);
    const std::vector<ScriptNameProblem> problems = scriptNameProblems(withNames(names));
    // Problems are matched to cases by index, so they must come in the order of the transitions;
    // the assertion keeps the loop from reading past a shorter list.
    ASSERT_EQ(problems.size(), cases.size());
    for (std::size_t k = 0; k < cases.size(); ++k) {
        EXPECT_EQ(problems[k].name, cases[k].name);
        EXPECT_EQ(problems[k].reason, cases[k].reason) << cases[k].name;
        EXPECT_EQ(problems[k].suggestion, cases[k].suggestion) << cases[k].name;
    }
}

TEST(ScriptNames, ValidNamesPassAndEachProblemIsNamedOnce) {
    // D and F are overwritten only after the script is done with the rate constant.
    EXPECT_TRUE(scriptNameProblems(withNames({"k1", "km1", "D", "F"})).empty());
    // A name cut at a NUL byte is checked as the script writes it.
    EXPECT_TRUE(scriptNameProblems(withNames({std::string("k1\0-", 4)})).empty());

    const std::vector<ScriptNameProblem> problems =
        scriptNameProblems(withNames({"k-1", "km1", "k-1", "k+1", "kp1", "k_1"}));
    // Six names give two problems: k-1 stands twice but is reported once, and k_1 is valid. The
    // plain spellings km1 and kp1 are already taken in the list, so both suggestions get the
    // suffix _2.
    ASSERT_EQ(problems.size(), 2u);
    // The suggestion stays clear of the file's names.
    EXPECT_EQ(problems[0].suggestion, "km1_2");
    EXPECT_EQ(problems[1].suggestion, "kp1_2");
}

} // namespace
} // namespace lorimel
