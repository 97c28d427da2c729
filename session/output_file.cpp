#include "output_file.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <limits>
#include <random>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace lorimel {

namespace {

[[noreturn]] void raiseErrno(int error) {
    throw std::system_error(error, std::generic_category());
}

// The folder of `path` with its final slash ("" for a bare name), so that the temporary file
// lands on the same file system and rename() can replace the target.
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A regular file reached through a symbolic link is replaced where it lies, so the link stays.
std::string resolvedTarget(const std::string& path) {
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode))
        return path;
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr)
        return path;
    std::string target(resolved);
    std::free(resolved);
    return target;
}

// A short name (17 bytes), so that it fits wherever the target's name of up to 255 bytes does.
std::string temporaryName() {
    static thread_local std::mt19937_64 random{std::random_device{}()};
    static constexpr char digits[] = "0123456789abcdef";
    std::string name = ".lorimel-";
    std::uint64_t bits = random();
    for (int i = 0; i < 8; ++i, bits >>= 4)
        name += digits[bits & 0xF];
    return name;
}

const char* refusal(mode_t mode) {
    if (S_ISDIR(mode))
        return "it is a folder";
    if (S_ISSOCK(mode))
        return "it is a socket";
    if (S_ISBLK(mode))
        return "it is a block device";
    return nullptr;
}

} // namespace

OutputFile::OutputFile(std::string path) : path_(resolvedTarget(path)) {
    if (path_.empty())
        raiseErrno(ENOENT);
    struct stat existing {};
    const bool exists = ::stat(path_.c_str(), &existing) == 0;
    if (exists) {
        if (const char* reason = refusal(existing.st_mode))
            throw OutputFileRefused(reason);
        streamed_ = S_ISFIFO(existing.st_mode) || S_ISCHR(existing.st_mode);
        replacing_ = !streamed_;
    }
    if (streamed_) {
        // A FIFO waits here for its reader, as any program writing into it would.
        do
            descriptor_ = ::open(path_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        while (descriptor_ < 0 && errno == EINTR);
        if (descriptor_ < 0)
            raiseErrno(errno);
        struct stat opened {};
        if (::fstat(descriptor_, &opened) != 0 ||
            !(S_ISFIFO(opened.st_mode) || S_ISCHR(opened.st_mode))) {
            ::close(descriptor_);
            descriptor_ = -1;
            throw OutputFileRefused("it changed from a device into something else while opening");
        }
        return;
    }
    const std::string folder = folderOf(path_);
    for (int attempt = 0; descriptor_ < 0; ++attempt) {
        temporaryPath_ = folder + temporaryName();
        descriptor_ = ::open(temporaryPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor_ < 0 && (errno != EEXIST || attempt == 100)) {
            const int error = errno;
            temporaryPath_.clear();
            raiseErrno(error);
        }
    }
    // The replacement keeps the old file's permissions.
    if (exists && ::fchmod(descriptor_, existing.st_mode & 07777) != 0) {
        const int error = errno;
        discard();
        raiseErrno(error);
    }
}

OutputFile::~OutputFile() {
    discard();
}

void OutputFile::discard() noexcept {
    if (descriptor_ >= 0)
        ::close(descriptor_);
    descriptor_ = -1;
    if (!temporaryPath_.empty())
        ::unlink(temporaryPath_.c_str());
    temporaryPath_.clear();
}

void OutputFile::write(std::string_view bytes) {
    if (descriptor_ < 0 || failed_)
        raiseErrno(EBADF);
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor_, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            failed_ = true;
            raiseErrno(errno);
        }
        // A write that takes nothing cannot go on: the disk is full.
        if (written == 0) {
            failed_ = true;
            raiseErrno(ENOSPC);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
        written_ += static_cast<std::uint64_t>(written);
    }
    startWriteback();
}

void OutputFile::startWriteback() {
    // commit() waits until every byte is on the disk before the file replaces an old one. A
    // large file handed to the disk in steps as it is written is mostly there by then, so the
    // disk works while the script is still being made instead of after it.
    constexpr std::uint64_t step = std::uint64_t{8} << 20;
    if (streamed_ || !replacing_ || written_ - writebackStart_ < step)
        return;
    // Only a hint: where the file system cannot take it, commit's fsync does all the work.
    static_cast<void>(::sync_file_range(descriptor_, static_cast<off_t>(writebackStart_),
                                        static_cast<off_t>(written_ - writebackStart_),
                                        SYNC_FILE_RANGE_WRITE));
    writebackStart_ = written_;
}

void OutputFile::commit() {
    if (descriptor_ < 0 || failed_)
        raiseErrno(EBADF);
    auto fail = [&](int error) {
        failed_ = true;
        discard();
        raiseErrno(error);
    };
    // A file that replaces another is on the disk before the rename, so that a crash leaves the
    // old content or the new, never an empty file. A new name has nothing to lose: it is not
    // waited for, as cp and a compiler's -o do not wait. The target is looked at again here, in
    // case it appeared while the file was written.
    struct stat target {};
    replacing_ = !streamed_ && ::stat(path_.c_str(), &target) == 0;
    if (replacing_ && ::fsync(descriptor_) != 0)
        fail(errno);
    const int descriptor = descriptor_;
    descriptor_ = -1;
    if (::close(descriptor) != 0 && errno != EINTR)
        fail(errno);
    if (streamed_)
        return;
    if (::rename(temporaryPath_.c_str(), path_.c_str()) != 0)
        fail(errno);
    temporaryPath_.clear();
}

std::uint64_t OutputFile::spaceAvailable() const {
    struct statvfs space {};
    if (streamed_ || descriptor_ < 0 || ::fstatvfs(descriptor_, &space) != 0)
        return std::numeric_limits<std::uint64_t>::max();
    return std::uint64_t{space.f_bavail} * space.f_frsize;
}

} // namespace lorimel
