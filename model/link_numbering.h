#pragma once

#include "transition.h"

namespace lorimel {

// Gives every transition the number of its link: the unordered pair of its two states, numbered
// from 1 in ascending order of the pairs (smaller magnitude first, then compared as signed
// integers). The forward and reverse transitions of a step share a number; so do repeated lines
// of one direction. Order, states and names stay as they are.
void numberLinks(TransitionList& transitions);

} // namespace lorimel
