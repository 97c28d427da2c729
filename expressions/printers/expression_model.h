#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace lorimel {

// A variable of a statement script. The printers spell each kind in their language: the working
// rate from state i to state j (q3_5), the exit sum of state i at its elimination (s3), the
// numerator E(i), the denominator D and the fraction F(i). Indices count from 1.
struct Variable {
    enum class Kind { Rate, ExitSum, Numerator, Denominator, Fraction };
    Kind kind = Kind::Rate;
    std::int32_t first = 0;
    std::int32_t second = 0; // Rate only: the to-state

    friend bool operator==(const Variable&, const Variable&) = default;
};

// A value built from the rate constants and concentrations with additions, multiplications and
// divisions only.
struct Expr {
    enum class Kind {
        Integer,       // `integer`
        RateInput,     // the rate constant of line `line` of the file (1-based): K(line)
        Concentration, // the concentration of species `line` (1-based): C(line)
        Reference,     // `variable`
        Sum,           // of `operands`, at least one
        Product,       // of `operands`, at least one
        Quotient,      // operands[0] / operands[1]
        NumeratorSum,  // the sum of every numerator E(i), however many states
    };
    Kind kind = Kind::Integer;
    std::int64_t integer = 0;
    std::int32_t line = 0;
    Variable variable;
    std::vector<Expr> operands;

    static Expr number(std::int64_t value) { return Expr{Kind::Integer, value, 0, {}, {}}; }
    static Expr rateInput(std::int32_t line) { return Expr{Kind::RateInput, 0, line, {}, {}}; }
    static Expr concentration(std::int32_t species) {
        return Expr{Kind::Concentration, 0, species, {}, {}};
    }
    static Expr reference(Variable variable) { return Expr{Kind::Reference, 0, 0, variable, {}}; }
    static Expr combine(Kind kind, std::vector<Expr> operands) {
        return Expr{kind, 0, 0, {}, std::move(operands)};
    }
};

// One statement: `target = value`.
struct Assignment {
    Variable target;
    Expr value;
};

} // namespace lorimel
