/*
 * Turns terms, expressions and assignments into script text through one table of spellings, so a
 * language that differs only in brackets, operators or index base needs little code of its own.
 * Two paths run through it: appendTermText lays down one term of an expanded sum, and
 * writeAssignment walks an expression tree through appendExpression, which calls virtual methods
 * for variables, rate inputs and the numerator sum. Numbered array references go through
 * appendIndexed, which takes 1-based positions and shifts them to the base of the language. The
 * write methods gather their text in a string and hand it to the writer in one go.
 */
#include "script_printer.h"

#include "support/short_copy.h"

#include <algorithm>

namespace lorimel {

namespace {

// Where an expression stands, for its parentheses: a sum inside a product or a quotient, and
// a product or a quotient as a divisor, need them.
enum Context { topLevel = 0, inSum = 1, inProduct = 2, asDivisor = 3 };

} // namespace

// The digits come out lowest first, so they are kept in a buffer and copied backwards: 305 is
// stored as 5, 0, 3. The do loop runs once even for 0, which gives the text 0, and the buffer has
// room for the 20 digits of the largest 64-bit value.
void appendNumber(std::string& text, std::uint64_t number) {
    char digits[24];
    std::size_t length = 0;
    do {
        digits[length++] = static_cast<char>('0' + number % 10);
        number /= 10;
    } while (number != 0);
    while (length > 0)
        text.push_back(digits[--length]);
}

void ScriptPrinter::writeDataScript(ScriptWriter&, const TermMatrixLayout&) const {}

void ScriptPrinter::writeNumeratorStart(ScriptWriter&, std::size_t) const {}

void ScriptPrinter::writePieceEnd(ScriptWriter&, std::size_t) const {}

// Without an override a break is just the separator, so a language may set breakEvery and still
// get an unbroken sum.
void ScriptPrinter::appendBreak(std::string& text, std::size_t) const {
    text += spelling_.termSeparator;
}

// The separator and the product of the factors. The text grows once per term, the factors, a
// few characters each, are copied by copyShort, and a one-character operator is stored as a
// character: this runs for every term.
void ScriptPrinter::appendTermText(std::string& text, const Term& term, std::size_t state,
                                   std::size_t index) const {
    // `index` counts within a piece, so the first term gets neither separator nor break. With
    // breakEvery 1000 the terms 1000, 2000 and so on follow a break; appendBreak has then written
    // all that stands between the two terms, and the separator stays empty.
    std::string_view separator;
    if (index > 0) {
        if (spelling_.breakEvery != 0 && index % spelling_.breakEvery == 0)
            appendBreak(text, state);
        else
            separator = spelling_.termSeparator;
    }
    // The tree of a one-state mechanism has no factors: its product is 1.
    if (term.empty()) {
        text += separator;
        text += '1';
        return;
    }
    const std::string_view multiply = spelling_.multiply;
    // A single factor stands bare, since a product call around it would only add text.
    const bool wrapped = term.size() > 1 && !spelling_.productOpen.empty();
    const std::string_view open = wrapped ? spelling_.productOpen : std::string_view();
    const std::string_view close = wrapped ? spelling_.productClose : std::string_view();
    // The exact length is worked out first so that one resize makes room for everything: separator
    // " + ", operator "*" and the factors k1 and k2 need 3 + 1 + 4 = 8 characters. The empty term
    // has returned above, so term.size() - 1 cannot wrap. Anything added to the copies below must
    // be counted here too, or they run past the end of the string.
    std::size_t length =
        separator.size() + open.size() + multiply.size() * (term.size() - 1) + close.size();
    for (std::string_view factor : term)
        length += factor.size();
    // Taken only now, because appendBreak may have grown the text.
    const std::size_t start = text.size();
    text.resize(start + length);
    char* out = copyShort(text.data() + start, separator);
    out = copyShort(out, open);
    out = copyShort(out, term[0]);
    if (multiply.size() == 1) {
        const char sign = multiply[0];
        for (std::size_t f = 1; f < term.size(); ++f) {
            *out++ = sign;
            out = copyShort(out, term[f]);
        }
    } else {
        for (std::size_t f = 1; f < term.size(); ++f)
            out = copyShort(copyShort(out, multiply), term[f]);
    }
    copyShort(out, close);
}

void ScriptPrinter::writeInputAssignments(ScriptWriter& out) const {
    if (!names_.rates)
        return;
    const RateVariables& rates = *names_.rates;
    std::string text;
    auto assign = [&](std::string_view name, std::string_view array, std::size_t index) {
        text += spelling_.indent;
        text += name;
        text += " = ";
        appendIndexed(text, array, index);
        text += spelling_.statementEnd;
        text += spelling_.lineEnd;
    };
    // firstLine counts lines from 0 and appendIndexed takes positions from 1, hence the + 1: a
    // constant first met on the third line has firstLine 2 and reads K(3), or K[2] with index base
    // 0.
    for (std::size_t c = 0; c < rates.constants.size(); ++c)
        assign(rates.constants[c], "K", rates.firstLine[c] + 1);
    for (std::size_t s = 0; s < rates.species.size(); ++s)
        assign(rates.species[s], "C", s + 1);
    out << text;
}

void ScriptPrinter::writeInputsComment(ScriptWriter& out, std::string_view comment) const {
    if (!names_.rates)
        return;
    // The letter i stands for an index as the script's reader would type it, so with base 0 the
    // sentence itself has to carry the shift to the line number.
    const bool zeroBased = spelling_.indexBase == 0;
    std::string text(comment);
    text += "K";
    text += spelling_.indexOpen;
    text += "i";
    text += spelling_.indexClose;
    text += zeroBased ? " is the rate constant of line i + 1" : " is the rate constant of line i";
    text += "; a name on several lines takes the value of its first line.";
    text += spelling_.lineEnd;
    text += comment;
    text += "C";
    text += spelling_.indexOpen;
    text += "j";
    text += spelling_.indexClose;
    text += " is the concentration of a species, in order of first appearance:";
    const std::vector<std::string>& species = names_.rates->species;
    for (std::size_t s = 0; s < species.size(); ++s) {
        text += s > 0 ? ", " : " ";
        appendIndexed(text, "C", s + 1);
        text += " = ";
        text += species[s];
    }
    text += '.';
    text += spelling_.lineEnd;
    out << text;
}

std::string ScriptPrinter::rateOfLine(std::int32_t line) const {
    std::string text;
    if (!names_.rates) {
        appendIndexed(text, "K", static_cast<std::size_t>(line));
        return text;
    }
    const RateVariables& rates = *names_.rates;
    const RateVariables::Line& read = rates.lines.at(static_cast<std::size_t>(line - 1));
    appendIndexed(text, "K", rates.firstLine[read.constant] + 1);
    for (const SpeciesPower& factor : read.concentrations) {
        for (std::uint32_t p = 0; p < factor.power; ++p) {
            text += '*';
            appendIndexed(text, "C", std::size_t{factor.species} + 1);
        }
    }
    return text;
}

void ScriptPrinter::writeStateComments(ScriptWriter& out, std::string_view comment) const {
    std::string text;
    for (std::size_t s = 0; s < names_.states.size(); ++s) {
        text += comment;
        appendIndexed(text, "E", s + 1);
        text += ": ";
        text += names_.states[s];
        // With base 0 the index in E[2] differs from the state's own number, so "(state 3)" is
        // added.
        if (spelling_.indexBase == 0) {
            text += " (state ";
            appendNumber(text, s + 1);
            text += ')';
        }
        text += spelling_.lineEnd;
    }
    out << text;
}

void ScriptPrinter::appendIndexed(std::string& text, std::string_view array,
                                  std::size_t index) const {
    text += array;
    text += spelling_.indexOpen;
    // Position 3 becomes 3 with base 1 and 2 with base 0. With base 0 the position must be at
    // least 1, since 0 would wrap round to a huge unsigned number.
    appendNumber(text, index + static_cast<std::size_t>(spelling_.indexBase) - 1);
    text += spelling_.indexClose;
}

// Only the array kinds E and F follow the index base. The working values are plain names with the
// numbers inside them, so q3_5 and s3 keep their 1-based states even where arrays start at 0.
void ScriptPrinter::appendVariable(std::string& text, const Variable& variable) const {
    const auto first = static_cast<std::size_t>(variable.first);
    switch (variable.kind) {
    case Variable::Kind::Rate:
        text += 'q';
        appendNumber(text, first);
        text += '_';
        appendNumber(text, static_cast<std::size_t>(variable.second));
        return;
    case Variable::Kind::ExitSum:
        text += 's';
        appendNumber(text, first);
        return;
    case Variable::Kind::Numerator:
        appendIndexed(text, "E", first);
        return;
    case Variable::Kind::Denominator:
        text += 'D';
        return;
    case Variable::Kind::Fraction:
        appendIndexed(text, "F", first);
        return;
    }
}

void ScriptPrinter::appendNumeratorSum(std::string& text) const {
    text += "sum(E)";
}

void ScriptPrinter::appendRateInput(std::string& text, std::int32_t line) const {
    appendIndexed(text, "K", static_cast<std::size_t>(line));
}

// The tests below rely on the order of Context: a sum takes parentheses from inProduct upwards, a
// product or quotient only as a divisor. Multiplication and division group from the left, so a*b/c
// needs none, while a/(b*c) would change its value without them.
void ScriptPrinter::appendExpression(std::string& text, const Expr& expression, int context) const {
    const auto& operands = expression.operands;
    switch (expression.kind) {
    case Expr::Kind::Integer:
        if (expression.integer < 0)
            text += '-';
        appendNumber(text, static_cast<std::uint64_t>(expression.integer < 0 ? -expression.integer
                                                                             : expression.integer));
        return;
    case Expr::Kind::RateInput:
        appendRateInput(text, expression.line);
        return;
    case Expr::Kind::Concentration:
        appendIndexed(text, "C", static_cast<std::size_t>(expression.line));
        return;
    case Expr::Kind::Reference:
        appendVariable(text, expression.variable);
        return;
    case Expr::Kind::NumeratorSum:
        appendNumeratorSum(text);
        return;
    case Expr::Kind::Sum: {
        // A sum of one operand writes no operator, so the caller's context passes through
        // unchanged. A product inside such a sum then still gets its parentheses when the sum is a
        // divisor.
        if (operands.size() == 1) {
            appendExpression(text, operands.front(), context);
            return;
        }
        const bool parenthesised = context >= inProduct;
        if (parenthesised)
            text += '(';
        for (std::size_t k = 0; k < operands.size(); ++k) {
            if (k > 0)
                text += " + ";
            appendExpression(text, operands[k], inSum);
        }
        if (parenthesised)
            text += ')';
        return;
    }
    case Expr::Kind::Product:
    case Expr::Kind::Quotient: {
        if (expression.kind == Expr::Kind::Product && operands.size() == 1) {
            appendExpression(text, operands.front(), context);
            return;
        }
        const bool parenthesised = context == asDivisor;
        if (parenthesised)
            text += '(';
        for (std::size_t k = 0; k < operands.size(); ++k) {
            if (k > 0)
                text += expression.kind == Expr::Kind::Product ? '*' : '/';
            // The first operand of a quotient is the dividend and is treated like a factor; each
            // later one is a divisor. The operands a + b and c*d therefore give (a + b)/(c*d).
            const bool divisor = expression.kind == Expr::Kind::Quotient && k > 0;
            appendExpression(text, operands[k], divisor ? asDivisor : inProduct);
        }
        if (parenthesised)
            text += ')';
        return;
    }
    }
}

std::string ScriptPrinter::expressionText(const Expr& expression) const {
    std::string text;
    appendExpression(text, expression, topLevel);
    return text;
}

// The target is spelled by the same appendVariable that spells references, so a value is read back
// under the name it was stored with, also where a language overrides the spelling.
void ScriptPrinter::writeAssignment(ScriptWriter& out, const Assignment& assignment) const {
    std::string text(spelling_.indent);
    appendVariable(text, assignment.target);
    text += " = ";
    appendExpression(text, assignment.value, topLevel);
    text += spelling_.statementEnd;
    text += spelling_.lineEnd;
    out << text;
}

} // namespace lorimel
