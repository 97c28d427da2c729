#pragma once

#include "script_printer.h"

namespace lorimel {

// The script as the MATLAB function `[E F D] = Expression(K)`, in the bytes the window shows:
// every line ends with CR LF; `name = K(i)` for each line of the file; `E(i) = ...;` with the
// terms joined by " + " and the factors by "*", 0 for a state that no tree leads into.
class MatlabPrinter : public ScriptPrinter {
public:
    void header(ByteWriter& out) const override;
    void rateConstant(ByteWriter& out, std::string_view name, std::size_t position) const override;
    void beginNumerators(ByteWriter& out) const override;
    void numeratorStart(ByteWriter& out, std::size_t state) const override;
    void appendTerm(std::string& piece, std::span<const std::string_view> factors) const override;
    std::string_view separator() const override { return " + "; }
    void numeratorEnd(ByteWriter& out, std::size_t state, bool empty) const override;
    void denominator(ByteWriter& out, std::size_t states) const override;
    void fractions(ByteWriter& out, std::size_t states) const override;
};

} // namespace lorimel
