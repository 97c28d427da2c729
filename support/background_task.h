#pragma once

#include "thread_group.h"

#include <exception>
#include <functional>

namespace lorimel {

// One piece of work on a thread of its own, beside the caller's.
class BackgroundTask {
public:
    BackgroundTask() = default;
    // Waits for the work to end; an exception it raised is dropped.
    ~BackgroundTask() = default;
    BackgroundTask(const BackgroundTask&) = delete;
    BackgroundTask& operator=(const BackgroundTask&) = delete;

    // Starts `work` on a thread of its own, and returns whether it started: not when a task was
    // started before, nor when the system gives no thread (then `work` does not run).
    bool start(std::function<void()> work);

    // Whether a task was started.
    bool started() const { return started_; }

    // Waits for the work to end and raises again the exception it raised, once.
    void join();

private:
    std::function<void()> work_;
    std::exception_ptr failure_;
    bool started_ = false;
    // Last: joined first, before the work and its failure go.
    ThreadGroup thread_;
};

} // namespace lorimel
