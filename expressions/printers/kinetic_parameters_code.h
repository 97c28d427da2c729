#pragma once

#include "language_names.h"
#include "rate_law/kinetic_parameters.h"
#include "rate_law/rate_law.h"

#include <string>
#include <string_view>

namespace lorimel {

// The two MATLAB functions of the kinetic parameters, each the whole text of its own .m file.
struct MatlabKineticParameters {
    // params = KineticParameters(K): a struct with a field per constant (V1, V2, Keq, K_A, ...),
    // and one per coefficient that a term of Cleland's form keeps as a ratio (D_S2, D_S).
    std::string parameters;
    // v = ClelandRateLaw(params, C): Cleland's form of v from that struct and the
    // concentrations.
    std::string cleland;
};

// The line between the two functions when both are printed as one text.
inline constexpr std::string_view matlabClelandSeparator = "% ---- ClelandRateLaw.m ----\n";

// The MATLAB functions of `parameters`, whose Cleland's form must be defined (`cleland` not
// empty). K and C are read as RateLaw(K, C) reads them: K(i) the rate constant of line i, C(j)
// concentration j. Each constant is its value in the rate constants, commented with the ratio of
// coefficients that defines it. Lines end with LF.
MatlabKineticParameters matlabKineticParameters(const RateLaw& law,
                                                const KineticParameters& parameters);

// The kinetic parameters as code in `language`, lines ending with LF; Cleland's form must be
// defined. MATLAB: both functions of matlabKineticParameters, the separator between them.
// Python: kinetic_parameters(K), a dict from each constant's name to its value, and
// cleland_rate_law(params, C), v from that dict (K and C as rate_law(K, C) takes them). SymPy:
// the same functions, then K and C as lists of Symbols and params and v on them. LaTeX: the
// table of constants (name, definition, value) and Cleland's form in amsmath's align*, a
// fragment or with `wholeDocument` a document.
std::string kineticParametersCode(const RateLaw& law, const KineticParameters& parameters,
                                  OutputLanguage language, bool wholeDocument);

} // namespace lorimel
