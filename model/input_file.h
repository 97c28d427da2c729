#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace lorimel {

// A file read whole, but never past a bound: devices, FIFOs and /proc files report no size (or
// none that holds), and an endless one (/dev/zero) must not take the machine's memory. The path
// is the bytes the user gave.
class InputFile {
public:
    // Opens `path` for reading; raises std::system_error (generic category, errno) when it
    // cannot. A FIFO with no writer yet is waited for; `waitingForWriter` is called once when
    // none has come after two seconds, so that the user learns why nothing happens.
    InputFile(const std::string& path, const std::function<void()>& waitingForWriter);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // The size a regular file reports; nothing for anything else.
    std::optional<std::uint64_t> reportedSize() const { return reportedSize_; }

    // Every byte up to the end. Raises MemoryBudgetExceeded with `tooLarge` as soon as the file
    // holds more than `limit` bytes, and std::system_error when a read fails.
    std::string readAll(std::uint64_t limit, const char* tooLarge);

private:
    int descriptor_ = -1;
    std::optional<std::uint64_t> reportedSize_;
};

} // namespace lorimel
