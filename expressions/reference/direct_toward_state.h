#pragma once

#include "model/directed_link.h"

#include <cstdint>
#include <vector>

namespace lorimel {

// Directed links in an order that matters: entries are appended at the end and removed from the
// middle, and the others keep their order.
using EdgeList = std::vector<DirectedLink>;

// Chooses, from the candidate links of one pattern, the links that lead toward `target`: first
// those into the target in candidate order, then, state by state as they become attached, the
// links into each attached state from states not yet attached. Stops when no candidate leaves
// an attached state. Empties `candidates`; returns the chosen links in the order chosen. Every
// chosen link leads into the target or into a state attached before it.
EdgeList directTowardState(EdgeList& candidates, std::int32_t target);

} // namespace lorimel
