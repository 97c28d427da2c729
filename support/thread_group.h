#pragma once

#include <functional>
#include <thread>
#include <vector>

namespace lorimel {

// Threads started together and joined together: the one place that starts worker threads.
class ThreadGroup {
public:
    ThreadGroup() = default;
    // Waits for every thread of the group.
    ~ThreadGroup();
    ThreadGroup(const ThreadGroup&) = delete;
    ThreadGroup& operator=(const ThreadGroup&) = delete;

    // Starts run(worker) on a thread of its own for each worker first .. first + count - 1, as
    // many as the system gives (it may refuse more threads at a process limit), and returns how
    // many started: those are the workers first .. first + started - 1. Each thread runs a copy
    // of `run`, which must not throw.
    unsigned start(unsigned first, unsigned count, const std::function<void(unsigned)>& run);

    // Waits for every thread of the group to end.
    void join();

private:
    std::vector<std::thread> threads_;
};

} // namespace lorimel
