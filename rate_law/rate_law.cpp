// The rate law built from the trees of every state, on several threads, and read at values.

#include "rate_law.h"

#include "coefficient_records_internal.h"
#include "flint_polynomials.h"
#include "trees/state_trees.h"

#include "trees/in_tree_enumerator.h"
#include "trees/tree_count.h"

#include "model/memory_budget.h"
#include "support/parallel_for.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <numeric>
#include <stdexcept>
#include <unordered_map>

namespace lorimel {

// Gathers the terms of both sums tree by tree, on several threads, and puts them in canonical
// order.
class RateLawBuilder {
public:
    RateLawBuilder(RateLaw& law, const TransitionList& transitions, std::int32_t stateCount,
                   const RateVariables& variables)
        : law_(law), transitions_(transitions), stateCount_(stateCount), variables_(variables),
          graph_(transitions, stateCount) {}

    void build();

private:
    static constexpr std::size_t maxKeyWords = 8;
    // A concentration monomial: the powers of the species packed into words, each species in a
    // field wide enough for the largest power a term can give it, so that multiplying two
    // monomials is adding their words.
    using Key = std::array<std::uint64_t, maxKeyWords>;
    struct KeyHash {
        std::size_t words = 1;
        std::size_t operator()(const Key& key) const {
            std::uint64_t h = 0x9e3779b97f4a7c15ULL;
            for (std::size_t w = 0; w < words; ++w)
                h = (h ^ key[w]) * 0xff51afd7ed558ccdULL + (h >> 29);
            return std::size_t(h ^ (h >> 32));
        }
    };
    // One line's contribution to a direction: its rate constant and its concentrations.
    struct Atom {
        std::uint32_t rank = 0;
        Key key{};
    };
    struct Field {
        std::uint32_t word = 0;
        std::uint32_t shift = 0;
        std::uint32_t bits = 0;
    };
    // What one worker gathers: its own numbering of the monomials it meets, and for each the
    // terms of both sums as fixed-width records of ranks (a numerator record ends with its sign).
    struct KeyEqual {
        std::size_t words = 1;
        bool operator()(const Key& a, const Key& b) const {
            return std::equal(a.begin(), a.begin() + std::ptrdiff_t(words), b.begin());
        }
    };
    using MonomialIds = std::unordered_map<Key, std::uint32_t, KeyHash, KeyEqual>;
    struct Collector {
        explicit Collector(std::size_t keyWords)
            : idOfMonomial(16, KeyHash{keyWords}, KeyEqual{keyWords}), words(keyWords) {}
        MonomialIds idOfMonomial;
        std::size_t words;
        // The last monomial looked up: neighbouring trees often share theirs.
        Key lastKey{};
        std::uint32_t lastId = ~std::uint32_t{0};
        std::vector<Key> monomials;
        std::vector<std::vector<std::uint8_t>> denominator;
        std::vector<std::vector<std::uint8_t>> numerator;
        std::vector<std::uint32_t> ranks;
        std::uint32_t id(const Key& key);
    };

    void orderVariables();
    void packSpecies();
    void gatherAtoms();
    void addTree(Collector& collector, std::int32_t target,
                 std::span<const std::uint32_t> directions);
    void addTerm(Collector& collector, std::int32_t target, const Key& key);
    void merge(std::vector<Collector>& collectors);
    void finish(CoefficientSum& sum, std::vector<std::vector<std::uint8_t>>& raw,
                std::uint32_t factors, bool withSign);
    std::vector<VariablePower> monomialOf(const Key& key) const;
    void add(Key& into, const Key& from) const {
        for (std::size_t w = 0; w < keyWords_; ++w)
            into[w] += from[w];
    }

    RateLaw& law_;
    const TransitionList& transitions_;
    std::int32_t stateCount_;
    const RateVariables& variables_;
    MechanismGraph graph_;

    std::vector<std::uint32_t> rankOfConstant_; // by RateVariables' constant index
    std::vector<std::uint32_t> rankOfSpecies_;
    std::vector<Field> fields_; // by canonical species
    std::size_t keyWords_ = 1;
    std::uint32_t bytesPerFactor_ = 1;

    std::vector<std::vector<Atom>> atoms_; // by numbered direction
    // One line's rate as the numerator takes it: the line, how many times, and its sign (1 to
    // add, 0 to subtract), so that link fluxes and line rates share one loop.
    struct SelectedAtom {
        Atom atom;
        std::uint32_t weight = 1;
        std::uint8_t sign = 1;
    };
    // A pair of states as one key.
    static std::uint64_t pairKey(std::int32_t from, std::int32_t to) {
        return (std::uint64_t(std::uint32_t(from)) << 32) | std::uint32_t(to);
    }
    void selectAtoms(const std::unordered_map<std::uint64_t, std::uint32_t>& positionOf);
    Atom atomOf(std::size_t line) const;
    // For each state, the selected lines out of it, whose rates times its trees N adds.
    std::vector<std::vector<SelectedAtom>> selectedFrom_;
    std::atomic<std::uint64_t> termsSoFar_{0};

    // The merged terms, by global monomial id.
    std::vector<Key> monomials_;
    std::vector<std::vector<std::uint8_t>> denominatorRaw_;
    std::vector<std::vector<std::uint8_t>> numeratorRaw_;
};

void RateLawBuilder::orderVariables() {
    const std::size_t constantCount = variables_.constants.size();
    if (constantCount > 65536)
        throw std::length_error("the rate law takes at most 65,536 distinct rate constants");
    bytesPerFactor_ = constantCount <= 256 ? 1 : 2;

    law_.orderVariables(variables_, rankOfConstant_, rankOfSpecies_);
}

void RateLawBuilder::packSpecies() {
    // A power never passes the sum, over all directions, of the largest power a line of that
    // direction carries, times two for the selected step's own factor: that many bits hold it.
    const std::size_t speciesCount = law_.species_.size();
    std::vector<std::uint64_t> bound(speciesCount, 0);
    std::unordered_map<std::uint64_t, std::vector<std::uint64_t>> mostOfDirection;
    for (std::size_t i = 0; i < transitions_.size(); ++i) {
        const Transition& t = transitions_[i];
        const std::uint64_t pair =
            (std::uint64_t(std::uint32_t(t.fromState)) << 32) | std::uint32_t(t.toState);
        std::vector<std::uint64_t>& most = mostOfDirection[pair];
        most.resize(speciesCount, 0);
        for (const SpeciesPower& p : variables_.lines[i].concentrations) {
            std::uint64_t& entry = most[rankOfSpecies_[p.species]];
            entry = std::max<std::uint64_t>(entry, p.power);
        }
    }
    for (const auto& [pair, most] : mostOfDirection) {
        for (std::size_t s = 0; s < speciesCount; ++s)
            bound[s] += 2 * most[s];
    }
    fields_.assign(speciesCount, {});
    std::uint32_t word = 0;
    std::uint32_t used = 0;
    for (std::size_t s = 0; s < speciesCount; ++s) {
        const auto bits = std::uint32_t(std::max(1, int(std::bit_width(bound[s]))));
        if (bits > 64 - used) {
            ++word;
            used = 0;
        }
        if (word >= maxKeyWords || bits > 64)
            throw std::length_error("the rate law's concentration monomials do not fit its "
                                    "packing: too many species or too high powers");
        fields_[s] = {word, used, bits};
        used += bits;
    }
    keyWords_ = speciesCount == 0 ? 1 : word + 1;
}

RateLawBuilder::Atom RateLawBuilder::atomOf(std::size_t line) const {
    Atom atom;
    atom.rank = rankOfConstant_[variables_.lines[line].constant];
    for (const SpeciesPower& p : variables_.lines[line].concentrations) {
        const Field& field = fields_[rankOfSpecies_[p.species]];
        atom.key[field.word] += std::uint64_t(p.power) << field.shift;
    }
    return atom;
}

void RateLawBuilder::gatherAtoms() {
    const std::vector<const GraphDirection*> numbered = numberedDirections(graph_);
    atoms_.assign(numbered.size(), {});
    std::unordered_map<std::uint64_t, std::uint32_t> positionOf;
    for (std::uint32_t d = 0; d < numbered.size(); ++d)
        positionOf.emplace(pairKey(numbered[d]->step.from, numbered[d]->step.to), d);
    for (std::size_t i = 0; i < transitions_.size(); ++i) {
        const Transition& t = transitions_[i];
        const auto found = positionOf.find(pairKey(t.fromState, t.toState));
        if (found == positionOf.end())
            continue; // a line that stays in its state or leaves the states 1..n
        atoms_[found->second].push_back(atomOf(i));
    }
    selectAtoms(positionOf);
}

void RateLawBuilder::selectAtoms(
    const std::unordered_map<std::uint64_t, std::uint32_t>& positionOf) {
    selectedFrom_.assign(std::size_t(stateCount_) + 1, {});
    const StepSelection& selection = law_.selection_;
    for (const SelectedLine& selected : selection.lines) {
        // A line's rate starts from its from-state; one that leaves the states 1..n has none.
        const Transition& t = transitions_[selected.line];
        if (selected.weight == 0 || t.fromState < 1 || t.fromState > stateCount_ || t.toState < 1 ||
            t.toState > stateCount_)
            continue;
        const auto times = std::uint32_t(selected.weight < 0 ? -selected.weight : selected.weight);
        selectedFrom_[std::size_t(t.fromState)].push_back(
            {atomOf(selected.line), times, std::uint8_t(selected.weight > 0 ? 1 : 0)});
    }
    // The flux from a to b counts positively, that from b to a negatively; either direction
    // may be missing (a one-way step). The forward parts come first, as they always have.
    auto addDirection = [&](std::int32_t from, std::int32_t to, std::uint32_t weight,
                            std::uint8_t sign) {
        const auto found = positionOf.find(pairKey(from, to));
        if (found == positionOf.end())
            return;
        for (const Atom& atom : atoms_[found->second])
            selectedFrom_[std::size_t(from)].push_back({atom, weight, sign});
    };
    for (const SelectedStep& step : selection.steps)
        addDirection(step.from, step.to, step.weight, 1);
    for (const SelectedStep& step : selection.steps)
        addDirection(step.to, step.from, step.weight, 0);
}

std::uint32_t RateLawBuilder::Collector::id(const Key& key) {
    if (lastId != ~std::uint32_t{0} &&
        std::equal(key.begin(), key.begin() + std::ptrdiff_t(words), lastKey.begin()))
        return lastId;
    const auto [entry, added] = idOfMonomial.try_emplace(key, std::uint32_t(monomials.size()));
    if (added) {
        monomials.push_back(key);
        denominator.emplace_back();
        numerator.emplace_back();
    }
    lastKey = key;
    lastId = entry->second;
    return entry->second;
}

void RateLawBuilder::addTerm(Collector& collector, std::int32_t target, const Key& key) {
    const std::vector<std::uint32_t>& ranks = collector.ranks;
    const std::size_t factors = ranks.size();
    std::vector<std::uint8_t>& denominator = collector.denominator[collector.id(key)];
    const std::size_t at = denominator.size();
    denominator.resize(at + factors * bytesPerFactor_);
    for (std::size_t f = 0; f < factors; ++f)
        writeRank(denominator.data() + at + f * bytesPerFactor_, ranks[f], bytesPerFactor_);

    // The rate of each selected line out of the target: the tree times the line's rate.
    for (const SelectedAtom& selected : selectedFrom_[std::size_t(target)]) {
        Key with = key;
        add(with, selected.atom.key);
        const std::uint32_t rank = selected.atom.rank;
        std::vector<std::uint8_t>& numerator = collector.numerator[collector.id(with)];
        for (std::uint32_t w = 0; w < selected.weight; ++w) {
            const std::size_t start = numerator.size();
            numerator.resize(start + (factors + 1) * bytesPerFactor_ + 1);
            std::uint8_t* out = numerator.data() + start;
            bool placed = false;
            for (std::size_t f = 0; f < factors; ++f) {
                if (!placed && rank <= ranks[f]) {
                    writeRank(out, rank, bytesPerFactor_);
                    out += bytesPerFactor_;
                    placed = true;
                }
                writeRank(out, ranks[f], bytesPerFactor_);
                out += bytesPerFactor_;
            }
            if (!placed) {
                writeRank(out, rank, bytesPerFactor_);
                out += bytesPerFactor_;
            }
            *out = selected.sign;
        }
    }
}

void RateLawBuilder::addTree(Collector& collector, std::int32_t target,
                             std::span<const std::uint32_t> directions) {
    constexpr std::uint64_t termsBetweenChecks = 1 << 16;
    const std::uint64_t counted = ++termsSoFar_;
    if (counted % termsBetweenChecks == 0)
        checkMemoryBudget(static_cast<long double>(counted),
                          static_cast<long double>(directions.size() * bytesPerFactor_ + 2),
                          "the rate law's terms");
    // Parallel lines make a direction a sum: every choice of one line per direction is a term.
    std::array<std::size_t, 64> choiceBuffer{};
    std::vector<std::size_t> choiceVector;
    std::size_t* choice = choiceBuffer.data();
    if (directions.size() > choiceBuffer.size()) {
        choiceVector.assign(directions.size(), 0);
        choice = choiceVector.data();
    }
    std::vector<std::uint32_t>& ranks = collector.ranks;
    ranks.resize(directions.size());
    for (;;) {
        Key key{};
        for (std::size_t k = 0; k < directions.size(); ++k) {
            const Atom& atom = atoms_[directions[k]][choice[k]];
            ranks[k] = atom.rank;
            add(key, atom.key);
        }
        // Insertion sort: a tree has few factors.
        for (std::size_t k = 1; k < ranks.size(); ++k) {
            const std::uint32_t rank = ranks[k];
            std::size_t j = k;
            for (; j > 0 && ranks[j - 1] > rank; --j)
                ranks[j] = ranks[j - 1];
            ranks[j] = rank;
        }
        addTerm(collector, target, key);
        std::size_t k = 0;
        for (; k < directions.size(); ++k) {
            if (++choice[k] < atoms_[directions[k]].size())
                break;
            choice[k] = 0;
        }
        if (k == directions.size())
            return;
    }
}

void RateLawBuilder::merge(std::vector<Collector>& collectors) {
    // The global numbering first, then each monomial's records reserved whole and appended, so
    // that no vector grows by doubling while the collectors still hold theirs.
    MonomialIds idOfMonomial(16, KeyHash{keyWords_}, KeyEqual{keyWords_});
    std::vector<std::vector<std::uint32_t>> globalOf(collectors.size());
    std::vector<std::size_t> denominatorBytes;
    std::vector<std::size_t> numeratorBytes;
    for (std::size_t c = 0; c < collectors.size(); ++c) {
        const Collector& collector = collectors[c];
        for (std::size_t local = 0; local < collector.monomials.size(); ++local) {
            const auto [entry, added] = idOfMonomial.try_emplace(collector.monomials[local],
                                                                 std::uint32_t(monomials_.size()));
            if (added) {
                monomials_.push_back(collector.monomials[local]);
                denominatorBytes.push_back(0);
                numeratorBytes.push_back(0);
            }
            globalOf[c].push_back(entry->second);
            denominatorBytes[entry->second] += collector.denominator[local].size();
            numeratorBytes[entry->second] += collector.numerator[local].size();
        }
    }
    denominatorRaw_.resize(monomials_.size());
    numeratorRaw_.resize(monomials_.size());
    for (std::size_t c = 0; c < collectors.size(); ++c) {
        Collector& collector = collectors[c];
        for (std::size_t local = 0; local < collector.monomials.size(); ++local) {
            const std::uint32_t id = globalOf[c][local];
            auto append = [](std::vector<std::uint8_t>& into, std::vector<std::uint8_t>& from,
                             std::size_t total) {
                if (into.empty() && from.size() == total) {
                    into.swap(from);
                } else {
                    into.reserve(total);
                    into.insert(into.end(), from.begin(), from.end());
                }
                std::vector<std::uint8_t>().swap(from);
            };
            append(denominatorRaw_[id], collector.denominator[local], denominatorBytes[id]);
            append(numeratorRaw_[id], collector.numerator[local], numeratorBytes[id]);
        }
        collector = Collector(keyWords_);
    }
}

std::vector<VariablePower> RateLawBuilder::monomialOf(const Key& key) const {
    std::vector<VariablePower> monomial;
    for (std::uint32_t s = 0; s < fields_.size(); ++s) {
        const Field& field = fields_[s];
        const std::uint64_t mask =
            field.bits >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << field.bits) - 1;
        const auto p = std::uint32_t((key[field.word] >> field.shift) & mask);
        if (p != 0)
            monomial.push_back({s, p});
    }
    return monomial;
}

namespace {

// A record of up to 16 bytes as two big-endian words, so that comparing words compares bytes.
struct WideKey {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    friend auto operator<=>(const WideKey&, const WideKey&) = default;
};

WideKey wideKey(const std::uint8_t* record, std::size_t width) {
    WideKey key;
    for (std::size_t b = 0; b < 16; ++b) {
        const std::uint64_t byte = b < width ? record[b] : 0;
        if (b < 8)
            key.high |= byte << (8 * (7 - b));
        else
            key.low |= byte << (8 * (15 - b));
    }
    return key;
}

} // namespace

void RateLawBuilder::finish(CoefficientSum& sum, std::vector<std::vector<std::uint8_t>>& raw,
                            std::uint32_t factors, bool withSign) {
    sum.factorsPerTerm_ = factors;
    sum.bytesPerFactor_ = bytesPerFactor_;
    const std::size_t width = std::size_t(factors) * bytesPerFactor_;
    const std::size_t stride = width + (withSign ? 1 : 0);
    std::vector<CoefficientSum::Group> groups(raw.size());

    // Each monomial's terms sorted and counted on its own, the monomials shared out.
    std::size_t recordCount = 0;
    for (const std::vector<std::uint8_t>& group : raw)
        recordCount += group.size() / stride;
    parallelFor(raw.size(), rateLawWorkers(recordCount), [&](std::size_t id, unsigned) {
        std::vector<std::uint8_t>& records = raw[id];
        const std::size_t count = records.size() / stride;
        CoefficientSum::Group& group = groups[id];
        group.terms.reserve(count * width);
        group.counts.reserve(count);
        auto addRun = [&](const std::uint8_t* term, std::int64_t total) {
            if (total == 0)
                return;
            group.terms.insert(group.terms.end(), term, term + width);
            group.counts.push_back(total);
        };
        auto signOf = [&](const std::uint8_t* record) -> std::int64_t {
            return withSign && record[width] == 0 ? -1 : 1;
        };
        if (stride <= 16) {
            // The sign byte (if any) sorts last; runs compare the ranks alone.
            std::vector<std::pair<WideKey, std::uint32_t>> keys(count);
            for (std::size_t k = 0; k < count; ++k)
                keys[k] = {wideKey(records.data() + k * stride, width), std::uint32_t(k)};
            std::sort(keys.begin(), keys.end());
            for (std::size_t k = 0; k < count;) {
                std::size_t end = k;
                std::int64_t total = 0;
                for (; end < count && keys[end].first == keys[k].first; ++end)
                    total += signOf(records.data() + std::size_t(keys[end].second) * stride);
                addRun(records.data() + std::size_t(keys[k].second) * stride, total);
                k = end;
            }
        } else {
            std::vector<std::uint32_t> order(count);
            std::iota(order.begin(), order.end(), 0);
            const std::uint8_t* base = records.data();
            std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
                return std::memcmp(base + std::size_t(a) * stride, base + std::size_t(b) * stride,
                                   width) < 0;
            });
            for (std::size_t k = 0; k < count;) {
                const std::uint8_t* term = base + std::size_t(order[k]) * stride;
                std::int64_t total = 0;
                std::size_t end = k;
                for (; end < count &&
                       std::memcmp(base + std::size_t(order[end]) * stride, term, width) == 0;
                     ++end)
                    total += signOf(base + std::size_t(order[end]) * stride);
                addRun(term, total);
                k = end;
            }
        }
        std::vector<std::uint8_t>().swap(records);
        group.terms.shrink_to_fit();
        group.counts.shrink_to_fit();
        group.monomial = monomialOf(monomials_[id]);
    });
    for (CoefficientSum::Group& group : groups) {
        if (!group.counts.empty())
            sum.groups_.push_back(std::move(group));
    }
    std::sort(sum.groups_.begin(), sum.groups_.end(),
              [](const CoefficientSum::Group& a, const CoefficientSum::Group& b) {
                  return canonicalProductLess(a.monomial, b.monomial);
              });
}

void RateLawBuilder::build() {
    orderVariables();
    packSpecies();
    gatherAtoms();
    // The trees, counted by the matrix-tree theorem, must fit before any is enumerated: each
    // is a term of D of one rank per link (parallel lines only add to that), held up to four
    // times over while the records are gathered, merged and put in order. Past some dozens of
    // states a determinant per state costs more than the check saves; the checks made while
    // the trees are gathered still hold there.
    // The route's count serves where it made one.
    const StateTreeRoute route = chooseStateTreeRoute(graph_);
    if (stateCount_ <= StateTreeRoute::mostKeptStates) {
        const std::vector<long double> counts = inTreesOfEveryState(route, graph_);
        const long double trees = std::accumulate(counts.begin(), counts.end(), 0.0L);
        checkMemoryBudget(
            trees, 4.0L * static_cast<long double>(std::max(stateCount_ - 1, 0)) * bytesPerFactor_,
            "the rate law's terms");
    }
    // As many collectors as threads could take part; forEachStateTree may use fewer.
    const unsigned workers = rateLawWorkers(~std::size_t{0});
    std::vector<Collector> collectors;
    for (unsigned w = 0; w < workers; ++w)
        collectors.emplace_back(keyWords_);
    forEachStateTree(
        graph_, transitions_, route, workers,
        [&](unsigned worker, std::int32_t target, std::span<const std::uint32_t> directions) {
            addTree(collectors[worker], target, directions);
        });
    merge(collectors);
    const auto factors = std::uint32_t(std::max(stateCount_ - 1, 0));
    finish(law_.numerator_, numeratorRaw_, factors + 1, true);
    finish(law_.denominator_, denominatorRaw_, factors, false);
}

void RateLaw::orderVariables(const RateVariables& variables,
                             std::vector<std::uint32_t>& rankOfConstant,
                             std::vector<std::uint32_t>& rankOfSpecies) {
    std::vector<std::uint32_t> order(variables.constants.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return canonicalNameLess(variables.constants[a], variables.constants[b]);
    });
    rankOfConstant.assign(variables.constants.size(), 0);
    for (std::uint32_t r = 0; r < order.size(); ++r) {
        rankOfConstant[order[r]] = r;
        constants_.push_back({variables.constants[order[r]], variables.firstLine[order[r]]});
    }
    for (const RateVariables::Line& line : variables.lines)
        constantOfLine_.push_back(rankOfConstant[line.constant]);

    std::vector<std::uint32_t> species(variables.species.size());
    std::iota(species.begin(), species.end(), 0);
    std::sort(species.begin(), species.end(), [&](std::uint32_t a, std::uint32_t b) {
        return canonicalNameLess(variables.species[a], variables.species[b]);
    });
    rankOfSpecies.assign(species.size(), 0);
    for (std::uint32_t r = 0; r < species.size(); ++r) {
        rankOfSpecies[species[r]] = r;
        species_.push_back({variables.species[species[r]], species[r]});
    }
    for (std::uint32_t j = 0; j < species.size(); ++j)
        speciesOfConcentration_.push_back(rankOfSpecies[j]);
}

RateLaw::RateLaw(const TransitionList& transitions, std::int32_t stateCount,
                 const RateVariables& variables, StepSelection selection)
    : selection_(std::move(selection)) {
    RateLawBuilder(*this, transitions, stateCount, variables).build();
}

FactoredPolynomial RateLaw::factoredCoefficient(const CoefficientSum& sum, std::size_t i) const {
    Polynomial polynomial = sum.coefficient(i);
    if (polynomial.size() > factorTermLimit) {
        FactoredPolynomial expanded;
        expanded.factors.push_back({std::move(polynomial), 1});
        return expanded;
    }
    return factorPolynomial(polynomial, std::uint32_t(constants_.size()));
}

long double RateLaw::velocity(std::span<const long double> K,
                              std::span<const long double> C) const {
    if (K.size() != constantOfLine_.size() || C.size() != species_.size())
        throw std::invalid_argument("the rate law takes " + std::to_string(constantOfLine_.size()) +
                                    " rate constants and " + std::to_string(species_.size()) +
                                    " concentrations");
    std::vector<long double> constants(constants_.size());
    for (std::size_t r = 0; r < constants_.size(); ++r)
        constants[r] = K[constants_[r].firstLine];
    std::vector<long double> species(species_.size());
    for (std::size_t j = 0; j < C.size(); ++j)
        species[speciesOfConcentration_[j]] = C[j];
    return numerator_.value(constants, species) / denominator_.value(constants, species);
}

} // namespace lorimel
