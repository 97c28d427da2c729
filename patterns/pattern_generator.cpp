#include "pattern_generator.h"

#include "merge_patterns.h"
#include "odd_draw_sets.h"
#include "support/magnitude.h"

namespace lorimel {

namespace {

// Up to 64 rows the search of oddDrawSets works on single machine words. Beyond, its
// elimination at every node grows with the cube of the rows while such mechanisms have either
// few patterns (long chains and trees, which the merge algorithm lists in about quadratic
// time) or more than any memory holds (which both report): the merge algorithm serves them.
constexpr std::size_t searchedRows = 64;

} // namespace

bool listsByOddDrawSets(std::size_t states) {
    return states >= 3 && states - 1 <= searchedRows;
}

std::vector<RowLinkList> rowLinkLists(const LinkMatrix& linkMatrix) {
    std::vector<RowLinkList> rows;
    if (linkMatrix.size() < 2)
        return rows;
    rows.reserve(linkMatrix.size() - 1);
    for (std::size_t state = 0; state + 1 < linkMatrix.size(); ++state) {
        RowLinkList row;
        for (std::int32_t entry : linkMatrix[state]) {
            if (entry != 0)
                row.push_back(static_cast<std::int32_t>(magnitude(entry)));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

PatternList seedPatterns(const RowLinkList& row) {
    PatternList seeds;
    seeds.reserve(row.size(), row.size());
    for (std::int32_t link : row)
        seeds.push_back({link});
    return seeds;
}

void PatternGenerator::generate(const LinkMatrix& linkMatrix,
                                std::optional<long double> patternCount) {
    PatternList result;
    if (linkMatrix.size() == 1) {
        result.push_back(PatternView());
    } else if (linkMatrix.size() >= 2) {
        const std::vector<RowLinkList> rows = rowLinkLists(linkMatrix);
        // With two states each link of the first row is a pattern as it stands, repeats and
        // order included; from three states on a set drawn an even number of ways drops out.
        if (rows.size() == 1)
            result = seedPatterns(rows.front());
        else if (listsByOddDrawSets(linkMatrix.size()))
            result = oddDrawSets(rows, patternCount);
        else
            result = mergePatterns(linkMatrix);
    }
    patternCount_ = static_cast<std::int64_t>(result.size());
    patterns_ = std::move(result);
}

} // namespace lorimel
