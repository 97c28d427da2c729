#pragma once

#include "expressions/byte_writer.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace lorimel {

// The output language of the expression script: the texts around the numerators of every state,
// their denominator D and the fractions F. One writer (writeScript) drives a printer for both
// routes; it calls the hooks in this order:
//
//   header, rateConstant for each line of the file (1-based positions), beginNumerators,
//   for each state 1..n: numeratorStart, the pieces of its terms, numeratorEnd;
//   denominator, fractions.
//
// The terms are formatted by appendTerm on the worker threads, into pieces that the writer then
// passes on in order, dropping the separator() before the first term of each numerator. A
// printer holds no state that its hooks change, so appendTerm may run on several threads at
// once. Each language overrides only what differs.
class ScriptPrinter {
public:
    virtual ~ScriptPrinter() = default;

    // The start of the script, before the rate constants.
    virtual void header(ByteWriter& out) const = 0;
    // The rate constant of line `position`, named `name` (up to its first NUL byte).
    virtual void rateConstant(ByteWriter& out, std::string_view name,
                              std::size_t position) const = 0;
    // Between the rate constants and the first numerator.
    virtual void beginNumerators(ByteWriter& out) const = 0;
    // The start of the numerator of `state`.
    virtual void numeratorStart(ByteWriter& out, std::size_t state) const = 0;
    // Appends separator() and one term, the product of its factors, to a piece of a numerator;
    // no factors is the tree of a one-state mechanism, whose product is 1. Runs on the worker
    // threads, once per term.
    virtual void appendTerm(std::string& piece, std::span<const std::string_view> factors) const = 0;
    // What appendTerm writes before each term.
    virtual std::string_view separator() const = 0;
    // The end of the numerator of `state`; `empty` when no tree leads into the state.
    virtual void numeratorEnd(ByteWriter& out, std::size_t state, bool empty) const = 0;
    // D, the sum of the numerators of `states` states.
    virtual void denominator(ByteWriter& out, std::size_t states) const = 0;
    // F, each numerator over D.
    virtual void fractions(ByteWriter& out, std::size_t states) const = 0;
};

} // namespace lorimel
