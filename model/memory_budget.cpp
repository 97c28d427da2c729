#include "memory_budget.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <string>

#include <sys/resource.h>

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

// A value of /proc/self/status in bytes (VmSize: the address space in use), 0 if absent.
std::uint64_t processStatusBytes(const std::string& wanted) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(wanted, 0) == 0)
            return std::stoull(line.substr(wanted.size())) * 1024;
    }
    return 0;
}

// What is left of the address space or data limit (ulimit -v, prlimit --as): past it every
// allocation fails, whatever the machine has free.
std::uint64_t addressSpaceLeft() {
    std::uint64_t left = std::numeric_limits<std::uint64_t>::max();
    for (const int resource : {RLIMIT_AS, RLIMIT_DATA}) {
        rlimit limit{};
        if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
            continue;
        const std::uint64_t used = processStatusBytes("VmSize:");
        left = std::min<std::uint64_t>(left, limit.rlim_cur > used ? limit.rlim_cur - used : 0);
    }
    return left;
}

} // namespace

std::uint64_t memoryBudgetBytes() {
    // Half of what is available leaves room for the texts built from the data and for the
    // rest of the system.
    static const std::uint64_t budget = [] {
        std::uint64_t available = availableMemoryBytes();
        if (available == 0)
            available = 2 * fallbackBudget;
        return std::min(available, addressSpaceLeft()) / 2;
    }();
    return budget;
}

void checkMemoryBudget(long double count, long double bytesEach, std::string_view what) {
    if (count * bytesEach > static_cast<long double>(memoryBudgetBytes()))
        throw MemoryBudgetExceeded(std::string(what));
}

} // namespace lorimel
