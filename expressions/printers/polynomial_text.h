#pragma once

#include "rate_law/polynomial.h"
#include "rate_law/rate_law.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lorimel {

// What differs between the output languages in the text of a polynomial.
struct PolynomialSpelling {
    std::string_view multiply;  // between factors: "*", or " " in LaTeX
    std::string_view powerOpen; // k1^2, k1**2 or k_{1}^{2}
    std::string_view powerClose;
};

inline constexpr PolynomialSpelling matlabPolynomials{"*", "^", ""};
inline constexpr PolynomialSpelling pythonPolynomials{"*", "**", ""};
inline constexpr PolynomialSpelling latexPolynomials{" ", "^{", "}"};

// Writes the rate law's polynomials as text in one language's spelling, with the names of the
// variables given by index (rate constants or species).
class PolynomialText {
public:
    explicit PolynomialText(PolynomialSpelling spelling) : spelling_(spelling) {}

    const PolynomialSpelling& spelling() const { return spelling_; }

    // base, or base^power above 1.
    void power(std::string& out, std::string_view base, std::uint32_t power) const;
    // k1*k3^2, or 1 for the empty product.
    void product(std::string& out, const std::vector<VariablePower>& product,
                 const std::vector<std::string>& names) const;
    // The terms with their signs: the first as -2*k1 or k1, later ones as " + k1" or
    // " - 2*k1"; 0 for no term.
    void polynomial(std::string& out, const Polynomial& polynomial,
                    const std::vector<std::string>& names) const;
    // content*factor^power*..., an irreducible polynomial as it stands.
    void factored(std::string& out, const FactoredPolynomial& value,
                  const std::vector<std::string>& names) const;
    // Terms first .. end - 1 of coefficient i of a sum straight from its compact form, with no
    // Polynomial made; term `first` without a leading plus, unless `continues` (the terms go on
    // from an earlier call, as when a long coefficient is written in pieces).
    void expanded(std::string& out, const CoefficientSum& sum, std::size_t i, std::size_t first,
                  std::size_t end, const std::vector<std::string>& names,
                  bool continues = false) const;

private:
    void sign(std::string& out, std::int64_t coefficient, bool first) const;

    PolynomialSpelling spelling_;
};

} // namespace lorimel
