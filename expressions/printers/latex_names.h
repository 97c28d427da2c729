#pragma once

#include <string>
#include <string_view>

namespace lorimel {

// A rate-constant name typeset in LaTeX math mode, by one convention:
//   k1 -> k_{1}, k12 -> k_{12}, km1 and k-1 -> k_{-1}, kp1 and k+1 -> k_{+1} (one letter, an
//   optional sign, digits); k_cat -> k_{\mathrm{cat}}, k_2 -> k_{2} (one letter, an underscore,
//   letters and digits); kcat -> \mathit{kcat} (letters and digits); anything else upright in
//   \text{}, with LaTeX's special characters escaped and other bytes as \char codes.
std::string latexName(std::string_view name);

// The concentration of a species typeset in LaTeX math mode: [\mathrm{A}] for a name of letters
// and digits, else the name by latexName in brackets.
std::string latexSpecies(std::string_view name);

} // namespace lorimel
