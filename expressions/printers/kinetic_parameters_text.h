#pragma once

#include "rate_law/kinetic_parameters.h"
#include "rate_law/rate_law.h"

#include <string>

namespace lorimel {

// The kinetic parameters of `law` as text for people, lines ending with LF: the substrates,
// products and other species; a table of each constant, its definition as a ratio of the
// coefficients named as the MATLAB rate law names them, and its value factored; the Haldane
// relations; Cleland's form; and what the rate law does not define, with the reason.
std::string kineticParametersText(const RateLaw& law, const KineticParameters& parameters);

// The text of a product of powers of the kinetic constants, times `monomial` of species:
// V2*K_Q*A*P/(K_iA*Keq), 1 for the empty product. V1 and V2 come first and Keq last.
std::string constantProductText(const RateLaw& law, const KineticParameters& parameters,
                                const ConstantProduct& product,
                                const std::vector<VariablePower>& monomial = {});

} // namespace lorimel
