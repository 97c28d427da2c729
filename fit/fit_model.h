#pragma once

// The velocity a fit adjusts: Cleland's form of a rate law at the species of a data table, in
// the kinetic constants that initial rates at those concentrations can determine.

#include "plots/cleland_velocity.h"
#include "rate_law/kinetic_parameters.h"
#include "rate_law/rate_law.h"

#include <cstddef>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace lorimel {

// A velocity that the table cannot fit, and why.
class FitError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// A kinetic constant that the fit adjusts.
struct FittedConstant {
    std::string name;
    KineticConstantKind kind = KineticConstantKind::V1;
    std::string species;      // the species of K_X, K_iX, K_is_X, K_ii_X; else empty
    std::size_t constant = 0; // its place in ClelandVelocity::constantNames()
};

class FitModel {
public:
    // Cleland's form of `law`, with every species that `dataSpecies` lack at zero. Its terms
    // whose concentrations are then zero go, and with them the constants they alone carry; a
    // constant of the same power in every term that stays cancels and goes too. Raises
    // PlotError where the velocity has no Cleland form of the constants alone, and FitError
    // where no term of the numerator stays (the velocity is zero at every row).
    FitModel(const RateLaw& law, const std::vector<std::string>& dataSpecies);

    // The constants fitted, in the order of KineticParameters::constants.
    const std::vector<FittedConstant>& parameters() const { return parameters_; }
    // The mechanism's species that the table lacks, taken as zero, in order of first appearance.
    const std::vector<std::string>& absentSpecies() const { return absent_; }
    // The table's species columns that name no species of the mechanism, which it ignores.
    const std::vector<std::string>& unusedColumns() const { return unused_; }
    // The fitted constants that the form fixes only in combination with others (the same
    // velocity for other values of them, whatever the data): no initial rates determine them.
    const std::vector<std::string>& undetermined() const { return undetermined_; }
    // By parameters(): the constants the fit adjusts, as many as the form determines (each one
    // that adds a combination of the constants to those before it); the others it holds at
    // their starting values, which only they together with the adjusted ones fix.
    const std::vector<bool>& adjusted() const { return adjusted_; }
    // The concentration monomials of the numerator's and the denominator's terms that stay
    // ("A*B", "B^2", "1" for the constant term), sorted: two velocities of the same monomials
    // have the same shape at these data.
    const std::vector<std::string>& numeratorMonomials() const { return numerator_; }
    const std::vector<std::string>& denominatorMonomials() const { return denominator_; }

    // v at `values` of parameters() and the concentrations of a row of the table (in the order
    // of `dataSpecies`). Not for concurrent calls: it fills buffers of its own.
    double velocity(std::span<const double> values, const double* row) const;

private:
    FitModel(const RateLaw& law, const KineticParameters& parameters,
             const std::vector<std::string>& dataSpecies);

    ClelandVelocity cleland_;
    std::vector<FittedConstant> parameters_;
    std::vector<std::string> absent_;
    std::vector<std::string> unused_;
    std::vector<std::string> undetermined_;
    std::vector<bool> adjusted_;
    std::vector<std::string> numerator_;
    std::vector<std::string> denominator_;
    // For each of the velocity's concentrations, the table's column; absent ones are npos.
    std::vector<std::size_t> column_;
    mutable std::vector<double> constants_;
    mutable std::vector<double> concentrations_;
};

} // namespace lorimel
