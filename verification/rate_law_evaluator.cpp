/*
 * Interprets the text of a rate-law function line by line and keeps each variable's value for
 * several input sets at once. Text arrives in blocks through write, which cuts it into lines for
 * runLine; that checks the statement's form and has an ExpressionReader compute the right side
 * while parsing it, with no syntax tree in between. Names resolve through a lookup that reads K(i)
 * and C(j) from the inputs and other names from variables_, so a variable must be assigned on an
 * earlier line than its use. Call finish after the last write and before values, or a last line
 * without a line feed is not run.
 */
#include "rate_law_evaluator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace lorimel {

namespace {

// One value per input set, without an allocation for each value of an expression.
using Values = std::array<long double, RateLawEvaluator::maxSets>;

// Letters are tested by range because std::isalpha depends on the locale and is undefined for
// negative char values.
bool isNameStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isNamePart(char c) {
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '_';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Recursive descent over one expression, every value a vector with one entry per input set.
class ExpressionReader {
public:
    using Lookup = std::function<Values(std::string_view name, std::size_t index)>;

    // The reader keeps a view of the text and a reference to the lookup, so both must outlive it;
    // in runLine they last for the whole statement.
    ExpressionReader(std::string_view text, std::size_t lineNumber, std::size_t sets,
                     const Lookup& lookup)
        : text_(text), lineNumber_(lineNumber), sets_(sets), lookup_(lookup) {}

    // Parsing stops at the first character that fits no operator, so a remainder is an error: "2
    // 3" would otherwise give 2 and drop the 3.
    Values whole() {
        Values value = sum();
        skipSpace();
        if (at_ != text_.size())
            fail("unexpected text \"" + std::string(text_.substr(at_)) + "\"");
        return value;
    }

private:
    // Being [[noreturn]] lets primary end in a call to fail without returning a value.
    [[noreturn]] void fail(const std::string& reason) const {
        throw ScriptError(lineNumber_, reason);
    }
    void skipSpace() {
        while (at_ < text_.size() && text_[at_] == ' ')
            ++at_;
    }
    // A failed take skips spaces but consumes nothing else, so callers can try one operator after
    // another.
    bool take(char c) {
        skipSpace();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }

    // The loop folds from the left: 8 - 3 - 2 is (8 - 3) - 2 = 3. Only the first sets_ entries are
    // computed; those beyond carry no meaning and values leaves them out.
    Values sum() {
        Values value = product();
        for (;;) {
            if (take('+')) {
                const Values right = product();
                for (std::size_t s = 0; s < sets_; ++s)
                    value[s] += right[s];
            } else if (take('-')) {
                const Values right = product();
                for (std::size_t s = 0; s < sets_; ++s)
                    value[s] -= right[s];
            } else {
                return value;
            }
        }
    }
    // Folds from the left like sum, one level tighter: 12 / 2 * 3 is 18. Its operands come from
    // unary, so a * -b needs no parentheses.
    Values product() {
        Values value = unary();
        for (;;) {
            if (take('*')) {
                const Values right = unary();
                for (std::size_t s = 0; s < sets_; ++s)
                    value[s] *= right[s];
            } else if (take('/')) {
                const Values right = unary();
                for (std::size_t s = 0; s < sets_; ++s)
                    value[s] /= right[s];
            } else {
                return value;
            }
        }
    }
    // MATLAB binds ^ tighter than unary minus: -k^2 is -(k^2).
    Values unary() {
        if (take('-')) {
            Values value = unary();
            for (long double& v : value)
                v = -v;
            return value;
        }
        return power();
    }
    Values power() {
        Values value = primary();
        // Repeated powers also fold from the left, as in MATLAB: 2^3^2 is (2^3)^2 = 64.
        while (take('^')) {
            skipSpace();
            const std::size_t start = at_;
            while (at_ < text_.size() && isDigit(text_[at_]))
                ++at_;
            // No digit was read, so a negative or named exponent such as k^-1 or k^n ends here.
            if (start == at_)
                fail("'^' takes a whole number here");
            const long exponent =
                std::strtol(std::string(text_.substr(start, at_ - start)).c_str(), nullptr, 10);
            for (long double& v : value)
                v = std::pow(v, static_cast<long double>(exponent));
        }
        return value;
    }
    Values primary() {
        skipSpace();
        if (take('(')) {
            Values value = sum();
            if (!take(')'))
                fail("a ')' is missing");
            return value;
        }
        // A number starts with a digit and has no exponent part: in 1e5 only the 1 is taken, and
        // the e5 left over raises an error in the caller.
        if (at_ < text_.size() && isDigit(text_[at_])) {
            const std::size_t start = at_;
            while (at_ < text_.size() && (isDigit(text_[at_]) || text_[at_] == '.'))
                ++at_;
            const long double number =
                std::strtold(std::string(text_.substr(start, at_ - start)).c_str(), nullptr);
            Values value{};
            value.fill(number);
            return value;
        }
        if (at_ < text_.size() && isNameStart(text_[at_])) {
            const std::size_t start = at_;
            while (at_ < text_.size() && isNamePart(text_[at_]))
                ++at_;
            const std::string_view name = text_.substr(start, at_ - start);
            // 0 marks a name without an index; K(0) is rejected below, so the two cannot be
            // confused.
            std::size_t index = 0;
            if (at_ < text_.size() && text_[at_] == '(') {
                ++at_;
                const std::size_t digits = at_;
                while (at_ < text_.size() && isDigit(text_[at_]))
                    ++at_;
                if (digits == at_ || at_ >= text_.size() || text_[at_] != ')')
                    fail("an index is a whole number in parentheses");
                index = std::size_t(std::strtoull(
                    std::string(text_.substr(digits, at_ - digits)).c_str(), nullptr, 10));
                ++at_;
                if (index == 0)
                    fail("indices start at 1");
            }
            return lookup_(name, index);
        }
        fail(at_ < text_.size() ? "unexpected '" + std::string(1, text_[at_]) + "'"
                                : std::string("an expression ends too early"));
    }

    std::string_view text_;
    std::size_t at_ = 0;
    std::size_t lineNumber_;
    std::size_t sets_;
    const Lookup& lookup_;
};

} // namespace

RateLawEvaluator::RateLawEvaluator(std::vector<Inputs> sets) : sets_(std::move(sets)) {
    // A Values array has maxSets entries, so one more set would be written past its end.
    if (sets_.size() > maxSets)
        throw std::invalid_argument("the rate-law evaluator runs at most 8 input sets at once");
}

// A block may end anywhere, even inside a number: "a = K(1" followed by "1);" and a line feed runs
// as a = K(11);. The unfinished tail waits in pending_ until its line feed comes.
void RateLawEvaluator::write(std::string_view block) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = block.find('\n', start);
        if (end == std::string_view::npos) {
            pending_ += block.substr(start);
            return;
        }
        if (pending_.empty()) {
            runLine(block.substr(start, end - start));
        } else {
            pending_ += block.substr(start, end - start);
            runLine(pending_);
            pending_.clear();
        }
        start = end + 1;
    }
}

void RateLawEvaluator::finish() {
    if (!pending_.empty()) {
        std::string last;
        // The swap empties pending_ before the line runs, so a second finish does nothing, even if
        // the first one raised an error.
        last.swap(pending_);
        runLine(last);
    }
}

std::vector<long double> RateLawEvaluator::values(const std::string& name) const {
    const auto found = variables_.find(name);
    if (found == variables_.end())
        throw ScriptError(lineNumber_, "\"" + name + "\" is never assigned");
    return std::vector<long double>(found->second.begin(),
                                    found->second.begin() + std::ptrdiff_t(sets_.size()));
}

void RateLawEvaluator::runLine(std::string_view line) {
    // Blank and comment lines count too, so the number in an error is the line's place in the
    // text.
    ++lineNumber_;
    const std::size_t comment = line.find('%');
    std::string_view code = line.substr(0, comment);
    while (!code.empty() && code.back() == ' ')
        code.remove_suffix(1);
    while (!code.empty() && code.front() == ' ')
        code.remove_prefix(1);
    // This test comes before the one for ';', which "end" does not have.
    if (code.empty() || code == "end")
        return;
    if (!sawHeader_) {
        if (code != "function [v N D] = RateLaw(K, C)")
            throw ScriptError(lineNumber_, "the function header is missing");
        sawHeader_ = true;
        return;
    }
    if (code.back() != ';')
        throw ScriptError(lineNumber_, "a statement ends with ';'");
    code.remove_suffix(1);
    // The split needs a space on both sides of the sign: v=1; is rejected.
    const std::size_t equals = code.find(" = ");
    if (equals == std::string_view::npos)
        throw ScriptError(lineNumber_, "a statement is name = expression;");
    const std::string name(code.substr(0, equals));
    if (name.empty() || !isNameStart(name.front()) ||
        !std::all_of(name.begin(), name.end(), isNamePart))
        throw ScriptError(lineNumber_, "\"" + name + "\" is not a variable name");

    const std::size_t sets = sets_.size();
    const ExpressionReader::Lookup lookup = [&](std::string_view variable, std::size_t index) {
        Values value{};
        // Indexed names read only the inputs, counted from 1 as in MATLAB: K(3) is sets_[s].K[2].
        // A bare K or C is looked up among the assigned variables instead.
        if (index != 0) {
            if (variable != "K" && variable != "C")
                throw ScriptError(lineNumber_, "only K and C are indexed");
            for (std::size_t s = 0; s < sets; ++s) {
                const std::vector<long double>& vector = variable == "K" ? sets_[s].K : sets_[s].C;
                if (index > vector.size())
                    throw ScriptError(lineNumber_, std::string(variable) + "(" +
                                                       std::to_string(index) +
                                                       ") is outside the input");
                value[s] = vector[index - 1];
            }
            return value;
        }
        const auto found = variables_.find(std::string(variable));
        if (found == variables_.end())
            throw ScriptError(lineNumber_, "\"" + std::string(variable) + "\" is never assigned");
        return found->second;
    };
    // The right side is evaluated before the map entry is made, so a first assignment that reads
    // its own name, such as x = x + 1;, raises an error instead of reading zeros.
    variables_[name] = ExpressionReader(code.substr(equals + 3), lineNumber_, sets, lookup).whole();
}

} // namespace lorimel
