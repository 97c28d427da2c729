// OutputFile and InputFile on the POSIX calls, and the window's Save through them: what is
// replaced, what is written into as it is, what is refused, and where reading stops.
#include "app/script_file.h"
#include "model/input_file.h"
#include "model/memory_budget.h"
#include "session/output_file.h"

#include <QString>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace lorimel {
namespace {

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Files : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = testing::TempDir() + "lorimel_files_XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { std::system(("rm -rf '" + folder_ + "'").c_str()); }
    std::string path(const std::string& name) const { return folder_ + '/' + name; }
    // How many entries the folder holds: a temporary file left behind shows here.
    int entries() const {
        int count = 0;
        DIR* dir = opendir(folder_.c_str());
        for (dirent* entry = readdir(dir); entry != nullptr; entry = readdir(dir))
            count +=
                std::string_view(entry->d_name) != "." && std::string_view(entry->d_name) != "..";
        closedir(dir);
        return count;
    }

private:
    std::string folder_;
};

TEST_F(Files, RegularFileIsReplacedOnlyOnCommitAndKeepsItsMode) {
    const std::string target = path("out.m");
    std::ofstream(target) << "old";
    chmod(target.c_str(), 0640);
    {
        OutputFile file(target);
        EXPECT_FALSE(file.streamed());
        file.write("new ");
        file.write("bytes");
        EXPECT_EQ(readBytes(target), "old");
        EXPECT_EQ(entries(), 2);
        // Not committed: dropped.
    }
    EXPECT_EQ(readBytes(target), "old");
    EXPECT_EQ(entries(), 1);

    OutputFile file(target);
    file.write("new bytes");
    file.commit();
    EXPECT_EQ(readBytes(target), "new bytes");
    struct stat status {};
    stat(target.c_str(), &status);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(entries(), 1);
}

TEST_F(Files, RefusedKindsSayWhy) {
    mkdir(path("folder").c_str(), 0700);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path("socket").copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(socket);
    for (const auto& [name, reason] :
         {std::pair{"folder", "it is a folder"}, std::pair{"socket", "it is a socket"}}) {
        try {
            OutputFile file(path(name));
            ADD_FAILURE() << name << " opened";
        } catch (const OutputFileRefused& refused) {
            EXPECT_STREQ(refused.what(), reason);
        }
        // The window's Save refuses it too, and leaves it as it was.
        EXPECT_FALSE(writeScriptBytes(QString::fromStdString(path(name)), "E(1) = 1;\r\n"));
    }
    EXPECT_EQ(entries(), 2);
    try {
        OutputFile file(path("missing/out.m"));
        ADD_FAILURE() << "opened in a missing folder";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code(), std::errc::no_such_file_or_directory);
    }
}

// A character device that is always full: the first write fails, and so does every later one.
TEST_F(Files, FailedWriteStopsTheWriter) {
    if (geteuid() != 0)
        GTEST_SKIP() << "mknod of a device needs root";
    const std::string full = path("full");
    ASSERT_EQ(mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
    OutputFile file(full);
    EXPECT_TRUE(file.streamed());
    try {
        file.write("bytes");
        ADD_FAILURE() << "wrote into a full device";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code(), std::errc::no_space_on_device);
    }
    EXPECT_THROW(file.write("more"), std::system_error);
    EXPECT_THROW(file.commit(), std::system_error);
    EXPECT_TRUE(S_ISCHR([&] {
        struct stat status {};
        stat(full.c_str(), &status);
        return status.st_mode;
    }()));
}

TEST_F(Files, WindowSaveStreamsIntoAFifo) {
    const std::string fifo = path("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string received;
    std::thread reader([&] { received = readBytes(fifo); });
    EXPECT_TRUE(writeScriptBytes(QString::fromStdString(fifo), "E(1) = 1;\r\n"));
    reader.join();
    EXPECT_EQ(received, "E(1) = 1;\r\r\n");
    EXPECT_EQ(entries(), 1);
}

// Reading stops one byte past the limit, whether the file reports its size or not.
TEST_F(Files, ReadingStopsAtTheLimit) {
    const std::string regular = path("regular");
    std::ofstream(regular) << std::string(1000, 'x');
    EXPECT_EQ(InputFile(regular, {}).readAll(1000, "too large").size(), 1000u);
    EXPECT_THROW(InputFile(regular, {}).readAll(999, "too large"), MemoryBudgetExceeded);

    const std::string fifo = path("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::thread writer([&] {
        // Endless, as far as the reader can tell: it stops reading, and the write then fails.
        std::signal(SIGPIPE, SIG_IGN);
        const int descriptor = open(fifo.c_str(), O_WRONLY);
        const std::string block(1 << 16, 'y');
        while (::write(descriptor, block.data(), block.size()) > 0) {
        }
        close(descriptor);
    });
    bool told = false;
    {
        InputFile endless(fifo, [&] { told = true; });
        EXPECT_FALSE(endless.reportedSize());
        try {
            endless.readAll(std::uint64_t{1} << 20, "too large");
            ADD_FAILURE() << "read an endless FIFO whole";
        } catch (const MemoryBudgetExceeded& error) {
            EXPECT_STREQ(error.what(), "too large");
        }
    } // closed: the writer's next write fails
    writer.join();
    EXPECT_FALSE(told);
}

} // namespace
} // namespace lorimel
