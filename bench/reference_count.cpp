// The reference for the compare script: reads a mechanism file and prints its number of
// patterns, found by the literal merge algorithm (lorimel-cli --show count finds them with
// generate).
#include "model/link_numbering.h"
#include "model/matrices.h"
#include "model/mechanism_reader.h"
#include "model/transition_parser.h"
#include "patterns/merge_patterns.h"

#include <cstdio>
#include <exception>

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fputs("usage: reference-count FILE\n", stderr);
        return 2;
    }
    try {
        lorimel::TransitionList transitions =
            lorimel::parseTransitions(lorimel::readMechanismLines(std::filesystem::path(argv[1])));
        lorimel::numberLinks(transitions);
        const lorimel::PatternList patterns =
            lorimel::mergePatterns(lorimel::buildMatrices(transitions).linkMatrix);
        std::printf("%zu\n", patterns.size());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "reference-count: %s\n", error.what());
        return 1;
    }
    return 0;
}
