// lorimel-cli on inputs whose steps would outgrow memory, run under a hard address-space limit
// (prlimit --as): each ends within the budget, or refuses with "Not Enough Memory" or "Invalid
// Input File" and exit status 1, never with an abort. AddressSanitizer reserves terabytes of
// address space, so these run only in a build without it (the sanitizer run skips them by
// their label, memory_limit, and they skip themselves there too).
#include "tests/common/case_name.h"
#include "tests/common/ladder_mechanism.h"
#include "tests/common/program_run.h"
#include "tests/common/sanitizer_build.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace lorimel {
namespace {

const std::string cli = LORIMEL_PROGRAM_DIR "/lorimel-cli";

// The limit every case runs under: some 1 GB of address space, of which the program and Qt
// take a few hundred MB.
constexpr rlim_t addressLimit = rlim_t{1} << 30;

// Every pair of states joined both ways, `parallel` transitions each way, names of
// `nameBytes` bytes.
std::string complete(int states, int parallel, std::size_t nameBytes) {
    std::string text;
    for (int a = 1; a <= states; ++a)
        for (int b = 1; b <= states; ++b)
            for (int k = 0; a != b && k < parallel; ++k) {
                std::string name = "k";
                name.append(std::to_string(a)).append(1, '_').append(std::to_string(b));
                name.append(1, '_').append(std::to_string(k));
                name.resize(std::max(name.size(), nameBytes), 'x');
                text.append(std::to_string(a)).append(1, ' ').append(std::to_string(b));
                text.append(1, ' ').append(name).append(1, '\n');
            }
    return text;
}

// One-way steps around a ring of 200 states, each state with one more step to another: the
// patterns cannot be counted ahead, and the merge of the link rows grows past any memory.
std::string oneWayRing() {
    std::string text;
    std::uint32_t seed = 1;
    for (int state = 1; state <= 200; ++state) {
        text += std::to_string(state) + ' ' + std::to_string(state % 200 + 1) + " k\n";
        seed = seed * 1103515245u + 12345u;
        const int other = static_cast<int>(seed >> 16) % 200 + 1;
        if (other != state)
            text += std::to_string(state) + ' ' + std::to_string(other) + " j\n";
    }
    return text;
}

struct MemoryCase {
    const char* name;
    std::vector<std::string> options;
    std::function<std::string()> mechanism;
    int exitStatus;
    const char* errStart; // what stderr begins with; nullptr: empty
};

class CliMemory : public testing::TestWithParam<MemoryCase> {
protected:
    void SetUp() override {
#ifdef LORIMEL_ADDRESS_SANITIZER
        GTEST_SKIP() << "an address-space limit breaks AddressSanitizer";
#endif
        std::string pattern = testing::TempDir() + "lorimel_memory_XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        if (!folder_.empty())
            std::system(("rm -rf '" + folder_ + "'").c_str());
    }
    std::string folder_;
};

TEST_P(CliMemory, EndsWithinTheLimitOrSaysSo) {
    const MemoryCase& c = GetParam();
    const std::string file = folder_ + "/mechanism.txt";
    std::ofstream(file, std::ios::binary) << c.mechanism();
    std::vector<std::string> arguments{cli};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    arguments.push_back(file);
    const ProgramRun run = runProgram(arguments, [] {
        // What is printed goes nowhere: only the outcome counts.
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        const rlimit limit{addressLimit, addressLimit};
        setrlimit(RLIMIT_AS, &limit);
    });
    EXPECT_EQ(run.exitStatus, c.exitStatus) << run.err.substr(0, 500);
    if (c.errStart == nullptr)
        EXPECT_EQ(run.err, "");
    else
        EXPECT_EQ(run.err.rfind(c.errStart, 0), 0u) << run.err.substr(0, 500);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, CliMemory,
    testing::Values(
        // 2.1 million patterns: their text, some 130 MB of bytes, is printed as it is made.
        MemoryCase{"PatternTextOfALadder",
                   {"--show", "patterns"},
                   [] { return ladderMechanism(12); },
                   0,
                   nullptr},
        // Names of 128 KB: a term is half a megabyte, the script 320 MB, and the pieces of it
        // in flight must fit.
        MemoryCase{
            "LongNames", {}, [] { return complete(5, 1, 1 << 17); }, 0, "lorimel-cli: warning:"},
        // A factor of 400 parallel names: the script is far larger than its lines suggest.
        MemoryCase{"VerifyManyParallelTransitions",
                   {"--verify"},
                   [] { return complete(7, 400, 8); },
                   1,
                   "Not Enough Memory\n"},
        // 64 MB of line feeds would take 2 GB of line objects: refused before it is split.
        MemoryCase{"FileOfLineFeeds",
                   {},
                   [] { return std::string(std::size_t{64} << 20, '\n'); },
                   1,
                   "Invalid Input File\n"},
        MemoryCase{"OneWayRingCount", {"--show", "count"}, oneWayRing, 1, "Not Enough Memory\n"}),
    CaseName());

} // namespace
} // namespace lorimel
