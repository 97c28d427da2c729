// Prints a benchmark mechanism file by name, or the names when given none.
#include "mechanisms.h"

#include <cstdio>
#include <string_view>
#include <utility>

// Joins the three lists into one and scans it in order, so the first mechanism with the given name
// is printed.
int main(int argc, char* argv[]) {
    auto mechanisms = lorimel::bench::benchMechanisms();
    for (auto& mechanism : lorimel::bench::rateLawMechanisms())
        mechanisms.push_back(std::move(mechanism));
    for (auto& mechanism : lorimel::bench::compactMechanisms())
        mechanisms.push_back(std::move(mechanism));
    if (argc != 2) {
        // The name is a string_view, which promises no terminator, so its length is passed as the
        // precision.
        for (const auto& mechanism : mechanisms)
            std::printf("%.*s\n", static_cast<int>(mechanism.name.size()), mechanism.name.data());
        // Listing succeeds only when no name was given; extra arguments exit with 2.
        return argc == 1 ? 0 : 2;
    }
    for (const auto& mechanism : mechanisms) {
        if (mechanism.name == std::string_view(argv[1])) {
            std::fwrite(mechanism.text.data(), 1, mechanism.text.size(), stdout);
            return 0;
        }
    }
    std::fprintf(stderr, "make-mechanism: unknown mechanism \"%s\"\n", argv[1]);
    return 2;
}
