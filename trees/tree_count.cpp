#include "tree_count.h"

#include "patterns/pattern_generator.h"
#include "support/magnitude.h"
#include "support/union_find.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace lorimel {

namespace {

// The prime modulo which exactLaplacianDeterminant eliminates.
constexpr std::uint64_t exactPrime = (std::uint64_t{1} << 61) - 1;
// The product of two residues; GCC's and Clang's 128-bit integer, which ISO C++ lacks.
__extension__ typedef unsigned __int128 Product;

std::uint64_t multiply(std::uint64_t a, std::uint64_t b) {
    const Product product = static_cast<Product>(a) * b;
    // 2^61 is 1 modulo the prime: fold the high bits onto the low ones.
    const std::uint64_t folded = static_cast<std::uint64_t>(product & exactPrime) +
                                 static_cast<std::uint64_t>(product >> 61);
    return folded >= exactPrime ? folded - exactPrime : folded;
}

std::uint64_t power(std::uint64_t base, std::uint64_t exponent) {
    std::uint64_t result = 1;
    for (; exponent != 0; exponent >>= 1, base = multiply(base, base)) {
        if ((exponent & 1) != 0)
            result = multiply(result, base);
    }
    return result;
}

// Counting costs O(n^3) per prime; beyond this many states it is no longer a quick check.
constexpr std::size_t countableStates = 200;

// A non-negative integer of any size, in base 2^32, least significant limb first.
class Natural {
public:
    explicit Natural(std::uint32_t value) : limbs_{value} {}

    std::uint32_t remainder(std::uint32_t divisor) const {
        std::uint64_t rest = 0;
        for (auto limb = limbs_.rbegin(); limb != limbs_.rend(); ++limb)
            rest = ((rest << 32) | *limb) % divisor;
        return static_cast<std::uint32_t>(rest);
    }
    // this += other * factor
    void addProduct(const Natural& other, std::uint32_t factor) {
        limbs_.resize(std::max(limbs_.size(), other.limbs_.size()) + 1, 0);
        std::uint64_t carry = 0;
        for (std::size_t k = 0; k < limbs_.size(); ++k) {
            const std::uint64_t part = k < other.limbs_.size() ? other.limbs_[k] : 0;
            const std::uint64_t sum = limbs_[k] + part * factor + carry;
            limbs_[k] = static_cast<std::uint32_t>(sum);
            carry = sum >> 32;
        }
        trim();
    }
    void multiply(std::uint32_t factor) {
        Natural product(0);
        product.addProduct(*this, factor);
        *this = std::move(product);
    }
    std::string decimal() const {
        Natural rest = *this;
        std::string digits;
        do {
            std::uint64_t remainder = 0;
            for (auto limb = rest.limbs_.rbegin(); limb != rest.limbs_.rend(); ++limb) {
                const std::uint64_t current = (remainder << 32) | *limb;
                *limb = static_cast<std::uint32_t>(current / 10);
                remainder = current % 10;
            }
            rest.trim();
            digits.push_back(static_cast<char>('0' + remainder));
        } while (!rest.isZero());
        return {digits.rbegin(), digits.rend()};
    }
    long double approximate() const {
        long double value = 0;
        for (auto limb = limbs_.rbegin(); limb != limbs_.rend(); ++limb)
            value = value * 4294967296.0L + *limb;
        return value;
    }

private:
    bool isZero() const { return limbs_.size() == 1 && limbs_[0] == 0; }
    void trim() {
        while (limbs_.size() > 1 && limbs_.back() == 0)
            limbs_.pop_back();
    }
    std::vector<std::uint32_t> limbs_;
};

std::uint32_t powerMod(std::uint64_t base, std::uint32_t exponent, std::uint32_t prime) {
    std::uint64_t result = 1;
    base %= prime;
    for (; exponent != 0; exponent >>= 1) {
        if (exponent & 1u)
            result = result * base % prime;
        base = base * base % prime;
    }
    return static_cast<std::uint32_t>(result);
}

// The determinant of the matrix modulo a prime, by Gaussian elimination.
std::uint32_t determinantMod(IntegerSquareMatrix& matrix, std::uint32_t prime) {
    const std::size_t size = matrix.size;
    std::vector<std::vector<std::uint64_t>> m(size, std::vector<std::uint64_t>(size));
    for (std::size_t i = 0; i < size; ++i)
        for (std::size_t j = 0; j < size; ++j)
            m[i][j] = static_cast<std::uint64_t>((matrix.at(i, j) % prime + prime) % prime);
    std::uint64_t determinant = 1;
    for (std::size_t column = 0; column < size; ++column) {
        std::size_t pivot = column;
        while (pivot < size && m[pivot][column] == 0)
            ++pivot;
        if (pivot == size)
            return 0;
        if (pivot != column) {
            std::swap(m[pivot], m[column]);
            determinant = (prime - determinant) % prime;
        }
        determinant = determinant * m[column][column] % prime;
        const std::uint64_t inverse = powerMod(m[column][column], prime - 2, prime);
        for (std::size_t row = column + 1; row < size; ++row) {
            const std::uint64_t factor = m[row][column] * inverse % prime;
            if (factor == 0)
                continue;
            for (std::size_t k = column; k < size; ++k)
                m[row][k] = (m[row][k] + (prime - factor) * m[column][k]) % prime;
        }
    }
    return static_cast<std::uint32_t>(determinant);
}

bool isPrime(std::uint32_t candidate) {
    for (std::uint32_t divisor = 3; divisor <= candidate / divisor; divisor += 2)
        if (candidate % divisor == 0)
            return false;
    return candidate % 2 != 0;
}

} // namespace

std::uint64_t exactLaplacianDeterminant(IntegerSquareMatrix matrix) {
    const std::size_t size = matrix.size;
    auto at = [&](std::size_t row, std::size_t column) -> std::uint64_t {
        return static_cast<std::uint64_t>(matrix.entries[row * size + column]);
    };
    auto set = [&](std::size_t row, std::size_t column, std::uint64_t value) {
        matrix.entries[row * size + column] = static_cast<std::int64_t>(value);
    };
    auto subtract = [](std::uint64_t a, std::uint64_t b) {
        return a >= b ? a - b : a + exactPrime - b;
    };
    // Each entry as its residue, in place (a Laplacian's entries are far smaller than the
    // prime); and where each row ends: past its last non-zero entry a row is zero. The
    // Laplacians of sparse graphs stay so as they are eliminated, and only the entries up to
    // there are worked on.
    std::vector<std::size_t> rowEnd(size, 0);
    for (std::size_t row = 0; row < size; ++row) {
        for (std::size_t k = 0; k < size; ++k) {
            std::int64_t& entry = matrix.entries[row * size + k];
            entry += entry < 0 ? static_cast<std::int64_t>(exactPrime) : 0;
            rowEnd[row] = entry != 0 ? k + 1 : rowEnd[row];
        }
    }
    // Row r becomes pivot * (row r) - entry * (pivot row), which scales the determinant by the
    // pivot: the scales are divided out once at the end, so that the elimination needs no
    // inverse per column, and rows with a zero in the column are left as they are.
    std::uint64_t determinant = 1;
    std::uint64_t scale = 1;
    for (std::size_t column = 0; column < size; ++column) {
        std::size_t pivot = column;
        while (pivot < size && at(pivot, column) == 0)
            ++pivot;
        if (pivot == size)
            return 0;
        if (pivot != column) {
            for (std::size_t k = column; k < size; ++k)
                std::swap(matrix.entries[pivot * size + k], matrix.entries[column * size + k]);
            std::swap(rowEnd[pivot], rowEnd[column]);
            determinant = exactPrime - determinant;
        }
        const std::uint64_t value = at(column, column);
        determinant = multiply(determinant, value);
        for (std::size_t row = column + 1; row < size; ++row) {
            const std::uint64_t entry = at(row, column);
            if (entry == 0)
                continue;
            scale = multiply(scale, value);
            rowEnd[row] = std::max(rowEnd[row], rowEnd[column]);
            for (std::size_t k = column; k < rowEnd[row]; ++k)
                set(row, k, subtract(multiply(value, at(row, k)), multiply(entry, at(column, k))));
        }
    }
    return multiply(determinant, power(scale, exactPrime - 2)) % exactPrime;
}

long double laplacianDeterminant(SquareMatrix matrix) {
    const std::size_t size = matrix.size;
    long double determinant = 1.0L;
    for (std::size_t column = 0; column < size; ++column) {
        std::size_t pivot = column;
        for (std::size_t row = column + 1; row < size; ++row) {
            if (std::fabs(matrix.at(row, column)) > std::fabs(matrix.at(pivot, column)))
                pivot = row;
        }
        if (matrix.at(pivot, column) == 0.0L)
            return 0;
        if (pivot != column) {
            for (std::size_t k = 0; k < size; ++k)
                std::swap(matrix.at(pivot, k), matrix.at(column, k));
            determinant = -determinant;
        }
        const long double value = matrix.at(column, column);
        determinant *= value;
        for (std::size_t row = column + 1; row < size; ++row) {
            const long double factor = matrix.at(row, column) / value;
            if (factor == 0.0L)
                continue;
            for (std::size_t k = column; k < size; ++k)
                matrix.at(row, k) -= factor * matrix.at(column, k);
        }
    }
    return std::max(determinant, 0.0L);
}

long double invertMatrix(SquareMatrix& matrix) {
    const std::size_t n = matrix.size;
    std::vector<long double>& m = matrix.entries;
    std::vector<long double> inverse(n * n, 0);
    for (std::size_t k = 0; k < n; ++k)
        inverse[k * n + k] = 1;
    long double determinant = 1;
    for (std::size_t column = 0; column < n; ++column) {
        std::size_t pivot = column;
        for (std::size_t row = column + 1; row < n; ++row)
            if (std::fabs(m[row * n + column]) > std::fabs(m[pivot * n + column]))
                pivot = row;
        if (std::fabs(m[pivot * n + column]) < 1e-12L)
            return 0;
        if (pivot != column) {
            determinant = -determinant;
            for (std::size_t k = 0; k < n; ++k) {
                std::swap(m[column * n + k], m[pivot * n + k]);
                std::swap(inverse[column * n + k], inverse[pivot * n + k]);
            }
        }
        const long double scale = m[column * n + column];
        determinant *= scale;
        for (std::size_t k = 0; k < n; ++k) {
            m[column * n + k] /= scale;
            inverse[column * n + k] /= scale;
        }
        for (std::size_t row = 0; row < n; ++row) {
            const long double factor = m[row * n + column];
            if (row == column || factor == 0)
                continue;
            for (std::size_t k = 0; k < n; ++k) {
                m[row * n + k] -= factor * m[column * n + k];
                inverse[row * n + k] -= factor * inverse[column * n + k];
            }
        }
    }
    m = std::move(inverse);
    return determinant;
}

std::vector<long double>
spanningTreeShares(std::size_t vertices,
                   const std::vector<std::pair<std::size_t, std::size_t>>& edges) {
    const std::size_t n = vertices;
    SquareMatrix matrix(n);
    std::fill(matrix.entries.begin(), matrix.entries.end(), 1.0L / static_cast<long double>(n));
    for (const auto& [a, b] : edges) {
        matrix.at(a, a) += 1;
        matrix.at(b, b) += 1;
        matrix.at(a, b) -= 1;
        matrix.at(b, a) -= 1;
    }
    // L + J/n is positive definite for a connected graph; for any other there are no trees and
    // the shares count for nothing.
    invertMatrix(matrix);
    std::vector<long double> shares;
    shares.reserve(edges.size());
    for (const auto& [a, b] : edges)
        shares.push_back(
            std::clamp<long double>(matrix.at(a, a) + matrix.at(b, b) - 2 * matrix.at(a, b), 0, 1));
    return shares;
}

InTreeShares inTreeShares(std::size_t nodes, std::size_t target,
                          const std::vector<std::pair<std::size_t, std::size_t>>& arcs) {
    InTreeLaplacian<long double> laplacian(nodes, target);
    for (const auto& [from, to] : arcs)
        laplacian.addArc(from, to);
    InTreeShares result;
    result.trees = std::round(std::max<long double>(invertMatrix(laplacian.matrix()), 0));
    if (result.trees < 1)
        return result;
    SquareMatrix& inverse = laplacian.matrix();
    result.shares.reserve(arcs.size());
    for (const auto& [from, to] : arcs) {
        long double share = 0;
        if (from != target) {
            share = inverse.at(laplacian.index(from), laplacian.index(from));
            if (to != target)
                share -= inverse.at(laplacian.index(to), laplacian.index(from));
        }
        result.shares.push_back(std::clamp<long double>(share, 0, 1));
    }
    return result;
}

std::optional<TreeCount> countSpanningTrees(const LinkMatrix& linkMatrix) {
    const std::size_t n = linkMatrix.size();
    if (n == 0 || n > countableStates)
        return std::nullopt;
    // Every step both ways, and one number per pair: then the patterns are the spanning trees.
    std::map<std::uint32_t, std::pair<std::size_t, std::size_t>> pairOfLink;
    std::vector<std::size_t> degree(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        if (linkMatrix[i].size() != n || linkMatrix[i][i] != 0)
            return std::nullopt;
        for (std::size_t j = i + 1; j < n; ++j) {
            const std::uint32_t link = magnitude(linkMatrix[i][j]);
            if (link != magnitude(linkMatrix[j][i]))
                return std::nullopt;
            if (link == 0)
                continue;
            if (!pairOfLink.emplace(link, std::pair(i, j)).second)
                return std::nullopt;
            ++degree[i];
            ++degree[j];
        }
    }
    if (n == 1)
        return TreeCount{"1", 1.0L};

    // The Laplacian of the state graph without the row and column of the highest state.
    const std::size_t size = n - 1;
    SpanningTreeLaplacian<std::int64_t> laplacian(n, size);
    for (const auto& [link, states] : pairOfLink)
        laplacian.addEdge(states.first, states.second);
    // The count is at most the product of the degrees; enough primes to exceed that bound
    // determine it exactly by the Chinese remainder theorem.
    long double bits = 2;
    for (std::size_t i = 0; i < size; ++i)
        bits += std::log2(static_cast<long double>(std::max<std::size_t>(degree[i], 1)));

    Natural count(0);
    Natural modulus(1);
    long double modulusBits = 0;
    for (std::uint32_t prime = 2147483647u; modulusBits < bits; prime -= 2) {
        if (!isPrime(prime))
            continue;
        const std::uint32_t residue = determinantMod(laplacian.matrix(), prime);
        const std::uint64_t current = count.remainder(prime);
        const std::uint64_t step = (residue + prime - current) % prime *
                                   powerMod(modulus.remainder(prime), prime - 2, prime) % prime;
        count.addProduct(modulus, static_cast<std::uint32_t>(step));
        modulus.multiply(prime);
        modulusBits += std::log2(static_cast<long double>(prime));
    }
    return TreeCount{count.decimal(), count.approximate()};
}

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
    SpanningTreeLaplacian<long double> laplacian(size + 1, size);
    for (const auto& [a, b] : edges)
        laplacian.addEdge(a, b);
    return laplacianDeterminant(std::move(laplacian.matrix()));
}

long double countGraphSpanningTrees(const MechanismGraph& graph) {
    const auto n = static_cast<std::size_t>(graph.stateCount());
    if (n <= 1)
        return 1;
    // The Laplacian without the last state's row and column.
    SpanningTreeLaplacian<long double> laplacian(n, n - 1);
    for (const GraphLink& link : graph.links())
        laplacian.addEdge(static_cast<std::size_t>(link.lowerState - 1),
                          static_cast<std::size_t>(link.upperState - 1));
    return laplacianDeterminant(std::move(laplacian.matrix()));
}

namespace {

// The out-degree Laplacian of the graph without the target's row and column, whose determinant
// counts the in-trees into the target; the target in 1 .. n.
template <typename Entry>
InTreeLaplacian<Entry> inTreeLaplacian(const MechanismGraph& graph, std::int32_t target) {
    InTreeLaplacian<Entry> laplacian(static_cast<std::size_t>(graph.stateCount()),
                                     static_cast<std::size_t>(target - 1));
    for (const GraphLink& link : graph.links()) {
        for (const GraphDirection& direction : link.directions)
            laplacian.addArc(static_cast<std::size_t>(direction.step.from - 1),
                             static_cast<std::size_t>(direction.step.to - 1));
    }
    return laplacian;
}

} // namespace

long double countInTrees(const MechanismGraph& graph, std::int32_t target) {
    if (target < 1 || target > graph.stateCount())
        return 0;
    return laplacianDeterminant(std::move(inTreeLaplacian<long double>(graph, target).matrix()));
}

std::uint64_t exactInTreeCount(const MechanismGraph& graph, std::int32_t target) {
    if (target < 1 || target > graph.stateCount())
        return 0;
    return exactLaplacianDeterminant(
        std::move(inTreeLaplacian<std::int64_t>(graph, target).matrix()));
}

std::optional<long double> estimatePatterns(const LinkMatrix& linkMatrix) {
    if (!listsByOddDrawSets(linkMatrix.size()))
        return std::nullopt;
    return estimateOddDrawSets(rowLinkLists(linkMatrix));
}

} // namespace lorimel
