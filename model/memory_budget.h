#pragma once

#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>

namespace lorimel {

// How many bytes one derivation may set aside for data whose size grows with the input: half of
// the memory the machine has available, or of the address space a limit (ulimit -v) leaves. On a
// system that overcommits, an allocation far beyond the machine's memory does not fail but gets
// the process killed later, so sizes are checked against this before anything is allocated.
std::uint64_t memoryBudgetBytes();

// Raised by a size check that the memory budget cannot meet. It is a std::bad_alloc, so callers
// that only know the standard family treat it as running out of memory; what() says what was
// too large.
class MemoryBudgetExceeded : public std::bad_alloc {
public:
    explicit MemoryBudgetExceeded(const std::string& what) : what_(what) {}
    const char* what() const noexcept override { return what_.what(); }

private:
    std::runtime_error what_; // holds the text with a copy that cannot throw
};

// Throws MemoryBudgetExceeded when `count` items of `bytesEach` bytes would not fit the budget.
void checkMemoryBudget(long double count, long double bytesEach, std::string_view what);

} // namespace lorimel
