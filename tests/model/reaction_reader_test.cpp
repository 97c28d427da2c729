/*
 * Checks the reader of mechanisms written as reaction steps, which turns them into the numbered
 * lines that the other parser takes. A file is first recognised as a reaction file, then its
 * enzyme forms are told apart from its ligands and numbered as states, and each step becomes one
 * line or two. The conversion cases feed the result on to parseTransitions and findMisreadings, so
 * the two formats are checked against each other. The fault cases expect the line number and the
 * full reason, so a change of wording in the reader must be made here too.
 */
#include "model/mechanism_reader.h"
#include "model/misreading.h"
#include "model/reaction_reader.h"
#include "model/transition_parser.h"
#include "tests/common/case_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lorimel {
namespace {

using Lines = std::vector<std::string>;

// Skips the test for the format, so that faulty texts reach readReactions whatever isReactionFile
// says of them.
ReactionMechanism read(const std::string& text) {
    return readReactions(splitMechanismLines(text));
}

// Each step keeps its lines and what it forms and consumes: the two-state Michaelis-Menten
// steps share their forms, a one-way step's product is on no line, an activator changes nothing.
TEST(ReactionSteps, KeepTheirLinesAndTheirLigandChanges) {
    const ReactionMechanism mechanism = read("E + S <=> ES : k1 k2\n"
                                             "ES <=> E + P : k3 k4\n"
                                             "ES + X -> E + 2 P + X : k5\n"
                                             "E + 2 S -> ES + S : k6\n");
    ASSERT_EQ(mechanism.steps.size(), 4U);
    // The numbers are positions, from 0, in the converted lines and not in the source text: a
    // two-way step uses two lines, so the third step starts at 4. The ligand changes are net
    // amounts, what is formed less what is consumed: the last step takes 2 S and gives back 1,
    // which leaves -1.
    const std::vector<ReactionStep> expected = {
        {0, 1, {{"S", -1}}},
        {2, 3, {{"P", 1}}},
        {4, std::nullopt, {{"P", 2}}},
        {5, std::nullopt, {{"S", -1}}},
    };
    EXPECT_EQ(mechanism.steps, expected);
    // X cancels out in the changes of this step, but it still multiplies the rate, so the line has
    // to keep it.
    EXPECT_EQ(mechanism.lines[4], "2 1 k5*X");
}

struct ConversionCase {
    const char* name;
    std::string text;
    Lines lines;
    // Names in the order of the states: the first entry is state 1.
    Lines forms;
};

class ReactionConversion : public testing::TestWithParam<ConversionCase> {};

TEST_P(ReactionConversion, GivesTheNumberedLinesAndTheFormNames) {
    const ConversionCase& c = GetParam();
    const Lines split = splitMechanismLines(c.text);
    // Recognition must accept every text that the conversion is tested with, or the reader would
    // not be the right one for it.
    ASSERT_TRUE(isReactionFile(split));
    const ReactionMechanism mechanism = readReactions(split);
    EXPECT_EQ(mechanism.lines, c.lines);
    EXPECT_EQ(mechanism.formNames, c.forms);
    // The numbered lines read, and the misreading detector finds nothing in them.
    const TransitionList transitions = parseTransitions(mechanism.lines);
    // This also shows that the states produced start at 1 and are all joined by steps, since the
    // search reports states below 1 and groups that are cut off.
    EXPECT_TRUE(findMisreadings(mechanism.lines, transitions).empty());
}

// Each two-way step gives its forward line and then its reverse line, and a line carries the
// ligands of the side it starts from. "EAB <=> EQ + P : k5 k6" thus becomes "3 4 k5" and "4 3
// k6*P", because only the reverse direction consumes P.
const Lines orderedBiBi{"1 2 k1*A", "2 1 k2",   "2 3 k3*B", "3 2 k4",
                        "3 4 k5",   "4 3 k6*P", "4 1 k7",   "1 4 k8*Q"};
// The position in this list plus one is the state number used in the lines above: EAB is state 3.
const Lines orderedForms{"E", "EA", "EAB", "EQ"};

// Without an enzyme line the forms follow from the steps: E, the first species, is the free
// enzyme, so A beside it is a ligand, and a species alone on a side must be a form. EQ stands
// alone in the last step, which settles that P is the ligand in the step before. A stoichiometric
// number repeats the factor, with or without a space: "3B" gives *B*B*B. An enzyme line after the
// steps names the forms but does not change their numbers. A byte-order mark is skipped here,
// although the numbered format rejects it.
INSTANTIATE_TEST_SUITE_P(
    Files, ReactionConversion,
    testing::Values(
        ConversionCase{"OrderedBiBi",
                       "# ordered bi-bi\n"
                       "E + A <=> EA    : k1 k2\n"
                       "EA + B <=> EAB  : k3 k4\n"
                       "EAB <=> EQ + P  : k5 k6\n"
                       "EQ <=> E + Q    : k7 k8\n",
                       orderedBiBi, orderedForms},
        ConversionCase{"CarriageReturnsTabsBlankLinesAndComments",
                       "\r\n# ordered bi-bi\r\n\r\nE+A<=>EA:k1 k2   # binding\r\n"
                       "\tEA +   B <=> EAB :\tk3  k4\r\n\r\n"
                       "EAB <=> EQ + P : k5 k6\r\nEQ <=> E + Q : k7 k8",
                       orderedBiBi, orderedForms},
        ConversionCase{"TheEnzymeLineSettlesWhatTheStepsLeaveOpen",
                       "enzyme: E EA EAB EQ\n"
                       "E + A <=> EA : k1 k2\nEA + B <=> EAB : k3 k4\n"
                       "EAB <=> EQ + P : k5 k6\nEQ <=> E + Q : k7 k8\n",
                       orderedBiBi, orderedForms},
        ConversionCase{"AnEnzymeLineAfterTheStepsNumbersByFirstAppearance",
                       "E + A <=> EA : k1 k2\nEA + B <=> EAB : k3 k4\n"
                       "EAB <=> EQ + P : k5 k6\nEQ <=> E + Q : k7 k8\nenzyme: EQ EAB E EA\n",
                       orderedBiBi, orderedForms},
        ConversionCase{"OneWayStepsTakeOneConstant", "E + S <=> ES : k1 k2\nES -> E + P : k3\n",
                       Lines{"1 2 k1*S", "2 1 k2", "2 1 k3"}, Lines{"E", "ES"}},
        ConversionCase{"StoichiometricNumbersRepeatTheConcentration",
                       "E + 2 A <=> EA2 : k1 k2\nEA2 + 3B -> E + P : k3\n",
                       Lines{"1 2 k1*A*A", "2 1 k2", "2 1 k3*B*B*B"}, Lines{"E", "EA2"}},
        ConversionCase{"AnActivatorOnBothSides",
                       "E + S <=> ES : k1 k2\nES + X <=> ESX : k3 k4\nESX + X -> E + P + X : k5\n",
                       Lines{"1 2 k1*S", "2 1 k2", "2 3 k3*X", "3 2 k4", "3 1 k5*X"},
                       Lines{"E", "ES", "ESX"}},
        ConversionCase{"ReverseConstantConsumesTheRightSide",
                       "enzyme: E F\nE <=> F + P : k1 k2\nF + A <=> E + Q : k3 k4\n",
                       Lines{"1 2 k1", "2 1 k2*P", "2 1 k3*A", "1 2 k4*Q"}, Lines{"E", "F"}},
        ConversionCase{"AConstantSharedWithTheSameConcentrations",
                       "E + A <=> EA : k1 k2\nE + A <=> EB : k1 k3\nEA <=> EB : k4 k4\n",
                       Lines{"1 2 k1*A", "2 1 k2", "1 3 k1*A", "3 1 k3", "2 3 k4", "3 2 k4"},
                       Lines{"E", "EA", "EB"}},
        ConversionCase{
            "DeadEndInhibitor", "E + S <=> ES : k1 k2\nES -> E + P : k3\nE + I <=> EI : k4 k5\n",
            Lines{"1 2 k1*S", "2 1 k2", "2 1 k3", "1 3 k4*I", "3 1 k5"}, Lines{"E", "ES", "EI"}},
        ConversionCase{"AByteOrderMarkBeforeTheFirstLine",
                       "\xEF\xBB\xBF"
                       "E + S <=> ES : k1 k2\n",
                       Lines{"1 2 k1*S", "2 1 k2"}, Lines{"E", "ES"}}),
    CaseName{});

struct RecognitionCase {
    const char* name;
    std::string text;
    // The expected answer of isReactionFile; false also covers texts that are valid in neither
    // format.
    bool reactions;
};

class ReactionRecognition : public testing::TestWithParam<RecognitionCase> {};

TEST_P(ReactionRecognition, TakesForReactionsOnlyWhatNoNumberedFileThatReadsHolds) {
    // Only the split lines are examined, so a text may be recognised here and still be rejected by
    // readReactions.
    EXPECT_EQ(isReactionFile(splitMechanismLines(GetParam().text)), GetParam().reactions);
}

// An arrow alone is not enough: "1 2 <=>" begins with two states, so the arrow is its rate field.
// "2 A + E <=> EA2" also begins with a number, but A is no state, and the line is a step. Comments
// and blank lines before the first step are passed over, and a file holding nothing else is not a
// reaction file. A numbered first line settles the answer even when a step follows it.
INSTANTIATE_TEST_SUITE_P(
    Files, ReactionRecognition,
    testing::Values(
        RecognitionCase{"ANumberedFile", "1 2 k1*A\n2 1 k2\n", false},
        RecognitionCase{"ArrowsAfterTwoStatesAreANumberedLine", "1 2 <=>\n2 1 ->\n", false},
        RecognitionCase{"AnArrowInTheRateFieldOfANumberedLine", "1 2 k1->x <=> y\n", false},
        RecognitionCase{"AnEnzymeLineAsARateField", "1 2 enzyme: E\n", false},
        RecognitionCase{"ABadNumberedLineWithoutArrow", "E 1 k1\n", false},
        RecognitionCase{"ACommentOnlyFile", "# nothing here\n\n", false},
        RecognitionCase{"TheEmptyFile", "", false},
        RecognitionCase{"ANumberedFirstLineDecides", "1 2 k1\nE <=> F : k1 k2\n", false},
        RecognitionCase{"AStep", "E + A <=> EA : k1 k2\n", true},
        RecognitionCase{"AOneWayStepAfterACommentAndBlankLines", "# mm\n\n  \nES -> E + P : k\n",
                        true},
        RecognitionCase{"AStepStartingWithAStoichiometricNumber", "2 A + E <=> EA2 : k1 k2\n",
                        true},
        RecognitionCase{"AnEnzymeLine", "enzyme: E EA\n", true}),
    CaseName{});

struct FaultCase {
    const char* name;
    std::string text;
    // The line in the source text, counted from 1 with blank lines included, so that it matches
    // what an editor shows.
    std::size_t line;
    std::string reason;
};

class ReactionFault : public testing::TestWithParam<FaultCase> {};

// Only InvalidReactionLine is caught; an exception of another type leaves the body and fails the
// test.
TEST_P(ReactionFault, NamesTheLineAndTheReason) {
    const FaultCase& c = GetParam();
    try {
        read(c.text);
        // Reached only when the read returns normally, so a text that is wrongly accepted cannot
        // pass.
        FAIL() << "read without a fault";
    } catch (const InvalidReactionLine& fault) {
        EXPECT_EQ(fault.lineNumber(), c.line);
        EXPECT_EQ(fault.reason(), c.reason);
    }
}

// The common end of the message for a line in neither format, kept once because more than one case
// appends it.
const std::string expected =
    "a reaction file has steps such as `E + A <=> EA : k1 k2` (both ways, forward and reverse "
    "constant) or `EA -> E + P : k3` (one way, one constant) and may name its enzyme forms in "
    "`enzyme: E EA`; a numbered file has FROM TO RATE on every line, such as `1 2 k1*A`";

INSTANTIATE_TEST_SUITE_P(
    Files, ReactionFault,
    testing::Values(
        FaultCase{"ALineOfNeitherFormat", "E + A <=> EA : k1 k2\n\nEA + B = EAB k3\n", 3,
                  "the line is neither a step nor an `enzyme:` line: " + expected},
        FaultCase{"ANumberedLineInAReactionFile", "E + A <=> EA : k1 k2\n2 1 k2\n", 2,
                  "the line is neither a step nor an `enzyme:` line: " + expected},
        FaultCase{"NoFormOnASide", "E + A <=> EA : k1 k2\nEA + B <=> A : k3 k4\n", 2,
                  "the right side holds no enzyme form: a side holds exactly one"},
        FaultCase{"TwoFormsOnASide", "E + A <=> EA : k1 k2\nEA + E <=> EB : k3 k4\n", 2,
                  "the left side holds two enzyme forms, EA and E: a side holds exactly one"},
        FaultCase{"AnAmbiguousSet", "E + A <=> EA : k1 k2\nEA <=> EQ + P : k3 k4\n", 2,
                  "the steps leave open which species of the right side (EQ, P) is the enzyme "
                  "form: add a line `enzyme:` that names every enzyme form, such as "
                  "`enzyme: E EA ...`"},
        FaultCase{"AFormNoStepConnects", "E + A <=> EA : k1 k2\nF -> G : k3\n", 2,
                  "no chain of steps joins the enzyme form F to the free enzyme E"},
        FaultCase{"ANamedFormNoStepConnects", "enzyme: E EA EX\nE + A <=> EA : k1 k2\n", 1,
                  "no chain of steps joins the enzyme form EX to the free enzyme E"},
        FaultCase{"NoNamedFormOnASide", "enzyme: E EA\nE + A <=> EA : k1 k2\nEA <=> P : k3 k4\n", 3,
                  "the right side holds no enzyme form: a side holds exactly one of the "
                  "`enzyme:` line"},
        FaultCase{"TheFreeEnzymeUnnamed", "E + A <=> EA : k1 k2\nenzyme: EA A\n", 1,
                  "the first species of the file, E, is the free enzyme, but the `enzyme:` "
                  "line does not name it"},
        FaultCase{"AConstantSharedWithOtherConcentrations",
                  "E + A <=> EA : k1 k2\nE + B <=> EB : k1 k3\n", 2,
                  "the rate constant k1 is also the constant of line 1 with other "
                  "concentrations: a constant shared by steps multiplies the same ones"},
        FaultCase{"OneConstantForABothWaysStep", "E + A <=> EA : k1\n", 1,
                  "a `<=>` step takes two rate constants, the forward and the reverse one: "
                  "this one has 1"},
        FaultCase{"TwoConstantsForAOneWayStep", "E + A -> EA : k1 k2\n", 1,
                  "a `->` step takes one rate constant: this one has 2"},
        FaultCase{"NoConstants", "E + A <=> EA\n", 1,
                  "the step has no rate constants: end it with `: k1 k2`, the forward and the "
                  "reverse constant"},
        FaultCase{"AColonBeforeTheArrow", "E : A <=> EA : k1 k2\n", 1,
                  "a ':' stands before the arrow: the rate constants follow the step, "
                  "`E + A <=> EA : k1 k2`"},
        FaultCase{"TwoArrows", "E <=> EA -> EB : k1 k2\n", 1, "the step has more than one arrow"},
        FaultCase{"AnEmptySide", "E + A <=> : k1 k2\n", 1, "the right side of the step is empty"},
        FaultCase{"AnEmptyTerm", "E + + A <=> EA : k1 k2\n", 1,
                  "the left side has an empty term (a '+' too many?)"},
        FaultCase{"ASpeciesThatIsNoName", "E + A-1 <=> EA : k1 k2\n", 1,
                  "the species \"A-1\" is not a name (letters, digits and _, not starting with a "
                  "digit; a stoichiometric number stands before it: `2 A`)"},
        FaultCase{"AZeroStoichiometricNumber", "E + 0 A <=> EA : k1 k2\n", 1,
                  "the stoichiometric number \"0\" is not a whole number from 1 to 99"},
        FaultCase{"AStoichiometricNumberPast99", "E + 100 A <=> EA : k1 k2\n", 1,
                  "the stoichiometric number \"100\" is not a whole number from 1 to 99"},
        FaultCase{"AFormWithAStoichiometricNumber", "E + A <=> EA : k1 k2\nEA -> 2 E : k3\n", 2,
                  "the enzyme form E carries a stoichiometric number: a step takes one enzyme "
                  "form a side"},
        FaultCase{"AConstantWithAStar", "E + A <=> EA : k1*A k2\n", 1,
                  "the rate constant \"k1*A\" holds a '*' or a ':'"},
        FaultCase{"TwoEnzymeLines", "enzyme: E EA\nenzyme: E EA\nE + A <=> EA : k1 k2\n", 2,
                  "a second `enzyme:` line: line 1 names the enzyme forms already"},
        FaultCase{"AnEnzymeLineTwiceNamingAForm", "enzyme: E EA E\n", 1,
                  "the `enzyme:` line names \"E\" twice"},
        FaultCase{"AnEnzymeLineAlone", "enzyme: E EA\n", 1, "the file holds no step"}),
    CaseName{});

} // namespace
} // namespace lorimel
