#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace lorimel {

// The texts in flight per worker thread of produceInOrder.
inline constexpr std::size_t textsPerWorker = 4;

// Makes the texts of items 0 .. count - 1 with produce(item, worker, text) on `workers` threads
// (worker is 0 .. workers - 1, for per-thread scratch) and hands them to consume in item order,
// on the calling thread, holding only a few texts per worker at a time. With one worker
// everything runs on the calling thread, and so with fewer workers when the system cannot start
// as many threads (with none, on the calling thread alone). An exception of produce or consume
// stops the work and is raised again once every thread has ended.
void produceInOrder(std::size_t count, unsigned workers,
                    const std::function<void(std::size_t, unsigned, std::string&)>& produce,
                    const std::function<void(std::string_view)>& consume);

} // namespace lorimel
