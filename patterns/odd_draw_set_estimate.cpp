#include "odd_draw_set_estimate.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

namespace lorimel {

namespace {

// Joins the vertices of a graph and tells whether all of them are one component.
class Components {
public:
    explicit Components(std::size_t vertices) : parent_(vertices), count_(vertices) {
        std::iota(parent_.begin(), parent_.end(), std::size_t{0});
    }
    void join(std::size_t a, std::size_t b) {
        a = root(a);
        b = root(b);
        if (a != b) {
            parent_[a] = b;
            --count_;
        }
    }
    bool connected() const { return count_ <= 1; }

private:
    std::size_t root(std::size_t vertex) {
        while (parent_[vertex] != vertex)
            vertex = parent_[vertex] = parent_[parent_[vertex]];
        return vertex;
    }
    std::vector<std::size_t> parent_;
    std::size_t count_;
};

} // namespace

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
    Components components(size + 1);
    for (const auto& [a, b] : edges)
        components.join(a, b);
    if (!components.connected())
        return 0.0L;

    // The Laplacian without the extra vertex's row and column; it is positive definite for a
    // connected graph, so elimination without pivoting is stable and its pivots multiply to the
    // determinant.
    std::vector<long double> laplacian(size * size, 0.0L);
    auto at = [&](std::size_t i, std::size_t j) -> long double& { return laplacian[i * size + j]; };
    for (const auto& [a, b] : edges) {
        at(a, a) += 1;
        if (b < size) {
            at(b, b) += 1;
            at(a, b) -= 1;
            at(b, a) -= 1;
        }
    }
    long double determinant = 1;
    for (std::size_t pivot = 0; pivot < size; ++pivot) {
        const long double value = at(pivot, pivot);
        determinant *= value;
        for (std::size_t row = pivot + 1; row < size; ++row) {
            const long double factor = at(row, pivot) / value;
            if (factor == 0)
                continue;
            for (std::size_t column = pivot + 1; column < size; ++column)
                at(row, column) -= factor * at(pivot, column);
        }
    }
    return determinant;
}

} // namespace lorimel
