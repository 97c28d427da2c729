#pragma once

#include "byte_sink.h"
#include "model/mechanism_graph.h"
#include "model/transition.h"
#include "patterns/pattern.h"
#include "trees/term.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace lorimel {

class ScriptPrinter;

// Turns the patterns of one Run into the product terms of every state and writes them as the
// script `Expression(K)`. Holds references to its inputs, which must outlive it.
class ExpressionBuilder {
public:
    // Builds its own graph of the transitions.
    ExpressionBuilder(const TransitionList& transitions, const PatternList& patterns,
                      std::int32_t stateCount);
    // Reads the graph built at Open, which must be that of `transitions`.
    ExpressionBuilder(const MechanismGraph& graph, const TransitionList& transitions,
                      const PatternList& patterns);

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
    static WriterLoad writerLoad(const MechanismGraph& graph, std::size_t patterns,
                                 unsigned threadLimit = 0);

    // Writes the whole script to `sink`, state by state as its terms are made, without
    // holding them all. A failing sink's std::system_error stops the work and passes on.
    void writeScript(ByteSink& sink) const;
    // The same in the language and shape of `printer`.
    void writeScript(ByteSink& sink, const ScriptPrinter& printer) const;

    // For each link number, its directions between states of the mechanism, for a
    // TreeDirector.
    const LinkDirections& linkDirections() const { return graph_.linkDirections(); }

private:
    // Per pattern, whether an equal pattern stands before it; empty when none can.
    std::vector<char> repeatedPatterns() const;
    // Whether each pattern comes after the one before it in lexicographic order, so that none
    // repeats.
    bool strictlyAscending() const;

    std::optional<MechanismGraph> ownGraph_;
    const MechanismGraph& graph_;
    const TransitionList& transitions_;
    const PatternList& patterns_;
    unsigned threadLimit_ = 0;
};

} // namespace lorimel
