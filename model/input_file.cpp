#include "input_file.h"

#include "memory_budget.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lorimel {

namespace {

[[noreturn]] void raiseErrno(int error) {
    throw std::system_error(error, std::generic_category());
}

constexpr int writerWaitMilliseconds = 2000;

// Blocks until a FIFO opened without waiting has a writer (or data), telling once if that takes
// long. A FIFO that has never had a writer reports no event, not a hang-up.
void awaitWriter(int descriptor, const std::function<void()>& waitingForWriter) {
    pollfd watched{descriptor, POLLIN, 0};
    int timeout = writerWaitMilliseconds;
    for (;;) {
        const int ready = ::poll(&watched, 1, timeout);
        if (ready > 0)
            return;
        if (ready < 0 && errno != EINTR)
            raiseErrno(errno);
        if (ready == 0 && timeout >= 0) {
            if (waitingForWriter)
                waitingForWriter();
            timeout = -1;
        }
    }
}

} // namespace

InputFile::InputFile(const std::string& path, const std::function<void()>& waitingForWriter) {
    struct stat named {};
    const bool fifo = ::stat(path.c_str(), &named) == 0 && S_ISFIFO(named.st_mode);
    do
        descriptor_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (fifo ? O_NONBLOCK : 0));
    while (descriptor_ < 0 && errno == EINTR);
    if (descriptor_ < 0)
        raiseErrno(errno);
    struct stat opened {};
    if (::fstat(descriptor_, &opened) != 0) {
        const int error = errno;
        ::close(descriptor_);
        raiseErrno(error);
    }
    if (S_ISDIR(opened.st_mode)) {
        ::close(descriptor_);
        raiseErrno(EISDIR);
    }
    if (S_ISREG(opened.st_mode))
        reportedSize_ = static_cast<std::uint64_t>(opened.st_size);
    if (fifo) {
        try {
            awaitWriter(descriptor_, waitingForWriter);
        } catch (...) {
            ::close(descriptor_);
            throw;
        }
        ::fcntl(descriptor_, F_SETFL, ::fcntl(descriptor_, F_GETFL) & ~O_NONBLOCK);
    }
}

InputFile::~InputFile() {
    ::close(descriptor_);
}

std::string InputFile::readAll(std::uint64_t limit, const char* tooLarge) {
    if (reportedSize_ && *reportedSize_ > limit)
        throw MemoryBudgetExceeded(tooLarge);
    constexpr std::size_t block = std::size_t{1} << 16;
    std::string bytes;
    // A regular file's size is known; anything else grows a block at a time.
    bytes.reserve(reportedSize_ ? static_cast<std::size_t>(*reportedSize_) + 1 : block);
    std::size_t filled = 0;
    for (;;) {
        if (filled > limit)
            throw MemoryBudgetExceeded(tooLarge);
        if (bytes.size() < filled + block) {
            // At most one byte past the limit is ever read: enough to know it is exceeded.
            const std::size_t room =
                static_cast<std::size_t>(std::min<std::uint64_t>(limit + 1 - filled, block));
            bytes.resize(filled + std::max<std::size_t>(room, 1));
        }
        const ssize_t got = ::read(descriptor_, bytes.data() + filled, bytes.size() - filled);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            raiseErrno(errno);
        }
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    bytes.resize(filled);
    return bytes;
}

} // namespace lorimel
