// The rate law with some links at equilibrium: each form weighted by its in-tree within its
// segment, the segments' in-trees under the slow lines, and the products of both gathered into
// the coefficient form of the ordinary law.
//
// A form i of segment I has the weight w_i and the segment W_I = sum of its w_i. A slow line
// from i to a form of another segment J is an arc I -> J of weight k * w_i. With S_I the in-tree
// sum into I of these arcs, the share of form i is w_i * S_I / D, D = sum over I of W_I * S_I.
// Every w_i of I has |I| - 1 factors and every arc out of I |I|, so every term of D has n - 1
// factors and every term of N n, as in the ordinary law; fewer where a dissociation step's unit
// forward constant drops out, the records then padded with a rank that reads as 1.

#include "rate_law.h"

#include "coefficient_records_internal.h"

#include "model/memory_budget.h"
#include "model/reaction_step.h"
#include "trees/in_tree_enumerator.h"

#include <algorithm>
#include <map>
#include <optional>
#include <stdexcept>
#include <unordered_map>

namespace lorimel {

namespace {

// The rate constants of a term, a multiset in ascending rank order.
using Ranks = std::vector<std::uint32_t>;
// The powers of the species of a term, by canonical species.
using Powers = std::vector<std::uint32_t>;
// A polynomial in the constants and the species: by concentration monomial, the count of each
// product of constants.
using Sum = std::map<Powers, std::map<Ranks, std::int64_t>>;

Sum one(std::size_t speciesCount) {
    return Sum{{Powers(speciesCount, 0), {{Ranks{}, 1}}}};
}

void addTo(Sum& into, const Sum& from, std::int64_t times) {
    for (const auto& [powers, terms] : from) {
        std::map<Ranks, std::int64_t>& to = into[powers];
        for (const auto& [ranks, count] : terms)
            to[ranks] += times * count;
    }
}

std::size_t termCount(const Sum& sum) {
    std::size_t count = 0;
    for (const auto& [powers, terms] : sum)
        count += terms.size();
    return count;
}

// A term in memory: a map node, its product of constants and its species' powers.
constexpr long double bytesPerTerm = 160;

// Raises MemoryBudgetExceeded where `terms` terms would not fit.
void checkTerms(long double terms) {
    if (terms > 65536)
        checkMemoryBudget(terms, bytesPerTerm, "the rate law's terms");
}

Sum product(const Sum& a, const Sum& b) {
    checkTerms(static_cast<long double>(termCount(a)) * static_cast<long double>(termCount(b)));
    Sum result;
    Powers powers;
    Ranks ranks;
    for (const auto& [powersA, termsA] : a) {
        for (const auto& [powersB, termsB] : b) {
            powers = powersA;
            for (std::size_t s = 0; s < powers.size(); ++s)
                powers[s] += powersB[s];
            std::map<Ranks, std::int64_t>& to = result[powers];
            for (const auto& [ranksA, countA] : termsA) {
                for (const auto& [ranksB, countB] : termsB) {
                    ranks.resize(ranksA.size() + ranksB.size());
                    std::merge(ranksA.begin(), ranksA.end(), ranksB.begin(), ranksB.end(),
                               ranks.begin());
                    to[ranks] += countA * countB;
                }
            }
        }
    }
    return result;
}

} // namespace

// Builds a rate law's sums from the segments' weights and the in-trees of the segments.
class RapidEquilibriumBuilder {
public:
    RapidEquilibriumBuilder(RateLaw& law, const TransitionList& transitions,
                            std::int32_t stateCount, const RateVariables& variables,
                            const EquilibriumSegments& segments)
        : law_(law), transitions_(transitions), stateCount_(stateCount), variables_(variables),
          segments_(segments) {}

    void build();

private:
    bool between(std::size_t line) const {
        const Transition& t = transitions_[line];
        return t.fromState >= 1 && t.fromState <= stateCount_ && t.toState >= 1 &&
               t.toState <= stateCount_ && t.fromState != t.toState;
    }
    bool slow(std::size_t line) const { return between(line) && !segments_.fastLine[line]; }
    std::uint32_t segmentOf(std::int32_t state) const {
        return segments_.segmentOfState[std::size_t(state - 1)];
    }
    Sum lineRate(std::size_t line) const;
    std::vector<std::int64_t> slowCoefficients() const;
    void store(CoefficientSum& sum, const Sum& terms) const;
    std::string assumption() const;

    RateLaw& law_;
    const TransitionList& transitions_;
    std::int32_t stateCount_;
    const RateVariables& variables_;
    const EquilibriumSegments& segments_;
    std::vector<std::uint32_t> rankOfConstant_;
    std::vector<std::uint32_t> rankOfSpecies_;
    std::vector<Sum> weights_; // by state - 1
};

Sum RapidEquilibriumBuilder::lineRate(std::size_t line) const {
    Powers powers(rankOfSpecies_.size(), 0);
    for (const SpeciesPower& p : variables_.lines[line].concentrations)
        powers[rankOfSpecies_[p.species]] += p.power;
    // The forward line of a step given by its dissociation constant has the constant 1.
    const std::uint32_t constant = variables_.lines[line].constant;
    if (segments_.fastLine[line] && variables_.constants[constant] == unitConstant)
        return Sum{{powers, {{Ranks{}, 1}}}};
    return Sum{{powers, {{Ranks{rankOfConstant_[constant]}, 1}}}};
}

std::vector<std::int64_t> RapidEquilibriumBuilder::slowCoefficients() const {
    // How many times the velocity takes each line's rate.
    std::vector<std::int64_t> taken(transitions_.size(), 0);
    const StepSelection& selection = law_.selection_;
    for (const SelectedLine& selected : selection.lines)
        taken[selected.line] += selected.weight;
    for (const SelectedStep& step : selection.steps) {
        for (std::size_t i = 0; i < transitions_.size(); ++i) {
            const Transition& t = transitions_[i];
            if (t.fromState == step.from && t.toState == step.to)
                taken[i] += step.weight;
            else if (t.fromState == step.to && t.toState == step.from)
                taken[i] -= step.weight;
        }
    }

    std::vector<std::int64_t> coefficients(transitions_.size(), 0);
    for (std::size_t i = 0; i < transitions_.size(); ++i) {
        if (slow(i))
            coefficients[i] = taken[i];
    }
    // A fast link's net flux from lower to upper is the slow outflow of the upper's side of the
    // link less its slow inflow.
    std::vector<std::vector<std::int32_t>> fastNeighbours(static_cast<std::size_t>(stateCount_));
    for (const FastLink& link : segments_.fastLinks) {
        fastNeighbours[std::size_t(link.lower - 1)].push_back(link.upper);
        fastNeighbours[std::size_t(link.upper - 1)].push_back(link.lower);
    }
    for (const FastLink& link : segments_.fastLinks) {
        const std::string name = std::to_string(link.lower) + ":" + std::to_string(link.upper);
        std::optional<std::int64_t> net;
        bool consistent = true;
        for (std::size_t i = 0; i < transitions_.size(); ++i) {
            const Transition& t = transitions_[i];
            if (!segments_.fastLine[i] || !between(i))
                continue;
            std::int64_t forward = 0;
            if (t.fromState == link.lower && t.toState == link.upper)
                forward = taken[i];
            else if (t.fromState == link.upper && t.toState == link.lower)
                forward = -taken[i];
            else
                continue;
            consistent = consistent && (!net || *net == forward);
            net = forward;
        }
        if (!consistent)
            throw RapidEquilibriumError("the velocity takes the fast lines of the link " + name +
                                        " one by one, and at equilibrium only their net flux "
                                        "is known");
        if (!net || *net == 0)
            continue;
        std::vector<char> side(std::size_t(stateCount_), 0);
        std::vector<std::int32_t> stack{link.upper};
        side[std::size_t(link.upper - 1)] = 1;
        while (!stack.empty()) {
            const std::int32_t u = stack.back();
            stack.pop_back();
            for (const std::int32_t v : fastNeighbours[std::size_t(u - 1)]) {
                if ((u == link.upper && v == link.lower) || side[std::size_t(v - 1)])
                    continue;
                if (v == link.lower)
                    throw RapidEquilibriumError(
                        "the velocity takes the net flux of the fast link " + name +
                        ", which lies on a cycle of fast links: equilibrium leaves open how "
                        "the flux goes round the cycle");
                side[std::size_t(v - 1)] = 1;
                stack.push_back(v);
            }
        }
        for (std::size_t i = 0; i < transitions_.size(); ++i) {
            if (!slow(i))
                continue;
            const bool from = side[std::size_t(transitions_[i].fromState - 1)] != 0;
            const bool to = side[std::size_t(transitions_[i].toState - 1)] != 0;
            if (from && !to)
                coefficients[i] += *net;
            else if (!from && to)
                coefficients[i] -= *net;
        }
    }
    return coefficients;
}

void RapidEquilibriumBuilder::store(CoefficientSum& sum, const Sum& terms) const {
    // Terms of fewer factors (a dissociation step's unit constant) are padded with the rank past
    // the last constant, which stands for 1.
    std::size_t most = 0;
    bool uneven = false;
    for (const auto& [powers, products] : terms) {
        for (const auto& [ranks, count] : products) {
            if (count == 0)
                continue;
            uneven = uneven || (most != 0 && ranks.size() != most);
            most = std::max(most, ranks.size());
        }
    }
    const std::size_t ranks = law_.constants_.size() + (uneven ? 1 : 0);
    if (ranks > 65536)
        throw std::length_error("the rate law takes at most 65,536 distinct rate constants");
    sum.factorsPerTerm_ = std::uint32_t(most);
    sum.bytesPerFactor_ = ranks <= 256 ? 1 : 2;
    if (uneven)
        sum.unitRank_ = std::uint32_t(law_.constants_.size());
    std::vector<std::pair<const Ranks*, std::int64_t>> ordered;
    for (const auto& [powers, products] : terms) {
        CoefficientSum::Group group;
        for (std::uint32_t s = 0; s < powers.size(); ++s) {
            if (powers[s] != 0)
                group.monomial.push_back({s, powers[s]});
        }
        // Canonical order: fewer factors first, then factor by factor.
        ordered.clear();
        for (const auto& [product, count] : products) {
            if (count != 0)
                ordered.emplace_back(&product, count);
        }
        std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) {
            return a.first->size() < b.first->size();
        });
        for (const auto& [product, count] : ordered) {
            const std::size_t at = group.terms.size();
            group.terms.resize(at + most * sum.bytesPerFactor_);
            for (std::size_t f = 0; f < most; ++f)
                writeRank(group.terms.data() + at + f * sum.bytesPerFactor_,
                          f < product->size() ? (*product)[f] : sum.unitRank_, sum.bytesPerFactor_);
            group.counts.push_back(count);
        }
        if (!group.counts.empty())
            sum.groups_.push_back(std::move(group));
    }
    std::sort(sum.groups_.begin(), sum.groups_.end(),
              [](const CoefficientSum::Group& a, const CoefficientSum::Group& b) {
                  return canonicalProductLess(a.monomial, b.monomial);
              });
}

std::string RapidEquilibriumBuilder::assumption() const {
    const bool one = segments_.fastLinks.size() == 1;
    std::string text = std::string("Rapid equilibrium: the fast link") + (one ? " " : "s ") +
                       fastLinksText(segments_.fastLinks) + (one ? " stays" : " stay") +
                       " at equilibrium, so that within each segment of forms " +
                       (one ? "it joins" : "they join") + " (";
    bool first = true;
    for (const std::vector<std::int32_t>& states : segments_.statesOfSegment) {
        if (states.size() < 2)
            continue;
        text += first ? "" : "; ";
        first = false;
        for (std::size_t k = 0; k < states.size(); ++k)
            text += (k > 0 ? ", " : "") + std::to_string(states[k]);
    }
    text += ") a form's share is its equilibrium weight; the slow lines set the segments' "
            "steady state. The weights:";
    // Each form of a segment of two or more, and its weight, state by state.
    first = true;
    for (const std::vector<std::int32_t>& states : segments_.statesOfSegment) {
        if (states.size() < 2)
            continue;
        for (const std::int32_t state : states) {
            text += (first ? " " : ", ") + std::to_string(state) + ": " +
                    weightText(segments_, transitions_, state);
            first = false;
        }
    }
    text += ".";
    for (const FastLink& link : segments_.cycleLinks) {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < transitions_.size(); ++i) {
            const Transition& t = transitions_[i];
            if (segments_.fastLine[i] && std::min(t.fromState, t.toState) == link.lower &&
                std::max(t.fromState, t.toState) == link.upper) {
                const std::string& name = variables_.constants[variables_.lines[i].constant];
                if (name != unitConstant &&
                    std::find(names.begin(), names.end(), name) == names.end())
                    names.push_back(name);
            }
        }
        std::string list;
        for (const std::string& name : names)
            list += (list.empty() ? "" : ", ") + name;
        text += " The fast link " + fastLinksText({link}) +
                " closes a cycle of fast links: detailed balance fixes its ratio from the "
                "others', and " +
                (names.size() == 1 ? "its constant " + list + " does not enter."
                                   : "its constants (" + list + ") do not enter.");
    }
    return text;
}

void RapidEquilibriumBuilder::build() {
    if (variables_.constants.size() > 65536)
        throw std::length_error("the rate law takes at most 65,536 distinct rate constants");
    law_.orderVariables(variables_, rankOfConstant_, rankOfSpecies_);
    if (segments_.slowLines == 0)
        throw RapidEquilibriumError("every link is fast, so the mechanism stays at equilibrium "
                                    "and has no steady-state rate law");
    const std::size_t speciesCount = rankOfSpecies_.size();
    const std::vector<std::int64_t> coefficients = slowCoefficients();

    // Each form's weight: the product of its tree links' fast directions, each a sum of lines.
    weights_.assign(std::size_t(stateCount_), one(speciesCount));
    for (std::size_t s = 0; s < weights_.size(); ++s) {
        for (const std::vector<std::size_t>& lines : segments_.weightLines[s]) {
            Sum direction;
            for (const std::size_t line : lines)
                addTo(direction, lineRate(line), 1);
            weights_[s] = product(weights_[s], direction);
        }
    }

    // The segments' graph: one line per slow line between two segments.
    const std::size_t segmentCount = segments_.statesOfSegment.size();
    const SegmentGraph segmentsGraph = segmentGraph(segments_, transitions_);
    const MechanismGraph& graph = segmentsGraph.graph;
    const std::vector<std::size_t>& lineOfReduced = segmentsGraph.lineOf;
    std::unordered_map<const GraphDirection*, Sum> arcs;
    for (const GraphLink& link : graph.links()) {
        for (const GraphDirection& direction : link.directions) {
            Sum& arc = arcs[&direction];
            for (const std::size_t position : direction.transitions) {
                const std::size_t line = lineOfReduced[position];
                addTo(arc,
                      product(lineRate(line),
                              weights_[std::size_t(transitions_[line].fromState - 1)]),
                      1);
            }
        }
    }

    Sum numerator;
    Sum denominator;
    for (std::size_t segment = 0; segment < segmentCount; ++segment) {
        Sum trees;
        forEachInTree(graph, std::int32_t(segment + 1), [&](const InTree& tree) {
            Sum term = one(speciesCount);
            for (const InTreeStep& step : tree)
                term = product(term, arcs.at(step.direction));
            addTo(trees, term, 1);
            checkTerms(static_cast<long double>(termCount(trees)));
        });
        if (trees.empty())
            continue;
        Sum forms;
        Sum rates;
        for (const std::int32_t state : segments_.statesOfSegment[segment])
            addTo(forms, weights_[std::size_t(state - 1)], 1);
        for (std::size_t i = 0; i < transitions_.size(); ++i) {
            if (coefficients[i] == 0 || segmentOf(transitions_[i].fromState) != segment)
                continue;
            addTo(rates, product(lineRate(i), weights_[std::size_t(transitions_[i].fromState - 1)]),
                  coefficients[i]);
        }
        addTo(denominator, product(trees, forms), 1);
        addTo(numerator, product(trees, rates), 1);
    }
    store(law_.numerator_, numerator);
    store(law_.denominator_, denominator);
    law_.assumption_ = assumption();
}

RateLaw::RateLaw(const TransitionList& transitions, std::int32_t stateCount,
                 const RateVariables& variables, StepSelection selection,
                 const EquilibriumSegments& segments)
    : selection_(std::move(selection)) {
    RapidEquilibriumBuilder(*this, transitions, stateCount, variables, segments).build();
}

} // namespace lorimel
