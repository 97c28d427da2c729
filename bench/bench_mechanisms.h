#pragma once

#include <string>
#include <vector>

namespace lorimel::bench {

// Mechanism files, as lines, of the shapes that the benchmarks time. Every step is listed in
// both directions.

// Every pair of the n states joined.
inline std::vector<std::string> completeMechanism(int n) {
    std::vector<std::string> lines;
    int rate = 0;
    for (int a = 1; a <= n; ++a) {
        for (int b = a + 1; b <= n; ++b) {
            ++rate;
            lines.push_back(std::to_string(a) + " " + std::to_string(b) + " k" +
                            std::to_string(rate));
            lines.push_back(std::to_string(b) + " " + std::to_string(a) + " km" +
                            std::to_string(rate));
        }
    }
    return lines;
}

// Two rails of `rungs` states each, joined along each rail and across every rung.
inline std::vector<std::string> ladderMechanism(int rungs) {
    std::vector<std::string> lines;
    int rate = 0;
    auto step = [&](int a, int b) {
        ++rate;
        lines.push_back(std::to_string(a) + " " + std::to_string(b) + " k" + std::to_string(rate));
        lines.push_back(std::to_string(b) + " " + std::to_string(a) + " km" +
                        std::to_string(rate));
    };
    for (int r = 1; r <= rungs; ++r) {
        step(r, rungs + r);
        if (r < rungs) {
            step(r, r + 1);
            step(rungs + r, rungs + r + 1);
        }
    }
    return lines;
}

} // namespace lorimel::bench
