#pragma once

#include "expressions/byte_sink.h"
#include "language_names.h"
#include "model/transition.h"
#include "rate_law/rate_law.h"
#include "rate_law_names.h"

#include <cstddef>

namespace lorimel {

// Writes the rate law v = N / D in a language beside MATLAB, lines ending with LF:
// - Python: the function rate_law(K, C) returning v, N and D (K[i] the rate constant of line
//   i + 1, a name on several lines taking its first line's value; C[j] concentration j + 1), the
//   coefficients named as the MATLAB function names them, long sums in statements of at most
//   termsPerStatement terms;
// - SymPy: a module with a Symbol for every rate constant and species, the lists K and C of
//   the symbols by line and by concentration, the coefficients and the expressions N, D and v;
// - LaTeX: v, N and D typeset for amsmath's align* (a fragment, or with `wholeDocument` a
//   document), names by latexName and concentrations as [A]; more than mostLatexTerms terms in
//   all is refused by the caller (latexTermCount).
// The coefficients are factored as in the MATLAB function and written by the same
// PolynomialText in each language's spelling. Where the file keeps its steps (`named`), the
// first comment writes the steps a species' velocity comes to as reactions of the named forms.
void writeRateLaw(const RateLaw& law, OutputLanguage language, bool wholeDocument, ByteSink& sink,
                  const NamedMechanism& named = {});

inline constexpr std::size_t rateLawTermsPerStatement = 1000;
inline constexpr std::size_t mostLatexTerms = 1000;

// The terms of N and D together, as the LaTeX form would typeset them.
std::size_t latexTermCount(const RateLaw& law);

} // namespace lorimel
