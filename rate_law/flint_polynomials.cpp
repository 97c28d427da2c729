/*
 * Converts sparse term lists into FLINT multivariate integer polynomials, lets FLINT factor,
 * divide, multiply or add them, and converts the results back. A non-trivial operation builds one
 * Context, then the Poly objects that refer to it, fills them with load() and reads results
 * through unload(). FLINT's integers have no size limit, so 64 bits matter just at unload() and
 * where content and powers are read. Results are sorted again on the way out, because FLINT keeps
 * its terms in the lexicographic order of the context.
 */
#include "flint_polynomials.h"

#include "flint_caches_internal.h"

#include <flint/flint.h>
#include <flint/fmpz.h>
#include <flint/fmpz_mpoly.h>
#include <flint/fmpz_mpoly_factor.h>

#include <algorithm>
#include <vector>

namespace lorimel {

namespace {

// The FLINT objects of one computation, cleared however it ends.
class Context {
public:
    // A count of zero is raised to one, so the exponent vectors sized by variables() have at least
    // one entry. For a polynomial without variables that entry stays 0.
    explicit Context(std::uint32_t variableCount) {
        releaseFlintCachesWhenThreadEnds();
        fmpz_mpoly_ctx_init(ctx_, std::max<slong>(1, slong(variableCount)), ORD_LEX);
    }
    ~Context() { fmpz_mpoly_ctx_clear(ctx_); }
    // A copy would share the same FLINT allocation, and both destructors would then clear it.
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;
    const fmpz_mpoly_ctx_struct* get() const { return ctx_; }
    slong variables() const { return ctx_->minfo->nvars; }

private:
    fmpz_mpoly_ctx_t ctx_;
};

// Owns one FLINT polynomial, zero at first. It keeps a reference to its Context, which its
// destructor still needs, so the Context has to be declared before it.
class Poly {
public:
    explicit Poly(const Context& context) : context_(context) { fmpz_mpoly_init(p_, ctx()); }
    ~Poly() { fmpz_mpoly_clear(p_, ctx()); }
    Poly(const Poly&) = delete;
    Poly& operator=(const Poly&) = delete;
    fmpz_mpoly_struct* get() { return p_; }
    const fmpz_mpoly_ctx_struct* ctx() const { return context_.get(); }

private:
    const Context& context_;
    fmpz_mpoly_t p_;
};

// Appends the terms to whatever target already holds, so target must be zero on entry. Each
// variable may appear once in a product, since a power is assigned and not added, and its number
// must be below context.variables().
void load(Poly& target, const Polynomial& polynomial, const Context& context) {
    std::vector<ulong> exponents(std::size_t(context.variables()), 0);
    for (const PolynomialTerm& term : polynomial) {
        // Products list just the variables they contain, so the powers of the previous term must
        // be wiped first.
        std::fill(exponents.begin(), exponents.end(), 0);
        for (const VariablePower& factor : term.product)
            exponents[factor.variable] = factor.power;
        fmpz_mpoly_push_term_si_ui(target.get(), slong(term.coefficient), exponents.data(),
                                   context.get());
    }
    // Pushed terms stay in the order of pushing, while FLINT's arithmetic expects them sorted and
    // distinct. Sorting comes first because combining merges neighbours; it also drops terms whose
    // sum is zero.
    fmpz_mpoly_sort_terms(target.get(), context.get());
    fmpz_mpoly_combine_like_terms(target.get(), context.get());
}

// The terms of a FLINT polynomial in canonical order; nothing when a coefficient does not fit.
std::optional<Polynomial> unload(const fmpz_mpoly_struct* source, const Context& context) {
    Polynomial polynomial;
    const slong length = fmpz_mpoly_length(source, context.get());
    std::vector<ulong> exponents(std::size_t(context.variables()), 0);
    fmpz_t coefficient;
    fmpz_init(coefficient);
    // A flag instead of an early return, so that the fmpz is cleared on both outcomes.
    bool fits = true;
    for (slong i = 0; i < length && fits; ++i) {
        fmpz_mpoly_get_term_coeff_fmpz(coefficient, source, i, context.get());
        if (!fmpz_fits_si(coefficient)) {
            fits = false;
            break;
        }
        fmpz_mpoly_get_term_exp_ui(exponents.data(), source, i, context.get());
        PolynomialTerm term;
        term.coefficient = fmpz_get_si(coefficient);
        // Walking the variables upwards leaves the product in ascending order of variable, with
        // zero powers omitted.
        for (std::size_t v = 0; v < exponents.size(); ++v) {
            if (exponents[v] != 0)
                term.product.push_back({std::uint32_t(v), std::uint32_t(exponents[v])});
        }
        polynomial.push_back(std::move(term));
    }
    fmpz_clear(coefficient);
    if (!fits)
        return std::nullopt;
    // Products are distinct after FLINT has combined like terms, so comparing products alone
    // settles the order.
    std::sort(polynomial.begin(), polynomial.end(),
              [](const PolynomialTerm& a, const PolynomialTerm& b) {
                  return canonicalProductLess(a.product, b.product);
              });
    return polynomial;
}

// Orders factors by number of terms, then term by term, then by power. Two single terms are
// compared by product alone. The walk over terms assumes both polynomials are already in canonical
// order.
bool factorLess(const PolynomialFactor& a, const PolynomialFactor& b) {
    const bool singleA = a.polynomial.size() == 1;
    const bool singleB = b.polynomial.size() == 1;
    if (a.polynomial.size() != b.polynomial.size())
        return a.polynomial.size() < b.polynomial.size();
    if (singleA && singleB)
        return canonicalProductLess(a.polynomial.front().product, b.polynomial.front().product);
    for (std::size_t i = 0; i < a.polynomial.size(); ++i) {
        const PolynomialTerm& x = a.polynomial[i];
        const PolynomialTerm& y = b.polynomial[i];
        if (x.product != y.product)
            return canonicalProductLess(x.product, y.product);
        if (x.coefficient != y.coefficient)
            return x.coefficient < y.coefficient;
    }
    return a.power < b.power;
}

// The fallback result: the whole polynomial as one factor to the power 1, with the remaining
// fields at their defaults.
FactoredPolynomial unfactored(const Polynomial& polynomial) {
    FactoredPolynomial result;
    result.factors.push_back({polynomial, 1});
    return result;
}

// The polynomial over the variables it uses alone, numbered densely in the same order, and the
// old number of each: FLINT's work grows with the number of variables of its context.
struct Compacted {
    Polynomial polynomial;
    std::vector<std::uint32_t> original;
};

// With variables 2 and 5 used out of 8, original becomes {2, 5}, and the products then speak of
// variables 0 and 1. Variable numbers index the two tables, so they must be below variableCount.
Compacted compact(const Polynomial& polynomial, std::uint32_t variableCount) {
    std::vector<std::uint32_t> dense(variableCount, 0);
    std::vector<char> used(variableCount, 0);
    for (const PolynomialTerm& term : polynomial) {
        for (const VariablePower& factor : term.product)
            used[factor.variable] = 1;
    }
    Compacted result;
    for (std::uint32_t v = 0; v < variableCount; ++v) {
        if (used[v]) {
            dense[v] = std::uint32_t(result.original.size());
            result.original.push_back(v);
        }
    }
    result.polynomial = polynomial;
    for (PolynomialTerm& term : result.polynomial) {
        for (VariablePower& factor : term.product)
            factor.variable = dense[factor.variable];
    }
    return result;
}

// The inverse of the renumbering in compact(): new number 1 with original {2, 5} becomes 5 again.
void restore(Polynomial& polynomial, const std::vector<std::uint32_t>& original) {
    for (PolynomialTerm& term : polynomial) {
        for (VariablePower& factor : term.product)
            factor.variable = original[factor.variable];
    }
}

} // namespace

FactoredPolynomial factorPolynomial(const Polynomial& original, std::uint32_t variableCount) {
    if (original.empty())
        return unfactored(original);
    if (original.size() == 1) {
        // A single term factors into its number and its variables: no need for FLINT, whose
        // work grows with the number of variables.
        FactoredPolynomial result;
        // For -6 x^2 y the content is -6 and the factors are x to the power 2 and y to the power
        // 1.
        result.content = original.front().coefficient;
        for (const VariablePower& factor : original.front().product)
            result.factors.push_back({Polynomial{{1, {{factor.variable, 1}}}}, factor.power});
        result.factored = true;
        return result;
    }
    const Compacted compacted = compact(original, variableCount);
    const Polynomial& polynomial = compacted.polynomial;
    Context context(std::uint32_t(compacted.original.size()));
    Poly p(context);
    load(p, polynomial, context);

    fmpz_mpoly_factor_t factors;
    fmpz_mpoly_factor_init(factors, context.get());
    FactoredPolynomial result;
    // The constant is meaningful once the factorization has succeeded, so the order of the two
    // tests matters.
    bool ok =
        fmpz_mpoly_factor(factors, p.get(), context.get()) != 0 && fmpz_fits_si(factors->constant);
    std::int64_t content = ok ? fmpz_get_si(factors->constant) : 1;
    for (slong i = 0; ok && i < factors->num; ++i) {
        std::optional<Polynomial> factor = unload(factors->poly + i, context);
        // FLINT keeps the exponents as big integers too, so they need the same test as the
        // coefficients.
        ok = factor && fmpz_fits_si(factors->exp + i);
        if (!ok)
            break;
        const auto power = std::uint32_t(fmpz_get_si(factors->exp + i));
        // The sign of every factor is fixed by its first term in canonical order, so that the
        // text does not follow FLINT's own order.
        if (factor->front().coefficient < 0) {
            for (PolynomialTerm& term : *factor)
                term.coefficient = -term.coefficient;
            // Negating a factor changes the value when its power is odd: 2(-x + y)^3 becomes -2(x
            // - y)^3, while an even power absorbs the sign.
            if (power % 2 == 1)
                content = -content;
        }
        result.factors.push_back({std::move(*factor), power});
    }
    // Cleared ahead of the failure return, so both outcomes free the factor list.
    fmpz_mpoly_factor_clear(factors, context.get());
    if (!ok)
        return unfactored(original);
    // Renumbering keeps the order of the variables, so the canonical order still holds.
    for (PolynomialFactor& factor : result.factors)
        restore(factor.polynomial, compacted.original);
    std::sort(result.factors.begin(), result.factors.end(), factorLess);
    result.content = content;
    result.factored = true;
    return result;
}

std::optional<ReducedRatio> cancelCommonFactor(const Polynomial& a, const Polynomial& b,
                                               std::uint32_t variableCount) {
    if (a.empty() || b.empty())
        return std::nullopt;
    Context context(variableCount);
    Poly pa(context), pb(context), g(context), qa(context), qb(context);
    load(pa, a, context);
    load(pb, b, context);
    // The divisions need the divisor from the first call, and the short circuit stops at the first
    // step FLINT cannot finish.
    if (!fmpz_mpoly_gcd(g.get(), pa.get(), pb.get(), context.get()) ||
        !fmpz_mpoly_divides(qa.get(), pa.get(), g.get(), context.get()) ||
        !fmpz_mpoly_divides(qb.get(), pb.get(), g.get(), context.get()))
        return std::nullopt;
    std::optional<Polynomial> numerator = unload(qa.get(), context);
    std::optional<Polynomial> denominator = unload(qb.get(), context);
    if (!numerator || !denominator || denominator->empty())
        return std::nullopt;
    // For a = 6 x y and b = -4 x the divisor is 2 x, leaving 3 y and -2; flipping both gives -3 y
    // and 2, the same ratio. With this sign rule equal ratios come out as equal pairs, which
    // callers compare.
    if (denominator->front().coefficient < 0) {
        for (PolynomialTerm& term : *numerator)
            term.coefficient = -term.coefficient;
        for (PolynomialTerm& term : *denominator)
            term.coefficient = -term.coefficient;
    }
    return ReducedRatio{std::move(*numerator), std::move(*denominator)};
}

// A zero operand loads no terms, so the product comes back as the empty polynomial and not as a
// failure.
std::optional<Polynomial> multiplyPolynomials(const Polynomial& a, const Polynomial& b,
                                              std::uint32_t variableCount) {
    Context context(variableCount);
    Poly pa(context), pb(context), product(context);
    load(pa, a, context);
    load(pb, b, context);
    fmpz_mpoly_mul(product.get(), pa.get(), pb.get(), context.get());
    return unload(product.get(), context);
}

// Terms that cancel disappear in FLINT, so opposite polynomials give an empty result.
std::optional<Polynomial> addPolynomials(const Polynomial& a, const Polynomial& b,
                                         std::uint32_t variableCount) {
    Context context(variableCount);
    Poly pa(context), pb(context), sum(context);
    load(pa, a, context);
    load(pb, b, context);
    fmpz_mpoly_add(sum.get(), pa.get(), pb.get(), context.get());
    return unload(sum.get(), context);
}

std::optional<Polynomial> expandFactored(const FactoredPolynomial& value,
                                         std::uint32_t variableCount) {
    Context context(variableCount);
    Poly product(context), factor(context), power(context);
    // Starting from the content means that a value without factors expands to that constant, or to
    // the empty polynomial when it is 0.
    fmpz_mpoly_set_si(product.get(), slong(value.content), context.get());
    for (const PolynomialFactor& f : value.factors) {
        // load() appends, so the previous factor has to be removed first.
        fmpz_mpoly_zero(factor.get(), context.get());
        load(factor, f.polynomial, context);
        if (!fmpz_mpoly_pow_ui(power.get(), factor.get(), f.power, context.get()))
            return std::nullopt;
        // FLINT lets the output be one of the inputs. Partial products may exceed 64 bits, since
        // just the final coefficients are tested.
        fmpz_mpoly_mul(product.get(), product.get(), power.get(), context.get());
    }
    return unload(product.get(), context);
}

} // namespace lorimel
