#pragma once

#include "expression_model.h"
#include "expressions/expression_builder.h"
#include "expressions/script_writer.h"
#include "form_names.h"
#include "model/transition.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace lorimel {

struct TermMatrixLayout;

// Writes the scripts of one output language. The base holds what the languages share; each
// language overrides only what differs.
//
// The expanded form (a sum of tree products per state) is written by the expression writer in
// this order: writeHeader (with the rate-constant lines); for every state writeNumeratorStart,
// then for each piece of its terms that holds any, writePieceStart, the piece's text made by
// appendTerm on worker threads, writePieceEnd; then writeNumeratorEnd; at last
// writeDenominatorAndFractions. The statement form (the compact shape) is writeStatementsHeader,
// writeAssignment for each statement, writeStatementsFooter.
class ScriptPrinter {
public:
    // How the shared parts are spelled.
    struct Spelling {
        std::string_view termSeparator = " + ";
        std::string_view multiply = "*";
        // Around a product of two or more factors: sympy.Mul( and ), which SymPy builds in one
        // step where a*b*c takes one per factor.
        std::string_view productOpen;
        std::string_view productClose;
        // A piece's text breaks before every breakEvery-th term (0: never) with appendBreak.
        std::size_t breakEvery = 0;
        std::string_view indent;            // before each statement
        std::string_view statementEnd = ""; // after each statement, before the line end
        std::string_view lineEnd = "\n";
        std::string_view indexOpen = "("; // E(3) or E[2]
        std::string_view indexClose = ")";
        std::int32_t indexBase = 1;
    };

    virtual ~ScriptPrinter() = default;

    virtual void writeHeader(ScriptWriter& out, const TransitionList& transitions,
                             std::size_t stateCount) const = 0;
    virtual void writeNumeratorStart(ScriptWriter& out, std::size_t state) const;
    // `first`: no term of the state came before this piece.
    virtual void writePieceStart(ScriptWriter& out, std::size_t state, bool first) const = 0;
    // Appends one term to the text of a piece; `index` counts the piece's terms from 0. Runs on
    // worker threads, so it may only read the printer. Counts the term for termsAppended.
    void appendTerm(std::string& text, const Term& term, std::size_t state,
                    std::size_t index) const {
        ++termsAppendedHere_;
        appendTermText(text, term, state, index);
    }
    // How many terms appendTerm has appended on the calling thread so far, by any printer. The
    // writer tells by it whether a piece holds a term: the text of a term whose one factor is
    // an empty rate-constant name is empty.
    static std::size_t termsAppended() { return termsAppendedHere_; }
    virtual void writePieceEnd(ScriptWriter& out, std::size_t state) const;
    // `anyTerm`: whether the state had a term at all.
    virtual void writeNumeratorEnd(ScriptWriter& out, std::size_t state, bool anyTerm) const = 0;
    virtual void writeDenominatorAndFractions(ScriptWriter& out, std::size_t stateCount) const = 0;

    virtual void writeStatementsHeader(ScriptWriter& out, const TransitionList& transitions,
                                       std::size_t stateCount) const = 0;
    virtual void writeAssignment(ScriptWriter& out, const Assignment& assignment) const;
    virtual void writeStatementsFooter(ScriptWriter& out, std::size_t stateCount) const = 0;

    // The data shape: a short function that reads the term matrix from its data file and
    // computes E, D and F with vectorised products. Only the languages that can load the file
    // write it; the others say so with supportsData.
    virtual bool supportsData() const { return false; }
    virtual void writeDataScript(ScriptWriter& out, const TermMatrixLayout& layout) const;

    // The names the printer was made with: the concentrations and the state names.
    const FormNames& names() const { return names_; }

    // The text of one expression, as writeAssignment spells it.
    std::string expressionText(const Expr& expression) const;

protected:
    explicit ScriptPrinter(Spelling spelling, FormNames names = {})
        : spelling_(spelling), names_(std::move(names)) {}

    const Spelling& spelling() const { return spelling_; }
    // Where the rate fields carry concentrations the scripts take C beside K.
    bool takesConcentrations() const { return names_.rates.has_value(); }

    // One statement per rate constant and per species, `k1 = K(1)` and `A = C(1)`, each
    // constant from its first line. Only where the rate fields carry concentrations.
    void writeInputAssignments(ScriptWriter& out) const;
    // Comment lines, each after `comment`: what K(i) and C(j) are, with the species of every
    // C(j). Only where the rate fields carry concentrations.
    void writeInputsComment(ScriptWriter& out, std::string_view comment) const;
    // The value line `line` (1-based) gives its transition: K(line), or where the rate fields
    // carry concentrations the constant's K times the line's concentrations, K(1)*C(2).
    std::string rateOfLine(std::int32_t line) const;
    // A comment line per state, `% E(2): EA`, where the file names its states; else nothing.
    void writeStateComments(ScriptWriter& out, std::string_view comment) const;

    // The text of one term, which appendTerm appends: the separator (or the break) before it,
    // then the product of its factors.
    virtual void appendTermText(std::string& text, const Term& term, std::size_t state,
                                std::size_t index) const;

    // Ends the statement of a piece and opens the next one of the same state; the term follows
    // without a separator.
    virtual void appendBreak(std::string& text, std::size_t state) const;

    // E(3), q3_5, s3, D, F(3) in this language.
    virtual void appendVariable(std::string& text, const Variable& variable) const;
    // The sum of all numerators: sum(E) by default.
    virtual void appendNumeratorSum(std::string& text) const;
    // The rate constant of line `line` (1-based): K(line) by default.
    virtual void appendRateInput(std::string& text, std::int32_t line) const;
    void appendIndexed(std::string& text, std::string_view array, std::size_t index) const;

private:
    void appendExpression(std::string& text, const Expr& expression, int context) const;

    Spelling spelling_;
    FormNames names_;
    static inline thread_local std::size_t termsAppendedHere_ = 0;
};

// Appends the decimal digits of `number`.
void appendNumber(std::string& text, std::uint64_t number);

} // namespace lorimel
