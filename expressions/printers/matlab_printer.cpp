#include "matlab_printer.h"

#include <algorithm>

namespace lorimel {

void MatlabPrinter::header(ByteWriter& out) const {
    out << "function [E F D] = Expression(K)\r\n% User Supplies the input parameter K\r\n";
}

void MatlabPrinter::rateConstant(ByteWriter& out, std::string_view name,
                                 std::size_t position) const {
    out << name << " = K(" << position << ")\r\n";
}

void MatlabPrinter::beginNumerators(ByteWriter& out) const {
    out << "\r\n%% numerator \r\n ";
}

void MatlabPrinter::numeratorStart(ByteWriter& out, std::size_t state) const {
    out << "E(" << state << ") = ";
}

void MatlabPrinter::appendTerm(std::string& piece,
                               std::span<const std::string_view> factors) const {
    if (factors.empty()) {
        piece += " + 1";
        return;
    }
    // The piece grows once per term and the factors, a few bytes each, are copied byte by byte:
    // this runs for every term.
    std::size_t length = 3 + factors.size() - 1;
    for (std::string_view factor : factors)
        length += factor.size();
    const std::size_t start = piece.size();
    piece.resize(start + length);
    char* out = piece.data() + start;
    *out++ = ' ';
    *out++ = '+';
    *out++ = ' ';
    for (std::size_t f = 0; f < factors.size(); ++f) {
        if (f > 0)
            *out++ = '*';
        out = std::copy(factors[f].begin(), factors[f].end(), out);
    }
}

void MatlabPrinter::numeratorEnd(ByteWriter& out, std::size_t /*state*/, bool empty) const {
    // A state that no tree leads into has the numerator 0, which keeps the line valid.
    out << (empty ? "0;\r\n" : ";\r\n");
}

void MatlabPrinter::denominator(ByteWriter& out, std::size_t states) const {
    out << "\r\n%% denominator\r\n D = ";
    if (states == 0)
        out << "0";
    for (std::size_t state = 1; state <= states; ++state)
        out << "E(" << state << (state < states ? ") + " : ")");
    out << ";\r\n";
}

void MatlabPrinter::fractions(ByteWriter& out, std::size_t states) const {
    out << "\r\n%% fractions \r\n ";
    for (std::size_t state = 1; state <= states; ++state)
        out << "F(" << state << ") = " << "E(" << state << ")/D; \r\n";
}

} // namespace lorimel
