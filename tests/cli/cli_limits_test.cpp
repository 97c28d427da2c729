// lorimel-cli against what a user can point it at: special files as output, file names that
// are not UTF-8, endless inputs, a closed standard output, too few threads, hostile names.
#include "tests/common/case_name.h"
#include "tests/common/program_run.h"
#include "tests/common/sanitizer_build.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <cstdlib>
#include <dirent.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace lorimel {
namespace {

const std::string cli = LORIMEL_PROGRAM_DIR "/lorimel-cli";

std::string example(const char* name) {
    return std::string(LORIMEL_SOURCE_DIR "/examples/") + name + ".txt";
}

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// What -o saves for examples/michaelis_menten.txt: the golden script, every CR LF as CR CR LF.
std::string savedMichaelisMenten() {
    std::string saved;
    for (char c : readBytes(LORIMEL_SOURCE_DIR "/tests/golden/michaelis_menten.script")) {
        if (c == '\n')
            saved += '\r';
        saved += c;
    }
    return saved;
}

mode_t modeOf(const std::string& path) {
    struct stat status {};
    return lstat(path.c_str(), &status) == 0 ? status.st_mode : 0;
}

// Every pair of `states` states joined both ways.
std::string completeMechanism(int states, const std::string& name = "k") {
    std::string text;
    for (int a = 1; a <= states; ++a)
        for (int b = 1; b <= states; ++b)
            if (a != b)
                text += std::to_string(a) + ' ' + std::to_string(b) + ' ' + name + '\n';
    return text;
}

class CliLimits : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = testing::TempDir() + "lorimel_limits_XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { std::system(("rm -rf '" + folder_ + "'").c_str()); }
    std::string path(const std::string& name) const { return folder_ + '/' + name; }
    const std::string& folder() const { return folder_; }
    // The names in the folder, other than those the test made: leftover temporary files.
    std::vector<std::string> leftovers(const std::vector<std::string>& made) const {
        std::vector<std::string> found;
        DIR* dir = opendir(folder_.c_str());
        for (dirent* entry = readdir(dir); entry != nullptr; entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != ".." &&
                std::find(made.begin(), made.end(), name) == made.end())
                found.push_back(name);
        }
        closedir(dir);
        return found;
    }

private:
    std::string folder_;
};

struct SpecialOutput {
    const char* name;
    bool needsRoot;
    // Makes the node at the path; false when it cannot.
    std::function<bool(const std::string&)> make;
    int exitStatus;
    const char* reason; // the end of the message, for a refusal
};

bool makeSocket(const std::string& path) {
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    const bool bound = bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(socket);
    return bound;
}

class SpecialOutputs : public CliLimits, public testing::WithParamInterface<SpecialOutput> {};

// No output is ever replaced by a regular file: devices and FIFOs are written into as they are,
// the rest refused with the reason.
TEST_P(SpecialOutputs, AreWrittenIntoOrRefusedNeverReplaced) {
    const SpecialOutput& c = GetParam();
    if (c.needsRoot && geteuid() != 0)
        GTEST_SKIP() << "mknod of a device needs root";
    const std::string target = path("out");
    ASSERT_TRUE(c.make(target));
    const mode_t before = modeOf(target);
    const ProgramRun run = runProgram({cli, "-o", target, example("michaelis_menten")});
    EXPECT_EQ(run.exitStatus, c.exitStatus) << run.err;
    if (c.reason != nullptr)
        EXPECT_EQ(run.err, "Invalid Output File\nlorimel-cli: cannot write \"" + target +
                               "\": " + c.reason + "\n");
    else
        EXPECT_EQ(run.err, "");
    EXPECT_EQ(modeOf(target), before);
    EXPECT_EQ(leftovers({"out", "out-folder"}), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SpecialOutputs,
    testing::Values(SpecialOutput{"CharacterDevice", true,
                                  [](const std::string& p) {
                                      return mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
                                  },
                                  0, nullptr},
                    SpecialOutput{"BlockDevice", true,
                                  [](const std::string& p) {
                                      return mknod(p.c_str(), S_IFBLK | 0600, makedev(7, 0)) == 0;
                                  },
                                  1, "it is a block device"},
                    SpecialOutput{"Socket", false, makeSocket, 1, "it is a socket"},
                    SpecialOutput{"Folder", false,
                                  [](const std::string& p) { return mkdir(p.c_str(), 0700) == 0; },
                                  1, "it is a folder"},
                    SpecialOutput{"SymbolicLinkToAFolder", false,
                                  [](const std::string& p) {
                                      return mkdir((p + "-folder").c_str(), 0700) == 0 &&
                                             symlink((p + "-folder").c_str(), p.c_str()) == 0;
                                  },
                                  1, "it is a folder"}),
    CaseName());

TEST_F(CliLimits, FifoAndStandardOutputGetTheSavedBytesAsTheyAre) {
    const std::string fifo = path("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string received;
    std::thread reader([&] { received = readBytes(fifo); });
    const ProgramRun intoFifo = runProgram({cli, "-o", fifo, example("michaelis_menten")});
    reader.join();
    EXPECT_EQ(intoFifo.exitStatus, 0) << intoFifo.err;
    EXPECT_EQ(received, savedMichaelisMenten());
    EXPECT_TRUE(S_ISFIFO(modeOf(fifo)));

    // The runner's standard output is a pipe: /dev/stdout leads to it.
    const ProgramRun intoPipe = runProgram({cli, "-o", "/dev/stdout", example("michaelis_menten")});
    EXPECT_EQ(intoPipe.exitStatus, 0) << intoPipe.err;
    EXPECT_EQ(intoPipe.out, savedMichaelisMenten());
}

// Paths are the bytes given: two names that differ only in a byte that is not UTF-8 are two
// files, and such a name can be read.
TEST_F(CliLimits, FileNamesAreTheirBytes) {
    const std::string e9 = path("r\xE9.m");
    const std::string e8 = path("r\xE8.m");
    EXPECT_EQ(runProgram({cli, "-o", e9, example("michaelis_menten")}).exitStatus, 0);
    EXPECT_EQ(runProgram({cli, "-o", e8, example("three_state_cycle")}).exitStatus, 0);
    EXPECT_EQ(readBytes(e9), savedMichaelisMenten());
    EXPECT_NE(readBytes(e8), readBytes(e9));
    EXPECT_EQ(leftovers({"r\xE9.m", "r\xE8.m"}), std::vector<std::string>{});

    const std::string mechanism = path("mech\xE9.txt");
    writeBytes(mechanism, readBytes(example("michaelis_menten")));
    const ProgramRun run = runProgram({cli, "--show", "count", mechanism});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.out, "The Pattern List: 1");
    const ProgramRun missing = runProgram({cli, path("gone\xE9.txt")});
    EXPECT_EQ(missing.err, "lorimel-cli: cannot open the mechanism file \"" + path("gone\xE9.txt") +
                               "\": No such file or directory\n");
}

// The temporary file's name is short, so an existing target of the longest name is replaced.
TEST_F(CliLimits, LongestNameIsReplaced) {
    for (std::size_t length : {249u, 254u, 255u}) {
        const std::string name(length, 'a');
        writeBytes(path(name), "old");
        const ProgramRun run = runProgram({cli, "-o", path(name), example("michaelis_menten")});
        EXPECT_EQ(run.exitStatus, 0) << length << ": " << run.err;
        EXPECT_EQ(readBytes(path(name)), savedMichaelisMenten()) << length;
        EXPECT_EQ(leftovers({name}), std::vector<std::string>{}) << length;
        unlink(path(name).c_str());
    }
}

TEST_F(CliLimits, FifoWithoutWriterSaysItWaits) {
    const std::string fifo = path("mechanism");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string errSoFar;
    const ProgramRun run = runProgram({cli, "--show", "count", fifo}, {}, [&] {
        // Past the two seconds, then the writer comes.
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
        writeBytes(fifo, readBytes(example("michaelis_menten")));
    });
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.err, "lorimel-cli: waiting for a writer on the FIFO \"" + fifo + "\"\n");
    EXPECT_EQ(run.out, "The Pattern List: 1");
}

// An endless character device is read up to the budget, not whole. Its node is made here
// (root only), never the system's own.
TEST_F(CliLimits, EndlessInputStopsAtTheBudget) {
    if (geteuid() != 0)
        GTEST_SKIP() << "mknod of a device needs root";
    const std::string zero = path("zero");
    ASSERT_EQ(mknod(zero.c_str(), S_IFCHR | 0666, makedev(1, 5)), 0);
    const ProgramRun run = runProgram({cli, zero});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.err, "Invalid Input File\n" + zero +
                           ": the mechanism file is too large for this machine's memory\n");
}

TEST_F(CliLimits, ClosedStandardOutputIsSaidSo) {
    for (const char* mode : {"--show=links", "--show=script", "--verify"}) {
        const ProgramRun run =
            runProgram({cli, mode, example("michaelis_menten")}, [] { close(1); });
        EXPECT_EQ(run.exitStatus, 1) << mode;
        EXPECT_EQ(run.err, "lorimel-cli: standard output cannot be written: it is closed\n")
            << mode;
    }
}

TEST_F(CliLimits, RepeatedOptionIsAUsageError) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{cli, "-o", path("a.m"), "-o", path("b.m")},
          std::vector<std::string>{cli, "--show", "links", "--show", "count"},
          std::vector<std::string>{cli, "--output", path("a.m"), "-o", path("b.m")}}) {
        std::vector<std::string> withFile = arguments;
        withFile.push_back(example("michaelis_menten"));
        const ProgramRun run = runProgram(withFile);
        EXPECT_EQ(run.exitStatus, 2) << arguments[1];
        EXPECT_EQ(run.err.rfind("lorimel-cli: --", 0), 0u) << run.err;
    }
    EXPECT_EQ(leftovers({}), std::vector<std::string>{});
}

// Control bytes are shown escaped, and at most 20 names are listed.
TEST_F(CliLimits, WarningsAreEscapedAndCapped) {
    std::string mechanism = "1 2 k\x1B[31m\n2 1 b\n1 2 " + std::string(100000, 'q') + "-\n";
    for (int k = 0; k < 23; ++k)
        mechanism += "1 2 k-" + std::to_string(k) + '\n';
    writeBytes(path("m.txt"), mechanism);
    const ProgramRun run = runProgram({cli, path("m.txt")});
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.err.find('\x1B'), std::string::npos);
    EXPECT_NE(run.err.find("  \"k\\x1B[31m\": "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("\n  \"" + std::string(64, 'q') + "... (100001 bytes)\": "),
              std::string::npos)
        << run.err;
    EXPECT_LT(run.err.size(), 4000u);
    EXPECT_NE(run.err.find("\n  and 5 more\n"), std::string::npos) << run.err;
    std::size_t listed = 0;
    for (std::size_t at = run.err.find("\n  \""); at != std::string::npos;
         at = run.err.find("\n  \"", at + 1))
        ++listed;
    EXPECT_EQ(listed, 20u);
}

// Names MATLAB reads as something else are not verified, whatever the arithmetic gives.
TEST_F(CliLimits, VerifyRefusesNamesMatlabCannotRun) {
    for (const std::string& name :
         {std::string("end"), std::string("for"), std::string("_k"), std::string(64, 'k')}) {
        writeBytes(path("m.txt"), "1 2 " + name + "\n2 1 b\n");
        const ProgramRun run = runProgram({cli, "--verify", path("m.txt")});
        EXPECT_EQ(run.exitStatus, 1) << name;
        EXPECT_EQ(run.out.rfind("not verified: MATLAB cannot run the script: the rate-constant "
                                "name \"" +
                                    name + "\": ",
                                0),
                  0u)
            << run.out;
    }
}

// With no thread to be had beyond its own, the script is still written whole.
TEST_F(CliLimits, TooFewThreadsStillWriteTheScript) {
    if (geteuid() != 0)
        GTEST_SKIP() << "a process limit binds only a user other than root";
#ifdef LORIMEL_ADDRESS_SANITIZER
    GTEST_SKIP() << "the leak check at exit needs a thread of its own";
#endif
    const std::string mechanism = path("k8.txt");
    writeBytes(mechanism, completeMechanism(8));
    chmod(folder().c_str(), 0755);
    // The only message: that Octave's parser cannot take numerators of 262144 terms.
    const std::string expected = runProgram({cli, "-o", path("expected.m"), mechanism}).err;
    EXPECT_EQ(expected.rfind("lorimel-cli: warning: a numerator of this script has up to 262144 "
                             "terms",
                             0),
              0u)
        << expected;
    EXPECT_EQ(expected.find('\n'), expected.size() - 1) << expected;
    const ProgramRun run = runProgram({cli, "--show", "script", mechanism}, [] {
        // As nobody, allowed one process: this one, and no threads.
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(126);
        const rlimit one{1, 1};
        setrlimit(RLIMIT_NPROC, &one);
    });
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    std::string saved;
    for (char c : run.out) {
        if (c == '\n')
            saved += '\r';
        saved += c;
    }
    EXPECT_EQ(saved, readBytes(path("expected.m")));
}

// Where the trees can be counted, a script too large for the disk is refused at once, with its
// size and the free space (a 2 x 16 ladder: some 1.5e9 trees of 31 links toward 32 states;
// with --directed, also when a step is one way).
TEST_F(CliLimits, ScriptTooLargeForTheDiskIsRefusedAtOnce) {
    std::string ladder;
    auto step = [&](int a, int b) {
        ladder += std::to_string(a) + ' ' + std::to_string(b) + " k\n";
        ladder += std::to_string(b) + ' ' + std::to_string(a) + " k\n";
    };
    for (int rung = 0; rung < 16; ++rung) {
        step(2 * rung + 1, 2 * rung + 2);
        if (rung + 1 < 16) {
            step(2 * rung + 1, 2 * rung + 3);
            step(2 * rung + 2, 2 * rung + 4);
        }
    }
    writeBytes(path("ladder.txt"), ladder);
    for (const char* route : {"--output", "--directed"}) {
        std::vector<std::string> arguments{cli, route, "-o", path("out.m"), path("ladder.txt")};
        if (std::string_view(route) == "--output")
            arguments.erase(arguments.begin() + 1);
        const ProgramRun run = runProgram(arguments);
        EXPECT_EQ(run.exitStatus, 1) << route;
        EXPECT_EQ(run.err.rfind("Invalid Output File\nlorimel-cli: cannot write \"" +
                                    path("out.m") + "\": the script of the mechanism's ",
                                0),
                  0u)
            << run.err;
        EXPECT_NE(run.err.find(" bytes, and the file system has "), std::string::npos) << run.err;
        EXPECT_EQ(leftovers({"ladder.txt"}), std::vector<std::string>{});
    }
    // With a step listed one way only, the directed route still counts its in-trees.
    writeBytes(path("ladder.txt"), ladder + "32 1 k\n");
    const ProgramRun run = runProgram({cli, "--directed", "-o", path("out.m"), path("ladder.txt")});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_NE(run.err.find(" in-trees takes at least "), std::string::npos) << run.err;
    EXPECT_EQ(leftovers({"ladder.txt"}), std::vector<std::string>{});
}

} // namespace
} // namespace lorimel
