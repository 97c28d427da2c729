/*
 * Fits a rate law to the columns of a data table and evaluates its velocity row by row. The
 * constructor drops the terms whose species the table lacks, then compares the powers of the
 * constants in the remaining terms to find which constants affect the velocity, which of them the
 * data can determine and which are to be adjusted. velocity() then puts a set of values and one
 * table row into the full law, where absent species count as zero, which matches the dropped
 * terms.
 */
#include "fit_model.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace lorimel {

namespace {

// The largest size_t, which no real column index reaches; velocity() reads a species marked with
// it as concentration 0.
constexpr std::size_t absentColumn = static_cast<std::size_t>(-1);

// A term of v = sum N / sum D: its constants' powers, by constant, and its monomial's text.
struct Term {
    // Zero where the constant does not occur, negative where it divides, as Keq does in the
    // reverse numerator.
    std::vector<std::int32_t> powers;
    std::string monomial;
};

// A squared times B gives "A^2*B"; the empty monomial, a term without concentrations, gives "1".
std::string monomialText(const RateLaw& law, const std::vector<VariablePower>& monomial) {
    std::string text;
    for (const VariablePower& factor : monomial) {
        if (!text.empty())
            text += '*';
        text += law.species()[factor.variable].name;
        if (factor.power > 1) {
            text += '^';
            text += std::to_string(factor.power);
        }
    }
    return text.empty() ? "1" : text;
}

// The rank of the rows, by Gaussian elimination with partial pivoting (the entries are small
// integers, so a tolerance of 1e-9 tells zero).
std::size_t rank(std::vector<std::vector<double>> rows, std::size_t columns) {
    // Counts the pivots found so far; the rows above r are finished. The rows come by value, so
    // the elimination leaves the caller's matrix as it was.
    std::size_t r = 0;
    for (std::size_t c = 0; c < columns && r < rows.size(); ++c) {
        std::size_t pivot = r;
        for (std::size_t i = r; i < rows.size(); ++i)
            if (std::abs(rows[i][c]) > std::abs(rows[pivot][c]))
                pivot = i;
        // A column without a pivot uses up no row: r stays, and the next column is tried on the
        // same rows.
        if (std::abs(rows[pivot][c]) < 1e-9)
            continue;
        std::swap(rows[r], rows[pivot]);
        for (std::size_t i = r + 1; i < rows.size(); ++i) {
            const double factor = rows[i][c] / rows[r][c];
            for (std::size_t k = c; k < columns; ++k)
                rows[i][k] -= factor * rows[r][k];
        }
        ++r;
    }
    return r;
}

} // namespace

FitModel::FitModel(const RateLaw& law, const std::vector<std::string>& dataSpecies)
    : FitModel(law, kineticParameters(law), dataSpecies) {}

// The order of the steps matters: the absent species decide which terms stay, the terms decide
// parameters_, and the rank tests work on the columns of parameters_.
FitModel::FitModel(const RateLaw& law, const KineticParameters& parameters,
                   const std::vector<std::string>& dataSpecies)
    : cleland_(law, parameters) {
    auto inData = [&](const std::string& name) {
        return std::find(dataSpecies.begin(), dataSpecies.end(), name) != dataSpecies.end();
    };
    // column_ follows the order of these names, the order in which velocity() fills the
    // concentrations.
    const std::vector<std::string>& species = cleland_.speciesNames();
    for (const std::string& name : species) {
        const auto found = std::find(dataSpecies.begin(), dataSpecies.end(), name);
        column_.push_back(found == dataSpecies.end()
                              ? absentColumn
                              : static_cast<std::size_t>(found - dataSpecies.begin()));
        if (found == dataSpecies.end())
            absent_.push_back(name);
    }
    for (const std::string& name : dataSpecies)
        if (std::find(species.begin(), species.end(), name) == species.end())
            unused_.push_back(name);
    // One absent species makes the whole product zero. An empty monomial passes, so a term without
    // concentrations stays.
    auto stays = [&](const std::vector<VariablePower>& monomial) {
        return std::all_of(monomial.begin(), monomial.end(), [&](const VariablePower& factor) {
            return inData(law.species()[factor.variable].name);
        });
    };

    const std::size_t constantCount = parameters.constants.size();
    // V1 must be among the constants, and V2 and Keq too where there is a reverse numerator, as
    // their lookups are dereferenced directly.
    const std::size_t v1 = *parameters.find(KineticConstantKind::V1);
    const bool reversible = parameters.reverseNumerator.has_value();
    std::vector<Term> terms; // the numerator's first
    if (stays(parameters.substrates)) {
        Term term{std::vector<std::int32_t>(constantCount, 0),
                  monomialText(law, parameters.substrates)};
        // The forward term is V1 times the substrates, with V2 as a further factor in a reversible
        // law; the reverse term below is V1*V2/Keq times the products.
        term.powers[v1] = 1;
        if (reversible)
            term.powers[*parameters.find(KineticConstantKind::V2)] = 1;
        terms.push_back(std::move(term));
    }
    if (reversible && stays(parameters.products)) {
        Term term{std::vector<std::int32_t>(constantCount, 0),
                  monomialText(law, parameters.products)};
        term.powers[v1] = 1;
        term.powers[*parameters.find(KineticConstantKind::V2)] = 1;
        term.powers[*parameters.find(KineticConstantKind::Keq)] = -1;
        terms.push_back(std::move(term));
    }
    if (terms.empty()) {
        std::string lacking;
        for (const std::string& name : absent_)
            lacking += (lacking.empty() ? "" : ", ") + name;
        throw FitError("the velocity of " + law.selection().text +
                       " is zero at every row: each term of its numerator has a species that "
                       "the table lacks (it lacks " +
                       lacking + ")");
    }
    // Marks where the denominator's terms begin in the list, so that the monomials can be split
    // into the two lists below.
    const std::size_t numeratorTerms = terms.size();
    for (const ClelandTerm& cleland : parameters.cleland) {
        const std::vector<VariablePower>& monomial =
            law.denominator().monomial(cleland.denominatorIndex);
        if (!stays(monomial))
            continue;
        Term term{std::vector<std::int32_t>(constantCount, 0), monomialText(law, monomial)};
        for (const auto& [index, power] : *cleland.product)
            term.powers[index] = power;
        terms.push_back(std::move(term));
    }
    for (std::size_t t = 0; t < terms.size(); ++t)
        (t < numeratorTerms ? numerator_ : denominator_).push_back(terms[t].monomial);
    // Sorts only the lists of texts; terms keeps its order, with a numerator term in front as the
    // reference for the powers.
    std::sort(numerator_.begin(), numerator_.end());
    std::sort(denominator_.begin(), denominator_.end());

    // A constant matters where its power differs between two terms that stay.
    for (std::size_t c = 0; c < constantCount; ++c) {
        // A constant with the same power in every term is a common factor of numerator and
        // denominator and cancels. Comparing with the first term is enough to show that all are
        // equal.
        const bool varies = std::any_of(terms.begin(), terms.end(), [&](const Term& term) {
            return term.powers[c] != terms.front().powers[c];
        });
        if (!varies)
            continue;
        const KineticConstant& constant = parameters.constants[c];
        parameters_.push_back({constant.name, constant.kind,
                               constant.species ? law.species()[*constant.species].name : "", c});
    }
    // v depends on the logarithms of the constants only through the differences of the terms'
    // powers: a constant is determined where its unit vector lies in their span.
    std::vector<std::vector<double>> differences;
    // For v = V*A/(K + A) the powers of (V, K) are (1,0), (0,1) and (0,0), so the rows are (0,0),
    // (-1,1) and (-1,0): rank 2, and both constants are determined.
    for (const Term& term : terms) {
        std::vector<double> row;
        for (const FittedConstant& fitted : parameters_)
            row.push_back(term.powers[fitted.constant] - terms.front().powers[fitted.constant]);
        differences.push_back(std::move(row));
    }
    const std::size_t p = parameters_.size();
    const std::size_t full = rank(differences, p);
    for (std::size_t j = 0; j < p; ++j) {
        std::vector<std::vector<double>> extended = differences;
        extended.emplace_back(p, 0.0);
        // If the unit vector raises the rank, it lies outside the span. With v = V*A/K the only
        // nonzero row is (-1,1), so (1,0) and (0,1) each raise the rank to 2 and neither constant
        // is determined, only their ratio.
        extended.back()[j] = 1;
        if (rank(std::move(extended), p) != full)
            undetermined_.push_back(parameters_[j].name);
    }
    // The adjusted constants: each whose column adds to the rank of the columns before it.
    std::vector<std::vector<double>> columns(terms.size());
    std::size_t kept = 0;
    // Earlier constants take precedence: for V*A/K, V is kept and K adds nothing. A column that
    // adds nothing is taken out again, so kept remains the rank of the columns held.
    for (std::size_t j = 0; j < p; ++j) {
        for (std::size_t t = 0; t < terms.size(); ++t)
            columns[t].push_back(differences[t][j]);
        const bool adds = rank(columns, columns.front().size()) > kept;
        adjusted_.push_back(adds);
        if (adds)
            ++kept;
        else
            for (auto& row : columns)
                row.pop_back();
    }
    // Constants outside parameters_ keep this 1, since velocity() never writes them; they cancel
    // or occur only in terms that are zero.
    constants_.assign(constantCount, 1.0);
    concentrations_.assign(species.size(), 0.0);
}

// The values come in the order of parameters_, and the row must have the column order of the
// constructor's dataSpecies. Although const, the call fills buffers held by the object, so calls
// on one model must not overlap between threads.
double FitModel::velocity(std::span<const double> values, const double* row) const {
    for (std::size_t j = 0; j < parameters_.size(); ++j)
        constants_[parameters_[j].constant] = values[j];
    for (std::size_t s = 0; s < column_.size(); ++s)
        concentrations_[s] = column_[s] == absentColumn ? 0.0 : row[column_[s]];
    return cleland_.velocity(constants_, concentrations_);
}

} // namespace lorimel
