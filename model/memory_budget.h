#pragma once

#include <cstdint>
#include <new>

namespace lorimel {

// How many bytes one derivation may set aside for data whose size grows with the input. On a
// system that overcommits, an allocation far beyond the machine's memory does not fail but gets
// the process killed later, so sizes are checked against this before anything is allocated.
std::uint64_t memoryBudgetBytes();

// Raised by a size check that the memory budget cannot meet.
class MemoryBudgetExceeded : public std::bad_alloc {
public:
    MemoryBudgetExceeded(const char* what) : what_(what) {}
    const char* what() const noexcept override { return what_; }

private:
    const char* what_;
};

// Throws MemoryBudgetExceeded when `count` items of `bytesEach` bytes would not fit the budget.
void checkMemoryBudget(long double count, long double bytesEach, const char* what);

} // namespace lorimel
