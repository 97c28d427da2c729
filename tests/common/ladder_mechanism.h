#pragma once

#include <string>
#include <utility>

namespace lorimel {

// The text of a 2 x `rungs` ladder: state 2r + 1 is the top and 2r + 2 the bottom of rung r,
// each rung joined to the next along both rails, every step listed forward then back, line i
// naming its rate constant k<i>.
inline std::string ladderMechanism(int rungs) {
    std::string text;
    int line = 0;
    auto step = [&](int a, int b) {
        for (auto [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
            text += std::to_string(from) + ' ' + std::to_string(to) + " k";
            text += std::to_string(++line) + '\n';
        }
    };
    for (int rung = 0; rung < rungs; ++rung) {
        step(2 * rung + 1, 2 * rung + 2);
        if (rung + 1 < rungs) {
            step(2 * rung + 1, 2 * rung + 3);
            step(2 * rung + 2, 2 * rung + 4);
        }
    }
    return text;
}

} // namespace lorimel
