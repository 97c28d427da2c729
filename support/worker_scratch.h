#pragma once

#include <memory>
#include <utility>
#include <vector>

namespace lorimel {

// The scratch of each worker thread of a TermSource, made by that worker the first time it asks
// for it. Its arrays then come from the memory the allocator keeps for the worker's thread; made
// on the calling thread before the workers start, the workers' arrays would lie side by side
// there, on cache lines that they all write.
template <typename Scratch> class WorkerScratch {
public:
    // Forgets the scratch of earlier workers and makes room for `workers` of them.
    void reset(unsigned workers) {
        scratch_.clear();
        scratch_.resize(workers);
    }

    // The scratch of `worker`, made from `arguments` on its first call. Each worker asks from one
    // thread at a time.
    template <typename... Arguments> Scratch& of(unsigned worker, Arguments&&... arguments) {
        std::unique_ptr<Scratch>& scratch = scratch_[worker];
        if (!scratch)
            scratch = std::make_unique<Scratch>(std::forward<Arguments>(arguments)...);
        return *scratch;
    }

private:
    std::vector<std::unique_ptr<Scratch>> scratch_;
};

} // namespace lorimel
