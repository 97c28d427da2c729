#include "odd_draw_set_estimate.h"

#include "support/laplacian_determinant.h"
#include "support/union_find.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

namespace lorimel {

std::optional<long double> estimateOddDrawSets(const std::vector<RowLinkList>& rows) {
    const std::size_t size = rows.size();
    // Each (link, row) once per standing, sorted: equal neighbours are the standings of a link
    // in one row, and an even number of them cancels.
    std::vector<std::pair<std::int32_t, std::size_t>> standings;
    for (std::size_t row = 0; row < size; ++row) {
        for (std::int32_t link : rows[row])
            standings.emplace_back(link, row);
    }
    std::sort(standings.begin(), standings.end());

    // The rows joined by each link, `size` standing for the extra vertex.
    std::vector<std::pair<std::size_t, std::size_t>> edges;
    std::vector<std::size_t> oddRows;
    for (std::size_t k = 0; k < standings.size();) {
        const std::int32_t link = standings[k].first;
        oddRows.clear();
        while (k < standings.size() && standings[k].first == link) {
            std::size_t same = k;
            while (same < standings.size() && standings[same] == standings[k])
                ++same;
            if ((same - k) % 2 == 1)
                oddRows.push_back(standings[k].second);
            k = same;
        }
        if (oddRows.size() > 2)
            return std::nullopt;
        if (oddRows.size() == 2)
            edges.emplace_back(oddRows[0], oddRows[1]);
        else if (oddRows.size() == 1)
            edges.emplace_back(oddRows[0], size);
    }

    // A graph in pieces has no spanning tree; an exact 0 spares the elimination a pivot that
    // rounding leaves a little off zero.
    UnionFind components(size + 1);
    for (const auto& [a, b] : edges)
        components.join(a, b);
    if (components.sets() > 1)
        return 0.0L;

    // The Laplacian without the extra vertex's row and column.
    SquareMatrix laplacian(size);
    for (const auto& [a, b] : edges) {
        laplacian.at(a, a) += 1;
        if (b < size) {
            laplacian.at(b, b) += 1;
            laplacian.at(a, b) -= 1;
            laplacian.at(b, a) -= 1;
        }
    }
    return laplacianDeterminant(std::move(laplacian));
}

} // namespace lorimel
