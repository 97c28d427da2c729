/*
 * Turns the detailed-balance condition of each independent cycle into a linear equation over exact
 * powers and solves the equations together for one rate constant per cycle. Construction walks the
 * cycles and records, for every factor, its power in the + product less that in the - product.
 * Solving first checks the constants the caller named, then picks one for each remaining cycle by
 * trial elimination, and a last elimination yields the exponents that are written out as Python
 * products. Exact fractions matter because the choice of pivots and the dropping of cancelled
 * factors rest on tests for zero.
 */
#include "cycle_constraints.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <numeric>
#include <optional>

namespace lorimel {

namespace {

// An exact rational number, kept in lowest terms with a positive denominator.
struct Fraction {
    // The defaults make 0/1, the value that stands for a factor absent from a row.
    std::int64_t numerator = 0;
    std::int64_t denominator = 1;

    Fraction() = default;
    Fraction(std::int64_t n, std::int64_t d = 1) : numerator(n), denominator(d) {
        if (denominator < 0) {
            numerator = -numerator;
            denominator = -denominator;
        }
        // gcd is never negative, so the sign stays in the numerator: 6/-4 becomes -6/4, then -3/2.
        // A zero numerator gives gcd(0, d) = d, so zero ends as 0/1.
        const std::int64_t divisor = std::gcd(numerator, denominator);
        if (divisor > 1) {
            numerator /= divisor;
            denominator /= divisor;
        }
    }
    bool zero() const { return numerator == 0; }
    friend Fraction operator-(Fraction x, Fraction y) {
        return {x.numerator * y.denominator - y.numerator * x.denominator,
                x.denominator * y.denominator};
    }
    friend Fraction operator*(Fraction x, Fraction y) {
        return {x.numerator * y.numerator, x.denominator * y.denominator};
    }
    // y must not be zero. A negative y puts its sign in the denominator, which the constructor
    // moves up: (1/2) / (-3/4) = 4/-6 = -2/3.
    friend Fraction operator/(Fraction x, Fraction y) {
        return {x.numerator * y.denominator, x.denominator * y.numerator};
    }
};

// A factor of the products round a cycle: a rate constant (the direction of one line), or the
// sum of the parallel lines of one direction, which stays a factor of its own.
struct Atom {
    // Empty for a sum, which keeps it from being picked as the constant to solve for.
    std::optional<std::uint32_t> constant;
    std::string text; // the sum's Python text
};

// Holds one row of powers per cycle, keyed by atom index. The rows are built once and stay
// unchanged; each elimination works on copies, so a choice can be tried and dropped freely. The
// graph, variables, cycles and spelling are held by reference and must outlive the solver.
class ConstraintSolver {
public:
    ConstraintSolver(const MechanismGraph& graph, const RateVariables& variables,
                     const std::vector<Cycle>& independent, const ConstraintSpelling& spelling)
        : graph_(graph), variables_(variables), cycles_(independent), spelling_(spelling) {
        // The constants go in before any cycle is read, so a constant's atom index equals its
        // index in RateVariables; sums met later are appended behind them.
        for (std::size_t c = 0; c < variables.constants.size(); ++c)
            atoms_.push_back({static_cast<std::uint32_t>(c), spelling.constants[c]});
        for (const Cycle& cycle : independent)
            powers_.push_back(cyclePowers(cycle));
    }

    // Position c of `named` belongs to cycle c, and the list may be shorter than the cycles. All
    // named constants are settled before any automatic choice, so a default never takes a constant
    // that a later cycle names.
    std::vector<CycleConstraint> solve(const std::vector<std::string>& named) {
        if (named.size() > cycles_.size())
            throw ConstraintError(std::to_string(named.size()) + " constants are named for " +
                                      std::to_string(cycles_.size()) + " independent cycles",
                                  true);
        std::vector<std::optional<std::size_t>> chosen(cycles_.size());
        for (std::size_t c = 0; c < named.size(); ++c) {
            if (named[c].empty())
                continue;
            const auto found =
                std::find(variables_.constants.begin(), variables_.constants.end(), named[c]);
            if (found == variables_.constants.end())
                throw ConstraintError(named[c] + " is not a rate constant of the mechanism", true);
            const auto atom = static_cast<std::size_t>(found - variables_.constants.begin());
            // A constant that stands only inside a sum has no entry of its own here and so counts
            // as power zero, as does one whose powers cancel.
            if (power(c, atom).zero())
                throw ConstraintError(named[c] + " is not a factor of cycle " + states(c) +
                                          " (or stands as often each way round)",
                                      true);
            for (std::size_t other = 0; other < c; ++other)
                if (chosen[other] == atom)
                    throw ConstraintError(named[c] + " is named for both cycles " + states(other) +
                                              " and " + states(c),
                                          true);
            chosen[c] = atom;
        }
        // At this point only cycles with a name take part, so a failure here is due to the names
        // alone; with no names the test passes trivially.
        if (!solvable(chosen))
            throw ConstraintError("the named constants leave the conditions unsolvable: one of "
                                  "them is fixed by the others",
                                  true);
        // Each cycle without a name takes its last-listed constant that keeps them solvable.
        for (std::size_t c = 0; c < cycles_.size(); ++c) {
            // The choice is greedy: a constant accepted for an earlier cycle is not revisited,
            // even when a later cycle then finds none.
            if (chosen[c])
                continue;
            for (std::size_t atom : lastListedFirst(c)) {
                if (std::find(chosen.begin(), chosen.end(), atom) != chosen.end())
                    continue;
                // Entered tentatively, because solvable reads the whole choice including this
                // cycle.
                chosen[c] = atom;
                if (solvable(chosen))
                    break;
                // Cleared again so that the rejected constant neither counts as taken nor leaves
                // the cycle looking settled after the loop.
                chosen[c].reset();
            }
            if (!chosen[c])
                throw ConstraintError("no constant of cycle " + states(c) +
                                          " can be solved for beside those of the others",
                                      true);
        }
        return values(chosen);
    }

private:
    std::string states(std::size_t c) const {
        std::string text;
        for (std::int32_t state : cycles_[c].states)
            text += (text.empty() ? "" : " ") + std::to_string(state);
        return text;
    }

    Fraction power(std::size_t c, std::size_t atom) const {
        const auto found = powers_[c].find(atom);
        return found == powers_[c].end() ? Fraction() : found->second;
    }

    // The atom of a direction, added the first time a sum is met.
    std::size_t atomOf(const GraphDirection& direction) {
        // A single line is represented by its constant alone; its concentrations are left out of
        // the balance. Lines that share a constant share the atom, so their powers add up.
        if (direction.transitions.size() == 1)
            return variables_.lines[direction.transitions.front()].constant;
        // Within a sum the concentrations must stay, since they weight the terms differently: a
        // line with k1 beside one with k2 and species A squared reads (k1 + k2*A*A).
        std::string text = "(";
        for (std::size_t n = 0; n < direction.transitions.size(); ++n) {
            const RateVariables::Line& line = variables_.lines[direction.transitions[n]];
            text += (n > 0 ? " + " : "") + spelling_.constants[line.constant];
            for (const SpeciesPower& factor : line.concentrations)
                for (std::uint32_t p = 0; p < factor.power; ++p)
                    text += "*" + spelling_.species[factor.species];
        }
        text += ")";
        // Equal text is what makes two sums the same atom, so that their powers can add or cancel.
        // The same terms in another order would count as a different atom.
        const auto known = std::find_if(atoms_.begin(), atoms_.end(),
                                        [&](const Atom& atom) { return atom.text == text; });
        if (known != atoms_.end())
            return static_cast<std::size_t>(known - atoms_.begin());
        atoms_.push_back({std::nullopt, text});
        return atoms_.size() - 1;
    }

    // Each atom's power in Pi+ less its power in Pi-.
    std::map<std::size_t, Fraction> cyclePowers(const Cycle& cycle) {
        std::map<std::size_t, Fraction> powers;
        const std::size_t size = cycle.states.size();
        for (std::size_t i = 0; i < size; ++i) {
            const std::int32_t a = cycle.states[i];
            const std::int32_t b = cycle.states[(i + 1) % size];
            const GraphDirection* forward = graph_.direction(a, b);
            const GraphDirection* backward = graph_.direction(b, a);
            // At least one direction is expected to exist, and the message names that one: a -> b
            // if forward is there, otherwise b -> a.
            if (forward == nullptr || backward == nullptr)
                throw ConstraintError("cycle " + statesOf(cycle) + " has the one-way step " +
                                          std::to_string(forward ? a : b) + " -> " +
                                          std::to_string(forward ? b : a) +
                                          ": no rate constant balances it",
                                      false);
            // Adds 1 to the power by adding the denominator to the numerator. A constant on two +
            // steps and one - step ends at 2 - 1 = 1; one that cancels stays in the map with power
            // 0, which is why readers test for zero.
            Fraction& up = powers[atomOf(*forward)];
            up = Fraction(up.numerator + up.denominator, up.denominator);
            Fraction& down = powers[atomOf(*backward)];
            down = Fraction(down.numerator - down.denominator, down.denominator);
        }
        return powers;
    }

    static std::string statesOf(const Cycle& cycle) {
        std::string text;
        for (std::int32_t state : cycle.states)
            text += (text.empty() ? "" : " ") + std::to_string(state);
        return text;
    }

    // The rate constants of cycle c that can be solved for, the last first line first.
    std::vector<std::size_t> lastListedFirst(std::size_t c) const {
        std::vector<std::size_t> candidates;
        // The test for a constant also keeps sums out of the sort below, whose firstLine lookup is
        // by constant index.
        for (const auto& [atom, p] : powers_[c])
            if (atoms_[atom].constant && !p.zero())
                candidates.push_back(atom);
        std::sort(candidates.begin(), candidates.end(), [&](std::size_t x, std::size_t y) {
            return variables_.firstLine[x] > variables_.firstLine[y];
        });
        return candidates;
    }

    // Gauss-Jordan elimination of the conditions of the cycles that have a chosen constant, for
    // those constants: whether they can be solved for, and with `solution` for each cycle the
    // powers of the other atoms its constant equals.
    bool solvable(const std::vector<std::optional<std::size_t>>& chosen,
                  std::vector<std::map<std::size_t, Fraction>>* solution = nullptr) {
        // Cycles without a choice are left out, which lets solve test a partial choice. The matrix
        // is then square: one row and one chosen column per settled cycle.
        std::vector<std::size_t> rows;
        for (std::size_t c = 0; c < cycles_.size(); ++c)
            if (chosen[c])
                rows.push_back(c);
        std::vector<std::map<std::size_t, Fraction>> matrix;
        for (std::size_t c : rows)
            matrix.push_back(powers_[c]);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const std::size_t column = *chosen[rows[r]];
            // Rows above r already serve as pivots for earlier columns, so the search starts at r.
            // If no row is left with a nonzero entry, this constant depends on the others and the
            // choice fails.
            std::size_t pivot = r;
            while (pivot < rows.size() && power(matrix[pivot], column).zero())
                ++pivot;
            if (pivot == rows.size())
                return false;
            std::swap(matrix[r], matrix[pivot]);
            // Taken as a copy, because the loop below changes the pivot entry itself to 1 while
            // the other entries still need the old value.
            const Fraction scale = power(matrix[r], column);
            for (auto& [atom, p] : matrix[r])
                p = p / scale;
            for (std::size_t other = 0; other < rows.size(); ++other) {
                // Also a copy, since the subtraction sets this very entry to zero part-way.
                // Clearing the rows above as well as below leaves each chosen constant in its own
                // row alone, so no value refers to another chosen constant.
                const Fraction factor = power(matrix[other], column);
                if (other == r || factor.zero())
                    continue;
                for (const auto& [atom, p] : matrix[r])
                    matrix[other][atom] = power(matrix[other], atom) - factor * p;
            }
        }
        if (solution == nullptr)
            return true;
        // Row r now reads: chosen constant of rows[r] + sum of other powers = 0.
        solution->assign(cycles_.size(), {});
        // Row swaps do not disturb this pairing: row r was reduced for the constant of rows[r],
        // whichever cycle's equation it came from. Moving the other terms across flips their
        // signs: x - a + 2b = 0 gives x the powers a: 1, b: -2.
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const std::size_t column = *chosen[rows[r]];
            for (const auto& [atom, p] : matrix[r])
                if (atom != column && !p.zero())
                    (*solution)[rows[r]][atom] = Fraction() - p;
        }
        return true;
    }

    // The same lookup on a bare row, used for the working matrix, where a missing atom means power
    // zero.
    static Fraction power(const std::map<std::size_t, Fraction>& row, std::size_t atom) {
        const auto found = row.find(atom);
        return found == row.end() ? Fraction() : found->second;
    }

    // Fractional powers need the parentheses, since ** binds tighter than / in Python: a**(1/2),
    // not a**1/2.
    static std::string powerText(const std::string& atom, Fraction exponent) {
        if (exponent.numerator == 1 && exponent.denominator == 1)
            return atom;
        if (exponent.denominator == 1)
            return atom + "**" + std::to_string(exponent.numerator);
        return atom + "**(" + std::to_string(exponent.numerator) + "/" +
               std::to_string(exponent.denominator) + ")";
    }

    // Expects a constant chosen for every cycle, in a combination that solvable has accepted,
    // because it dereferences each choice and ignores the result of the elimination.
    std::vector<CycleConstraint> values(const std::vector<std::optional<std::size_t>>& chosen) {
        std::vector<std::map<std::size_t, Fraction>> solution;
        solvable(chosen, &solution);
        std::vector<CycleConstraint> constraints;
        for (std::size_t c = 0; c < cycles_.size(); ++c) {
            std::string above;
            std::string below;
            // Two or more factors below the line need parentheses, or Python would multiply by the
            // later ones: powers a: 1, b: -2, c: -1 give a/(b**2*c). With nothing above, the value
            // starts from 1, as in 1/b.
            std::size_t belowCount = 0;
            for (const auto& [atom, exponent] : solution[c]) {
                if (exponent.numerator > 0) {
                    above += (above.empty() ? "" : "*") + powerText(atoms_[atom].text, exponent);
                } else {
                    below += (below.empty() ? "" : "*") +
                             powerText(atoms_[atom].text, Fraction() - exponent);
                    ++belowCount;
                }
            }
            std::string value = above.empty() ? "1" : above;
            if (belowCount == 1)
                value += "/" + below;
            else if (belowCount > 1)
                value += "/(" + below + ")";
            constraints.push_back({c, variables_.constants[*chosen[c]], value});
        }
        return constraints;
    }

    const MechanismGraph& graph_;
    const RateVariables& variables_;
    const std::vector<Cycle>& cycles_;
    const ConstraintSpelling& spelling_;
    std::vector<Atom> atoms_;                             // the constants first, by index
    std::vector<std::map<std::size_t, Fraction>> powers_; // by cycle
};

} // namespace

// The solver is a temporary that lives for this one call, so its references to the arguments stay
// valid, and the constraints returned hold their own strings.
std::vector<CycleConstraint> balanceConstraints(const MechanismGraph& graph,
                                                const RateVariables& variables,
                                                const std::vector<Cycle>& independent,
                                                const std::vector<std::string>& named,
                                                const ConstraintSpelling& spelling) {
    return ConstraintSolver(graph, variables, independent, spelling).solve(named);
}

} // namespace lorimel
