#pragma once

#include <flint/flint.h>

namespace lorimel {

// FLINT keeps caches for each thread (primes, scratch space) until flint_cleanup runs on that
// thread. The rate law's worker threads end with each rate law, so each frees its own as it
// ends; every FLINT wrapper calls this before its first FLINT call on a thread.
inline void releaseFlintCachesWhenThreadEnds() {
    struct ThreadCaches {
        ThreadCaches() = default;
        ThreadCaches(const ThreadCaches&) = delete;
        ThreadCaches& operator=(const ThreadCaches&) = delete;
        ~ThreadCaches() { flint_cleanup(); }
    };
    thread_local ThreadCaches caches;
    static_cast<void>(caches);
}

} // namespace lorimel
