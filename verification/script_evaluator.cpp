/*
 * Compiles a small MATLAB-like script into postfix instructions once and then runs them on a stack
 * for any input vector. The ScriptProgram constructor splits the text into lines and hands each to
 * a LineParser, which appends constants to the program's tables and instructions to the statement
 * being built. Names become ids from variableId, and the same id indexes the names and assigned
 * flags while parsing and the values while running. run keeps its working values in locals, so one
 * program can be run again without leftovers.
 */
#include "script_evaluator.h"

#include "model/memory_budget.h"
#include "support/quoted.h"
#include "support/script_operators.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace lorimel {

namespace {

// Bounds the recursion factor, sum, product, factor, so that a long run of '(' ends in a
// ScriptError instead of exhausting the call stack. Statements start at depth 0, so 200 levels
// pass and the 201st '(' fails.
constexpr std::size_t deepestNesting = 200;

// '\n' is absent because the constructor has already split the text there; '\r' is present so that
// CR LF and CR CR LF ends look like trailing blanks.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}
bool isOperator(char c) {
    return isScriptOperator(c);
}

bool readNumber(std::string_view word, long double& value) {
    // from_chars alone would also take a leading '-', "inf" and "nan", which have to stay names
    // here.
    if (word.empty() || !((word.front() >= '0' && word.front() <= '9') || word.front() == '.'))
        return false;
    const char* end = word.data() + word.size();
    auto [stop, error] = std::from_chars(word.data(), end, value);
    // The whole word must be used up: "1e3" and "1e-3" are numbers, "2k" is not, and a value out
    // of range is refused too.
    return error == std::errc() && stop == end;
}

bool readIndex(std::string_view word, std::size_t& index) {
    if (word.empty() || word.front() < '0' || word.front() > '9')
        return false;
    const char* end = word.data() + word.size();
    auto [stop, error] = std::from_chars(word.data(), end, index);
    // Zero is refused because elements count from 1 and a Statement uses element 0 for the whole
    // variable.
    return error == std::errc() && stop == end && index >= 1;
}

std::string valueCount(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " value" : " values");
}

} // namespace

ScriptError::ScriptError(std::size_t lineNumber, const std::string& reason)
    : std::runtime_error("line " + std::to_string(lineNumber) + ": " + reason),
      lineNumber_(lineNumber), reason_(reason) {}

bool isReadableScriptName(std::string_view name) {
    long double number = 0;
    if (name.empty() || readNumber(name, number))
        return false;
    for (char c : name) {
        // The same characters end a word in LineParser, plus '\n', which ends the line before a
        // parser sees it. So "k-1" passes and "k+1" does not.
        if (isSpace(c) || c == '\n' || isOperator(c))
            return false;
    }
    return true;
}

// Reads one line: words (runs of characters other than white space and operators) and
// operators.
class ScriptProgram::LineParser {
public:
    LineParser(ScriptProgram& program, std::string_view text, std::size_t lineNumber)
        : program_(program), text_(text), lineNumber_(lineNumber) {}

    [[noreturn]] void fail(const std::string& reason) const {
        throw ScriptError(lineNumber_, reason);
    }

    bool atEnd() {
        skipSpace();
        return position_ == text_.size();
    }
    bool accept(char op) {
        skipSpace();
        if (position_ < text_.size() && text_[position_] == op) {
            ++position_;
            return true;
        }
        return false;
    }
    void expect(char op) {
        if (!accept(op))
            fail(std::string("'") + op + "' expected");
    }
    std::string_view word() {
        skipSpace();
        const std::size_t begin = position_;
        while (position_ < text_.size() && !isSpace(text_[position_]) &&
               !isOperator(text_[position_]))
            ++position_;
        if (position_ == begin)
            fail(position_ < text_.size() ? std::string("unexpected '") + text_[position_] + "'"
                                          : std::string("unexpected end of the line"));
        return text_.substr(begin, position_ - begin);
    }
    std::size_t index() {
        const std::string_view text = word();
        std::size_t value = 0;
        if (!readIndex(text, value))
            fail("the index " + quoted(text) + " is not a positive whole number");
        return value;
    }

    // sum := product { '+' product }
    void sum(std::vector<Instruction>& code, std::size_t depth) {
        product(code, depth);
        while (accept('+')) {
            product(code, depth);
            // Added after each right operand, which makes sums group from the left: a + b*c gives
            // a, b, c, Multiply, Add.
            code.push_back({Op::Add, 0, 0});
        }
    }

private:
    // product := factor { ('*' | '/') factor }
    void product(std::vector<Instruction>& code, std::size_t depth) {
        factor(code, depth);
        for (;;) {
            if (accept('*')) {
                factor(code, depth);
                code.push_back({Op::Multiply, 0, 0});
            } else if (accept('/')) {
                // Dividing at once keeps the left-to-right grouping: a/b/c is a, b, Divide, c,
                // Divide, that is (a/b)/c.
                factor(code, depth);
                code.push_back({Op::Divide, 0, 0});
            } else {
                return;
            }
        }
    }

    // factor := '(' sum ')' | number | name | name '(' index ')'
    void factor(std::vector<Instruction>& code, std::size_t depth) {
        if (accept('(')) {
            if (depth >= deepestNesting)
                fail("parentheses nested too deeply");
            sum(code, depth + 1);
            expect(')');
            return;
        }
        const std::string_view name = word();
        // Variables are looked up before numbers, so a word the script has assigned stands for the
        // variable even if it reads as a number.
        auto known = program_.variableOfName_.find(name);
        if (known != program_.variableOfName_.end() && program_.assigned_[known->second] != 0) {
            if (accept('('))
                code.push_back({Op::Element, known->second, closeIndex()});
            else
                code.push_back({Op::Variable, known->second, 0});
            return;
        }
        long double value = 0;
        if (!readNumber(name, value))
            fail(quoted(name) + " is not defined");
        // The operand is the position the constant is about to take, so this has to come before
        // the push_back into numbers_.
        code.push_back({Op::Number, program_.numbers_.size(), 0});
        program_.numbers_.push_back(value);
    }

    std::size_t closeIndex() {
        const std::size_t value = index();
        expect(')');
        return value;
    }

    void skipSpace() {
        while (position_ < text_.size() && isSpace(text_[position_]))
            ++position_;
    }

    ScriptProgram& program_;
    std::string_view text_;
    std::size_t lineNumber_;
    std::size_t position_ = 0;
};

std::size_t ScriptProgram::variableId(std::string_view name) {
    // A new id is the current length of variableNames_; both vectors then grow by one, so that
    // every id stays a valid index into them.
    auto [entry, added] = variableOfName_.try_emplace(std::string(name), variableNames_.size());
    if (added) {
        variableNames_.emplace_back(name);
        assigned_.push_back(0);
    }
    return entry->second;
}

ScriptProgram::ScriptProgram(std::string_view text) {
    // A character of the text gives at most one instruction.
    checkMemoryBudget(static_cast<long double>(text.size()), sizeof(Instruction),
                      "the script is too large to read with this machine's memory");
    bool haveHeader = false;
    std::size_t lineNumber = 0;
    // With <= the empty rest after a last '\n' counts as one more, blank, line, and empty text
    // still passes through once. The last line sets begin to text.size() + 1, which ends the loop.
    for (std::size_t begin = 0; begin <= text.size();) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(begin, end - begin);
        begin = end + 1;
        ++lineNumber;
        line = line.substr(0, line.find('%'));

        LineParser parser(*this, line, lineNumber);
        if (parser.atEnd())
            continue;
        if (!haveHeader) {
            if (parser.word() != "function")
                parser.fail("the script does not begin with a function header");
            if (parser.accept('[')) {
                while (!parser.accept(']')) {
                    parser.accept(',');
                    // Kept by name without an id: an output that no statement assigns is found out
                    // in run, not here.
                    outputs_.emplace_back(parser.word());
                }
            } else {
                outputs_.emplace_back(parser.word());
            }
            parser.expect('=');
            parser.word(); // the function's name
            parser.expect('(');
            input_ = variableId(parser.word());
            assigned_[input_] = 1;
            parser.expect(')');
            if (!parser.atEnd())
                parser.fail("unexpected text after the function header");
            haveHeader = true;
            headerLine_ = lineNumber;
            continue;
        }

        const std::string_view target = parser.word();
        Statement statement{lineNumber, 0, 0, {}};
        if (parser.accept('(')) {
            statement.element = parser.index();
            parser.expect(')');
        }
        parser.expect('=');
        parser.sum(statement.code, 0);
        parser.accept(';');
        if (!parser.atEnd())
            parser.fail("unexpected text after the statement");
        // The target gets its id after its expression is parsed; in a first assignment such as x =
        // x + 1 the right-hand x is therefore reported as not defined.
        statement.variable = variableId(target);
        assigned_[statement.variable] = 1;
        statements_.push_back(std::move(statement));
    }
    if (!haveHeader)
        throw ScriptError(1, "the script has no function header");
}

std::map<std::string, std::vector<long double>>
ScriptProgram::run(const std::vector<long double>& input) const {
    std::vector<std::vector<long double>> values(variableNames_.size());
    std::vector<char> defined(variableNames_.size(), 0);
    values[input_] = input;
    defined[input_] = 1;

    std::vector<long double> stack;
    for (const Statement& statement : statements_) {
        auto fail = [&](const std::string& reason) {
            throw ScriptError(statement.lineNumber, reason);
        };
        stack.clear();
        for (const Instruction& instruction : statement.code) {
            switch (instruction.op) {
            case Op::Number:
                stack.push_back(numbers_[instruction.operand]);
                break;
            case Op::Variable: {
                const std::vector<long double>& value = values[instruction.operand];
                if (value.size() != 1)
                    fail(variableNames_[instruction.operand] + " holds " +
                         valueCount(value.size()) + " where one belongs");
                stack.push_back(value.front());
                break;
            }
            case Op::Element: {
                const std::vector<long double>& value = values[instruction.operand];
                if (instruction.element > value.size())
                    fail(variableNames_[instruction.operand] + "(" +
                         std::to_string(instruction.element) +
                         ") does not exist: " + variableNames_[instruction.operand] + " holds " +
                         valueCount(value.size()));
                stack.push_back(value[instruction.element - 1]);
                break;
            }
            default: {
                // The parser emits an operator after both its operands, so two values are there.
                // The right one is on top: for 6/3 the stack goes from 6, 3 to 2.
                const long double right = stack.back();
                stack.pop_back();
                long double& left = stack.back();
                if (instruction.op == Op::Add) {
                    left += right;
                } else if (instruction.op == Op::Multiply) {
                    left *= right;
                } else if (right != 0) {
                    left /= right;
                } else {
                    // Zero divisors are handled by hand: 5/0 is Inf, -5/0 is -Inf, 0/0 and NaN/0
                    // are NaN. The sign comes from the dividend alone.
                    left = left == 0 || std::isnan(left)
                               ? std::numeric_limits<long double>::quiet_NaN()
                               : std::copysign(std::numeric_limits<long double>::infinity(), left);
                }
                break;
            }
            }
        }
        // Written after the expression is evaluated, so x(2) = x(1) reads the old vector.
        std::vector<long double>& target = values[statement.variable];
        if (statement.element == 0) {
            target.assign(1, stack.back());
        } else {
            // E(3) = 5 on an empty E gives 0, 0, 5; an index within the vector leaves its length
            // as it is.
            if (target.size() < statement.element)
                target.resize(statement.element, 0.0L);
            target[statement.element - 1] = stack.back();
        }
        defined[statement.variable] = 1;
    }

    std::map<std::string, std::vector<long double>> results;
    for (const std::string& output : outputs_) {
        auto known = variableOfName_.find(output);
        // An output without an id was neither a target nor the input. No single statement is at
        // fault, so the error names the header line.
        if (known == variableOfName_.end() || defined[known->second] == 0)
            throw ScriptError(headerLine_, "the output " + output + " is never assigned");
        results[output] = values[known->second];
    }
    return results;
}

} // namespace lorimel
