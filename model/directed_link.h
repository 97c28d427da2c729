#pragma once

#include <cstdint>

namespace lorimel {

// A transition of a link read in one direction: the state it leaves and the state it enters.
struct DirectedLink {
    std::int32_t from = 0;
    std::int32_t to = 0;

    friend bool operator==(const DirectedLink&, const DirectedLink&) = default;
};

} // namespace lorimel
