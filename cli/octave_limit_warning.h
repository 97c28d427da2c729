#pragma once

#include <cstdio>

namespace lorimel::cli {

// Octave's parser ends with signal 11 on a statement of more than some 30,000 terms (with the
// usual 8 MB stack); the default script writes every numerator as one statement.
inline constexpr long double octaveTermsPerStatement = 20000;

// When a numerator of the default script has more terms than Octave runs in one statement,
// says so on `err` and names the shapes that run.
void warnWhenOctaveCannotRun(long double largestNumerator, std::FILE* err);

} // namespace lorimel::cli
