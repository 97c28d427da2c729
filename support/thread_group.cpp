#include "thread_group.h"

#include <system_error>

namespace lorimel {

ThreadGroup::~ThreadGroup() {
    join();
}

unsigned ThreadGroup::start(unsigned first, unsigned count,
                            const std::function<void(unsigned)>& run) {
    unsigned started = 0;
    threads_.reserve(threads_.size() + count);
    for (; started < count; ++started) {
        try {
            threads_.emplace_back([run, worker = first + started] { run(worker); });
        } catch (const std::system_error&) {
            break; // the system gives no more threads: those that run do the work
        }
    }
    return started;
}

void ThreadGroup::join() {
    for (std::thread& thread : threads_)
        thread.join();
    threads_.clear();
}

} // namespace lorimel
