// Times the pattern generator against the literal merge algorithm on the mechanism files given,
// and checks that both give the same PatternList. Prints one line per file: the patterns, the
// median seconds of generate and of the merge reference, their ratio, the search alone, and the
// median seconds of generate and of the merge reference called again and again in one process
// (warm: the heap reuses the memory of the previous list, as in Google Benchmark's loop).
// generate and the merge reference are timed in turns, so that a shared machine's changes of
// speed fall on both alike.
//
// Each timed run is one call in a freshly forked process, as in a program that opens a file and
// runs it once: whether the list's memory is fresh from the system (and costs a page fault per
// page) or reused from the heap depends on what the lists of earlier runs left there, which a
// loop in one process would measure instead.
#include "model/link_numbering.h"
#include "model/matrices.h"
#include "model/mechanism_reader.h"
#include "model/transition_parser.h"
#include "patterns/merge_patterns.h"
#include "patterns/odd_draw_sets.h"
#include "patterns/pattern_generator.h"
#include "trees/tree_count.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The wall time of `run` in a child process; negative when the child failed.
double timeInChild(const std::function<void()>& run) {
    int channel[2];
    if (pipe(channel) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        const auto start = Clock::now();
        run();
        const double took = std::chrono::duration<double>(Clock::now() - start).count();
        const bool sent = write(channel[1], &took, sizeof took) == sizeof took;
        _exit(sent ? 0 : 1);
    }
    close(channel[1]);
    double took = -1;
    if (child < 0 || read(channel[0], &took, sizeof took) != sizeof took)
        took = -1;
    close(channel[0]);
    if (child > 0)
        waitpid(child, nullptr, 0);
    return took;
}

// The wall time of one call of `run` in this process.
double timeHere(const std::function<void()>& run) {
    const auto start = Clock::now();
    run();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

using Timer = double (*)(const std::function<void()>&);

double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The medians of `first` and of `second`, timed by `time` in blocks of three runs in turn,
// every other round `second` first: a shared machine's speed drifts over seconds, and turns
// make both see it alike. The runs of one block follow each other, since a fresh process's page
// faults cost more right after a run that freed much memory, as the merge reference's do. At
// least six runs of each, more while they take less than two seconds together. Negative when
// a run failed.
std::pair<double, double> alternateMedians(Timer time, const std::function<void()>& first,
                                           const std::function<void()>& second) {
    constexpr std::size_t block = 3;
    std::vector<double> firstTimes;
    std::vector<double> secondTimes;
    double total = 0;
    auto runBlock = [&](const std::function<void()>& run, std::vector<double>& times) {
        for (std::size_t k = 0; k < block; ++k) {
            const double took = time(run);
            if (took < 0)
                return false;
            times.push_back(took);
            total += took;
        }
        return true;
    };
    for (std::size_t round = 0; round < 2 || (total < 2.0 && firstTimes.size() < 30); ++round) {
        const bool ran = round % 2 == 0
                             ? runBlock(first, firstTimes) && runBlock(second, secondTimes)
                             : runBlock(second, secondTimes) && runBlock(first, firstTimes);
        if (!ran)
            return {-1, -1};
    }
    return {median(firstTimes), median(secondTimes)};
}

// The median of `run` alone in fresh processes: at least five runs, more while they take less
// than two seconds together.
double medianSeconds(const std::function<void()>& run) {
    std::vector<double> times;
    double total = 0;
    while (times.size() < 5 || (total < 2.0 && times.size() < 31)) {
        const double took = timeInChild(run);
        if (took < 0)
            return -1;
        times.push_back(took);
        total += took;
    }
    return median(times);
}

} // namespace

int main(int argc, char* argv[]) {
    int status = 0;
    for (int k = 1; k < argc; ++k) {
        lorimel::TransitionList transitions =
            lorimel::parseTransitions(lorimel::readMechanismLines(std::filesystem::path(argv[k])));
        lorimel::numberLinks(transitions);
        const lorimel::LinkMatrix links = lorimel::buildMatrices(transitions).linkMatrix;

        // The results are left to the child's exit: freeing them is not part of the work.
        const auto [fast, merge] = alternateMedians(
            timeInChild,
            [&] {
                (new lorimel::PatternGenerator)->generate(links, lorimel::estimatePatterns(links));
            },
            [&] { new lorimel::PatternList(lorimel::mergePatterns(links)); });

        const std::vector<lorimel::RowLinkList> rows = lorimel::rowLinkLists(links);
        const double search = medianSeconds([&] { lorimel::countOddDrawSets(rows); });

        // Warm: each called once before it is timed, so that the heap holds a list's memory.
        lorimel::PatternGenerator generator;
        lorimel::PatternList merged;
        auto generateAgain = [&] { generator.generate(links, lorimel::estimatePatterns(links)); };
        auto mergeAgain = [&] { merged = lorimel::mergePatterns(links); };
        generateAgain();
        mergeAgain();
        const auto [warmFast, warmMerge] = alternateMedians(timeHere, generateAgain, mergeAgain);
        const bool same = merged == generator.patterns();
        std::printf("%s %zu %.6f %.6f %.1f %.6f %.6f %.6f%s\n", argv[k], merged.size(), fast, merge,
                    merge / fast, search, warmFast, warmMerge, same ? "" : " DIFFERENT");
        if (!same || fast < 0 || merge < 0)
            status = 1;
    }
    return status;
}
