#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace lorimel {

// What a rejected line of a mechanism file carries besides its standard error type, so that a
// front end can say which line is wrong and why. Catch it as `const LineFault&`.
class LineFault {
public:
    LineFault(std::size_t lineNumber, std::string reason)
        : lineNumber_(lineNumber), reason_(std::move(reason)) {}
    virtual ~LineFault() = default;

    // 1-based position of the line in the file.
    std::size_t lineNumber() const { return lineNumber_; }
    // Plain words, e.g. `the from-state "a" is not a number`.
    const std::string& reason() const { return reason_; }

protected:
    LineFault(const LineFault&) = default;
    LineFault& operator=(const LineFault&) = default;

private:
    std::size_t lineNumber_;
    std::string reason_;
};

// A line that does not read as a transition (what stoi reports as invalid_argument).
class InvalidLine : public std::invalid_argument, public LineFault {
public:
    InvalidLine(std::size_t lineNumber, const std::string& reason)
        : std::invalid_argument("line " + std::to_string(lineNumber) + ": " + reason),
          LineFault(lineNumber, reason) {}
};

// A state number outside the 32-bit signed range (what stoi reports as out_of_range).
class StateOutOfRange : public std::out_of_range, public LineFault {
public:
    StateOutOfRange(std::size_t lineNumber, const std::string& reason)
        : std::out_of_range("line " + std::to_string(lineNumber) + ": " + reason),
          LineFault(lineNumber, reason) {}
};

} // namespace lorimel
