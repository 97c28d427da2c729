#include "mechanisms.h"

#include <utility>

namespace lorimel::bench {

namespace {

// Writes each step as two lines, forward then back, naming rates by line number.
class MechanismText {
public:
    void step(int a, int b) {
        line(a, b);
        line(b, a);
    }
    void oneWay(int from, int to) { line(from, to); }
    // A step whose forward direction binds `forward` and whose reverse binds `reverse` (either
    // may be empty): the rate field carries the species, k3*B.
    void stepWith(int a, int b, const std::string& forward, const std::string& reverse) {
        line(a, b, forward);
        line(b, a, reverse);
    }
    std::string take() { return std::move(text_); }

private:
    void line(int from, int to, const std::string& species = {}) {
        text_ += std::to_string(from) + ' ' + std::to_string(to) + " k" + std::to_string(++lines_) +
                 (species.empty() ? "" : "*" + species) + '\n';
    }
    std::string text_;
    int lines_ = 0;
};

} // namespace

std::string completeMechanism(int states) {
    MechanismText text;
    for (int a = 1; a <= states; ++a) {
        for (int b = a + 1; b <= states; ++b)
            text.step(a, b);
    }
    return text.take();
}

std::string ladderMechanism(int rungs) {
    // State 2c + 1 is the top and 2c + 2 the bottom of rung c.
    MechanismText text;
    for (int c = 0; c < rungs; ++c) {
        text.step(2 * c + 1, 2 * c + 2);
        if (c + 1 < rungs) {
            text.step(2 * c + 1, 2 * c + 3);
            text.step(2 * c + 2, 2 * c + 4);
        }
    }
    return text.take();
}

std::string cubeMechanism() {
    // Corner b (0..7, one bit per bound substrate) is state b + 1.
    MechanismText text;
    for (int corner = 0; corner < 8; ++corner) {
        for (int bit = 1; bit < 8; bit <<= 1) {
            if ((corner & bit) == 0)
                text.step(corner + 1, (corner | bit) + 1);
        }
    }
    return text.take();
}

std::string randomTerTerMechanism(bool irreversibleRelease) {
    // Binding corner b is state b + 1 (E is 1, EABC is 8); release corner p != 0 is state
    // p + 8 (EPQR is 15); both cubes share E.
    auto binding = [](int corner) { return corner + 1; };
    auto release = [](int corner) { return corner == 0 ? 1 : corner + 8; };
    MechanismText text;
    for (int corner = 0; corner < 8; ++corner) {
        for (int bit = 1; bit < 8; bit <<= 1) {
            if ((corner & bit) == 0)
                text.step(binding(corner), binding(corner | bit));
        }
    }
    text.step(binding(7), release(7));
    for (int corner = 7; corner > 0; --corner) {
        for (int bit = 1; bit < 8; bit <<= 1) {
            if ((corner & bit) == 0)
                continue;
            if (irreversibleRelease)
                text.oneWay(release(corner), release(corner & ~bit));
            else
                text.step(release(corner), release(corner & ~bit));
        }
    }
    return text.take();
}

std::string oneWayLadderMechanism(int rungs) {
    // State 2c + 1 is the top and 2c + 2 the bottom of rung c.
    MechanismText text;
    for (int c = 0; c < rungs; ++c) {
        text.oneWay(2 * c + 1, 2 * c + 2);
        if (c + 1 < rungs) {
            text.oneWay(2 * c + 1, 2 * c + 3);
            text.oneWay(2 * c + 2, 2 * c + 4);
        }
    }
    return text.take();
}

std::string cycleMechanism(int states, bool bothWays) {
    MechanismText text;
    for (int state = 1; state <= states; ++state) {
        const int next = state % states + 1;
        if (bothWays)
            text.step(state, next);
        else
            text.oneWay(state, next);
    }
    return text.take();
}

std::string randomTerTerRateMechanism() {
    // As randomTerTerMechanism, with A, B, C bound on the binding cube's bits 1, 2, 4 and P, Q,
    // R released along the release cube's (their rebinding carries them).
    auto binding = [](int corner) { return corner + 1; };
    auto release = [](int corner) { return corner == 0 ? 1 : corner + 8; };
    auto substrate = [](int bit) { return std::string(bit == 1 ? "A" : bit == 2 ? "B" : "C"); };
    auto product = [](int bit) { return std::string(bit == 1 ? "P" : bit == 2 ? "Q" : "R"); };
    MechanismText text;
    for (int corner = 0; corner < 8; ++corner) {
        for (int bit = 1; bit < 8; bit <<= 1) {
            if ((corner & bit) == 0)
                text.stepWith(binding(corner), binding(corner | bit), substrate(bit), {});
        }
    }
    text.step(binding(7), release(7));
    for (int corner = 7; corner > 0; --corner) {
        for (int bit = 1; bit < 8; bit <<= 1) {
            if ((corner & bit) != 0)
                text.stepWith(release(corner), release(corner & ~bit), {}, product(bit));
        }
    }
    return text.take();
}

std::vector<NamedMechanism> rateLawMechanisms() {
    std::vector<NamedMechanism> mechanisms;
    mechanisms.push_back({"orderedbibi-rate", "1 2 k1*A\n2 1 k2\n2 3 k3*B\n3 2 k4\n3 4 k5\n"
                                              "4 3 k6*P\n4 1 k7\n1 4 k8*Q\n"});
    mechanisms.push_back({"terter15-rate", randomTerTerRateMechanism()});
    return mechanisms;
}

std::vector<NamedMechanism> benchMechanisms() {
    std::vector<NamedMechanism> mechanisms;
    mechanisms.push_back({"complete7", completeMechanism(7)});
    mechanisms.push_back({"complete8", completeMechanism(8)});
    // Twelve states, two rails of six.
    mechanisms.push_back({"ladder6", ladderMechanism(6)});
    mechanisms.push_back({"ladder8", ladderMechanism(8)});
    mechanisms.push_back({"ladder10", ladderMechanism(10)});
    mechanisms.push_back({"ladder12", ladderMechanism(12)});
    mechanisms.push_back({"cube", cubeMechanism()});
    mechanisms.push_back({"terter15", randomTerTerMechanism()});
    mechanisms.push_back({"terter15_oneway", randomTerTerMechanism(true)});
    mechanisms.push_back({"oneway_ladder15", oneWayLadderMechanism(15)});
    mechanisms.push_back({"oneway_ladder19", oneWayLadderMechanism(19)});
    mechanisms.push_back({"cycle1000_oneway", cycleMechanism(1000, false)});
    mechanisms.push_back({"cycle1000", cycleMechanism(1000, true)});
    return mechanisms;
}

std::vector<NamedMechanism> compactMechanisms() {
    std::vector<NamedMechanism> mechanisms;
    mechanisms.push_back({"ladder14", ladderMechanism(14)});
    mechanisms.push_back({"complete60", completeMechanism(60)});
    mechanisms.push_back({"complete100", completeMechanism(100)});
    return mechanisms;
}

} // namespace lorimel::bench
