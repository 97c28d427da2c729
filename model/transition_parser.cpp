/*
 * Turns the lines of a mechanism into transitions, stopping at the first line that fails. Each
 * line is cut at single spaces into views of its text, the first two fields are read as 32-bit
 * state numbers, and the third is copied as the rate name. The number reader reports failure
 * through its results, and the layer above it turns them into exceptions that carry the 1-based
 * line number. Only a line already rejected as invalid is examined again for a better explanation.
 */
#include "transition_parser.h"

#include "line_error.h"
#include "misreading.h"

#include <limits>

namespace lorimel {

namespace {

bool isCSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The first three space-separated fields of a line; further ones are never looked at.
struct Fields {
    std::size_t count = 0;
    std::string_view field[3];
};

Fields splitFields(std::string_view line) {
    Fields fields;
    // Without this return an empty line would count as one empty field and be reported as lacking
    // a to-state.
    if (line.empty())
        return fields;
    std::size_t start = 0;
    while (fields.count < 3) {
        std::size_t space = line.find(' ', start);
        // With no further space, npos - start still exceeds what is left, so substr takes the rest
        // of the line.
        fields.field[fields.count++] = line.substr(start, space - start);
        if (space == std::string_view::npos)
            break;
        // May equal line.size(), which find and substr both accept: "1 " gives the fields "1" and
        // "".
        start = space + 1;
    }
    return fields;
}

std::int32_t stateField(std::string_view field, const char* role, std::size_t lineNumber) {
    std::int32_t value = 0;
    bool outOfRange = false;
    if (!readStateNumber(field, value, outOfRange)) {
        if (field.empty())
            throw InvalidLine(lineNumber,
                              std::string("the ") + role + " is empty (two spaces in a row?)");
        throw InvalidLine(lineNumber, std::string("the ") + role + " " + shownField(field) +
                                          " is not a number");
    }
    if (outOfRange)
        throw StateOutOfRange(lineNumber, std::string("the ") + role + " " + shownField(field) +
                                              " is outside the range of 32-bit state numbers");
    return value;
}

} // namespace

bool readStateNumber(std::string_view field, std::int32_t& value, bool& outOfRange) {
    std::size_t i = 0;
    while (i < field.size() && isCSpace(field[i]))
        ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) {
        negative = field[i] == '-';
        ++i;
    }
    // Both outputs are still untouched here, so a caller must test the result before using them.
    if (i == field.size() || field[i] < '0' || field[i] > '9')
        return false;
    // Accumulate the magnitude, saturating once it has left the range of int32.
    constexpr std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) {
        // The last step taken gives at most 2147483648 * 10 + 9, far inside 64 bits; later digits
        // are consumed without changing the verdict.
        if (magnitude <= limit)
            magnitude = magnitude * 10 + (field[i] - '0');
    }
    std::int64_t signedValue = negative ? -magnitude : magnitude;
    // The sign decides at the edge: 2147483648 is out of range, -2147483648 is not.
    outOfRange = signedValue > std::numeric_limits<std::int32_t>::max() ||
                 signedValue < std::numeric_limits<std::int32_t>::min();
    value = outOfRange ? 0 : static_cast<std::int32_t>(signedValue);
    return true;
}

namespace {

Transition parseLine(std::string_view line, std::size_t lineNumber) {
    const Fields fields = splitFields(line);
    if (fields.count == 0)
        throw InvalidLine(lineNumber, "the line is empty");
    if (fields.count == 1)
        throw InvalidLine(lineNumber, "the line has no to-state");
    Transition transition;
    transition.fromState = stateField(fields.field[0], "from-state", lineNumber);
    transition.toState = stateField(fields.field[1], "to-state", lineNumber);
    // Checked after both states, so "1 x" is reported for its to-state, not for the missing name.
    if (fields.count == 2)
        throw InvalidLine(lineNumber, "the line has no rate-constant name");
    transition.rateName = std::string(fields.field[2]);
    return transition;
}

} // namespace

TransitionList parseTransitions(const std::vector<std::string>& lines) {
    TransitionList transitions;
    transitions.reserve(lines.size());
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const std::size_t lineNumber = index + 1;
        try {
            transitions.push_back(parseLine(lines[index], lineNumber));
        } catch (const InvalidLine&) {
            // A tab or a byte-order mark makes a line fail in a way that its fields do not show.
            if (std::optional<std::string> cause = rejectedLineCause(lines[index], lineNumber))
                throw InvalidLine(lineNumber, *cause);
            throw;
        }
    }
    return transitions;
}

} // namespace lorimel
