#pragma once

#include <cstddef>
#include <functional>

namespace lorimel {

// Runs work(item, worker) once for each item 0 .. count - 1, the items handed out one at a time
// to `workers` threads, the calling thread among them (worker is 0 .. workers - 1, for
// per-worker scratch; one call at a time per worker). With one worker, or at most one item,
// everything runs on the calling thread; where the system cannot start as many threads, the
// ones that run share the items. The first exception of `work` stops the other workers before
// their next item and is raised again once every thread has ended.
void parallelFor(std::size_t count, unsigned workers,
                 const std::function<void(std::size_t item, unsigned worker)>& work);

} // namespace lorimel
