// Random mechanism files for the property tests of the directed route and the verification.
#pragma once

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace lorimel::testing {

struct MechanismShape {
    int maxStates = 6;
    bool bothWays = true;    // every step between two states 1..n listed in both directions
    bool decorations = true; // self-transitions, states below 1, shared names, missing states
};

// The lines of a random mechanism file: random steps between states 1..n (some listed twice in
// one direction, a parallel transition), with the decorations that take no part in the trees.
inline std::vector<std::string> randomMechanism(std::mt19937& random, const MechanismShape& shape) {
    auto uniform = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    auto chance = [&](double p) { return std::bernoulli_distribution(p)(random); };

    const int n = uniform(1, shape.maxStates);
    // A state left out of every line keeps its number; the mechanism then has no steady state
    // of one class.
    const int missing = shape.decorations && n > 2 && chance(0.15) ? uniform(1, n - 1) : 0;
    std::vector<std::string> lines;
    int nameCount = 0;
    auto name = [&] {
        // Now and then a name that an earlier line already has.
        if (shape.decorations && nameCount > 0 && chance(0.1))
            return "k" + std::to_string(uniform(1, nameCount));
        return "k" + std::to_string(++nameCount);
    };
    auto add = [&](int from, int to) {
        lines.push_back(std::to_string(from) + " " + std::to_string(to) + " " + name());
    };

    const int steps = n == 1 ? 0 : uniform(n - 1, n * (n - 1) / 2 + 2);
    for (int s = 0; s < steps; ++s) {
        int from = uniform(1, n);
        int to = uniform(1, n - 1);
        if (to >= from)
            ++to;
        if (from == missing || to == missing)
            continue;
        add(from, to);
        if (shape.bothWays || chance(0.5))
            add(to, from);
        if (chance(0.15))
            add(from, to); // parallel
    }
    if (shape.decorations) {
        if (chance(0.3)) {
            const int state = uniform(1, n);
            if (state != missing)
                add(state, state);
        }
        if (chance(0.2))
            add(uniform(-2, 0), uniform(1, n));
        if (chance(0.1))
            add(uniform(1, n), 0);
    }
    if (lines.empty())
        add(n, n); // a file holds at least one line; this one names the highest state
    std::shuffle(lines.begin(), lines.end(), random);
    return lines;
}

} // namespace lorimel::testing
