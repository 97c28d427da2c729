#pragma once

#include "expressions/byte_sink.h"
#include "script_evaluator.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lorimel {

// Runs the text of a function `[v N D] = RateLaw(K, C)` as it is written, line by line, for
// several sets of inputs at once, without holding the text: a reader of the MATLAB the rate law
// uses, so that a check of the text is a check of what MATLAB would run, also for rate laws too
// big for Octave. The language: the header line, `end`, comments after '%', blank lines, and
// statements `name = expression;` whose expressions are built from numbers, variables, K(i),
// C(j), unary minus, + - * / ^ (an integer power) and parentheses, with MATLAB's precedence.
// Lines end with LF. Raises ScriptError (with the line) for anything else, a variable never
// assigned, or an index outside K or C.
class RateLawEvaluator : public ByteSink {
public:
    struct Inputs {
        std::vector<long double> K;
        std::vector<long double> C;
    };
    static constexpr std::size_t maxSets = 8;
    // At most maxSets sets (std::invalid_argument otherwise).
    explicit RateLawEvaluator(std::vector<Inputs> sets);

    void write(std::string_view block) override;
    // Runs a last line without its line feed; call once the text is whole.
    void finish();

    // The value of a variable in each set; raises ScriptError when it was never assigned.
    std::vector<long double> values(const std::string& name) const;

private:
    void runLine(std::string_view line);

    std::vector<Inputs> sets_;
    std::string pending_;
    std::size_t lineNumber_ = 0;
    bool sawHeader_ = false;
    std::unordered_map<std::string, std::array<long double, maxSets>> variables_;
};

} // namespace lorimel
