/*
 * Computes the numerators of all states by eliminating states one at a time, and emits each step
 * as an assignment instead of expanding any product. The rates of parallel lines are first summed
 * into one working rate per direction. Each eliminated state then passes its paths on to its
 * neighbours' working rates, until one state is left. Its numerator is the product of the exit
 * sums, and the others follow from it in reverse order of elimination. Statements must run in the
 * order emitted, since they read variables set, and sometimes overwritten, by earlier ones.
 */
#include "compact_elimination.h"

#include "model/text_bytes.h"

#include <algorithm>
#include <set>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace lorimel {

namespace {

using StateSet = std::set<std::int32_t>;

Expr rateOf(std::int32_t from, std::int32_t to) {
    return Expr::reference({Variable::Kind::Rate, from, to});
}
Expr exitSumOf(std::int32_t state) {
    return Expr::reference({Variable::Kind::ExitSum, state, 0});
}
Expr numeratorOf(std::int32_t state) {
    return Expr::reference({Variable::Kind::Numerator, state, 0});
}

// The directed graph of the working rates among the states that remain.
struct WorkingGraph {
    // The two lists mirror each other: j is in out[i] exactly when i is in in[j], so each change
    // must be made in both. Entry 0 stays empty. The sets are ordered, which fixes the order of
    // the statements made from them.
    std::vector<StateSet> out; // index 1..n
    std::vector<StateSet> in;
};

// The strongly connected component of every state (1..n) without recursion; returns the number
// of components and whether each one has no step leaving it (a closed class).
struct Components {
    std::vector<std::int32_t> of;
    std::vector<char> closed;
};

// Tarjan's algorithm with an explicit stack of frames, so a long chain of states cannot exhaust
// the call stack. For the steps 1 to 2, 2 to 3 and 3 to 2, states 2 and 3 form component 0, which
// is closed, and state 1 forms component 1, which is not.
Components strongComponents(const WorkingGraph& graph, std::int32_t n) {
    Components result;
    result.of.assign(static_cast<std::size_t>(n) + 1, -1);
    std::vector<std::int32_t> index(result.of.size(), -1);
    std::vector<std::int32_t> low(result.of.size(), 0);
    std::vector<char> onStack(result.of.size(), 0);
    std::vector<std::int32_t> stack;
    std::int32_t counter = 0;
    std::int32_t components = 0;
    struct Frame {
        std::int32_t state;
        StateSet::const_iterator next;
    };
    std::vector<Frame> frames;
    for (std::int32_t root = 1; root <= n; ++root) {
        if (index[static_cast<std::size_t>(root)] >= 0)
            continue;
        auto enter = [&](std::int32_t state) {
            const auto s = static_cast<std::size_t>(state);
            index[s] = low[s] = counter++;
            stack.push_back(state);
            onStack[s] = 1;
            frames.push_back({state, graph.out[s].begin()});
        };
        enter(root);
        while (!frames.empty()) {
            Frame& frame = frames.back();
            const auto s = static_cast<std::size_t>(frame.state);
            if (frame.next != graph.out[s].end()) {
                // The iterator moves on before enter() is called, because enter() pushes to
                // `frames` and may leave the reference `frame` dangling.
                const std::int32_t to = *frame.next++;
                const auto t = static_cast<std::size_t>(to);
                if (index[t] < 0)
                    enter(to);
                else if (onStack[t])
                    low[s] = std::min(low[s], index[t]);
                continue;
            }
            // No state below this one on the stack can be reached from it, so it and everything
            // above it form one whole component.
            if (low[s] == index[s]) {
                std::int32_t member = 0;
                do {
                    member = stack.back();
                    stack.pop_back();
                    onStack[static_cast<std::size_t>(member)] = 0;
                    result.of[static_cast<std::size_t>(member)] = components;
                } while (member != frame.state);
                ++components;
            }
            // Copied out because pop_back ends the life of `frame`. The parent then takes over the
            // lowest index its finished child could reach.
            const std::int32_t finished = frame.state;
            frames.pop_back();
            if (!frames.empty()) {
                const auto parent = static_cast<std::size_t>(frames.back().state);
                low[parent] = std::min(low[parent], low[static_cast<std::size_t>(finished)]);
            }
        }
    }
    // Each component counts as closed until one step from a member to another component is found.
    result.closed.assign(static_cast<std::size_t>(components), 1);
    for (std::int32_t state = 1; state <= n; ++state) {
        for (std::int32_t to : graph.out[static_cast<std::size_t>(state)]) {
            if (result.of[static_cast<std::size_t>(to)] !=
                result.of[static_cast<std::size_t>(state)])
                result
                    .closed[static_cast<std::size_t>(result.of[static_cast<std::size_t>(state)])] =
                    0;
        }
    }
    return result;
}

// The states of one phase, cheapest first: the cost of a state is the number of paths through
// it, in-degree times out-degree among the states that remain.
class EliminationQueue {
public:
    explicit EliminationQueue(const WorkingGraph& graph) : graph_(graph) {}

    // Each waiting state stands in both containers with the same cost. Pairs sort by cost and then
    // by state, so equal costs are taken in ascending state number and the result is repeatable.
    void add(std::int32_t state) {
        costs_.emplace(state, costOf(state));
        queue_.emplace(costOf(state), state);
    }
    bool empty() const { return queue_.empty(); }
    std::int32_t take() {
        const std::int32_t state = queue_.begin()->second;
        queue_.erase(queue_.begin());
        costs_.erase(state);
        return state;
    }
    // Called after the degrees of `state` changed.
    void update(std::int32_t state) {
        // A state that was already taken, or that waits in the other queue, is not found and is
        // left alone, so callers may update both queues blindly. The old entry must be erased by
        // its stored cost, as the degrees have already changed.
        auto known = costs_.find(state);
        if (known == costs_.end())
            return;
        queue_.erase({known->second, state});
        known->second = costOf(state);
        queue_.emplace(known->second, state);
    }

private:
    std::uint64_t costOf(std::int32_t state) const {
        const auto s = static_cast<std::size_t>(state);
        return std::uint64_t{graph_.in[s].size()} * graph_.out[s].size();
    }

    const WorkingGraph& graph_;
    std::unordered_map<std::int32_t, std::uint64_t> costs_;
    std::set<std::pair<std::uint64_t, std::int32_t>> queue_;
};

struct Eliminated {
    std::int32_t state = 0;
    bool transient = false;
    std::vector<std::int32_t> from; // the states with a working rate into it, at its elimination
};

} // namespace

CompactCounts eliminateStates(const TransitionList& transitions, std::int32_t stateCount,
                              const std::function<void(const Assignment&)>& emit,
                              const RateVariables* rates) {
    CompactCounts counts;
    auto say = [&](Variable target, Expr value) {
        emit(Assignment{target, std::move(value)});
        ++counts.statements;
    };
    // A long sum or product in statements of at most operandsPerStatement operands, each taking
    // the one before as its first.
    auto sayChained = [&](Variable target, Expr::Kind kind, std::vector<Expr> operands) {
        // With a limit of 3, seven operands would make three statements: the first three, then the
        // target with the next three, then the target with the last one. The test for start == 0
        // lets an empty list still give one statement.
        for (std::size_t start = 0; start < operands.size() || start == 0;
             start += operandsPerStatement) {
            std::vector<Expr> part;
            if (start > 0)
                part.push_back(Expr::reference(target));
            const std::size_t end = std::min(operands.size(), start + operandsPerStatement);
            for (std::size_t k = start; k < end; ++k)
                part.push_back(std::move(operands[k]));
            say(target, Expr::combine(kind, std::move(part)));
            if (end == operands.size())
                break;
        }
    };
    const std::int32_t n = std::max(stateCount, 0);
    const auto size = static_cast<std::size_t>(n) + 1;
    auto isState = [&](std::int32_t state) { return state >= 1 && state <= n; };

    // A name on several lines takes the value of its last line.
    std::unordered_map<std::string_view, std::int32_t> lastLine;
    for (std::size_t position = 0; position < transitions.size(); ++position)
        lastLine[untilNul(transitions[position].rateName)] =
            static_cast<std::int32_t>(position + 1);

    // The working rate of every direction, in the order the file first gives it.
    WorkingGraph graph{std::vector<StateSet>(size), std::vector<StateSet>(size)};
    std::vector<std::pair<std::int32_t, std::int32_t>> directions;
    std::vector<std::vector<Expr>> parallel;
    std::unordered_map<std::uint64_t, std::size_t> directionOf;
    // The rate of line `position` (0-based): its K, or K times its concentrations.
    auto rateOfLine = [&](std::size_t position) {
        if (!rates)
            return Expr::rateInput(lastLine[untilNul(transitions[position].rateName)]);
        // Here a constant is read from its first line, not its last. A power is written as
        // repeated factors: a species at position 0 with power 2 gives the constant times
        // concentration 1 times concentration 1.
        const RateVariables::Line& line = rates->lines[position];
        std::vector<Expr> factors{
            Expr::rateInput(static_cast<std::int32_t>(rates->firstLine[line.constant] + 1))};
        for (const SpeciesPower& factor : line.concentrations)
            for (std::uint32_t p = 0; p < factor.power; ++p)
                factors.push_back(
                    Expr::concentration(static_cast<std::int32_t>(factor.species + 1)));
        return factors.size() == 1 ? std::move(factors.front())
                                   : Expr::combine(Expr::Kind::Product, std::move(factors));
    };
    for (std::size_t position = 0; position < transitions.size(); ++position) {
        const Transition& transition = transitions[position];
        const std::int32_t from = transition.fromState;
        const std::int32_t to = transition.toState;
        if (!isState(from) || !isState(to) || from == to)
            continue;
        // Both state numbers packed into one key, `from` in the upper 32 bits: the step from 1 to
        // 2 has the key 4294967298.
        const std::uint64_t key = (std::uint64_t{static_cast<std::uint32_t>(from)} << 32) |
                                  static_cast<std::uint32_t>(to);
        // directions.size() is the position a new direction is about to take, so `directions` and
        // `parallel` must grow together. A direction seen before only adds another rate to its
        // sum.
        auto [entry, added] = directionOf.try_emplace(key, directions.size());
        if (added) {
            graph.out[static_cast<std::size_t>(from)].insert(to);
            graph.in[static_cast<std::size_t>(to)].insert(from);
            directions.emplace_back(from, to);
            parallel.emplace_back();
        }
        parallel[entry->second].push_back(rateOfLine(position));
    }
    for (std::size_t d = 0; d < directions.size(); ++d)
        sayChained({Variable::Kind::Rate, directions[d].first, directions[d].second},
                   Expr::Kind::Sum, std::move(parallel[d]));

    // Taken before any elimination, so the classes are those of the whole mechanism and hold for
    // every later test.
    const Components components = strongComponents(graph, n);
    // A tree into a state needs a path to it from every other state. Two closed classes cannot
    // reach each other, so with more than one no state has a tree; with exactly one, only its own
    // states do.
    const auto closedCount = std::count(components.closed.begin(), components.closed.end(), 1);
    if (closedCount != 1) {
        // No tree leads into any state: every numerator is 0.
        for (std::int32_t state = 1; state <= n; ++state)
            say({Variable::Kind::Numerator, state, 0}, Expr::number(0));
    } else {
        auto inClosedClass = [&](std::int32_t state) {
            return components.closed[static_cast<std::size_t>(
                       components.of[static_cast<std::size_t>(state)])] != 0;
        };
        std::vector<Eliminated> eliminated;
        EliminationQueue transientQueue(graph);
        EliminationQueue closedQueue(graph);
        for (std::int32_t state = 1; state <= n; ++state)
            (inClosedClass(state) ? closedQueue : transientQueue).add(state);
        std::int32_t last = 0;
        // States outside the closed class go first. By the time a state of the class is
        // eliminated, only states of the class still lead into it, so its numerator depends on no
        // others. The last state is therefore in the class as well.
        while (!transientQueue.empty() || !closedQueue.empty()) {
            EliminationQueue& queue = transientQueue.empty() ? closedQueue : transientQueue;
            const std::int32_t k = queue.take();
            const auto ks = static_cast<std::size_t>(k);
            if (transientQueue.empty() && closedQueue.empty()) {
                last = k;
                break;
            }
            // The sum is never empty: a state outside the class still has a way to it, and a state
            // inside it still reaches the members that remain.
            std::vector<Expr> exits;
            for (std::int32_t to : graph.out[ks])
                exits.push_back(rateOf(k, to));
            sayChained({Variable::Kind::ExitSum, k, 0}, Expr::Kind::Sum, std::move(exits));

            // Copies, since the sets of k are cleared below while these lists are still needed for
            // the queue updates and the record of the step.
            const std::vector<std::int32_t> from(graph.in[ks].begin(), graph.in[ks].end());
            const std::vector<std::int32_t> to(graph.out[ks].begin(), graph.out[ks].end());
            for (std::int32_t i : from) {
                for (std::int32_t j : to) {
                    // A path from i through k back to i leads to no other state, so it adds no
                    // rate.
                    if (i == j)
                        continue;
                    const auto is = static_cast<std::size_t>(i);
                    Expr through = Expr::combine(
                        Expr::Kind::Quotient,
                        {Expr::combine(Expr::Kind::Product, {rateOf(i, k), rateOf(k, j)}),
                         exitSumOf(k)});
                    // A new direction has no rate to read yet, so its first statement only sets
                    // it; otherwise the path is added. With rates 2 from i to k, 3 from k to j and
                    // an exit sum of 4, the path adds 2 * 3 / 4 = 1.5.
                    if (graph.out[is].insert(j).second) {
                        graph.in[static_cast<std::size_t>(j)].insert(i);
                        say({Variable::Kind::Rate, i, j}, std::move(through));
                    } else {
                        say({Variable::Kind::Rate, i, j},
                            Expr::combine(Expr::Kind::Sum, {rateOf(i, j), std::move(through)}));
                    }
                    ++counts.updates;
                }
            }
            // With k gone from its neighbours' sets, no later step changes a rate into or out of
            // k, so the rates into it keep the values that the numerators read below.
            for (std::int32_t i : from)
                graph.out[static_cast<std::size_t>(i)].erase(k);
            for (std::int32_t j : to)
                graph.in[static_cast<std::size_t>(j)].erase(k);
            graph.in[ks].clear();
            graph.out[ks].clear();
            // Only the neighbours of k changed degree. The updates must follow the erasures,
            // because costs are taken from the current sizes of the sets.
            for (std::int32_t i : from) {
                transientQueue.update(i);
                closedQueue.update(i);
            }
            for (std::int32_t j : to) {
                transientQueue.update(j);
                closedQueue.update(j);
            }
            eliminated.push_back({k, !inClosedClass(k), from});
        }

        // The last state's trees in the reduced mechanism of one state: the empty tree, 1.
        std::vector<Expr> exitSums;
        // Exit sums of states outside the class belong in the product too, since every tree takes
        // one step out of each of them.
        for (const Eliminated& step : eliminated)
            exitSums.push_back(exitSumOf(step.state));
        if (exitSums.empty())
            say({Variable::Kind::Numerator, last, 0}, Expr::number(1));
        else
            sayChained({Variable::Kind::Numerator, last, 0}, Expr::Kind::Product,
                       std::move(exitSums));
        // Each state in step->from was eliminated later or is the last one, so going backwards its
        // numerator is already set. For two states with rates a from 1 to 2 and b from 2 to 1,
        // state 1 goes first with exit sum a; state 2 gets a, and state 1 gets a * b / a = b.
        for (auto step = eliminated.rbegin(); step != eliminated.rend(); ++step) {
            if (step->transient) {
                say({Variable::Kind::Numerator, step->state, 0}, Expr::number(0));
                continue;
            }
            std::vector<Expr> inflow;
            for (std::int32_t i : step->from)
                inflow.push_back(
                    Expr::combine(Expr::Kind::Product, {numeratorOf(i), rateOf(i, step->state)}));
            const Variable numerator{Variable::Kind::Numerator, step->state, 0};
            // A sum too long for one statement is built up in the numerator itself, which is
            // divided once the whole sum stands.
            if (inflow.size() > operandsPerStatement) {
                sayChained(numerator, Expr::Kind::Sum, std::move(inflow));
                say(numerator, Expr::combine(Expr::Kind::Quotient,
                                             {Expr::reference(numerator), exitSumOf(step->state)}));
                continue;
            }
            say(numerator, Expr::combine(Expr::Kind::Quotient,
                                         {Expr::combine(Expr::Kind::Sum, std::move(inflow)),
                                          exitSumOf(step->state)}));
        }
    }

    // However many states: sum(E) stays one short statement.
    say({Variable::Kind::Denominator, 0, 0}, Expr{Expr::Kind::NumeratorSum, 0, 0, {}, {}});
    // These come last because each divides by the denominator, which in turn needs every numerator
    // in its final value.
    for (std::int32_t state = 1; state <= n; ++state)
        say({Variable::Kind::Fraction, state, 0},
            Expr::combine(
                Expr::Kind::Quotient,
                {numeratorOf(state), Expr::reference({Variable::Kind::Denominator, 0, 0})}));
    return counts;
}

} // namespace lorimel
