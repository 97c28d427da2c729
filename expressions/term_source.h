#pragma once

#include "printers/script_printer.h"

#include <cstddef>
#include <string>

namespace lorimel {

// The terms of every state of one route, made in pieces that worker threads fill side by side:
// the pattern route's patterns directed toward each state, or the directed route's in-trees.
// writeTermsScript asks for the pieces of state 1 first, then those of state 2, and so on, and
// writes them in that order; each piece holds the terms that follow those of the piece before.
// writeTermsScript (expression_script.h) is the one writer of every TermSource.
class TermSource {
public:
    virtual ~TermSource() = default;

    // The number of states n.
    virtual std::size_t stateCount() const = 0;
    // Into how many pieces the terms of `state` (1..n) are cut; at least 1.
    virtual std::size_t pieceCount(std::size_t state) const = 0;
    // A measure of the whole work (pattern-state pairs, or trees), by which writeTermsScript
    // decides how many threads it is worth.
    virtual std::size_t workSize() const = 0;
    // The bytes of the longest term a piece can hold, by which writeTermsScript keeps the pieces in
    // flight within the memory budget (piece_budget.h).
    virtual long double longestTermBytes() const { return 0; }
    // Called once before the first piece, with the number of workers that will ask for pieces.
    virtual void startWorkers(unsigned workers) = 0;
    // Whether each piece's text carries the printer's starts and ends of the numerator's pieces
    // itself, where a source's pieces of work are not the pieces of the numerator: the writer
    // then writes the texts as they stand. Otherwise each text is one piece of the numerator,
    // which the writer starts and ends.
    virtual bool writesPieceBounds() const { return false; }
    // Appends the terms of one piece with printer.appendTerm(text, term, state, index), index
    // counting the piece's terms from 0. Runs on the worker threads, each `worker`
    // (0 .. workers - 1) on one thread at a time, for per-thread scratch.
    virtual void writePiece(std::size_t state, std::size_t piece, unsigned worker,
                            const ScriptPrinter& printer, std::string& text) = 0;
};

} // namespace lorimel
