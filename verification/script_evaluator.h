#pragma once

#include <cstddef>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lorimel {

// A script that cannot be read or run, with the 1-based number of the line at fault.
class ScriptError : public std::runtime_error {
public:
    ScriptError(std::size_t lineNumber, const std::string& reason);
    std::size_t lineNumber() const { return lineNumber_; }
    const std::string& reason() const { return reason_; }

private:
    std::size_t lineNumber_;
    std::string reason_;
};

// The part of the MATLAB language that expression scripts use, read once and run for any rate
// vector. One function header `function [outputs] = Name(input)`, then one statement a line:
// `name = expression` or `name(i) = expression`, with or without a closing ';'. An expression
// is a sum of products and quotients of numbers, variables `name`, elements `name(i)` and
// parenthesised expressions. Lines may end with LF, CR LF or CR CR LF; '%' starts a comment;
// blank lines are skipped.
//
// Variables hold vectors as MATLAB's do: `name = x` makes a one-element vector, `name(i) = x`
// sets element i and lengthens the vector with zeros as needed, `name` in an expression must
// hold one element, and `name(i)` must exist. Names are read as the script assigns them: any run
// of characters other than white space and the operators "*+/()=;,[]%", so that a script whose
// names are not MATLAB identifiers (k-1) can still be checked; there is no subtraction.
class ScriptProgram {
public:
    // Raises ScriptError when the text is not such a script.
    explicit ScriptProgram(std::string_view text);

    const std::vector<std::string>& outputs() const { return outputs_; }

    // Runs the script with `input` as the input vector and returns every output by name.
    // Raises ScriptError when a statement cannot run (an element outside its vector, a vector
    // where one value belongs, an output never assigned). x/0 gives Inf, and 0/0 NaN.
    std::map<std::string, std::vector<long double>>
    run(const std::vector<long double>& input) const;

private:
    enum class Op : unsigned char { Number, Variable, Element, Add, Multiply, Divide };
    struct Instruction {
        Op op;
        std::size_t operand; // Number: position in numbers_; Variable, Element: the variable
        std::size_t element; // Element: 1-based
    };
    struct Statement {
        std::size_t lineNumber;
        std::size_t variable;
        std::size_t element;           // 0: the whole variable
        std::vector<Instruction> code; // postfix
    };

    class LineParser;

    std::size_t variableId(std::string_view name);

    std::vector<std::string> variableNames_;
    std::map<std::string, std::size_t, std::less<>> variableOfName_;
    std::vector<char> assigned_; // at parse time: whether a statement so far assigns it
    std::vector<std::string> outputs_;
    std::size_t input_ = 0;
    std::size_t headerLine_ = 0;
    std::vector<long double> numbers_;
    std::vector<Statement> statements_;
};

// Whether a rate-constant name can be read back from a script by ScriptProgram unambiguously:
// not empty, free of white space and of the operator characters, and not a number.
bool isReadableScriptName(std::string_view name);

} // namespace lorimel
