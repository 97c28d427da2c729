/*
 * Turns the rate fields of a mechanism into numbered variables. readRateVariables cuts each field
 * at its first NUL and has parseRateField split it, then looks the factors up in two maps, one for
 * constants and one for species. A name new to its map gets the next free index, by which the
 * lines refer to it. The first malformed field ends the whole read with an exception.
 */
#include "rate_field.h"

#include "text_bytes.h"

#include <algorithm>
#include <unordered_map>

namespace lorimel {

namespace {

std::string quoted(std::string_view text) {
    std::string result;
    result.reserve(text.size() + 2);
    result += '"';
    result += text;
    result += '"';
    return result;
}

} // namespace

// The factors returned are views into the bytes of `field`, so that text has to outlive the
// result.
RateField parseRateField(std::string_view field, std::size_t lineNumber) {
    RateField parsed;
    std::size_t start = 0;
    bool first = true;
    for (;;) {
        const std::size_t star = field.find('*', start);
        const std::string_view factor = field.substr(
            start, star == std::string_view::npos ? std::string_view::npos : star - start);
        // A wholly empty field ends here too: it is a first factor without a '*', so its reason
        // gets no suffix.
        if (factor.empty()) {
            std::string reason = "the rate ";
            reason += quoted(field);
            reason += " has an empty factor";
            if (first)
                reason += star == std::string_view::npos ? "" : ": it starts with '*'";
            else if (star == std::string_view::npos)
                reason += ": it ends with '*'";
            else
                reason += ": '**' stands in it";
            throw InvalidRateField(lineNumber, reason);
        }
        if (first)
            parsed.constant = factor;
        else
            parsed.species.push_back(factor);
        first = false;
        if (star == std::string_view::npos)
            return parsed;
        // After a trailing '*' this equals field.size(), where substr still gives an empty view:
        // `k1*` makes a second pass with start 3 and is reported there.
        start = star + 1;
    }
}

RateVariables readRateVariables(const TransitionList& transitions) {
    RateVariables variables;
    std::unordered_map<std::string_view, std::uint32_t> constantOf;
    std::unordered_map<std::string_view, std::uint32_t> speciesOf;
    // The maps view the names held by `transitions`, which outlive this call.
    variables.lines.reserve(transitions.size());
    for (std::size_t i = 0; i < transitions.size(); ++i) {
        const RateField field = parseRateField(untilNul(transitions[i].rateName), i + 1);
        RateVariables::Line line;
        auto [constant, added] =
            constantOf.try_emplace(field.constant, std::uint32_t(variables.constants.size()));
        if (added) {
            variables.constants.emplace_back(field.constant);
            variables.firstLine.push_back(i);
        }
        line.constant = constant->second;
        for (std::string_view name : field.species) {
            auto [entry, isNew] =
                speciesOf.try_emplace(name, std::uint32_t(variables.species.size()));
            if (isNew)
                variables.species.emplace_back(name);
            // A copy: clang does not let a lambda capture a structured binding.
            const std::uint32_t species = entry->second;
            // A repeated species raises its power instead of adding an entry: with `k1*A*B*A` as
            // the first line, A gets index 0 and B index 1, and the line holds {0, 2} and {1, 1}.
            auto known =
                std::find_if(line.concentrations.begin(), line.concentrations.end(),
                             [&](const SpeciesPower& power) { return power.species == species; });
            if (known == line.concentrations.end())
                line.concentrations.push_back({species, 1});
            else
                ++known->power;
        }
        // Factors need not come in index order: after a first line `k1*A*B`, the field `k2*B*A`
        // collects species 1 before 0.
        std::sort(
            line.concentrations.begin(), line.concentrations.end(),
            [](const SpeciesPower& a, const SpeciesPower& b) { return a.species < b.species; });
        variables.lines.push_back(std::move(line));
    }
    return variables;
}

} // namespace lorimel
