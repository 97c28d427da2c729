/*
 * Encodes terms as numbers instead of text: the constructor gives each direction of the mechanism
 * a position from 1, and appendTermText writes a term as the positions of its factors. layout_
 * records which lines feed each position and how many terms each state has. Those counts come from
 * the bytes written between writeNumeratorStart and writeNumeratorEnd, so only term bytes may go
 * to the writer between the two.
 */
#include "term_matrix.h"

#include "model/mechanism_graph.h"
#include "model/text_bytes.h"

#include <stdexcept>

namespace lorimel {

TermMatrixPrinter::TermMatrixPrinter(const TransitionList& transitions, std::int32_t stateCount)
    : ScriptPrinter(Spelling{}) {
    const MechanismGraph graph(transitions, stateCount);
    // A name on several lines takes the value of its last line; parallel lines add.
    std::unordered_map<std::string_view, std::int32_t> lastLine;
    for (std::size_t position = 0; position < transitions.size(); ++position)
        lastLine[untilNul(transitions[position].rateName)] =
            static_cast<std::int32_t>(position + 1);
    // The start state fills the upper 32 bits and the end state the lower, so 2 to 3 and 3 to 2
    // get different keys.
    auto key = [](std::int32_t from, std::int32_t to) {
        return (std::uint64_t{static_cast<std::uint32_t>(from)} << 32) |
               static_cast<std::uint32_t>(to);
    };
    std::unordered_map<std::uint64_t, std::vector<std::int32_t>> linesOfDirection;
    for (const Transition& transition : transitions)
        linesOfDirection[key(transition.fromState, transition.toState)].push_back(
            lastLine[untilNul(transition.rateName)]);

    layout_.stateCount = static_cast<std::size_t>(std::max(stateCount, 0));
    // A tree over n states has n - 1 links, so 4 states give 3 factors per term; the test keeps 0
    // - 1 from wrapping.
    layout_.factorsPerTerm = layout_.stateCount > 0 ? layout_.stateCount - 1 : 0;
    layout_.termCounts.assign(layout_.stateCount, 0);
    for (const GraphLink& link : graph.links()) {
        for (const GraphDirection& direction : link.directions) {
            // rateLines and factors_ grow together, so position k + 1 in the data means entry k of
            // both.
            layout_.rateLines.push_back(
                linesOfDirection[key(direction.step.from, direction.step.to)]);
            factors_.push_back(direction.factor);
        }
    }
    // Two directions with the same factor text have the same value: either position serves.
    for (std::size_t k = 0; k < factors_.size(); ++k)
        positionOfFactor_.try_emplace(factors_[k], static_cast<std::int32_t>(k + 1));
}

void TermMatrixPrinter::writeNumeratorStart(ScriptWriter& out, std::size_t) const {
    numeratorStart_ = out.bytesWritten();
}

void TermMatrixPrinter::appendTermText(std::string& text, const Term& term, std::size_t,
                                       std::size_t) const {
    for (std::string_view factor : term) {
        auto found = positionOfFactor_.find(factor);
        if (found == positionOfFactor_.end())
            throw std::logic_error("a factor of a term is no direction of the mechanism");
        const auto position = static_cast<std::uint32_t>(found->second);
        // The lowest byte goes first whatever the byte order of the machine: position 258 is
        // written as 2, 1, 0, 0.
        const char bytes[4] = {
            static_cast<char>(position & 0xFF), static_cast<char>((position >> 8) & 0xFF),
            static_cast<char>((position >> 16) & 0xFF), static_cast<char>((position >> 24) & 0xFF)};
        text.append(bytes, 4);
    }
}

void TermMatrixPrinter::writeNumeratorEnd(ScriptWriter& out, std::size_t state, bool) const {
    // With 4 states a term takes 3 * 4 = 12 bytes, so 240 bytes are 20 terms.
    const std::uint64_t bytes = out.bytesWritten() - numeratorStart_;
    // The one state of a one-state mechanism has the tree without links, whose term has no
    // factors and so no bytes.
    const std::uint64_t terms =
        layout_.factorsPerTerm > 0 ? bytes / (4 * layout_.factorsPerTerm) : 1;
    layout_.termCounts[state - 1] = terms;
}

} // namespace lorimel
