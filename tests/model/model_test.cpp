/*
 * Checks the way of a numbered mechanism file from raw text to matrices. Text is split into
 * trimmed lines, the lines are parsed into transitions, the pairs of states get link numbers, and
 * the matrices are filled from both. Link numbers are written into an already parsed list, so
 * parsing has to come before numbering and numbering before the matrices. Beside this path, the
 * misreading search takes the lines together with their transitions and reports lines that parse
 * but probably say something other than was meant. Most checks are tables of cases, and the
 * expected messages are compared word for word, so a change of wording in the model must be made
 * here too.
 */
#include "model/line_error.h"
#include "model/link_numbering.h"
#include "model/matrices.h"
#include "model/mechanism_reader.h"
#include "model/misreading.h"
#include "model/transition_parser.h"
#include "tests/common/case_name.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

namespace lorimel {
namespace {

using Lines = std::vector<std::string>;

// Runs the two steps that buildMatrices needs before it: parsing leaves each link at 0, and
// numberLinks then fills the links in place.
TransitionList numbered(const Lines& lines) {
    TransitionList transitions = parseTransitions(lines);
    numberLinks(transitions);
    return transitions;
}

// Keeps the order of the lines, so an expected list can be read against the input line by line.
std::vector<std::int32_t> linksOf(const TransitionList& transitions) {
    std::vector<std::int32_t> links;
    for (const Transition& transition : transitions)
        links.push_back(transition.link);
    return links;
}

struct SplitCase {
    const char* name;
    // A std::string, since a case may hold NUL bytes that a C string would end at.
    std::string text;
    Lines lines;
};

class SplitMechanismLines : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitMechanismLines, GivesTrimmedLines) {
    // Comparing whole vectors also catches a missing or an additional empty line.
    EXPECT_EQ(splitMechanismLines(GetParam().text), GetParam().lines);
}

// The common result of the cases that differ only in how their lines end.
const Lines threeLines{"1 2 k1", "2 1 k-1", "2 3 k2"};

// One carriage return directly before a line feed belongs to the line end; others are text, so "1
// 2 k1\r\r\n" keeps one. A final line feed opens no further line, but a second one adds an empty
// line. Ctrl-Z ends the text, and as it follows a line feed here, no empty third line appears.
// Trimming can leave a line empty without removing it, which keeps the line numbers right. The NUL
// case gives its lengths: 8 bytes with the line feed, 7 without it.
INSTANTIATE_TEST_SUITE_P(
    Texts, SplitMechanismLines,
    testing::Values(
        SplitCase{"LineFeeds", "1 2 k1\n2 1 k-1\n2 3 k2\n", threeLines},
        SplitCase{"CarriageReturnLineFeeds", "1 2 k1\r\n2 1 k-1\r\n2 3 k2\r\n", threeLines},
        SplitCase{"NoFinalLineEnd", "1 2 k1\n2 1 k-1\n2 3 k2", threeLines},
        SplitCase{"ExtraLineEndAddsEmptyLine", "1 2 k1\n\n", {"1 2 k1", ""}},
        SplitCase{"EmptyText", "", {}},
        SplitCase{"CtrlZEndsTheText",
                  "1 2 k1\n2 1 k-1\n\x1A"
                  "3 1 k3\n",
                  {"1 2 k1", "2 1 k-1"}},
        SplitCase{"LoneCarriageReturnStays", "1 2 k1\r\r\n1 2 k\rx\n", {"1 2 k1\r", "1 2 k\rx"}},
        SplitCase{"CarriageReturnAtEndWithoutFeedStays", "1 2 k1\r", {"1 2 k1\r"}},
        SplitCase{"QuotesSpacesAndTabsTrimmed", "  \"1 2 k1\"\t\n\" \t\"\n", {"1 2 k1", ""}},
        SplitCase{"NulBytesKept", std::string("1 2 a\0b\n", 8), {std::string("1 2 a\0b", 7)}}),
    CaseName());

// A file that cannot be read raises no exception here; the caller gets the same empty list as for
// an empty text.
TEST(ReadMechanismLines, FileThatCannotBeOpenedReadsAsEmpty) {
    const std::filesystem::path folder = testing::TempDir();
    // The path names an existing folder, which is a different failure from the missing file below.
    EXPECT_TRUE(readMechanismLines(folder).empty());
    EXPECT_TRUE(readMechanismLines(folder / "no-such-mechanism.txt").empty());

    const std::filesystem::path file = folder / "mechanism-reader-test.txt";
    // The temporary stream is destroyed at the end of this statement, so the file is written and
    // closed before it is read. Binary mode keeps the bytes "\r\n" as they stand on every
    // platform.
    std::ofstream(file, std::ios::binary) << "1 2 k1\r\n2 1 k-1";
    EXPECT_EQ(readMechanismLines(file), (Lines{"1 2 k1", "2 1 k-1"}));
    std::filesystem::remove(file);
}

struct ParseCase {
    const char* name;
    std::string line;
    // From-state, to-state, name and link; the link stays 0 because parsing does not number the
    // pairs.
    Transition expected;
};

class ParseValidLine : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseValidLine, GivesTransition) {
    TransitionList transitions = parseTransitions({GetParam().line});
    // Stops the test on an empty list, for which front() would be undefined.
    ASSERT_EQ(transitions.size(), 1u);
    EXPECT_EQ(transitions.front(), GetParam().expected);
}

// A single space ends a field, so in "1 2  k1" the third field is empty and k1 is a fourth one
// that is ignored. A state is read up to its first character that is no digit: "1a" gives 1.
// Leading zeros do not switch to octal, where 08 would be no number. Both ends of the 32-bit range
// are accepted, and the name keeps bytes that are not ASCII.
INSTANTIATE_TEST_SUITE_P(
    Lines, ParseValidLine,
    testing::Values(ParseCase{"Plain", "1 2 k1", {1, 2, "k1", 0}},
                    ParseCase{"RestOfLineIgnored", "1 2 k1 rest of line", {1, 2, "k1", 0}},
                    ParseCase{"EmptyNameBeforeFourthField", "1 2  k1", {1, 2, "", 0}},
                    ParseCase{"TrailingLettersIgnored", "1a 2 k1", {1, 2, "k1", 0}},
                    ParseCase{"Signs", "+2 -1 k", {2, -1, "k", 0}},
                    ParseCase{"LeadingZerosAreDecimal", "01 08 k1", {1, 8, "k1", 0}},
                    ParseCase{"LeadingWhiteSpaceInField", "\v1 2 k", {1, 2, "k", 0}},
                    ParseCase{"LargestState", "2147483647 1 k", {INT_MAX, 1, "k", 0}},
                    ParseCase{"SmallestState", "-2147483648 1 k", {INT_MIN, 1, "k", 0}},
                    ParseCase{"NameBytesUnchanged", "1 2 k\xE9", {1, 2, "k\xE9", 0}}),
    CaseName());

struct RejectCase {
    const char* name;
    Lines lines;
    // Chooses the exception type: std::out_of_range when true, std::invalid_argument when false.
    bool outOfRange;
    // Counted from 1, as in the messages, while the vector of lines counts from 0.
    std::size_t lineNumber;
    const char* reason;
};

class ParseRejectedFile : public testing::TestWithParam<RejectCase> {};

// The two standard exception types are siblings, so the order of the handlers does not matter. An
// exception of another type leaves the body and fails the test.
TEST_P(ParseRejectedFile, NamesLineAndReason) {
    const RejectCase& c = GetParam();
    try {
        parseTransitions(c.lines);
        FAIL() << "accepted";
    } catch (const std::invalid_argument& error) {
        EXPECT_FALSE(c.outOfRange) << error.what();
        // The line number and reason come from LineFault, not from the standard type caught here,
        // hence the cast. If the thrown object had no such base, the cast would throw
        // std::bad_cast and the test would fail.
        EXPECT_EQ(dynamic_cast<const LineFault&>(error).lineNumber(), c.lineNumber);
        EXPECT_EQ(dynamic_cast<const LineFault&>(error).reason(), c.reason);
    } catch (const std::out_of_range& error) {
        EXPECT_TRUE(c.outOfRange) << error.what();
        EXPECT_EQ(dynamic_cast<const LineFault&>(error).lineNumber(), c.lineNumber);
        EXPECT_EQ(dynamic_cast<const LineFault&>(error).reason(), c.reason);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, ParseRejectedFile,
    testing::Values(
        RejectCase{"BlankFirstLine", {"", "1 2 k1"}, false, 1, "the line is empty"},
        RejectCase{"BlankLineBetween", {"1 2 k1", "", "2 1 k2"}, false, 2, "the line is empty"},
        RejectCase{"LetterAsFromState",
                   {"1 2 k1", "2 1 k2", "a 2 k3"},
                   false,
                   3,
                   "the from-state \"a\" is not a number"},
        RejectCase{"TwoSpacesAfterFromState",
                   {"1  2 k1"},
                   false,
                   1,
                   "the to-state is empty (two spaces in a row?)"},
        RejectCase{"TabsDoNotSeparate",
                   {"1\t2\tk1"},
                   false,
                   1,
                   "a tab separates the fields; use single spaces"},
        RejectCase{"TabBeforeName",
                   {"1 2 k1", "2 1\tk-1"},
                   false,
                   2,
                   "a tab separates the fields; use single spaces"},
        RejectCase{"NoName", {"1 2"}, false, 1, "the line has no rate-constant name"},
        RejectCase{"ByteOrderMark",
                   {"\xEF\xBB\xBF"
                    "1 2 k1"},
                   false,
                   1,
                   "the file starts with a UTF-8 byte-order mark (the bytes EF BB BF), which "
                   "reads as part of the from-state; save the file without it"},
        // Only the first line can start the file.
        RejectCase{"MarkOnLaterLine",
                   {"1 2 k1", "\xEF\xBB\xBF"
                              "2 1 k2"},
                   false,
                   2,
                   "the from-state \"\\xEF\\xBB\\xBF2\" is not a number"},
        RejectCase{
            "LongFieldCutShort",
            {std::string(1000, 'x') + " 2 k"},
            false,
            1,
            "the from-state \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\"... is not a number"},
        RejectCase{"OneBeyondInt32",
                   {"2147483648 2 k1"},
                   true,
                   1,
                   "the from-state \"2147483648\" is outside the range of 32-bit state numbers"},
        RejectCase{"FarBelowInt32",
                   {"1 -99999999999999999999 k"},
                   true,
                   1,
                   "the to-state \"-99999999999999999999\" is outside the range of 32-bit "
                   "state numbers"}),
    CaseName());

struct MisreadingCase {
    const char* name;
    std::string text; // the file
    // In the order in which they are to be reported.
    std::vector<Misreading> expected;
};

class FindMisreadings : public testing::TestWithParam<MisreadingCase> {};

// The text must parse, because the search gets the transitions as well as the lines; a rejected
// line would throw before the search begins.
TEST_P(FindMisreadings, NamesLineAndWhatWasRead) {
    const MisreadingCase& c = GetParam();
    const Lines lines = splitMechanismLines(c.text);
    const Misreadings found = findMisreadings(lines, parseTransitions(lines));
    EXPECT_EQ(found.count, c.expected.size());
    // Stops on a different size, since the loop indexes both lists by the expected count.
    ASSERT_EQ(found.listed.size(), c.expected.size());
    for (std::size_t k = 0; k < c.expected.size(); ++k) {
        EXPECT_EQ(found.listed[k].lineNumber, c.expected[k].lineNumber) << k;
        EXPECT_EQ(found.listed[k].text, c.expected[k].text) << k;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, FindMisreadings,
    testing::Values(
        MisreadingCase{"Clean", "1 2 k1\n2 1 k-1\n2 3 k2*A\n3 1 k3\n", {}},
        // A comment after the rate field, a tab in it, and a state left out are as meant.
        MisreadingCase{"CommentAndGap", "1 2 k1 binding of A\n2 3 k2 \tnote\n3 1 k3\n5 1 k5\n", {}},
        MisreadingCase{"StateZero",
                       "1 2 k1\n2 1 k-1\n1 0 km4*Q\n",
                       {{3, "the state 0 is below 1, and states are numbered from 1: the "
                            "transition 1 -> 0 (\"km4*Q\") takes part in nothing"}}},
        MisreadingCase{"BothStatesBelowOne",
                       "1 2 a\n-1 0 kx\n2 1 b\n",
                       {{2, "the states -1 and 0 are below 1, and states are numbered from 1: "
                            "the transition -1 -> 0 (\"kx\") takes part in nothing"}}},
        MisreadingCase{"ProductWithSpaces",
                       "1 2 k1 * A\n2 1 k-1\n",
                       {{1, "the text \"* A\" after the rate field \"k1\" reads as part of it, but "
                            "a space ends the field: only \"k1\" is read (write the product "
                            "without spaces)"}}},
        MisreadingCase{"StarEndsTheField",
                       "1 2 k1*  A\n2 1 k-1\n",
                       {{1, "the text \"A\" after the rate field \"k1*\" reads as part of it, but "
                            "a space ends the field: only \"k1*\" is read (write the product "
                            "without spaces)"}}},
        MisreadingCase{"EmptyRateField",
                       "1 2  k1\n2 1 k-1\n",
                       {{1, "two spaces stand before the rate field, so the rate constant is "
                            "empty and the text \"k1\" after it is not read"}}},
        MisreadingCase{"TabInRateField",
                       "1 2 k1\n2 1 k-1\tA\n",
                       {{2, "a tab stands between the fields, and only a single space separates "
                            "them: the line reads as the transition 2 -> 1 (\"k-1\\x09A\")"}}},
        MisreadingCase{"TabInToState",
                       "1 2\t3 k1\n2 1 k-1\n",
                       {{1, "a tab stands between the fields, and only a single space separates "
                            "them: the line reads as the transition 1 -> 2 (\"k1\")"}}},
        // Equal groups: the one of the lowest state is the mechanism; the other is named at the
        // first line that names one of its states.
        MisreadingCase{"TwoHalves",
                       "3 4 k2\n1 2 k1\n2 1 k-1\n4 3 k-2\n",
                       {{1, "the states 3 and 4 are cut off from the states 1 and 2: no step "
                            "joins them (a mistyped state number?)"}}},
        MisreadingCase{"SelfLoopAlone",
                       "5 5 kx\n1 2 a\n2 3 b\n3 1 c\n",
                       {{1, "the state 5 is cut off from the states 1, 2 and 3: no step joins "
                            "them (a mistyped state number?)"}}},
        // A state that only a line below 1 names is reported there alone.
        MisreadingCase{"BelowOneIsNotCutOff",
                       "1 2 a\n2 1 b\n3 0 c\n",
                       {{3, "the state 0 is below 1, and states are numbered from 1: the "
                            "transition 3 -> 0 (\"c\") takes part in nothing"}}},
        MisreadingCase{"EveryLineInFileOrderCutOffLast",
                       "1 2 k1 *A\n2 1 k-1\n1 -2 z\n7 8 q\n",
                       {{1, "the text \"*A\" after the rate field \"k1\" reads as part of it, but "
                            "a space ends the field: only \"k1\" is read (write the product "
                            "without spaces)"},
                        {3, "the state -2 is below 1, and states are numbered from 1: the "
                            "transition 1 -> -2 (\"z\") takes part in nothing"},
                        {4, "the states 7 and 8 are cut off from the states 1 and 2: no step "
                            "joins them (a mistyped state number?)"}}}),
    CaseName());

// The transition list is empty because parseTransitions would reject this line; the mark has to be
// found from the text alone.
TEST(FindMisreadings, ByteOrderMarkOfTheFirstLineOnly) {
    const Misreadings found = findMisreadings({"\xEF\xBB\xBF"
                                               "1 2 k1"},
                                              {});
    ASSERT_EQ(found.count, 1u);
    EXPECT_EQ(found.listed[0].lineNumber, 1u);
    EXPECT_EQ(found.listed[0].text,
              "the file starts with a UTF-8 byte-order mark (the bytes EF BB BF), which reads as "
              "part of the from-state; save the file without it");
}

TEST(FindMisreadings, ListsUpToTheLimitAndCountsAll) {
    std::string text = "1 2 a\n2 1 b\n";
    for (int k = 0; k < 30; ++k)
        text += "1 0 k" + std::to_string(k) + "\n";
    const Lines lines = splitMechanismLines(text);
    const Misreadings found = findMisreadings(lines, parseTransitions(lines), 5);
    EXPECT_EQ(found.count, 30u);
    ASSERT_EQ(found.listed.size(), 5u);
    EXPECT_EQ(found.listed[4].lineNumber, 7u);
}

// The chain joins the states 1 to 14, so ten are named and 14 - 10 = 4 are only counted. The pair
// 20 and 21 is the smaller group and therefore the one reported as cut off.
TEST(FindMisreadings, NamesAtMostTenStatesOfAGroup) {
    std::string text = "1 2 a\n2 3 b\n3 4 c\n4 5 d\n5 6 e\n6 7 f\n7 8 g\n8 9 h\n9 10 i\n10 11 "
                       "j\n11 12 k\n12 13 l\n13 14 m\n20 21 x\n";
    const Lines lines = splitMechanismLines(text);
    const Misreadings found = findMisreadings(lines, parseTransitions(lines));
    ASSERT_EQ(found.count, 1u);
    EXPECT_EQ(found.listed[0].text, "the states 20 and 21 are cut off from the states 1, 2, 3, 4, "
                                    "5, 6, 7, 8, 9, 10 and 4 more: no step joins them (a mistyped "
                                    "state number?)");
}

// Both directions of a pair share a link. The pairs sort as (1,2), (1,3), (2,3) and get 1, 2, 3,
// so the lines for 2 and 3 carry link 3 although they come before those for 3 and 1.
TEST(NumberLinks, WorkedExampleNumbersPairsInAscendingOrder) {
    TransitionList transitions =
        numbered({"1 2 k1", "2 1 k-1", "2 3 k2", "3 2 k-2", "3 1 k3", "1 3 k-3"});
    EXPECT_EQ(linksOf(transitions), (std::vector<std::int32_t>{1, 1, 3, 3, 2, 2}));
    EXPECT_EQ(transitions[2], (Transition{2, 3, "k2", 3}));
}

TEST(NumberLinks, EachTransitionGetsTheLinkOfItsOwnPair) {
    // A shared name must not carry one pair's number to another pair.
    EXPECT_EQ(linksOf(numbered({"1 2 k", "2 3 k", "3 2 k-2"})),
              (std::vector<std::int32_t>{1, 2, 2}));
    // Parallel lines share the link of their pair, and a line from a state to itself counts as a
    // pair too: (2,2) sorts after (1,3) and gets 3.
    EXPECT_EQ(linksOf(numbered({"1 2 a", "1 2 b", "2 2 x", "3 1 c"})),
              (std::vector<std::int32_t>{1, 1, 3, 2}));
    // A pair with state 0 is numbered as well. (0,1) comes first and takes 1, which moves (1,2) to
    // 2.
    EXPECT_EQ(linksOf(numbered({"1 2 k1", "2 1 k-1", "0 1 k0"})),
              (std::vector<std::int32_t>{2, 2, 1}));
    // The state of smaller magnitude comes first: (-3, 2) becomes (2, -3), which sorts after
    // (-1, 5) as signed integers.
    EXPECT_EQ(linksOf(numbered({"-3 2 b", "-1 5 c"})), (std::vector<std::int32_t>{2, 1}));
}

TEST(BuildMatrices, WorkedExample) {
    MechanismMatrices m =
        buildMatrices(numbered({"1 2 k1", "2 1 k-1", "2 3 k2", "3 2 k-2", "3 1 k3", "1 3 k-3"}));
    // Rows stand for from-states and columns for to-states, both shifted by one: the line "3 1 k3"
    // with link 2 fills row 2, column 0, counted from 0.
    EXPECT_EQ(m.linkMatrix, (LinkMatrix{{0, 1, 2}, {1, 0, 3}, {2, 3, 0}}));
    EXPECT_EQ(m.kineticMatrix,
              (KineticMatrix{{"", "k1", "k-3"}, {"k-1", "", "k2"}, {"k3", "k-2", ""}}));
}

TEST(BuildMatrices, LaterLineOverwritesAndSpecialStatesAreKept) {
    // The lines from 1 to 2 fall on one cell, where b replaces a. The line from 2 to itself lands
    // on the diagonal. Only the direction given is filled: link 2 stands in the cell from 3 to 1,
    // while the cell from 1 to 3 stays 0.
    MechanismMatrices m = buildMatrices(numbered({"1 2 a", "1 2 b", "2 2 x", "3 1 c"}));
    EXPECT_EQ(m.linkMatrix, (LinkMatrix{{0, 1, 0}, {0, 3, 0}, {2, 0, 0}}));
    EXPECT_EQ(m.kineticMatrix, (KineticMatrix{{"", "b", ""}, {"", "x", ""}, {"c", "", ""}}));

    // The highest state sets the size, so the unused state 2 keeps a row and a column of zeros.
    MechanismMatrices missing = buildMatrices(numbered({"1 3 k1", "3 1 k2"}));
    EXPECT_EQ(missing.linkMatrix, (LinkMatrix{{0, 0, 1}, {0, 0, 0}, {1, 0, 0}}));

    // State 0 has no row, yet its pair has used up link 1; the remaining cells therefore hold 2,
    // and the links in a matrix need not start at 1.
    MechanismMatrices zero = buildMatrices(numbered({"1 2 k1", "2 1 k-1", "0 1 k0"}));
    EXPECT_EQ(zero.linkMatrix, (LinkMatrix{{0, 2}, {2, 0}}));
    EXPECT_EQ(zero.kineticMatrix, (KineticMatrix{{"", "k1"}, {"k-1", ""}}));
}

// With no state above 0 the size is 0, so lines that take part in nothing give the same result as
// no lines.
TEST(BuildMatrices, EmptyAndNonPositiveListsGiveNoRows) {
    EXPECT_TRUE(buildMatrices({}).linkMatrix.empty());
    MechanismMatrices m = buildMatrices(numbered({"0 -1 k", "-5 0 j"}));
    EXPECT_TRUE(m.linkMatrix.empty());
    EXPECT_TRUE(m.kineticMatrix.empty());
}

// The matrices are square in the highest state, so one short line can ask for 1000000 * 1000000 =
// 10^12 cells in each of the two.
TEST(BuildMatrices, RefusesMatricesBeyondMemoryBeforeAllocating) {
    EXPECT_THROW(buildMatrices(numbered({"1 2147483647 k"})), std::bad_alloc);
    EXPECT_THROW(buildMatrices(numbered({"1 1000000 k"})), std::bad_alloc);
}

} // namespace
} // namespace lorimel
