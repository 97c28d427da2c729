#include "merge_patterns.h"

#include "model/memory_budget.h"
#include "pattern_generator.h"

#include <algorithm>

namespace lorimel {

namespace {

// Whether the ascending pattern holds the link: only a link between its first and last can.
bool holds(const Pattern& pattern, std::int32_t link) {
    if (pattern.empty() || link < pattern.front() || link > pattern.back())
        return false;
    return std::find(pattern.begin(), pattern.end(), link) != pattern.end();
}

} // namespace

PatternList mergeRow(const PatternList& partial, const RowLinkList& row) {
    const std::size_t length = partial.empty() ? 1 : partial.front().size() + 1;
    checkMemoryBudget(static_cast<long double>(partial.size()) * row.size(),
                      sizeof(Pattern) + length * sizeof(std::int32_t),
                      "the mechanism has too many patterns for this machine's memory");
    PatternList candidates;
    candidates.reserve(partial.size() * row.size());
    for (const Pattern& pattern : partial) {
        for (std::int32_t link : row) {
            if (holds(pattern, link))
                continue;
            Pattern candidate;
            candidate.reserve(pattern.size() + 1);
            auto place = std::upper_bound(pattern.begin(), pattern.end(), link);
            candidate.insert(candidate.end(), pattern.begin(), place);
            candidate.push_back(link);
            candidate.insert(candidate.end(), place, pattern.end());
            candidates.push_back(std::move(candidate));
        }
    }
    std::sort(candidates.begin(), candidates.end());

    PatternList merged;
    for (std::size_t k = 0; k < candidates.size();) {
        if (k + 1 < candidates.size() && candidates[k] == candidates[k + 1]) {
            k += 2;
        } else {
            merged.push_back(std::move(candidates[k]));
            ++k;
        }
    }
    return merged;
}

PatternList mergePatterns(const LinkMatrix& linkMatrix) {
    PatternList result;
    if (linkMatrix.size() == 1) {
        result.emplace_back();
    } else if (linkMatrix.size() >= 2) {
        const std::vector<RowLinkList> rows = rowLinkLists(linkMatrix);
        result = seedPatterns(rows.front());
        for (std::size_t state = 1; state < rows.size(); ++state)
            result = mergeRow(result, rows[state]);
    }
    return result;
}

} // namespace lorimel
