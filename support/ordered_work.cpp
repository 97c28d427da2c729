#include "ordered_work.h"

#include "thread_group.h"

#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <vector>

namespace lorimel {

namespace {

// The texts in flight: item k lives in slot k % slots until it is consumed.
class TextWindow {
public:
    TextWindow(std::size_t count, std::size_t slots)
        : count_(count), texts_(slots), ready_(slots, false),
          slotFree_(std::make_unique<std::condition_variable[]>(slots)) {}

    // The next item for a worker, waiting until its slot is free; count when none is left.
    std::size_t take() {
        std::unique_lock lock(mutex_);
        if (stopped_ || next_ >= count_)
            return count_;
        const std::size_t item = next_++;
        slotFree_[item % texts_.size()].wait(
            lock, [&] { return stopped_ || item < consumed_ + texts_.size(); });
        return stopped_ ? count_ : item;
    }

    std::string& slot(std::size_t item) { return texts_[item % texts_.size()].text; }

    void finish(std::size_t item) {
        {
            std::lock_guard lock(mutex_);
            ready_[item % texts_.size()] = true;
        }
        textReady_.notify_all();
    }

    // Waits for the item's text; false once stopped.
    bool await(std::size_t item) {
        std::unique_lock lock(mutex_);
        textReady_.wait(lock, [&] { return stopped_ || ready_[item % texts_.size()]; });
        return !stopped_;
    }

    // Frees the item's slot for the item that many later. Only a worker waiting for that slot
    // is woken (fewer workers than slots: at most one): waking every waiting worker for each
    // text consumed cost each of them a switch for nothing, and the consumer the mutex.
    void release(std::size_t item) {
        {
            std::lock_guard lock(mutex_);
            ready_[item % texts_.size()] = false;
            texts_[item % texts_.size()].text.clear();
            consumed_ = item + 1;
        }
        slotFree_[item % texts_.size()].notify_all();
    }

    void stop(std::exception_ptr error) {
        {
            std::lock_guard lock(mutex_);
            if (!error_)
                error_ = error;
            stopped_ = true;
        }
        for (std::size_t slot = 0; slot < texts_.size(); ++slot)
            slotFree_[slot].notify_all();
        textReady_.notify_all();
    }

    std::exception_ptr error() {
        std::lock_guard lock(mutex_);
        return error_;
    }

private:
    // Each text on cache lines of its own, as the threads write them side by side.
    struct alignas(64) Text {
        std::string text;
    };

    const std::size_t count_;
    std::vector<Text> texts_;
    std::vector<bool> ready_;
    std::size_t next_ = 0;
    std::size_t consumed_ = 0;
    bool stopped_ = false;
    std::exception_ptr error_;
    std::mutex mutex_;
    std::unique_ptr<std::condition_variable[]> slotFree_; // by slot
    std::condition_variable textReady_;
};

} // namespace

void produceInOrder(std::size_t count, unsigned workers,
                    const std::function<void(std::size_t, unsigned, std::string&)>& produce,
                    const std::function<void(std::string_view)>& consume) {
    if (workers <= 1 || count <= 1) {
        std::string text;
        for (std::size_t item = 0; item < count; ++item) {
            text.clear();
            produce(item, 0, text);
            consume(text);
        }
        return;
    }

    TextWindow window(count, std::size_t{workers} * textsPerWorker);
    ThreadGroup producers;
    const unsigned started = producers.start(0, workers, [&](unsigned worker) {
        try {
            for (std::size_t item = window.take(); item < count; item = window.take()) {
                produce(item, worker, window.slot(item));
                window.finish(item);
            }
        } catch (...) {
            window.stop(std::current_exception());
        }
    });
    if (started == 0) {
        // Not one thread: the calling thread makes every text itself, as with one worker.
        produceInOrder(count, 1, produce, consume);
        return;
    }
    try {
        for (std::size_t item = 0; item < count && window.await(item); ++item) {
            consume(window.slot(item));
            window.release(item);
        }
    } catch (...) {
        window.stop(std::current_exception());
    }
    window.stop(nullptr);
    producers.join();
    if (std::exception_ptr error = window.error())
        std::rethrow_exception(error);
}

} // namespace lorimel
