#include "model/line_error.h"
#include "model/link_numbering.h"
#include "model/matrices.h"
#include "model/mechanism_reader.h"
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

TransitionList numbered(const Lines& lines) {
    TransitionList transitions = parseTransitions(lines);
    numberLinks(transitions);
    return transitions;
}

std::vector<std::int32_t> linksOf(const TransitionList& transitions) {
    std::vector<std::int32_t> links;
    for (const Transition& transition : transitions)
        links.push_back(transition.link);
    return links;
}

struct SplitCase {
    const char* name;
    std::string text;
    Lines lines;
};

class SplitMechanismLines : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitMechanismLines, GivesTrimmedLines) {
    EXPECT_EQ(splitMechanismLines(GetParam().text), GetParam().lines);
}

const Lines threeLines{"1 2 k1", "2 1 k-1", "2 3 k2"};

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

TEST(ReadMechanismLines, FileThatCannotBeOpenedReadsAsEmpty) {
    const std::filesystem::path folder = testing::TempDir();
    EXPECT_TRUE(readMechanismLines(folder).empty());
    EXPECT_TRUE(readMechanismLines(folder / "no-such-mechanism.txt").empty());

    const std::filesystem::path file = folder / "mechanism-reader-test.txt";
    std::ofstream(file, std::ios::binary) << "1 2 k1\r\n2 1 k-1";
    EXPECT_EQ(readMechanismLines(file), (Lines{"1 2 k1", "2 1 k-1"}));
    std::filesystem::remove(file);
}

struct ParseCase {
    const char* name;
    std::string line;
    Transition expected;
};

class ParseValidLine : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseValidLine, GivesTransition) {
    TransitionList transitions = parseTransitions({GetParam().line});
    ASSERT_EQ(transitions.size(), 1u);
    EXPECT_EQ(transitions.front(), GetParam().expected);
}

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
    bool outOfRange;
    std::size_t lineNumber;
    const char* reason;
};

class ParseRejectedFile : public testing::TestWithParam<RejectCase> {};

TEST_P(ParseRejectedFile, NamesLineAndReason) {
    const RejectCase& c = GetParam();
    try {
        parseTransitions(c.lines);
        FAIL() << "accepted";
    } catch (const std::invalid_argument& error) {
        EXPECT_FALSE(c.outOfRange) << error.what();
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
        RejectCase{"TabsDoNotSeparate", {"1\t2\tk1"}, false, 1, "the line has no to-state"},
        RejectCase{"NoName", {"1 2"}, false, 1, "the line has no rate-constant name"},
        RejectCase{"ByteOrderMark",
                   {"\xEF\xBB\xBF"
                    "1 2 k1"},
                   false,
                   1,
                   "the from-state \"\\xEF\\xBB\\xBF1\" is not a number"},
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
    EXPECT_EQ(linksOf(numbered({"1 2 a", "1 2 b", "2 2 x", "3 1 c"})),
              (std::vector<std::int32_t>{1, 1, 3, 2}));
    EXPECT_EQ(linksOf(numbered({"1 2 k1", "2 1 k-1", "0 1 k0"})),
              (std::vector<std::int32_t>{2, 2, 1}));
    // The state of smaller magnitude comes first: (-3, 2) becomes (2, -3), which sorts after
    // (-1, 5) as signed integers.
    EXPECT_EQ(linksOf(numbered({"-3 2 b", "-1 5 c"})), (std::vector<std::int32_t>{2, 1}));
}

TEST(BuildMatrices, WorkedExample) {
    MechanismMatrices m =
        buildMatrices(numbered({"1 2 k1", "2 1 k-1", "2 3 k2", "3 2 k-2", "3 1 k3", "1 3 k-3"}));
    EXPECT_EQ(m.linkMatrix, (LinkMatrix{{0, 1, 2}, {1, 0, 3}, {2, 3, 0}}));
    EXPECT_EQ(m.kineticMatrix,
              (KineticMatrix{{"", "k1", "k-3"}, {"k-1", "", "k2"}, {"k3", "k-2", ""}}));
}

TEST(BuildMatrices, LaterLineOverwritesAndSpecialStatesAreKept) {
    MechanismMatrices m = buildMatrices(numbered({"1 2 a", "1 2 b", "2 2 x", "3 1 c"}));
    EXPECT_EQ(m.linkMatrix, (LinkMatrix{{0, 1, 0}, {0, 3, 0}, {2, 0, 0}}));
    EXPECT_EQ(m.kineticMatrix, (KineticMatrix{{"", "b", ""}, {"", "x", ""}, {"c", "", ""}}));

    MechanismMatrices missing = buildMatrices(numbered({"1 3 k1", "3 1 k2"}));
    EXPECT_EQ(missing.linkMatrix, (LinkMatrix{{0, 0, 1}, {0, 0, 0}, {1, 0, 0}}));

    MechanismMatrices zero = buildMatrices(numbered({"1 2 k1", "2 1 k-1", "0 1 k0"}));
    EXPECT_EQ(zero.linkMatrix, (LinkMatrix{{0, 2}, {2, 0}}));
    EXPECT_EQ(zero.kineticMatrix, (KineticMatrix{{"", "k1"}, {"k-1", ""}}));
}

TEST(BuildMatrices, EmptyAndNonPositiveListsGiveNoRows) {
    EXPECT_TRUE(buildMatrices({}).linkMatrix.empty());
    MechanismMatrices m = buildMatrices(numbered({"0 -1 k", "-5 0 j"}));
    EXPECT_TRUE(m.linkMatrix.empty());
    EXPECT_TRUE(m.kineticMatrix.empty());
}

TEST(BuildMatrices, RefusesMatricesBeyondMemoryBeforeAllocating) {
    EXPECT_THROW(buildMatrices(numbered({"1 2147483647 k"})), std::bad_alloc);
    EXPECT_THROW(buildMatrices(numbered({"1 1000000 k"})), std::bad_alloc);
}

} // namespace
} // namespace lorimel
