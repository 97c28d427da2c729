#pragma once

#include "rate_law/rate_law.h"

#include "expressions/byte_sink.h"
#include "model/transition.h"
#include "rate_law_names.h"

#include <cstddef>
#include <string>

namespace lorimel {

// Octave's parser takes statements of some 10,000 terms (tested: 30,000 short ones still run,
// 50,000 do not) and functions of some million terms; a rate law past either is said to be too
// big to run there.
inline constexpr std::size_t octaveStatementTerms = 10000;
inline constexpr std::size_t octaveFunctionTerms = 1000000;

// Writes the rate law as the MATLAB function `[v N D] = RateLaw(K, C)`, lines ending with LF:
// a comment listing K(i) for every line of `transitions` and C(j) for every species, the
// Haldane relation or why there is none; one assignment per coefficient, named as
// rateLawNames says, in canonical order; then N, D and v. The text goes to `sink` coefficient
// by coefficient, never held whole.
//
// Where the file keeps its steps and names its forms (`named`), the comment also says which
// step each line comes from and which state is which form; a numbered file has neither.
void writeMatlabRateLaw(const RateLaw& law, const TransitionList& transitions, ByteSink& sink,
                        const NamedMechanism& named = {});

} // namespace lorimel
