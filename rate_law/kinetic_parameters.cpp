// The kinetic parameters of a rate law: Cleland's constants as ratios of its coefficients, and
// the products of their powers that its other ratios are, found from the factors of every
// coefficient.

#include "kinetic_parameters.h"

#include "flint_lattice.h"
#include "flint_polynomials.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <numeric>
#include <tuple>
#include <utility>

namespace lorimel {

// The first match by position. The species is empty for V1, V2 and Keq. The returned index holds
// while constants are appended, but not across the sort in ParameterFinder::find().
std::optional<std::size_t> KineticParameters::find(KineticConstantKind kind,
                                                   std::optional<std::uint32_t> species) const {
    for (std::size_t c = 0; c < constants.size(); ++c) {
        if (constants[c].kind == kind && constants[c].species == species)
            return c;
    }
    return std::nullopt;
}

namespace {

using Monomial = std::vector<VariablePower>;

struct MonomialLess {
    bool operator()(const Monomial& a, const Monomial& b) const {
        return canonicalProductLess(a, b);
    }
};

// Any strict order of polynomials, shorter first, for the cache of their factorizations.
struct PolynomialLess {
    // Compares size, then coefficient and product term by term. Equal polynomials yield false both
    // ways, as a map key requires.
    bool operator()(const Polynomial& a, const Polynomial& b) const {
        if (a.size() != b.size())
            return a.size() < b.size();
        for (std::size_t t = 0; t < a.size(); ++t) {
            if (a[t].coefficient != b[t].coefficient)
                return a[t].coefficient < b[t].coefficient;
            if (a[t].product != b[t].product)
                return canonicalProductLess(a[t].product, b[t].product);
        }
        return false;
    }
};

// A ratio as a key: its two coefficients and its sign.
using RatioKey = std::tuple<bool, std::size_t, bool, std::size_t, bool>;

// The flags for numerator and denominator belong to the key because the same index names different
// coefficients in the two sums.
RatioKey keyOf(const CoefficientRatio& ratio) {
    return {ratio.top.numerator, ratio.top.index, ratio.bottom.numerator, ratio.bottom.index,
            ratio.negated};
}

// The exponent of each irreducible factor (an index into Factors' list), and the sign.
struct FactorVector {
    // No entry is left at zero by add(). ParameterFinder::products() treats each key of its target
    // as a factor that some constant must supply, so a leftover zero could rule out a valid
    // product.
    std::map<std::size_t, std::int64_t> exponents;
    bool negative = false;

    // Multiplies by the other value raised to `times`: {a:2, b:1} with {a:2, c:1} and -1 gives
    // {b:1, c:-1}.
    void add(const FactorVector& other, std::int64_t times) {
        for (const auto& [atom, exponent] : other.exponents) {
            std::int64_t& entry = exponents[atom];
            entry += times * exponent;
            if (entry == 0)
                exponents.erase(atom);
        }
        // An odd power carries the other's sign over. Comparing with 0 and not 1 matters, because
        // -1 % 2 is -1 in C++.
        if (times % 2 != 0)
            negative = negative != other.negative;
    }
};

// Every coefficient split into irreducible factors, each factor numbered once: the primes of
// the integer content and the irreducible polynomials FLINT finds. A coefficient FLINT leaves
// whole counts as one factor; equal products of factors are then still equal polynomials.
class Factors {
public:
    explicit Factors(const RateLaw& law) : law_(law) {}

    // Factors a coefficient on first use and keeps the result. The returned reference stays valid
    // when later calls add entries, since a std::map does not move its elements.
    const FactorVector& of(CoefficientRef ref) {
        auto& cache = ref.numerator ? numerator_ : denominator_;
        auto found = cache.find(ref.index);
        if (found != cache.end())
            return found->second;
        const CoefficientSum& sum = ref.numerator ? law_.numerator() : law_.denominator();
        const FactoredPolynomial factored = law_.factoredCoefficient(sum, ref.index);
        FactorVector vector;
        std::int64_t content = factored.content;
        // The sign moves to the flag, so that trial division works on a positive number.
        if (content < 0) {
            vector.negative = true;
            content = -content;
        }
        addContent(vector, content);
        for (const PolynomialFactor& factor : factored.factors) {
            Polynomial polynomial = factor.polynomial;
            // A coefficient left whole still carries its sign inside. Moving it to the flag lets a
            // polynomial and its negative share one atom, without which their ratio would not
            // reduce to -1.
            if (!factored.factored && !polynomial.empty() && polynomial.front().coefficient < 0) {
                for (PolynomialTerm& term : polynomial)
                    term.coefficient = -term.coefficient;
                vector.negative = !vector.negative;
            }
            vector.exponents[atom(polynomial)] += factor.power;
        }
        return cache.emplace(ref.index, std::move(vector)).first->second;
    }

    // Subtracts the exponents of the bottom from those of the top. For -6a over 4b with negated
    // set, the result is 2^-1 * 3 * a * b^-1, and the two minus signs cancel.
    FactorVector ratio(const CoefficientRatio& ratio) {
        FactorVector vector = of(ratio.top);
        vector.add(of(ratio.bottom), -1);
        vector.negative = vector.negative != ratio.negated;
        return vector;
    }

private:
    // Finds the number of a factor or assigns the next one. Atoms are appended and not removed, so
    // a number given out keeps its meaning in the cached vectors. Equality is term by term, which
    // relies on the terms having a fixed order.
    std::size_t atom(const Polynomial& polynomial) {
        const auto found = std::find(atoms_.begin(), atoms_.end(), polynomial);
        if (found != atoms_.end())
            return std::size_t(found - atoms_.begin());
        atoms_.push_back(polynomial);
        return atoms_.size() - 1;
    }

    // The primes of `content` by trial division up to a bound; what is left above it counts
    // as one factor.
    void addContent(FactorVector& vector, std::int64_t content) {
        constexpr std::int64_t largestTrial = 1 << 16;
        // Smaller divisors are already removed, so a p that divides is prime. For 360, 2 is taken
        // three times and 3 twice; then 4 * 4 exceeds the remaining 5, which is added after the
        // loop.
        for (std::int64_t p = 2; p <= largestTrial && p * p <= content; ++p) {
            while (content % p == 0) {
                // A prime is stored as a constant polynomial with an empty product, so numbers and
                // polynomials share one numbering.
                ++vector.exponents[atom(Polynomial{{p, {}}})];
                content /= p;
            }
        }
        if (content > 1)
            ++vector.exponents[atom(Polynomial{{content, {}}})];
    }

    const RateLaw& law_;
    std::vector<Polynomial> atoms_;
    std::map<std::size_t, FactorVector> numerator_;
    std::map<std::size_t, FactorVector> denominator_;
};

using IntVector = IntegerVector;

// The sum of absolute exponents, which is the number of factors in a product counted with their
// powers.
std::int64_t l1(const IntVector& x) {
    std::int64_t sum = 0;
    for (std::int64_t e : x)
        sum += std::llabs(e);
    return sum;
}

// Returns a + times * b without changing a. Both vectors must have the same length.
IntVector plus(const IntVector& a, const IntVector& b, std::int64_t times) {
    IntVector c = a;
    for (std::size_t i = 0; i < c.size(); ++i)
        c[i] += times * b[i];
    return c;
}

// Solutions near the particular one: combinations of the (LLL-reduced) kernel vectors with
// small coefficients. Each is a solution; the search covers what small products need. Entries
// past `largestEntry` (no exponent of a factor of a coefficient comes near) take the particular
// solution alone, so that the sums below cannot overflow.
std::vector<IntVector> nearbySolutions(const IntegerSolutions& solutions) {
    constexpr std::int64_t largestEntry = std::int64_t(1) << 20;
    auto small = [&](const IntVector& x) {
        return std::all_of(x.begin(), x.end(),
                           [&](std::int64_t e) { return std::llabs(e) <= largestEntry; });
    };
    // One oversized entry anywhere gives up the search but still returns a valid solution, so
    // callers get at least one candidate.
    if (!small(solutions.particular) ||
        !std::all_of(solutions.kernel.begin(), solutions.kernel.end(), small))
        return {solutions.particular};
    const std::size_t k = solutions.kernel.size();
    // The number of candidates is (2 * reach + 1)^k: at most 5^4 = 625 for up to four kernel
    // vectors, 3^7 = 2187 for seven, and a single one beyond that.
    const std::int64_t reach = k <= 4 ? 2 : k <= 7 ? 1 : 0;
    IntVector start = solutions.particular;
    // Walk the particular solution down first: one kernel vector at a time while it helps.
    for (bool changed = true; changed;) {
        // Each accepted step lowers l1, a non-negative integer, so the walk ends. From (3, 1) with
        // kernel vector (1, 1) it moves to (2, 0) and stops, as (1, -1) is no shorter.
        changed = false;
        for (const IntVector& v : solutions.kernel) {
            for (const std::int64_t times : {1, -1}) {
                IntVector shorter = plus(start, v, times);
                if (l1(shorter) < l1(start)) {
                    start = std::move(shorter);
                    changed = true;
                }
            }
        }
    }
    std::vector<IntVector> found;
    // z counts like an odometer through all coefficient vectors between -reach and reach. With an
    // empty kernel the loop runs once and returns the particular solution.
    IntVector z(k, -reach);
    for (;;) {
        IntVector x = start;
        for (std::size_t i = 0; i < k; ++i)
            x = plus(x, solutions.kernel[i], z[i]);
        found.push_back(std::move(x));
        std::size_t i = 0;
        // Digits at their maximum go back to -reach and carry to the next: with reach 1, (1, -1)
        // is followed by (-1, 0). Carrying past the last digit ends the loop.
        while (i < k && z[i] == reach)
            z[i++] = -reach;
        if (i == k)
            break;
        ++z[i];
    }
    return found;
}

// The order of preference among products: fewest factors; then V1, V2 and Keq closest to
// `expected` (the term's own prefactor, V2 or V1/Keq); then the inhibition constants of the
// first species, then the other constants in order.
struct ProductCost {
    // Both vectors are held by reference and must outlive the sort that uses this comparison.
    const std::vector<int>& overall;       // by column: 0 for V1, 1 for V2, 2 for Keq, -1 else
    const std::vector<std::size_t>& order; // the columns in the order of the last rule
    std::array<std::int64_t, 3> expected{};
    // How far the exponents of V1, V2 and Keq lie from the expected ones. With {0, 1, 0} expected,
    // a product with V2 alone scores 0, while V1/Keq scores 1 + 1 + 1 = 3. One without a column
    // counts as exponent 0.
    std::int64_t distance(const IntVector& x) const {
        std::int64_t sum = 0;
        std::array<std::int64_t, 3> seen{};
        for (std::size_t i = 0; i < x.size(); ++i) {
            if (overall[i] >= 0)
                seen[std::size_t(overall[i])] = x[i];
        }
        for (std::size_t k = 0; k < 3; ++k)
            sum += std::llabs(seen[k] - expected[k]);
        return sum;
    }
    bool operator()(const IntVector& a, const IntVector& b) const {
        if (l1(a) != l1(b))
            return l1(a) < l1(b);
        if (distance(a) != distance(b))
            return distance(a) < distance(b);
        // The last rule prefers the larger exponent in the first column that differs. As the order
        // covers all columns, just identical vectors tie, so duplicates end up adjacent for
        // std::unique.
        for (const std::size_t i : order) {
            if (a[i] != b[i])
                return a[i] > b[i];
        }
        return false;
    }
};

// Keeps the non-zero exponents and replaces column numbers by indices into the constants. The two
// differ as soon as a constant was left out of the columns.
ConstantProduct sparse(const IntVector& x, const std::vector<std::size_t>& columnConstant) {
    ConstantProduct product;
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (x[i] != 0)
            product.push_back({columnConstant[i], std::int32_t(x[i])});
    }
    std::sort(product.begin(), product.end());
    return product;
}

// Carries the state of one analysis. find() is the entry point: it indexes the denominator,
// defines the constants as ratios of coefficients, and then searches for products of them through
// Factors. The helpers read the index, the side terms and the constants that earlier steps have
// filled in, so the order of steps in find() matters.
class ParameterFinder {
public:
    explicit ParameterFinder(const RateLaw& law) : law_(law), factors_(law) {}

    KineticParameters find();

private:
    // The index of the denominator term with exactly this species monomial, or nothing. The empty
    // monomial looks up the constant term.
    std::optional<std::size_t> denominatorOf(const Monomial& monomial) const {
        const auto found = denominatorIndex_.find(monomial);
        return found == denominatorIndex_.end() ? std::nullopt : std::optional(found->second);
    }
    CoefficientRatio denominatorRatio(std::size_t top, std::size_t bottom) const {
        return {{false, top}, {false, bottom}, false};
    }
    RationalValue valueOf(const CoefficientRatio& ratio);
    // The ratio with the common factor of its two sides cancelled, computed once per ratio.
    const std::optional<ReducedRatio>& reduced(const CoefficientRatio& ratio);
    // The polynomial factored, computed once per polynomial: the ratios of the constants share
    // their sides often (D_S/g in V1 and every K_X of the substrates).
    const FactoredPolynomial& factored(const Polynomial& polynomial);
    void addConstant(KineticConstantKind kind, std::optional<std::uint32_t> species,
                     std::string name, const CoefficientRatio& definition,
                     const std::vector<CoefficientRatio>& others = {});
    void addReactantConstants(const Monomial& side, const Monomial& opposite);
    void addOtherConstants();
    // The products of powers of the constants (all but `leftOut`) equal to `target`, the
    // preferred first (ProductCost, with the exponents `expected` of V1, V2 and Keq), each
    // as exponents by column, the constant of each column in `columnConstant`.
    std::vector<IntVector> products(const FactorVector& target, std::optional<std::size_t> leftOut,
                                    std::array<std::int64_t, 3> expected,
                                    std::vector<std::size_t>& columnConstant);
    void findHaldane();
    void findCleland();

    // Held by reference here and in factors_, so the law must outlive the finder.
    const RateLaw& law_;
    Factors factors_;
    // Filled at the start of find(); before that denominatorOf() finds nothing.
    std::map<Monomial, std::size_t, MonomialLess> denominatorIndex_;
    KineticParameters parameters_;
    std::optional<std::size_t> substrateTerm_; // D_S
    std::optional<std::size_t> productTerm_;   // D_P
    // References to the entries are handed out while more are inserted, which std::map allows.
    // addConstant() depends on this.
    std::map<RatioKey, std::optional<ReducedRatio>> reduced_;
    std::map<Polynomial, FactoredPolynomial, PolynomialLess> factored_;
};

const std::optional<ReducedRatio>& ParameterFinder::reduced(const CoefficientRatio& ratio) {
    const RatioKey key = keyOf(ratio);
    if (const auto found = reduced_.find(key); found != reduced_.end())
        return found->second;
    auto sum = [&](CoefficientRef ref) -> const CoefficientSum& {
        return ref.numerator ? law_.numerator() : law_.denominator();
    };
    // Coefficients above the limit are not given to FLINT. The empty result is cached like the
    // others, and valueOf() then falls back to the coefficients as they stand.
    if (sum(ratio.top).termCount(ratio.top.index) > largestReducedCoefficient ||
        sum(ratio.bottom).termCount(ratio.bottom.index) > largestReducedCoefficient)
        return reduced_.emplace(key, std::nullopt).first->second;
    auto polynomial = [&](CoefficientRef ref) { return sum(ref).coefficient(ref.index); };
    Polynomial top = polynomial(ratio.top);
    // The minus goes into the top before cancelling. For V2 and Keq it offsets the negative
    // reverse coefficient.
    if (ratio.negated) {
        for (PolynomialTerm& term : top)
            term.coefficient = -term.coefficient;
    }
    return reduced_
        .emplace(key, cancelCommonFactor(top, polynomial(ratio.bottom),
                                         std::uint32_t(law_.constants().size())))
        .first->second;
}

// A polynomial above the size limit is kept whole as one factor, so a long side costs no
// factorization. Results are cached by content, not by the ratio they came from.
const FactoredPolynomial& ParameterFinder::factored(const Polynomial& polynomial) {
    if (const auto found = factored_.find(polynomial); found != factored_.end())
        return found->second;
    FactoredPolynomial value;
    if (polynomial.size() > largestReducedCoefficient)
        value.factors.push_back({polynomial, 1});
    else
        value = factorPolynomial(polynomial, std::uint32_t(law_.constants().size()));
    return factored_.emplace(polynomial, std::move(value)).first->second;
}

RationalValue ParameterFinder::valueOf(const CoefficientRatio& ratio) {
    RationalValue value;
    // This tests whether the optional holds a ratio, not whether the ratio is non-zero.
    if (const std::optional<ReducedRatio>& r = reduced(ratio)) {
        value.numerator = factored(r->numerator);
        value.denominator = factored(r->denominator);
    } else {
        // Too large to reduce: the two coefficients as they are.
        const CoefficientSum& top = ratio.top.numerator ? law_.numerator() : law_.denominator();
        const CoefficientSum& bottom =
            ratio.bottom.numerator ? law_.numerator() : law_.denominator();
        value.numerator = law_.factoredCoefficient(top, ratio.top.index);
        value.denominator = law_.factoredCoefficient(bottom, ratio.bottom.index);
        value.reduced = false;
        // There is no reduced top to carry the sign here, so the content takes it.
        if (ratio.negated)
            value.numerator.content = -value.numerator.content;
    }
    return value;
}

void ParameterFinder::addConstant(KineticConstantKind kind, std::optional<std::uint32_t> species,
                                  std::string name, const CoefficientRatio& definition,
                                  const std::vector<CoefficientRatio>& others) {
    KineticConstant constant;
    constant.kind = kind;
    constant.species = species;
    constant.name = std::move(name);
    constant.definition = definition;
    constant.value = valueOf(definition);
    // This reference is still used after the calls to reduced() in the loop, which may insert new
    // entries.
    const std::optional<ReducedRatio>& taken = reduced(definition);
    for (const CoefficientRatio& other : others) {
        const std::optional<ReducedRatio>& value = reduced(other);
        // Cancelled ratios with equal values have equal polynomials, so an alternative is listed
        // just when it differs in form. A ratio too large to reduce cannot be compared and is
        // listed too.
        const bool same = taken && value && taken->numerator == value->numerator &&
                          taken->denominator == value->denominator;
        if (!same)
            constant.otherDefinitions.push_back({other, valueOf(other)});
    }
    parameters_.constants.push_back(std::move(constant));
}

// Drops the species with its whole power, not one unit of it.
Monomial without(const Monomial& monomial, std::uint32_t species) {
    Monomial result;
    for (const VariablePower& factor : monomial) {
        if (factor.variable != species)
            result.push_back(factor);
    }
    return result;
}

// Multiplies by one unit of the species, keeping ascending order so that the result matches the
// keys of the denominator index. Species 0 and 2 with 1 give 0, 1, 2; with 2 they give 0 and the
// square of 2.
Monomial with(const Monomial& monomial, std::uint32_t species) {
    Monomial result = monomial;
    const auto at = std::find_if(result.begin(), result.end(),
                                 [&](const VariablePower& f) { return f.variable >= species; });
    if (at != result.end() && at->variable == species)
        ++at->power;
    else
        result.insert(at, {species, 1});
    return result;
}

bool hasSpecies(const Monomial& monomial, std::uint32_t species) {
    return std::any_of(monomial.begin(), monomial.end(),
                       [&](const VariablePower& f) { return f.variable == species; });
}

// Called once for each side with the roles swapped. Without a term for the whole side no K_X is
// defined, but the K_iX below can still be found.
void ParameterFinder::addReactantConstants(const Monomial& side, const Monomial& opposite) {
    const std::optional<std::size_t> whole = denominatorOf(side);
    // K_X: the term without X over the term of the whole side.
    for (const VariablePower& reactant : side) {
        // A reactant with a higher power is skipped, because removing it would change the monomial
        // by more than one concentration.
        if (reactant.power != 1 || !whole)
            continue;
        // For a side A B, K_A is D_B / D_AB. For a side of A alone the lacking term is the
        // constant one, which gives D_1 / D_A.
        if (const std::optional<std::size_t> lacking =
                denominatorOf(without(side, reactant.variable)))
            addConstant(KineticConstantKind::Michaelis, reactant.variable,
                        "K_" + law_.species()[reactant.variable].name,
                        denominatorRatio(*lacking, *whole));
    }
    // K_iX: a term of the other side's species alone over that term with X; the whole other
    // side first, then the constant term, then the others in canonical order.
    const std::size_t count = law_.denominator().size();
    for (const VariablePower& reactant : side) {
        if (reactant.power != 1)
            continue;
        const std::uint32_t x = reactant.variable;
        std::vector<std::pair<int, CoefficientRatio>> candidates;
        for (std::size_t i = 0; i < count; ++i) {
            const Monomial& m = law_.denominator().monomial(i);
            // True for the constant term as well, since all_of accepts an empty range. With no
            // opposite side it is the one term that qualifies.
            const bool ofOpposite = std::all_of(m.begin(), m.end(), [&](const VariablePower& f) {
                return hasSpecies(opposite, f.variable);
            });
            if (!ofOpposite)
                continue;
            const std::optional<std::size_t> withX = denominatorOf(with(m, x));
            if (!withX)
                continue;
            // With P Q opposite, the candidates for A are ranked D_PQ / D_APQ, then D_1 / D_A,
            // then ones such as D_P / D_AP. An empty opposite side is excluded from rank 0, so the
            // constant term keeps rank 1.
            const int rank = !opposite.empty() && m == opposite ? 0 : m.empty() ? 1 : 2;
            candidates.push_back({rank, denominatorRatio(i, *withX)});
        }
        if (candidates.empty())
            continue;
        // A stable sort, so candidates of equal rank keep the order of the denominator terms.
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        const CoefficientRatio& taken = candidates.front().second;
        // A side of one reactant has its K_X as the constant term's ratio: no separate K_iX.
        const std::optional<std::size_t> michaelis =
            parameters_.find(KineticConstantKind::Michaelis, x);
        if (michaelis && parameters_.constants[*michaelis].definition == taken)
            continue;
        std::vector<CoefficientRatio> others;
        // The candidates not chosen go along as alternatives, and addConstant() keeps those whose
        // reduced form differs.
        for (std::size_t c = 1; c < candidates.size(); ++c)
            others.push_back(candidates[c].second);
        addConstant(KineticConstantKind::Inhibition, x, "K_i" + law_.species()[x].name, taken,
                    others);
    }
}

void ParameterFinder::addOtherConstants() {
    const std::optional<std::size_t> constantTerm = denominatorOf({});
    for (const std::uint32_t x : parameters_.others) {
        const std::string& name = law_.species()[x].name;
        if (constantTerm) {
            if (const std::optional<std::size_t> slope = denominatorOf(with({}, x)))
                addConstant(KineticConstantKind::Slope, x, "K_is_" + name,
                            denominatorRatio(*constantTerm, *slope));
        }
        if (substrateTerm_) {
            if (const std::optional<std::size_t> intercept =
                    denominatorOf(with(parameters_.substrates, x)))
                addConstant(KineticConstantKind::Intercept, x, "K_ii_" + name,
                            denominatorRatio(*substrateTerm_, *intercept));
        }
    }
}

std::vector<IntVector> ParameterFinder::products(const FactorVector& target,
                                                 std::optional<std::size_t> leftOut,
                                                 std::array<std::int64_t, 3> expected,
                                                 std::vector<std::size_t>& columnConstant) {
    // Constants with a negative sign are left out below, and a product of positive ones cannot be
    // negative.
    if (target.negative)
        return {};
    // Atoms of the target and of every constant, numbered densely as rows.
    std::map<std::size_t, std::size_t> row;
    std::vector<FactorVector> vectors;
    columnConstant.clear();
    for (std::size_t c = 0; c < parameters_.constants.size(); ++c) {
        // An empty leftOut equals no index, so then no constant is skipped.
        if (c == leftOut)
            continue;
        FactorVector v = factors_.ratio(parameters_.constants[c].definition);
        // Skipped ahead of columnConstant, so that vectors and columnConstant stay in step.
        if (v.negative)
            continue;
        columnConstant.push_back(c);
        // emplace leaves an atom that is already present alone, so rows are numbered 0, 1, 2
        // without gaps.
        for (const auto& [atom, exponent] : v.exponents)
            row.emplace(atom, row.size());
        vectors.push_back(std::move(v));
    }
    // No power of the constants can supply such a factor. Returning here also guarantees that the
    // row lookups for the target below succeed.
    for (const auto& [atom, exponent] : target.exponents) {
        if (!row.contains(atom))
            return {}; // a factor no constant has
    }
    // Multiplying constants adds their exponents, so the search becomes a linear system with a row
    // per atom and a column per constant. With constants a/b and b/c and target a/c, the columns
    // are (1, -1, 0) and (0, 1, -1), b is (1, 0, -1), and the solution is (1, 1).
    std::vector<IntVector> columns(vectors.size(), IntVector(row.size(), 0));
    for (std::size_t c = 0; c < vectors.size(); ++c) {
        for (const auto& [atom, exponent] : vectors[c].exponents)
            columns[c][row.at(atom)] = exponent;
    }
    IntVector b(row.size(), 0);
    for (const auto& [atom, exponent] : target.exponents)
        b[row.at(atom)] = exponent;
    const std::optional<IntegerSolutions> solutions = solveOverIntegers(columns, b);
    if (!solutions)
        return {};
    std::vector<int> overall;
    std::vector<std::size_t> order(columnConstant.size());
    std::iota(order.begin(), order.end(), 0);
    for (std::size_t c : columnConstant) {
        const KineticConstantKind kind = parameters_.constants[c].kind;
        overall.push_back(kind == KineticConstantKind::V1    ? 0
                          : kind == KineticConstantKind::V2  ? 1
                          : kind == KineticConstantKind::Keq ? 2
                                                             : -1);
    }
    // false sorts before true, so the inhibition constants come first, and the stable sort keeps
    // the existing order within both groups. This order decides just the last rule of ProductCost.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
        return (parameters_.constants[columnConstant[x]].kind != KineticConstantKind::Inhibition) <
               (parameters_.constants[columnConstant[y]].kind != KineticConstantKind::Inhibition);
    });
    std::vector<IntVector> found = nearbySolutions(*solutions);
    // Callers take the front element as the preferred product, so the order here decides what is
    // reported.
    std::sort(found.begin(), found.end(), ProductCost{overall, order, expected});
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

// Writes Keq as products of the other constants, preferring V1/V2 as the prefactor. Keq itself is
// left out, since otherwise Keq = Keq would be the shortest answer.
void ParameterFinder::findHaldane() {
    const std::optional<std::size_t> keq = parameters_.find(KineticConstantKind::Keq);
    if (!keq)
        return;
    std::vector<std::size_t> columnConstant;
    const std::vector<IntVector> found = products(
        factors_.ratio(parameters_.constants[*keq].definition), keq, {1, -1, 0}, columnConstant);
    if (found.empty())
        return;
    // The smallest first, then each that differs from it in a new direction.
    std::vector<IntVector> differences;
    parameters_.haldane.push_back(sparse(found.front(), columnConstant));
    for (std::size_t s = 1; s < found.size(); ++s) {
        // Two solutions differ by a vector of the kernel, that is, by a product of constants equal
        // to 1. A candidate whose difference depends linearly on the kept ones follows from
        // relations already listed and is dropped, so differences stays independent. A kernel of
        // dimension 2 thus gives at most three relations.
        differences.push_back(plus(found[s], found.front(), -1));
        if (integerRank(differences) == differences.size())
            parameters_.haldane.push_back(sparse(found[s], columnConstant));
        else
            differences.pop_back();
    }
}

// Writes the coefficient of each denominator term, once the law is scaled by V2/D_S (or 1/D_S one
// way), as a product of the constants. Needs V1 and, for a reversible law, V2 and Keq as well.
void ParameterFinder::findCleland() {
    const bool reversible = parameters_.reverseNumerator.has_value();
    const std::optional<std::size_t> v2 = parameters_.find(KineticConstantKind::V2);
    if (!substrateTerm_ || !parameters_.find(KineticConstantKind::V1) ||
        (reversible && (!v2 || !parameters_.find(KineticConstantKind::Keq))))
        return;
    for (std::size_t i = 0; i < law_.denominator().size(); ++i) {
        ClelandTerm term;
        term.denominatorIndex = i;
        const Monomial& m = law_.denominator().monomial(i);
        const bool anySubstrate = std::any_of(m.begin(), m.end(), [&](const VariablePower& f) {
            return hasSpecies(parameters_.substrates, f.variable);
        });
        const bool anyProduct = std::any_of(m.begin(), m.end(), [&](const VariablePower& f) {
            return hasSpecies(parameters_.products, f.variable);
        });
        // A term with species of both sides counts on the substrate side. V2 exists just when the
        // product term does, so the guard above also covers the use of productTerm_ on the next
        // line.
        term.productSide = reversible && anyProduct && !anySubstrate;
        term.ratio = denominatorRatio(i, term.productSide ? *productTerm_ : *substrateTerm_);
        // c = V2*D_m/D_S (or D_m/D_S one way), whichever way it is written.
        FactorVector target = factors_.ratio(denominatorRatio(i, *substrateTerm_));
        // The target is the same for both sides: for the product term itself V2 * D_P / D_S equals
        // V1/Keq, as both are the reverse coefficient over D_S.
        if (reversible)
            target.add(factors_.ratio(parameters_.constants[*v2].definition), 1);
        std::vector<std::size_t> columnConstant;
        // The expected prefactor is V1/Keq on the product side and V2 on the substrate side. It
        // breaks ties between products of equal length and does not exclude the others.
        const std::array<std::int64_t, 3> expected =
            !reversible        ? std::array<std::int64_t, 3>{0, 0, 0}
            : term.productSide ? std::array<std::int64_t, 3>{1, 0, -1}
                               : std::array<std::int64_t, 3>{0, 1, 0};
        const std::vector<IntVector> found =
            products(target, std::nullopt, expected, columnConstant);
        // Without a solution the product keeps its initial state, and the term is still recorded
        // with its ratio.
        if (!found.empty())
            term.product = sparse(found.front(), columnConstant);
        parameters_.cleland.push_back(std::move(term));
    }
}

// Picks out the one forward and at most one reverse term of the numerator, looks up their partners
// in the denominator, defines the constants and then searches for relations. An early return
// leaves the outcome set and the constants empty.
KineticParameters ParameterFinder::find() {
    const CoefficientSum& numerator = law_.numerator();
    const CoefficientSum& denominator = law_.denominator();
    for (std::size_t i = 0; i < denominator.size(); ++i)
        denominatorIndex_.emplace(denominator.monomial(i), i);

    // The forward and reverse terms of the numerator: coefficients with a positive term, and
    // those with a negative one.
    std::vector<std::size_t>& forward = parameters_.forwardTerms;
    std::vector<std::size_t>& reverse = parameters_.reverseTerms;
    for (std::size_t i = 0; i < numerator.size(); ++i) {
        bool positive = false;
        bool negative = false;
        // A coefficient with terms of both signs goes into both lists.
        for (std::size_t t = 0; t < numerator.termCount(i); ++t) {
            positive = positive || numerator.termCoefficient(i, t) > 0;
            negative = negative || numerator.termCoefficient(i, t) < 0;
        }
        if (positive)
            forward.push_back(i);
        if (negative)
            reverse.push_back(i);
    }
    if (forward.empty()) {
        parameters_.outcome = ParametersOutcome::NoForwardTerm;
        return parameters_;
    }
    // A single coefficient that is forward and reverse at once is reported here too, since no
    // separate reverse term exists.
    if (forward.size() > 1 || (reverse.size() == 1 && reverse.front() == forward.front())) {
        parameters_.outcome = ParametersOutcome::SeveralForwardTerms;
        return parameters_;
    }
    if (reverse.size() > 1) {
        parameters_.outcome = ParametersOutcome::SeveralReverseTerms;
        return parameters_;
    }
    parameters_.forwardNumerator = forward.front();
    parameters_.substrates = numerator.monomial(forward.front());
    if (!reverse.empty()) {
        parameters_.reverseNumerator = reverse.front();
        parameters_.products = numerator.monomial(reverse.front());
    }
    std::vector<bool> onSide(law_.species().size(), false);
    for (const Monomial* side : {&parameters_.substrates, &parameters_.products}) {
        for (const VariablePower& f : *side)
            onSide[f.variable] = true;
    }
    // A power above 1 counts as squared where neither side's term has the species so often.
    std::vector<std::uint32_t> sidePower(law_.species().size(), 1);
    // If a side holds A^2, then A^2 in the denominator is expected and just A^3 counts as squared.
    // For species on neither side the limit is 1.
    for (const Monomial* side : {&parameters_.substrates, &parameters_.products}) {
        for (const VariablePower& f : *side)
            sidePower[f.variable] = std::max(sidePower[f.variable], f.power);
    }
    std::vector<bool> seen(law_.species().size(), false);
    bool squared = false;
    for (std::size_t i = 0; i < denominator.size(); ++i) {
        for (const VariablePower& f : denominator.monomial(i)) {
            seen[f.variable] = true;
            squared = squared || f.power > sidePower[f.variable];
        }
    }
    // The others are species that occur in the denominator but on neither side. One that occurs in
    // neither place gets no constant.
    for (std::uint32_t s = 0; s < seen.size(); ++s) {
        if (seen[s] && !onSide[s])
            parameters_.others.push_back(s);
    }

    substrateTerm_ = denominatorOf(parameters_.substrates);
    if (parameters_.reverseNumerator)
        productTerm_ = denominatorOf(parameters_.products);
    if (!substrateTerm_)
        parameters_.notes.push_back(ParameterNote::NoSubstrateTerm);
    if (parameters_.reverseNumerator && !productTerm_)
        parameters_.notes.push_back(ParameterNote::NoProductTerm);
    if (!denominatorOf({}))
        parameters_.notes.push_back(ParameterNote::NoConstantTerm);
    if (squared)
        parameters_.notes.push_back(ParameterNote::SquaredSpecies);
    for (const Monomial* side : {&parameters_.substrates, &parameters_.products}) {
        // The search through the notes keeps this one from being added twice when both sides have
        // such a reactant.
        if (std::any_of(side->begin(), side->end(),
                        [](const VariablePower& f) { return f.power > 1; }) &&
            std::find(parameters_.notes.begin(), parameters_.notes.end(),
                      ParameterNote::SquaredReactant) == parameters_.notes.end())
            parameters_.notes.push_back(ParameterNote::SquaredReactant);
    }

    const CoefficientRef forwardRef{true, forward.front()};
    // V1 is the forward coefficient over D_S. Without that term there is no V1, and findCleland()
    // later returns at once.
    if (substrateTerm_)
        addConstant(KineticConstantKind::V1, std::nullopt, "V1",
                    {forwardRef, {false, *substrateTerm_}, false});
    if (parameters_.reverseNumerator) {
        const CoefficientRef reverseRef{true, *parameters_.reverseNumerator};
        // The reverse coefficient is negative, so the ratio is negated to make V2 positive. Keq
        // below is negated for the same reason, and needs no denominator term.
        if (productTerm_)
            addConstant(KineticConstantKind::V2, std::nullopt, "V2",
                        {reverseRef, {false, *productTerm_}, true});
        addConstant(KineticConstantKind::Keq, std::nullopt, "Keq", {forwardRef, reverseRef, true});
    }
    addReactantConstants(parameters_.substrates, parameters_.products);
    addReactantConstants(parameters_.products, parameters_.substrates);
    // Michaelis constants first, then the inhibition constants, each by side.
    std::stable_sort(parameters_.constants.begin(), parameters_.constants.end(),
                     [](const KineticConstant& a, const KineticConstant& b) {
                         // The sort moves constants, so indices taken earlier no longer hold;
                         // later steps look constants up again.
                         return int(a.kind) < int(b.kind);
                     });
    // Added after the sort, so the slope and intercept constants of one species stay together. The
    // two searches come last because they use the complete list of constants as columns.
    addOtherConstants();
    findHaldane();
    findCleland();
    return parameters_;
}

} // namespace

// The finder and its caches live for this one call; the parameters are returned by value.
KineticParameters kineticParameters(const RateLaw& law) {
    return ParameterFinder(law).find();
}

} // namespace lorimel
