/*
 * Looks through a parsed mechanism file for lines that were accepted but read differently from how
 * they look, and words each finding as a sentence. findMisreadings tests the first line's opening
 * bytes, then checks each line beside its transition, and last examines the list as a whole for
 * groups of states that no step joins. The checks write into one shared collector, so the order of
 * the calls is the order of the findings. rejectedLineCause stands apart from this: it needs only
 * the text of a line, and shares the byte-order-mark wording.
 */
#include "misreading.h"

#include <algorithm>
#include <numeric>

namespace lorimel {

namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

constexpr const char* byteOrderMarkText =
    "the file starts with a UTF-8 byte-order mark (the bytes EF BB BF), which reads as part of "
    "the from-state; save the file without it";

// How many states a message about a cut-off group names before it says how many more there are.
constexpr std::size_t namedStates = 10;

// Collects the findings, keeping the first `limit`.
class Findings {
public:
    explicit Findings(std::size_t limit) : limit_(limit) {}

    void add(std::size_t lineNumber, std::string text) {
        // Past the limit the text is dropped but still counted, so count minus listed.size() is
        // the number of findings not shown.
        if (found_.listed.size() < limit_)
            found_.listed.push_back({lineNumber, std::move(text)});
        ++found_.count;
    }
    // Moves the list out of the collector, so it belongs after the last add.
    Misreadings take() { return std::move(found_); }

private:
    std::size_t limit_;
    Misreadings found_;
};

// "the state 3" or "the states 3, 4 and 7", the list cut short after namedStates.
std::string statesText(const std::vector<std::int32_t>& states) {
    std::string text = states.size() == 1 ? "the state " : "the states ";
    const std::size_t shown = std::min(states.size(), namedStates);
    // " and " precedes only the last state of the full list; a cut list keeps its commas and ends
    // with the remainder. Twelve states 1 to 12 give "the states 1, 2, ... 9, 10 and 2 more".
    for (std::size_t k = 0; k < shown; ++k) {
        if (k > 0)
            text += k + 1 == states.size() ? " and " : ", ";
        text += std::to_string(states[k]);
    }
    if (shown < states.size())
        text += " and " + std::to_string(states.size() - shown) + " more";
    return text;
}

std::string transitionText(const Transition& transition) {
    return std::to_string(transition.fromState) + " -> " + std::to_string(transition.toState) +
           " (" + shownField(transition.rateName) + ")";
}

// The states of one line below 1, which no matrix has a row for.
void findStatesBelowOne(const Transition& transition, std::size_t lineNumber, Findings& found) {
    // Holds each offending state once, so a line gives at most one finding: 0 -> 0 says "the state
    // 0 is", 0 -> -1 "the states 0 and -1 are".
    std::vector<std::int32_t> below;
    for (std::int32_t state : {transition.fromState, transition.toState})
        if (state < 1 && std::find(below.begin(), below.end(), state) == below.end())
            below.push_back(state);
    if (below.empty())
        return;
    found.add(lineNumber, statesText(below) + (below.size() == 1 ? " is" : " are") +
                              " below 1, and states are numbered from 1: the transition " +
                              transitionText(transition) + " takes part in nothing");
}

// A tab within the three fields, and text after the rate field that belongs to it.
void findFieldMisreadings(std::string_view line, const Transition& transition,
                          std::size_t lineNumber, Findings& found) {
    // The three fields end where the third space is; what follows it is not read.
    std::size_t fieldsEnd = 0;
    // Stops as soon as a space is lacking, because npos + 1 wraps to 0 and would restart the
    // search at the line's beginning. In `1 2 k1 * A` the spaces found are at 1, 3 and 6, which
    // leaves `* A` as the rest.
    for (int space = 0; space < 3 && fieldsEnd != std::string_view::npos; ++space)
        fieldsEnd = line.find(' ', space == 0 ? 0 : fieldsEnd + 1);
    const std::string_view fields = line.substr(0, fieldsEnd);
    if (fields.find('\t') != std::string_view::npos)
        found.add(lineNumber, "a tab stands between the fields, and only a single space "
                              "separates them: the line reads as the transition " +
                                  transitionText(transition));
    if (fieldsEnd == std::string_view::npos)
        return;
    std::string_view rest = line.substr(fieldsEnd + 1);
    // find_first_not_of gives npos when only spaces are left; the minimum turns that into the
    // whole length, since remove_prefix must not go past the end.
    rest.remove_prefix(std::min(rest.size(), rest.find_first_not_of(' ')));
    if (rest.empty())
        return;
    // Text after a rate field that isn't empty is reported only when a '*' stands on either side
    // of the gap; other trailing text passes without a finding. The test for an empty rate comes
    // first because back() needs a character.
    const std::string_view rate = transition.rateName;
    if (rate.empty())
        found.add(lineNumber, "two spaces stand before the rate field, so the rate constant is "
                              "empty and the text " +
                                  shownField(rest) + " after it is not read");
    else if (rate.back() == '*' || rest.front() == '*')
        found.add(lineNumber, "the text " + shownField(rest) + " after the rate field " +
                                  shownField(rate) +
                                  " reads as part of it, but a space ends the field: only " +
                                  shownField(rate) + " is read (write the product without spaces)");
}

// Union-find over the distinct states that the steps join.
class StateGroups {
public:
    // Takes two passes: a state's index is its place in the sorted list, so that list must be
    // complete before a union is made. Memory follows the number of distinct states, not their
    // size: states 1 and 2000000000 take two entries.
    explicit StateGroups(const TransitionList& transitions) {
        for (const Transition& transition : transitions)
            if (joins(transition)) {
                states_.push_back(transition.fromState);
                states_.push_back(transition.toState);
            }
        std::sort(states_.begin(), states_.end());
        states_.erase(std::unique(states_.begin(), states_.end()), states_.end());
        parent_.resize(states_.size());
        std::iota(parent_.begin(), parent_.end(), std::size_t{0});
        for (const Transition& transition : transitions)
            if (joins(transition))
                parent_[root(indexOf(transition.fromState))] = root(indexOf(transition.toState));
    }

    static bool joins(const Transition& transition) {
        return transition.fromState >= 1 && transition.toState >= 1;
    }
    const std::vector<std::int32_t>& states() const { return states_; }
    // Valid only for a state of a transition that passes joins(); for another, lower_bound would
    // give a neighbour's index or one past the end.
    std::size_t indexOf(std::int32_t state) const {
        return static_cast<std::size_t>(std::lower_bound(states_.begin(), states_.end(), state) -
                                        states_.begin());
    }
    // Points each visited index at its grandparent, which shortens later walks, so even a lookup
    // changes parent_. With the chain 0, 1, 2, 3, root(0) goes by way of 2 to 3.
    std::size_t root(std::size_t index) {
        while (parent_[index] != index)
            index = parent_[index] = parent_[parent_[index]];
        return index;
    }

private:
    std::vector<std::int32_t> states_; // ascending
    std::vector<std::size_t> parent_;
};

// Every group of states but the largest (the first of equal ones), with the first line that
// names a state of it.
void findCutOffStates(const TransitionList& transitions, Findings& found) {
    StateGroups groups(transitions);
    const std::vector<std::int32_t>& states = groups.states();
    // Indexed by root: entries of indices that are not roots stay empty, which is how the roots
    // are found below.
    std::vector<std::vector<std::int32_t>> members(states.size());
    std::vector<std::size_t> firstLine(states.size(), 0);
    for (std::size_t k = 0; k < states.size(); ++k)
        members[groups.root(k)].push_back(states[k]);
    // Runs backwards so that the earliest line is written last and stays. The from-state is
    // enough, as both ends of a joined step share a root.
    for (std::size_t i = transitions.size(); i-- > 0;)
        if (StateGroups::joins(transitions[i]))
            firstLine[groups.root(groups.indexOf(transitions[i].fromState))] = i + 1;

    std::vector<std::size_t> roots;
    for (std::size_t k = 0; k < states.size(); ++k)
        if (!members[k].empty())
            roots.push_back(k);
    if (roots.size() < 2)
        return;
    // Groups in the order of their lowest state, which `members` keeps ascending.
    std::sort(roots.begin(), roots.end(), [&](std::size_t a, std::size_t b) {
        return members[a].front() < members[b].front();
    });
    // max_element returns the first of equal groups, so after the sort a tie goes to the group
    // with the lowest state: of {1, 2} and {3, 4}, the second is reported.
    const std::size_t main =
        *std::max_element(roots.begin(), roots.end(), [&](std::size_t a, std::size_t b) {
            return members[a].size() < members[b].size();
        });
    for (std::size_t group : roots) {
        if (group == main)
            continue;
        found.add(firstLine[group], statesText(members[group]) +
                                        (members[group].size() == 1 ? " is" : " are") +
                                        " cut off from " + statesText(members[main]) +
                                        ": no step joins them (a mistyped state number?)");
    }
}

} // namespace

std::string shownField(std::string_view field) {
    static constexpr char hex[] = "0123456789ABCDEF";
    constexpr std::size_t longest = 40;
    std::string text = "\"";
    for (char c : field.substr(0, longest)) {
        // Where char is signed, a byte such as 0xEF would be negative and its shifted value no
        // index into hex.
        auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && c != '"' && c != '\\') {
            text += c;
        } else {
            text += "\\x";
            text += hex[byte >> 4];
            text += hex[byte & 0xF];
        }
    }
    // The dots stand outside the closing quote, so they cannot be taken for bytes of the field.
    return text + (field.size() > longest ? "\"..." : "\"");
}

Misreadings findMisreadings(const std::vector<std::string>& lines,
                            const TransitionList& transitions, std::size_t limit) {
    Findings found(limit);
    if (!lines.empty() && lines.front().starts_with(byteOrderMark))
        found.add(1, byteOrderMarkText);
    // Line i is paired with transition i, so the two lists must run in step; the shorter one
    // bounds the loop.
    const std::size_t count = std::min(lines.size(), transitions.size());
    for (std::size_t i = 0; i < count; ++i) {
        findStatesBelowOne(transitions[i], i + 1, found);
        findFieldMisreadings(lines[i], transitions[i], i + 1, found);
    }
    findCutOffStates(transitions, found);
    return found.take();
}

std::optional<std::string> rejectedLineCause(std::string_view line, std::size_t lineNumber) {
    if (lineNumber == 1 && line.starts_with(byteOrderMark))
        return std::string(byteOrderMarkText);
    if (line.find('\t') != std::string_view::npos)
        return std::string("a tab separates the fields; use single spaces");
    return std::nullopt;
}

} // namespace lorimel
