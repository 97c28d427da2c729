#pragma once

#include "direct_toward_state.h"
#include "model/transition.h"
#include "patterns/pattern.h"
#include "script_sink.h"
#include "tree_director.h"

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lorimel {

class ScriptPrinter;

// The factors of one product: for each link of a pattern, the rate constant of the direction
// that leads toward the state. A direction listed on several lines is one factor, the sum of its
// names, "(a+b)". The texts are owned by the ExpressionBuilder that made the Term.
using Term = std::vector<std::string_view>;

// One entry per state 1..n: the Terms of that state, in pattern order.
using StateTerms = std::vector<std::vector<Term>>;

// Turns the patterns of one Run into the product terms of every state and writes them as the
// script `Expression(K)`. Holds references to its inputs, which must outlive it.
class ExpressionBuilder {
public:
    ExpressionBuilder(const TransitionList& transitions, const PatternList& patterns,
                      std::int32_t stateCount);

    // The most threads writeScript uses for a large run: 1 keeps it on the calling thread;
    // 0, the default, takes as many as the machine has, up to eight.
    void setThreadLimit(unsigned limit) { threadLimit_ = limit; }

    // What writeScript holds at most at a time beside what it has handed to the sink: pieces
    // of a numerator line, each of the terms of up to patternsPerPiece patterns.
    struct WriterLoad {
        unsigned threads;
        std::size_t pieces;
        std::size_t patternsPerPiece;
    };
    static WriterLoad writerLoad(std::size_t patterns, std::int32_t stateCount,
                                 unsigned threadLimit = 0);

    // Writes the whole script to `sink`, state by state as its terms are made, without
    // holding them all.
    void writeScript(ScriptSink& sink) const;
    // The same in the language and shape of `printer`.
    void writeScript(ScriptSink& sink, const ScriptPrinter& printer) const;
    // Writes the whole script to `out`.
    void writeScript(std::wostream& out) const;
    // Empties the string stream and its error state first, so that it holds only the script.
    void writeScript(std::wostringstream& out) const;

    // For each link number, its directions between states of the mechanism, for a
    // TreeDirector.
    const LinkDirections& linkDirections() const { return directionsOfLink_; }

private:
    // Per pattern, whether an equal pattern stands before it; empty when none can.
    std::vector<char> repeatedPatterns() const;
    // Whether each pattern comes after the one before it in lexicographic order, so that none
    // repeats.
    bool strictlyAscending() const;
    static std::uint64_t directionKey(std::int32_t from, std::int32_t to);
    bool isState(std::int32_t state) const { return state >= 1 && state <= stateCount_; }

    const TransitionList& transitions_;
    const PatternList& patterns_;
    std::int32_t stateCount_;
    unsigned threadLimit_ = 0;
    // For each link number, the positions of its transitions in file order.
    std::vector<std::vector<std::size_t>> transitionsOfLink_;
    // For each direction between two different states, the factor text.
    std::unordered_map<std::uint64_t, std::string> factorOfDirection_;
    // For each link number, its directions.
    LinkDirections directionsOfLink_;
};

} // namespace lorimel
