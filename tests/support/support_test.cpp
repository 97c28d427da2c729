// The small shared helpers of support/.
#include "support/background_task.h"
#include "support/identifier_characters.h"
#include "support/magnitude.h"
#include "support/ordered_work.h"
#include "support/parallel_for.h"
#include "support/quoted.h"
#include "support/script_operators.h"
#include "support/short_copy.h"
#include "support/union_find.h"
#include "support/worker_count.h"
#include "support/worker_scratch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace lorimel {
namespace {

// The result is unsigned because the lowest value has no positive counterpart in 32 signed bits:
// negating -2147483648 as an int would overflow, while 2147483648 fits an unsigned.
TEST(Magnitude, IsDefinedForEveryValue) {
    EXPECT_EQ(magnitude(0), 0u);
    EXPECT_EQ(magnitude(7), 7u);
    EXPECT_EQ(magnitude(-7), 7u);
    EXPECT_EQ(magnitude(std::numeric_limits<std::int32_t>::max()), 2147483647u);
    EXPECT_EQ(magnitude(std::numeric_limits<std::int32_t>::min()), 2147483648u);
}

// Only ASCII letters count. The two bytes of an accented letter in UTF-8 make a name not plain, as
// do a leading digit, an inner space or minus, and an empty name.
TEST(PlainIdentifier, IsALetterOrUnderscoreThenWordCharacters) {
    for (const char* name : {"E", "k1", "_x", "EA_2"})
        EXPECT_TRUE(isPlainIdentifier(name)) << name;
    for (const char* name : {"", "1k", "k-1", "k 1", "k\xC3\xA9"})
        EXPECT_FALSE(isPlainIdentifier(name)) << name;
}

TEST(Quoted, KeepsEveryByte) {
    EXPECT_EQ(quoted(""), "\"\"");
    EXPECT_EQ(quoted("k-1"), "\"k-1\"");
    // The length 4 takes in the NUL, which would otherwise end the text after the a. The inner
    // quote is not escaped, so the result is those 4 bytes and the two outer quotes, 6 in all.
    EXPECT_EQ(quoted(std::string_view("a\0\"b", 4)), std::string("\"a\0\"b\"", 6));
}

TEST(ScriptOperators, AreTheScriptsPunctuation) {
    for (char c : std::string_view("*+/()=;,[]%"))
        EXPECT_TRUE(isScriptOperator(c)) << c;
    // Minus, dot and caret can look like operators but are not in the set, and neither are blanks
    // or the apostrophe.
    for (char c : std::string_view("k1_-.^ \t'"))
        EXPECT_FALSE(isScriptOperator(c)) << c;
    // Asked on its own because a search through a NUL-terminated list, such as strchr makes, would
    // find the terminator and answer yes.
    EXPECT_FALSE(isScriptOperator('\0'));
}

TEST(CopyShort, CopiesEveryLengthExactly) {
    // Every length around the boundaries of its fixed-size moves, into a buffer whose bytes
    // beyond the copy must stay as they were.
    const std::string source = "abcdefghijklmnopqrstuvwxyz0123456789";
    // The longest copy, 33 bytes, is still shorter than the 36 of the source and leaves 7 dots in
    // the buffer to show a write past the end.
    for (std::size_t length = 0; length <= 33; ++length) {
        std::string buffer(40, '.');
        char* end = copyShort(buffer.data(), std::string_view(source).substr(0, length));
        // The returned pointer stands just past the last byte copied, where a caller can go on
        // writing; for length 0 it is the start.
        EXPECT_EQ(end, buffer.data() + length);
        EXPECT_EQ(buffer, source.substr(0, length) + std::string(40 - length, '.'))
            << "length " << length;
    }
}

// Five single sets and three joins that succeed leave two: 0, 1, 2 and 3 together, and 4 alone.
TEST(UnionFind, JoinsCountsAndUndoesInReverse) {
    UnionFind sets(5);
    EXPECT_EQ(sets.sets(), 5u);
    EXPECT_TRUE(sets.join(0, 1));
    EXPECT_TRUE(sets.join(2, 3));
    EXPECT_TRUE(sets.join(1, 3));
    EXPECT_FALSE(sets.join(0, 2)); // one set already: nothing to undo for it
    EXPECT_EQ(sets.sets(), 2u);
    EXPECT_EQ(sets.find(0), sets.find(3));
    // Takes back join(1, 3), the last that changed anything. Had the refused join(0, 2) been
    // recorded, this undo would be spent on it and 0 and 3 would stay together.
    sets.undo();
    EXPECT_NE(sets.find(0), sets.find(3));
    EXPECT_EQ(sets.find(2), sets.find(3));
    // Two more undos match the two joins still standing, 2 with 3 and then 0 with 1, after which
    // each element is its own representative again.
    sets.undo();
    sets.undo();
    EXPECT_EQ(sets.sets(), 5u);
    for (std::size_t k = 0; k < 5; ++k)
        EXPECT_EQ(sets.find(k), k);
}

TEST(WorkerThreads, StayBetweenOneAndTheLimit) {
    EXPECT_EQ(workerThreads(0), 1u);
    EXPECT_EQ(workerThreads(1), 1u);
    // With the limit out of the way this is the number the function settles on for this machine,
    // so the checks below hold whatever machine runs them.
    const unsigned all = workerThreads(std::numeric_limits<unsigned>::max());
    EXPECT_GE(all, 1u);
    for (unsigned limit : {2u, 8u, 1000u})
        EXPECT_EQ(workerThreads(limit), std::min(all, limit)) << limit;
}

TEST(ParallelFor, RunsEveryItemOnceOnTheWorkersAsked) {
    struct Case {
        std::size_t count;
        unsigned workers;
    };
    // The cases take in no items at all, fewer items than workers, and 0 workers, which counts as
    // one.
    for (const Case c : {Case{0, 4}, Case{1, 4}, Case{3, 8}, Case{500, 0}, Case{500, 1},
                         Case{2000, 3}, Case{2000, 8}}) {
        std::vector<std::atomic<int>> runs(c.count);
        // Guards the set of worker numbers, which several threads insert into. The run counters
        // are atomic and need no lock.
        std::mutex mutex;
        std::set<unsigned> workers;
        parallelFor(c.count, c.workers, [&](std::size_t item, unsigned worker) {
            ++runs[item];
            const std::lock_guard lock(mutex);
            workers.insert(worker);
        });
        for (std::size_t item = 0; item < c.count; ++item)
            EXPECT_EQ(runs[item], 1) << c.count << " items, " << c.workers << " workers: " << item;
        // Worker numbers index scratch: below the workers asked and the items there are.
        const std::size_t most = std::min<std::size_t>(std::max(c.workers, 1u), c.count);
        // The set is ordered, so rbegin is the highest number seen. With 3 items and 8 workers it
        // must be below 3. With no items the set is empty, and that is tested first because rbegin
        // then has nothing to point at.
        EXPECT_TRUE(workers.empty() || *workers.rbegin() < most) << c.count << ", " << c.workers;
    }
}

TEST(ParallelFor, RunsOnTheCallingThreadWithOneWorkerOrOneItem) {
    struct Case {
        std::size_t count;
        unsigned workers;
    };
    const std::thread::id caller = std::this_thread::get_id();
    // Two ways to end up with a single worker: asking for 1 or 0, or having one item however many
    // workers are asked for.
    for (const Case c : {Case{100, 1}, Case{100, 0}, Case{1, 8}}) {
        bool elsewhere = false;
        parallelFor(c.count, c.workers, [&](std::size_t, unsigned worker) {
            elsewhere = elsewhere || worker != 0 || std::this_thread::get_id() != caller;
        });
        EXPECT_FALSE(elsewhere) << c.count << ", " << c.workers;
    }
}

TEST(ParallelFor, FirstExceptionStopsTheOthersAndIsRaisedOnceAllEnded) {
    for (unsigned workers : {1u, 4u}) {
        constexpr std::size_t count = 1'000'000;
        std::atomic<std::size_t> ran{0};
        std::atomic<int> running{0};
        EXPECT_THROW(parallelFor(count, workers,
                                 [&](std::size_t item, unsigned) {
                                     ++running;
                                     ++ran;
                                     // An early item fails, so nearly the whole million is still
                                     // to come. It leaves the running count before it throws;
                                     // otherwise the count could not return to zero.
                                     if (item == 10) {
                                         --running;
                                         throw std::runtime_error("item failed");
                                     }
                                     --running;
                                 }),
                     std::runtime_error);
        // Every worker has ended, and none went on through the rest of the items.
        EXPECT_EQ(running, 0) << workers;
        // The bound is loose on purpose: other workers may finish some items before they notice
        // the failure, but not half a million.
        EXPECT_LT(ran, count / 2) << workers;
    }
}

TEST(BackgroundTask, RunsBesideTheCallerAndHandsOnItsError) {
    BackgroundTask task;
    EXPECT_FALSE(task.started());
    // A plain variable is enough: the task writes it, and it is read only after join, which orders
    // the two threads.
    std::thread::id ranOn;
    ASSERT_TRUE(task.start([&] {
        ranOn = std::this_thread::get_id();
        throw std::runtime_error("search failed");
    }));
    EXPECT_TRUE(task.started());
    // The task's exception is caught on its own thread and raised again here, on the thread that
    // joins.
    EXPECT_THROW(task.join(), std::runtime_error);
    EXPECT_NE(ranOn, std::this_thread::get_id());
    EXPECT_NO_THROW(task.join());    // the error is handed on once
    EXPECT_FALSE(task.start([] {})); // one task per BackgroundTask
}

TEST(BackgroundTask, WaitsForTheWorkWhenDestroyed) {
    std::atomic<bool> done{false};
    {
        // The sleep makes it likely that the work is still going on when the block ends, so done
        // can be relied on afterwards only because the destructor waits.
        BackgroundTask task;
        ASSERT_TRUE(task.start([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            done = true;
        }));
    }
    EXPECT_TRUE(done);
    {
        // No expectation follows, as reaching the end of the block is the check: an exception
        // leaving the thread itself, or thrown from the destructor, would end the program through
        // std::terminate.
        BackgroundTask task;
        // An error nobody asks for goes with the task.
        ASSERT_TRUE(task.start([] { throw std::runtime_error("unread"); }));
    }
}

TEST(WorkerScratch, MakesEachWorkersScratchOnceUntilReset) {
    WorkerScratch<std::vector<int>> scratch;
    scratch.reset(2);
    // The arguments after the worker number go to the constructor, here a vector of three sevens.
    std::vector<int>& first = scratch.of(0, 3, 7);
    EXPECT_EQ(first, std::vector<int>(3, 7));
    // Marks the scratch, so that the size of 4 below tells it from one newly made with 3 or 5
    // elements.
    first.push_back(1);
    EXPECT_EQ(&scratch.of(0, 5, 5), &first); // kept, not made again
    EXPECT_EQ(scratch.of(0).size(), 4u);
    EXPECT_EQ(scratch.of(1, 2, 9), std::vector<int>(2, 9));
    // Drops what was made, so the next call for worker 0 uses its arguments again. The reference
    // first is not used past this point.
    scratch.reset(1);
    EXPECT_EQ(scratch.of(0, 1, 4), std::vector<int>(1, 4));
}

TEST(ProduceInOrder, HandsTextsOnInItemOrder) {
    for (unsigned workers : {1u, 3u, 8u}) {
        // The consumer appends to this string without a lock, so it relies on being handed one
        // text at a time.
        std::string joined;
        produceInOrder(
            500, workers,
            [](std::size_t item, unsigned, std::string& text) {
                // Uneven work lets later items finish first.
                if (item % 7 == 0)
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                // Assigned rather than appended, so the result does not depend on what the string
                // held before.
                text = std::to_string(item) + ',';
            },
            [&](std::string_view text) { joined += text; });
        std::string expected;
        for (int item = 0; item < 500; ++item)
            expected += std::to_string(item) + ',';
        EXPECT_EQ(joined, expected) << workers;
    }
}

TEST(ProduceInOrder, RaisesWhatAWorkerOrTheConsumerRaises) {
    for (unsigned workers : {1u, 4u}) {
        EXPECT_THROW(produceInOrder(
                         1000, workers,
                         [](std::size_t item, unsigned, std::string&) {
                             // Fails well into the run, after earlier items may already have been
                             // handed on; the error must still reach the caller with its own type.
                             if (item == 300)
                                 throw std::bad_alloc();
                         },
                         [](std::string_view) {}),
                     std::bad_alloc);
        std::size_t consumed = 0;
        EXPECT_THROW(produceInOrder(
                         1000, workers, [](std::size_t, unsigned, std::string&) {},
                         [&](std::string_view) {
                             // The tenth text makes the consumer fail. The count must stay at
                             // exactly 10 afterwards: texts the workers have ready by then are not
                             // handed on.
                             if (++consumed == 10)
                                 throw std::runtime_error("output failed");
                         }),
                     std::runtime_error);
        EXPECT_EQ(consumed, 10u);
    }
}

} // namespace
} // namespace lorimel
