// The table of initial rates: what it reads from a CSV text, and each fault it refuses with the
// line it is on.
#include "fit/rate_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lorimel {
namespace {

// Each column's place comes from the header, so species keeps the table's order, B before A, with
// v and sd taken out wherever they stand. The quoted v of +4e-1 reads as 0.4 and the sd of 2E0 as
// 2.
TEST(RateData, ReadsColumnsInAnyOrderWithCommentsSpacesAndCarriageReturns) {
    const RateData data = readRateData("# initial rates\n"
                                       "\n"
                                       " B , v,A ,sd  # the header\r\n"
                                       "1, 2.5, 0.5, 0.1\r\n"
                                       "# a comment between rows\n"
                                       "3,+4e-1,0,2E0\n"
                                       "  \t\n");
    EXPECT_EQ(data.species, (std::vector<std::string>{"B", "A"}));
    // One flat list, row after row, in the order of species: B = 1 and A = 0.5 from the first row,
    // then B = 3 and A = 0.
    EXPECT_EQ(data.concentrations, (std::vector<double>{1, 0.5, 3, 0}));
    EXPECT_EQ(data.rates, (std::vector<double>{2.5, 0.4}));
    EXPECT_EQ(data.sd, (std::vector<double>{0.1, 2}));
    EXPECT_EQ(data.lines, (std::vector<std::size_t>{4, 6}));
    ASSERT_EQ(data.rowCount(), 2u);
    // Row 1 starts after the two species of row 0, at index 2 of the flat list.
    EXPECT_EQ(data.row(1)[0], 3);
}

TEST(RateData, WithoutSdHasNoWeights) {
    const RateData data = readRateData("S,v\n1,2\n");
    EXPECT_TRUE(data.sd.empty());
    EXPECT_EQ(data.species, std::vector<std::string>{"S"});
}

TEST(RateData, RefusesEachFaultWithItsLine) {
    const struct {
        const char* text;
        std::size_t line;
        const char* reason; // a part of it
    } cases[] = {
        {"A,B\n1,2\n", 1, "no column v"},
        {"# none\n\nA,,v\n", 3, "column 2 of the header has no name"},
        {"A,v,A\n", 1, "names column A twice"},
        {"A,v\n1,2\n1,2,3\n", 3, "3 fields where the header has 2"},
        {"A,v\n1\n", 2, "1 fields where the header has 2"},
        {"A,v\n1,x\n", 2, "\"x\", is no finite number"},
        {"A,v\n1,\n", 2, "\"\", is no finite number"},
        {"A,v\n1,2 3\n", 2, "is no finite number"},
        {"A,v\ninf,2\n", 2, "is no finite number"},
        {"A,v\nnan,2\n", 2, "is no finite number"},
        {"A,v\n-1,2\n", 2, "the concentration -1 is negative"},
        {"A,v,sd\n1,2,0\n", 2, "the sd, 0, is not positive"},
        {"A,v,sd\n1,2,1\n1,2,-0.5\n", 3, "the sd, -0.5, is not positive"},
        {"A,v\n# no rows\n", 0, "no rows"},
        {"# nothing\n", 0, "no header"},
        {"", 0, "no header"},
    };
    // A fault of one line carries that line's number; a table without a header or without rows has
    // no line to blame and carries 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            readRateData(c.text);
            // Reached only when the text was read without an exception, which would otherwise pass
            // unnoticed.
            ADD_FAILURE() << "read";
        } catch (const RateDataError& error) {
            EXPECT_EQ(error.line(), c.line);
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
        }
    }
}

} // namespace
} // namespace lorimel
