#pragma once

#include "model/matrices.h"
#include "model/mechanism_graph.h"
#include "patterns/pattern.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lorimel {

// The one home of counting trees by the matrix-tree theorem: the Laplacians of the graphs whose
// trees the program counts, and the determinants that count them.

// A square matrix of `size` rows, row after row.
template <typename Entry> struct BasicSquareMatrix {
    explicit BasicSquareMatrix(std::size_t rows) : size(rows), entries(rows * rows, Entry{0}) {}
    Entry& at(std::size_t row, std::size_t column) { return entries[row * size + column]; }

    std::size_t size;
    std::vector<Entry> entries;
};
using SquareMatrix = BasicSquareMatrix<long double>;
using IntegerSquareMatrix = BasicSquareMatrix<std::int64_t>;

// The reduced Laplacian of an undirected multigraph on the vertices 0 .. vertices - 1, without
// the row and column of `dropped`: its determinant counts the graph's spanning trees.
template <typename Entry> class SpanningTreeLaplacian {
public:
    SpanningTreeLaplacian(std::size_t vertices, std::size_t dropped)
        : dropped_(dropped), matrix_(vertices - 1) {}

    // Adds an edge between two vertices.
    void addEdge(std::size_t a, std::size_t b) {
        if (a != dropped_)
            matrix_.at(index(a), index(a)) += 1;
        if (b != dropped_)
            matrix_.at(index(b), index(b)) += 1;
        if (a != dropped_ && b != dropped_) {
            matrix_.at(index(a), index(b)) -= 1;
            matrix_.at(index(b), index(a)) -= 1;
        }
    }
    BasicSquareMatrix<Entry>& matrix() { return matrix_; }
    // The row and column of a vertex other than the dropped one.
    std::size_t index(std::size_t vertex) const { return vertex < dropped_ ? vertex : vertex - 1; }

private:
    std::size_t dropped_;
    BasicSquareMatrix<Entry> matrix_;
};

// The reduced out-degree Laplacian of a directed multigraph on the nodes 0 .. nodes - 1, without
// the row and column of `target`: its determinant counts the in-trees into the target.
template <typename Entry> class InTreeLaplacian {
public:
    InTreeLaplacian(std::size_t nodes, std::size_t target) : target_(target), matrix_(nodes - 1) {}

    // Adds an arc `from` -> `to`; arcs out of the target take no part in an in-tree.
    void addArc(std::size_t from, std::size_t to) {
        if (from == target_)
            return;
        const std::size_t row = index(from);
        matrix_.at(row, row) += 1;
        if (to != target_)
            matrix_.at(row, index(to)) -= 1;
    }
    BasicSquareMatrix<Entry>& matrix() { return matrix_; }
    // The row and column of a node other than the target.
    std::size_t index(std::size_t node) const { return node < target_ ? node : node - 1; }

private:
    std::size_t target_;
    BasicSquareMatrix<Entry> matrix_;
};

// The determinant of a reduced Laplacian (of a graph or of a directed graph's out-degrees), which
// counts its spanning trees or in-trees: Gaussian elimination with partial pivoting in long
// double, exact for small counts and an estimate of the size of large ones. Never below 0;
// exactly 0 when a column has no pivot.
long double laplacianDeterminant(SquareMatrix matrix);

// The determinant of a reduced Laplacian (entries of magnitude below 2^61) exactly, where it lies
// in 0 .. 2^61 - 2 (a count of trees below some 2.3e18): Gaussian elimination modulo the prime
// 2^61 - 1, whose result is the determinant modulo that prime. laplacianDeterminant tells
// whether a count is that small. The elimination works on the non-zero reach of each row, which
// stays short for sparse graphs.
std::uint64_t exactLaplacianDeterminant(IntegerSquareMatrix matrix);

// Inverts `matrix` in place by Gauss-Jordan elimination with partial pivoting and returns its
// determinant; 0, with `matrix` undefined, where a pivot falls below 1e-12.
long double invertMatrix(SquareMatrix& matrix);

// The share of the spanning trees of an undirected graph on the vertices 0 .. vertices - 1 that
// hold each of its edges, in the order given: the edge's effective resistance, each edge a unit
// resistor, from the inverse of L + J/n (L the Laplacian), whose diagonal and off-diagonal
// entries give R(a, b) = M(a, a) + M(b, b) - 2 M(a, b). Each in 0 .. 1; for a graph in pieces,
// which has no trees, they mean nothing.
std::vector<long double>
spanningTreeShares(std::size_t vertices,
                   const std::vector<std::pair<std::size_t, std::size_t>>& edges);

// The in-trees into one node of a directed graph, and the share of them that hold each arc.
struct InTreeShares {
    long double trees = 0;           // rounded to a whole number
    std::vector<long double> shares; // by arc, in the order given; 0 for an arc out of the target
};

// The in-trees into `target` of a directed graph on the nodes 0 .. nodes - 1, one unit per arc
// (no arc from a node to itself), counted by the determinant of the out-degree Laplacian without
// the target's row and column; and how many of them hold each arc by the derivative of that
// count (Jacobi's formula): d(count)/d(weight of from -> to) = count * (M(from, from) -
// M(to, from)), M the inverse. Each share in 0 .. 1; none where the trees round to 0.
InTreeShares inTreeShares(std::size_t nodes, std::size_t target,
                          const std::vector<std::pair<std::size_t, std::size_t>>& arcs);

// A count of trees of any size.
struct TreeCount {
    std::string decimal;     // exact
    long double approximate; // the same number, for comparing sizes
};

// The number of patterns of a LinkMatrix whose steps are all listed both ways (zero diagonal,
// equal magnitudes in mirror cells, a number of its own for each pair): the spanning trees of
// its state graph, which are exactly its patterns, counted exactly (determinants modulo several
// primes joined by the Chinese remainder theorem). Nothing for any other matrix, and for more
// states than can be counted quickly.
std::optional<TreeCount> countSpanningTrees(const LinkMatrix& linkMatrix);

// The number of spanning trees of the graph's links read both ways, in floating point.
long double countGraphSpanningTrees(const MechanismGraph& graph);

// The number of in-trees into `target` (the determinant of the out-degree Laplacian without the
// target's row and column), in floating point: exact for small counts, an estimate of the size
// of large ones. 0 for a target outside 1 .. n.
long double countInTrees(const MechanismGraph& graph, std::int32_t target);

// The same number exactly, where it is below 2^61 - 1 (as inTreeParts counts them).
std::uint64_t exactInTreeCount(const MechanismGraph& graph, std::int32_t target);

// How many sets oddDrawSets lists, found without the search when every link stands an odd
// number of times in at most two rows, as in every mechanism read from a file: the link
// vectors are then the edges of a graph whose vertices are the rows and one more (a link in one
// row joins that row to it), the sets are its spanning trees, and the matrix-tree theorem counts
// them. The determinant is taken in long double, exact to about 1e-15 of the count; nothing
// when a link stands an odd number of times in three rows or more.
std::optional<long double> estimateOddDrawSets(const std::vector<RowLinkList>& rows);

// The number of patterns that PatternGenerator::generate lists for the matrix, where its search
// of odd draw sets would otherwise count them first (estimateOddDrawSets of its rows); nothing
// where generate needs no count or it cannot be found so. Pass it to generate.
std::optional<long double> estimatePatterns(const LinkMatrix& linkMatrix);

} // namespace lorimel
