// The flat pattern store: what each position shows, however the list was filled.
#include "patterns/pattern.h"

#include <gtest/gtest.h>

#include <iterator>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace lorimel {
namespace {

static_assert(std::random_access_iterator<PatternList::const_iterator>);
static_assert(std::random_access_iterator<PatternView::const_iterator>);

using WideLinks = std::vector<std::int32_t>;
using NarrowLinks = std::vector<std::uint8_t>;

std::vector<Pattern> owned(const PatternList& list) {
    std::vector<Pattern> patterns;
    for (const PatternView pattern : list)
        patterns.emplace_back(pattern.begin(), pattern.end());
    return patterns;
}

TEST(PatternList, KeepsPatternsOfMixedLengthsInOrder) {
    PatternList list{{1, 2}, {3, 4}};
    list.push_back({5});
    list.push_back(Pattern{});
    list.push_back({6, 7, 8});
    EXPECT_EQ(list.size(), 5u);
    EXPECT_EQ(owned(list), (std::vector<Pattern>{{1, 2}, {3, 4}, {5}, {}, {6, 7, 8}}));
    EXPECT_EQ(list.front().size(), 2u);
    EXPECT_EQ(list.back()[2], 8);
    EXPECT_EQ(std::ranges::distance(list.begin(), list.end()), 5);
    EXPECT_EQ(list, (PatternList{{1, 2}, {3, 4}, {5}, {}, {6, 7, 8}}));
}

TEST(PatternList, EqualityComparesPatternsNotLayout) {
    const PatternList uniform = PatternList::ofLength(2, WideLinks{1, 2, 1, 3});
    EXPECT_EQ(uniform, (PatternList{{1, 2}, {1, 3}}));
    // The same links cut differently are other patterns.
    EXPECT_NE(PatternList::ofLength(1, WideLinks{1, 2}), (PatternList{{1, 2}}));
    EXPECT_NE(uniform, (PatternList{{1, 2}, {1, 3}, {}}));
    EXPECT_NE(uniform, (PatternList{{1, 2}, {1, 4}}));
    // A list that once held two lengths still equals one built alike.
    PatternList mixed{{1, 2}, {9}};
    EXPECT_NE(mixed, (PatternList{{1, 2}, {1, 3}}));
    EXPECT_EQ(mixed, (PatternList{{1, 2}, {9}}));
    // Empty patterns count: one tree with no links is not an empty list.
    EXPECT_NE((PatternList{{}}), PatternList());
    EXPECT_EQ((PatternList{{}, {}}).size(), 2u);
    EXPECT_EQ(PatternList::ofLength(3, NarrowLinks{}), PatternList());
}

TEST(PatternList, RepeatsItsOwnPatternWhileGrowing) {
    PatternList list{{1, 2, 3}};
    // Each push may move the links the view points into; the copy must not read freed memory.
    for (int k = 0; k < 100; ++k)
        list.push_back(list.back());
    list.push_back({4});
    list.push_back(list[50]);
    EXPECT_EQ(list.size(), 103u);
    EXPECT_EQ(owned(list).back(), (Pattern{1, 2, 3}));
    EXPECT_EQ(owned(list)[101], (Pattern{4}));
}

// A list holds its links in 8 bits while they fit, then in 16, then in 32.
TEST(PatternList, KeepsEveryLinkWhateverItsWidth) {
    PatternList list{{1, 255}, {0, 2}};
    EXPECT_EQ(list.width(), LinkWidth::oneByte);
    list.push_back({256, 65535});
    EXPECT_EQ(list.width(), LinkWidth::twoBytes);
    list.push_back(list[1]);
    list.push_back({65536});
    EXPECT_EQ(list.width(), LinkWidth::fourBytes);
    list.push_back({-7, 2147483647});
    list.push_back({3});
    EXPECT_EQ(owned(list),
              (std::vector<Pattern>{
                  {1, 255}, {0, 2}, {256, 65535}, {0, 2}, {65536}, {-7, 2147483647}, {3}}));
    EXPECT_EQ(list, (PatternList{
                        {1, 255}, {0, 2}, {256, 65535}, {0, 2}, {65536}, {-7, 2147483647}, {3}}));

    // The same patterns held at different widths are equal lists.
    const PatternList narrow = PatternList::ofLength(2, NarrowLinks{1, 255, 0, 2});
    const PatternList wide = PatternList::ofLength(2, WideLinks{1, 255, 0, 2});
    EXPECT_EQ(narrow, wide);
    EXPECT_EQ(narrow, PatternList::ofLength(2, std::vector<std::uint16_t>{1, 255, 0, 2}));
    EXPECT_EQ(narrow, (PatternList{{1, 255}, {0, 2}}));
    EXPECT_NE(narrow, PatternList::ofLength(2, WideLinks{1, 255, 0, 3}));
}

TEST(PatternList, OfLengthRefusesLinksThatAreNotWholePatterns) {
    EXPECT_THROW(PatternList::ofLength(0, WideLinks{1}), std::invalid_argument);
    EXPECT_THROW(PatternList::ofLength(2, NarrowLinks{1, 2, 3}), std::invalid_argument);
}

TEST(PatternList, PrintsEveryPattern) {
    std::ostringstream text;
    text << PatternList{{1, 2}, {}, {3}} << ' ' << PatternList();
    EXPECT_EQ(text.str(), "{{1, 2}, {}, {3}} {}");
    EXPECT_EQ(testing::PrintToString(PatternList{{5}}), "{{5}}");
}

} // namespace
} // namespace lorimel
