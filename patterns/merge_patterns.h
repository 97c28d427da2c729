#pragma once

#include "model/matrices.h"
#include "pattern.h"

namespace lorimel {

// The pattern generator's results computed the literal way: seed a list with the links of the
// first row, then merge in one row after the other. Its partial lists can grow far beyond the
// result, so generate uses it only past 64 rows (see generate); the tests and benchmarks check
// and measure the generator against it.

// Extends every partial pattern by every row link it does not hold, sorts the candidates and
// lets equal candidates cancel in pairs: a set made an odd number of times stays once. Raises
// MemoryBudgetExceeded before making more candidates than the memory budget allows.
PatternList mergeRow(const PatternList& partial, const RowLinkList& row);

// The PatternList of the LinkMatrix by seedPatterns and mergeRow.
PatternList mergePatterns(const LinkMatrix& linkMatrix);

} // namespace lorimel
