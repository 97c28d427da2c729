#include "worker_count.h"

#include <algorithm>
#include <thread>

namespace lorimel {

unsigned workerThreads(unsigned limit) {
    // hardware_concurrency() is 0 where the machine does not tell.
    return std::clamp(std::thread::hardware_concurrency(), 1u, std::max(limit, 1u));
}

} // namespace lorimel
