/*
 * Warns on `err` when the largest numerator of the default script is too long for one Octave
 * statement, and names the options that avoid it.
 */
#include "octave_limit_warning.h"

#include <cmath>
#include <string>

namespace lorimel::cli {

void warnWhenOctaveCannotRun(long double largestNumerator, std::FILE* err) {
    // The limit itself passes: 20000 terms give no warning, 20001 do.
    if (!(largestNumerator > octaveTermsPerStatement))
        return;
    const std::string text =
        "lorimel-cli: warning: a numerator of this script has up to " +
        std::to_string(static_cast<unsigned long long>(std::llround(largestNumerator))) +
        " terms in one statement, more than GNU Octave's parser takes (about 30000); --split "
        "writes statements of at most 1000 terms, which Octave runs, and --compact a short "
        "script of the same E, D and F.\n";
    std::fputs(text.c_str(), err);
    std::fflush(err);
}

} // namespace lorimel::cli
