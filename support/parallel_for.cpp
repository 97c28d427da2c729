/*
 * Shares the items of a loop among threads through one atomic counter. The calling thread works as
 * worker 0 beside the helpers and joins them before it reads the stored exception.
 */
#include "parallel_for.h"

#include "thread_group.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>

namespace lorimel {

void parallelFor(std::size_t count, unsigned workers,
                 const std::function<void(std::size_t item, unsigned worker)>& work) {
    workers = static_cast<unsigned>(std::min<std::size_t>(std::max(workers, 1u), count));
    if (workers <= 1) {
        for (std::size_t item = 0; item < count; ++item)
            work(item, 0);
        return;
    }
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stop{false};
    std::exception_ptr failure;
    std::mutex failureMutex;
    const std::function<void(unsigned)> run = [&](unsigned worker) {
        try {
            for (std::size_t item = next++; item < count && !stop; item = next++)
                work(item, worker);
        } catch (...) {
            const std::lock_guard lock(failureMutex);
            if (!failure)
                failure = std::current_exception();
            stop = true;
        }
    };
    // Declared after the counter, the flag and the exception that the threads use by reference, so
    // that leaving early still joins the threads before those objects are destroyed.
    ThreadGroup helpers;
    helpers.start(1, workers - 1, run);
    run(0);
    helpers.join();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace lorimel
