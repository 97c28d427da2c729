/*
 * Runs one callable on a one-thread group and hands its exception to the caller of join.
 */
#include "background_task.h"

#include <utility>

namespace lorimel {

bool BackgroundTask::start(std::function<void()> work) {
    if (started_)
        return false;
    work_ = std::move(work);
    started_ = thread_.start(0, 1, [this](unsigned) {
        try {
            work_();
        } catch (...) {
            failure_ = std::current_exception();
        }
    }) == 1;
    return started_;
}

void BackgroundTask::join() {
    thread_.join();
    // Read only after the thread has ended, so failure_ needs no lock.
    if (std::exception_ptr failure = std::exchange(failure_, nullptr))
        std::rethrow_exception(failure);
}

} // namespace lorimel
