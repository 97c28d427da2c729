#pragma once

#include <QString>

#include <deque>
#include <optional>

namespace lorimel {

// The answers a fake file dialog gives, in order; an empty queue answers as a cancel.
inline std::optional<QString> nextAnswer(std::deque<std::optional<QString>>& answers) {
    if (answers.empty())
        return std::nullopt;
    std::optional<QString> path = answers.front();
    answers.pop_front();
    return path;
}

} // namespace lorimel
