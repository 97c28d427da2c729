#include "memory_budget.h"

#include <fstream>
#include <string>

namespace lorimel {

namespace {

// Used where the system does not say how much memory it has.
constexpr std::uint64_t fallbackBudget = std::uint64_t{4} << 30;

// The memory the system can give without swapping, from Linux's /proc/meminfo.
std::uint64_t availableMemoryBytes() {
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    std::uint64_t kibibytes = 0;
    std::string unit;
    while (meminfo >> key >> kibibytes >> unit) {
        if (key == "MemAvailable:")
            return kibibytes * 1024;
    }
    return 0;
}

} // namespace

std::uint64_t memoryBudgetBytes() {
    // Half of what is available leaves room for the texts built from the data and for the
    // rest of the system.
    static const std::uint64_t budget = [] {
        std::uint64_t available = availableMemoryBytes();
        return available == 0 ? fallbackBudget : available / 2;
    }();
    return budget;
}

void checkMemoryBudget(long double count, long double bytesEach, std::string_view what) {
    if (count * bytesEach > static_cast<long double>(memoryBudgetBytes()))
        throw MemoryBudgetExceeded(std::string(what));
}

} // namespace lorimel
