/*
 * Turns a mechanism written as reactions into numbered transition lines plus a record of each
 * step. Reading runs in two passes: the first parses the text into steps and gives each species
 * name an index, the second settles which species are enzyme forms and which are ligands. That
 * second pass either infers the forms from the steps or takes them from an `enzyme:` line, and
 * must finish before the connection check and the numbering, since both rely on each side having
 * exactly one known form. The free functions at the end tell a reaction file from a numbered one.
 * A fault ends the reading with an exception, so no partial mechanism is returned.
 */
#include "reaction_reader.h"

#include "mechanism_reader.h"
#include "memory_budget.h"
#include "misreading.h"
#include "support/identifier_characters.h"
#include "transition_parser.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <unordered_map>

namespace lorimel {

namespace {

constexpr std::string_view bothWays = "<=>";
constexpr std::string_view oneWay = "->";
constexpr std::string_view enzymeLine = "enzyme:";
// The three UTF-8 bytes some editors put at the start of a file; left in place they would become
// part of the first species name.
constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

constexpr std::string_view formatsText =
    "a reaction file has steps such as `E + A <=> EA : k1 k2` (both ways, forward and reverse "
    "constant) or `EA -> E + P : k3` (one way, one constant) and may name its enzyme forms in "
    "`enzyme: E EA`; a numbered file has FROM TO RATE on every line, such as `1 2 k1*A`";

bool isBlank(char c) {
    // '\r' counts as a blank so that a line ending in CRLF loses its carriage return when it is
    // trimmed.
    return c == ' ' || c == '\t' || c == '\r';
}

// Returns a view into the same characters, so the text behind it must outlive the result; text of
// blanks alone comes back empty.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The line without its comment and the spaces around it; line 1 also without a byte-order mark.
std::string_view content(std::string_view line, std::size_t index) {
    if (index == 0 && line.starts_with(byteOrderMark))
        line.remove_prefix(byteOrderMark.size());
    // Without a '#', find gives npos and substr keeps the whole line. The comment is cut before
    // trimming, so blanks that stood in front of it go too, and a line holding just a comment
    // becomes empty.
    return trimmed(line.substr(0, line.find('#')));
}

std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> found;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isBlank(text[i]))
            ++i;
        std::size_t start = i;
        while (i < text.size() && !isBlank(text[i]))
            ++i;
        // Trailing blanks leave an empty run at the end of the text, which is not a word.
        if (i > start)
            found.push_back(text.substr(start, i - start));
    }
    return found;
}

// Counts matches that do not overlap: each search resumes behind the previous match. `part` must
// not be empty, or the search would stay at one position and not end.
std::size_t countOf(std::string_view text, std::string_view part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string_view::npos;
         at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// Marks "no form found" where a species index is expected. It must be tested before it is used as
// an index, because it lies far outside the per-species vectors.
constexpr std::uint32_t noForm = UINT32_MAX;

// Unknown lasts only while reading and inference run; once the forms are settled, each species on
// a step is a Form or a Ligand.
enum class Kind : std::uint8_t { Unknown, Form, Ligand };

// One species on one side of a step. readSide merges repeats, so a species has at most one Term a
// side, and `A + A` is a count of 2.
struct Term {
    std::uint32_t species = 0;
    std::uint32_t count = 1;
};

struct Step {
    std::size_t line = 0; // 1-based
    // side[0] is the left side and side[1] the right one. The same index picks the constant of the
    // direction that consumes that side, so constant[0] is the forward one and constant[1] the
    // reverse one, left empty for a one-way step.
    std::vector<Term> side[2];
    bool reversible = false;
    bool fast = false;
    // A fast step of one dissociation constant: its forward constant is 1.
    bool dissociation = false;
    std::string constant[2];
};

// The words after `fast`, split at blanks and commas (`fast k1, k2`).
std::vector<std::string_view> fastWords(std::string_view text) {
    std::vector<std::string_view> found;
    std::size_t i = 0;
    // A comma separates only here; the constants of a step that is not fast are split by words(),
    // where a comma stays part of the word.
    auto separates = [](char c) { return isBlank(c) || c == ','; };
    while (i < text.size()) {
        while (i < text.size() && separates(text[i]))
            ++i;
        const std::size_t start = i;
        while (i < text.size() && !separates(text[i]))
            ++i;
        if (i > start)
            found.push_back(text.substr(start, i - start));
    }
    return found;
}

const char* sideName(int side) {
    return side == 0 ? "left" : "right";
}

// Holds the state of one reading. The members fill up as lines are read and are not cleared, so an
// instance serves for a single read().
class Reader {
public:
    ReactionMechanism read(const std::vector<std::string>& lines) {
        for (std::size_t index = 0; index < lines.size(); ++index) {
            // The views handed on from here point into `lines`; names and constants are copied
            // into strings before they are stored.
            const std::string_view text = content(lines[index], index);
            if (text.empty())
                continue;
            if (text.starts_with(enzymeLine))
                readEnzymeLine(text.substr(enzymeLine.size()), index + 1);
            else
                readStep(text, index + 1);
        }
        if (steps_.empty())
            throw InvalidReactionLine(enzymeLineNumber_, "the file holds no step");
        checkDissociationNames();
        if (enzymeLineNumber_ == 0)
            inferForms();
        else
            checkNamedForms();
        // Comes after the forms are settled, because the walk uses the form of each side as an
        // index without testing for noForm.
        checkConnected();
        return numbered();
    }

private:
    // A dissociation constant stands for a ratio of rate constants: no rate constant may share
    // its name.
    void checkDissociationNames() const {
        struct Use {
            std::size_t line = 0;
            bool dissociation = false;
        };
        std::unordered_map<std::string, Use> uses;
        for (const Step& step : steps_) {
            // A dissociation step starts at 1 to pass over its unit forward constant, which is not
            // a name from the file. A one-way step stops after its single constant.
            for (int k = step.dissociation ? 1 : 0; k < (step.reversible ? 2 : 1); ++k) {
                const auto [use, added] =
                    uses.try_emplace(step.constant[k], Use{step.line, step.dissociation});
                // The map keeps the first use of a name. Two rate constants or two dissociation
                // constants may share one here; whether their ligands agree is checked in
                // numbered().
                if (added || use->second.dissociation == step.dissociation)
                    continue;
                throw InvalidReactionLine(
                    step.line,
                    step.dissociation
                        ? "the dissociation constant " + step.constant[k] +
                              " is also a rate constant on line " +
                              std::to_string(use->second.line) +
                              ": a dissociation constant takes a name of its own"
                        : "the rate constant " + step.constant[k] +
                              " is also the dissociation constant of the fast step on line " +
                              std::to_string(use->second.line) +
                              ": a dissociation constant takes a name of its own");
            }
        }
    }

    std::uint32_t speciesOf(std::string_view name, std::size_t line) {
        // The new index is the current size of names_, so the four per-species vectors must grow
        // together. A known name keeps its index, its first line and its kind, which lets an
        // `enzyme:` line stand before or after the steps that use its names.
        auto [found, added] =
            index_.try_emplace(std::string(name), static_cast<std::uint32_t>(names_.size()));
        if (added) {
            names_.emplace_back(name);
            firstLine_.push_back(line);
            kind_.push_back(Kind::Unknown);
            stepsOf_.emplace_back();
        }
        return found->second;
    }

    void readEnzymeLine(std::string_view text, std::size_t line) {
        if (enzymeLineNumber_ != 0)
            throw InvalidReactionLine(line, "a second `enzyme:` line: line " +
                                                std::to_string(enzymeLineNumber_) +
                                                " names the enzyme forms already");
        enzymeLineNumber_ = line;
        const std::vector<std::string_view> names = words(text);
        if (names.empty())
            throw InvalidReactionLine(line, "the `enzyme:` line names no enzyme form");
        for (std::string_view name : names) {
            if (!isPlainIdentifier(name))
                throw InvalidReactionLine(line, "the enzyme form " + shownField(name) +
                                                    " is not a name (letters, digits and _, "
                                                    "not starting with a digit)");
            const std::uint32_t species = speciesOf(name, line);
            // While lines are being read, this method alone sets Form, so finding it here means
            // the name came earlier on this same line.
            if (kind_[species] == Kind::Form)
                throw InvalidReactionLine(line, "the `enzyme:` line names " + shownField(name) +
                                                    " twice");
            kind_[species] = Kind::Form;
        }
    }

    std::vector<Term> readSide(std::string_view text, int side, std::size_t line) {
        std::vector<Term> terms;
        // Checked ahead of the loop so that a missing side gets its own message rather than the
        // one about a surplus '+'.
        if (trimmed(text).empty())
            throw InvalidReactionLine(line, std::string("the ") + sideName(side) +
                                                " side of the step is empty");
        std::size_t start = 0;
        while (true) {
            const std::size_t plus = text.find('+', start);
            // At the last term `plus` is npos; the length is then larger than what remains and
            // substr stops at the end of the text. A trailing '+' leaves an empty last term, which
            // is refused below.
            std::string_view term = trimmed(text.substr(start, plus - start));
            if (term.empty())
                throw InvalidReactionLine(line, std::string("the ") + sideName(side) +
                                                    " side has an empty term (a '+' too many?)");
            std::uint32_t count = 1;
            std::size_t digits = 0;
            while (digits < term.size() && term[digits] >= '0' && term[digits] <= '9')
                ++digits;
            if (digits > 0) {
                const std::string_view number = term.substr(0, digits);
                // Two digits at most keep the number within 99 and stoul within range. `0` and
                // `00` are refused, `05` reads as 5 and `100` fails on its length.
                if (digits > 2 || number.find_first_not_of('0') == std::string_view::npos)
                    throw InvalidReactionLine(line, "the stoichiometric number " +
                                                        shownField(number) +
                                                        " is not a whole number from 1 to 99");
                count = static_cast<std::uint32_t>(std::stoul(std::string(number)));
                // The blank after the number is optional: `2A` and `2 A` both give species A with
                // count 2.
                term = trimmed(term.substr(digits));
            }
            if (!isPlainIdentifier(term))
                throw InvalidReactionLine(
                    line, "the species " + shownField(term) +
                              " is not a name (letters, digits and _, not starting with a "
                              "digit; a stoichiometric number stands before it: `2 A`)");
            const std::uint32_t species = speciesOf(term, line);
            // Merging keeps each species unique within a side: `2 A + A` becomes one term with
            // count 3. The limit of 99 holds for each written term, not for the sum. formOn relies
            // on the merge too, since two form terms then mean two different forms.
            auto same = std::find_if(terms.begin(), terms.end(),
                                     [&](const Term& t) { return t.species == species; });
            if (same != terms.end())
                same->count += count;
            else
                terms.push_back({species, count});
            if (plus == std::string_view::npos)
                break;
            start = plus + 1;
        }
        return terms;
    }

    void readStep(std::string_view text, std::size_t line) {
        // The two arrows share no match, as `<=>` does not contain `->`, so the sum counts each
        // arrow once.
        const std::size_t arrows = countOf(text, bothWays) + countOf(text, oneWay);
        if (arrows == 0)
            throw InvalidReactionLine(line, std::string("the line is neither a step nor an "
                                                        "`enzyme:` line: ") +
                                                std::string(formatsText));
        if (arrows > 1)
            throw InvalidReactionLine(line, "the step has more than one arrow");
        Step step;
        step.line = line;
        step.reversible = text.find(bothWays) != std::string_view::npos;
        const std::string_view arrow = step.reversible ? bothWays : oneWay;
        const std::size_t arrowAt = text.find(arrow);
        // With no ':' at all, find returns npos, which is larger than any position, so this test
        // passes and the missing constants are reported further down.
        if (text.find(':') < arrowAt)
            throw InvalidReactionLine(line, "a ':' stands before the arrow: the rate constants "
                                            "follow the step, `E + A <=> EA : k1 k2`");
        const std::size_t colon = text.find(':', arrowAt);
        if (colon == std::string_view::npos)
            throw InvalidReactionLine(
                line, step.reversible
                          ? "the step has no rate constants: end it with `: k1 k2`, the "
                            "forward and the reverse constant"
                          : "the step has no rate constant: end it with `: k1`");
        step.side[0] = readSide(text.substr(0, arrowAt), 0, line);
        const std::size_t rightAt = arrowAt + arrow.size();
        step.side[1] = readSide(text.substr(rightAt, colon - rightAt), 1, line);
        std::vector<std::string_view> constants = words(text.substr(colon + 1));
        // The first word after the colon has to be exactly `fast`; elsewhere in the list the word
        // is an ordinary constant name unless the step is already marked fast.
        if (!constants.empty() && constants.front() == "fast") {
            if (!step.reversible)
                throw InvalidReactionLine(line, "a `->` step runs one way and has no "
                                                "equilibrium: only a `<=>` step is fast");
            step.fast = true;
            // The search starts at the colon, so a species whose name contains `fast` cannot be
            // matched. The 4 is the length of the word.
            const std::size_t after = text.find("fast", colon) + 4;
            constants = fastWords(text.substr(after));
            if (std::find(constants.begin(), constants.end(), "fast") != constants.end())
                throw InvalidReactionLine(line, "the step is marked fast twice");
            if (constants.size() == 1) {
                step.dissociation = true;
                // Putting the unit constant in front makes the list two long, like that of any
                // reversible step: `fast K_S` becomes {1, K_S}, and the count check below passes.
                constants.insert(constants.begin(), unitConstant);
            } else if (constants.size() != 2) {
                throw InvalidReactionLine(
                    line, "a fast step takes its dissociation constant, `fast K_S`, or its "
                          "forward and reverse rate constants, `fast k1, k2`: this one has " +
                              std::to_string(constants.size()));
            }
        }
        const std::size_t wanted = step.reversible ? 2 : 1;
        if (constants.size() != wanted)
            throw InvalidReactionLine(
                line,
                std::string(step.reversible ? "a `<=>` step takes two rate constants, the forward "
                                              "and the reverse one"
                                            : "a `->` step takes one rate constant") +
                    ": this one has " + std::to_string(constants.size()));
        for (std::size_t k = 0; k < wanted; ++k) {
            // numbered() joins the constant and the ligands with '*', so a '*' inside a constant
            // could not be told from a ligand factor.
            if (constants[k].find_first_of("*:") != std::string_view::npos)
                throw InvalidReactionLine(line, "the rate constant " + shownField(constants[k]) +
                                                    " holds a '*' or a ':'");
            step.constant[k] = std::string(constants[k]);
        }
        const auto stepIndex = static_cast<std::uint32_t>(steps_.size());
        for (const std::vector<Term>& terms : step.side)
            for (const Term& term : terms)
                if (stepsOf_[term.species].empty() || stepsOf_[term.species].back() != stepIndex)
                    stepsOf_[term.species].push_back(stepIndex);
        // Must follow the loop above: stepIndex is the size before this push, and the loop still
        // reads the sides that are moved from here.
        steps_.push_back(std::move(step));
    }

    // The one enzyme form of a side, or noForm while it is not known; raises for two.
    std::uint32_t formOn(const Step& step, int side) const {
        // The scan continues after the first form in order to find a second. A repeated form such
        // as `E + E` is a single term with count 2 and passes here; numbered() refuses it by its
        // count.
        std::uint32_t form = noForm;
        for (const Term& term : step.side[side]) {
            if (kind_[term.species] != Kind::Form)
                continue;
            if (form != noForm)
                throw InvalidReactionLine(
                    step.line, std::string("the ") + sideName(side) +
                                   " side holds two enzyme forms, " + names_[form] + " and " +
                                   names_[term.species] + ": a side holds exactly one");
            form = term.species;
        }
        return form;
    }

    void classify(std::uint32_t species, Kind kind, std::deque<std::uint32_t>& queue) {
        // Callers pass species that are still Unknown, so a species is classified at most once.
        // That bounds the entries added to the queue and makes the inference end, even though a
        // step may be queued several times.
        kind_[species] = kind;
        for (std::uint32_t step : stepsOf_[species])
            queue.push_back(step);
    }

    std::string noFormMessage(int side) const {
        return std::string("the ") + sideName(side) +
               " side holds no enzyme form: a side holds exactly one";
    }

    // From the free enzyme on: a side with a known form makes the rest of it ligands; a side
    // with one species left that is not a ligand makes that species a form.
    void inferForms() {
        // Without an `enzyme:` line, species 0 is the first one on the left of the first step. For
        // `E + A <=> EA` this makes E a form, so A becomes a ligand; EA, alone on its side,
        // becomes a form, and its other steps are queued again.
        kind_[0] = Kind::Form;
        std::deque<std::uint32_t> queue;
        for (std::uint32_t step = 0; step < steps_.size(); ++step)
            queue.push_back(step);
        while (!queue.empty()) {
            const Step& step = steps_[queue.front()];
            queue.pop_front();
            for (int side = 0; side < 2; ++side) {
                // formOn also raises when the inference has led to two forms on one side, so a
                // contradiction surfaces as soon as the step is visited again.
                if (formOn(step, side) != noForm) {
                    for (const Term& term : step.side[side])
                        if (kind_[term.species] == Kind::Unknown)
                            classify(term.species, Kind::Ligand, queue);
                    continue;
                }
                std::uint32_t candidate = noForm;
                std::size_t candidates = 0;
                for (const Term& term : step.side[side])
                    if (kind_[term.species] == Kind::Unknown) {
                        candidate = term.species;
                        ++candidates;
                    }
                // All species of the side are ligands already, and a kind is not revised, so no
                // later step could supply a form.
                if (candidates == 0)
                    throw InvalidReactionLine(step.line, noFormMessage(side));
                // With two or more candidates the side is left alone; classifying one of its
                // species through another step queues this step again.
                if (candidates == 1)
                    classify(candidate, Kind::Form, queue);
            }
        }
        // The queue can run dry with sides still open. `E + A <=> X + Y` as the only step leaves
        // both X and Y Unknown, and this pass reports them.
        for (const Step& step : steps_)
            for (int side = 0; side < 2; ++side)
                if (formOn(step, side) == noForm)
                    throw InvalidReactionLine(step.line, ambiguousMessage(step, side));
    }

    std::string ambiguousMessage(const Step& step, int side) const {
        std::string among;
        std::size_t listed = 0;
        // Lists just the species still open; those known to be ligands would not help the reader
        // choose.
        for (const Term& term : step.side[side])
            if (kind_[term.species] == Kind::Unknown)
                among += (listed++ > 0 ? ", " : "") + names_[term.species];
        std::string known;
        for (std::size_t s = 0; s < names_.size(); ++s)
            if (kind_[s] == Kind::Form)
                known += " " + names_[s];
        return std::string("the steps leave open which species of the ") + sideName(side) +
               " side (" + among +
               ") is the enzyme form: add a line `enzyme:` that names every enzyme form, "
               "such as `enzyme:" +
               known + " ...`";
    }

    void checkNamedForms() {
        // The `enzyme:` line is taken as complete: a species it does not name is a ligand, and
        // nothing is inferred from the steps.
        for (Kind& kind : kind_)
            if (kind == Kind::Unknown)
                kind = Kind::Ligand;
        // Can fail only when a step comes before the `enzyme:` line; if that line comes first,
        // species 0 is the first name on it.
        if (kind_[0] != Kind::Form)
            throw InvalidReactionLine(firstLine_[0], "the first species of the file, " + names_[0] +
                                                         ", is the free enzyme, but the "
                                                         "`enzyme:` line does not name it");
        for (const Step& step : steps_)
            for (int side = 0; side < 2; ++side)
                if (formOn(step, side) == noForm)
                    throw InvalidReactionLine(step.line,
                                              noFormMessage(side) + " of the `enzyme:` line");
    }

    // Walks from the free enzyme over the steps with an explicit stack. Direction is ignored, so a
    // one-way step joins its two forms as well as a reversible one does. A form named on the
    // `enzyme:` line but used in no step is not reached and is reported at that line.
    void checkConnected() {
        std::vector<bool> reached(names_.size(), false);
        std::vector<std::uint32_t> stack{0};
        reached[0] = true;
        while (!stack.empty()) {
            const std::uint32_t form = stack.back();
            stack.pop_back();
            for (std::uint32_t index : stepsOf_[form]) {
                const Step& step = steps_[index];
                for (int side = 0; side < 2; ++side) {
                    // One of the two sides gives back the form just taken from the stack, which is
                    // already reached and so is not pushed again.
                    const std::uint32_t next = formOn(step, side);
                    if (!reached[next]) {
                        reached[next] = true;
                        stack.push_back(next);
                    }
                }
            }
        }
        for (std::size_t s = 0; s < names_.size(); ++s)
            if (kind_[s] == Kind::Form && !reached[s])
                throw InvalidReactionLine(firstLine_[s],
                                          "no chain of steps joins the enzyme form " + names_[s] +
                                              " to the free enzyme " + names_[0]);
    }

    ReactionMechanism numbered() {
        ReactionMechanism mechanism;
        // Indexed by species; ligands keep 0, while states start at 1. Taking the size after the
        // push gives that number: in the order E, A, EA, the forms E and EA become states 1 and 2.
        std::vector<std::int32_t> state(names_.size(), 0);
        for (std::size_t s = 0; s < names_.size(); ++s)
            if (kind_[s] == Kind::Form) {
                mechanism.formNames.push_back(names_[s]);
                state[s] = static_cast<std::int32_t>(mechanism.formNames.size());
            }
        // The ligands each constant was first given with, sorted, and the line that gave them.
        struct Use {
            std::vector<Term> ligands;
            std::size_t line;
        };
        std::unordered_map<std::string, Use> uses;
        mechanism.lines.reserve(steps_.size() * 2);
        // Stoichiometric numbers make the lines longer than the file: kept within what the
        // memory budget takes of a file.
        const std::uint64_t byteLimit = mechanismFileByteLimit();
        std::uint64_t bytes = 0;
        mechanism.steps.reserve(steps_.size());
        for (const Step& step : steps_) {
            // Must run before the step's own lines are added, because the current size is then the
            // index its forward line will get.
            mechanism.steps.push_back(stepOf(step, mechanism.lines.size()));
            for (int direction = 0; direction < (step.reversible ? 2 : 1); ++direction) {
                // The side a direction consumes. With E as 1 and EA as 2, `E + A <=> EA : k1 k2`
                // gives `1 2 k1*A` and then `2 1 k2`.
                const std::vector<Term>& from = step.side[direction];
                const std::string& constant = step.constant[direction];
                std::string line = std::to_string(state[formOn(step, direction)]) + " " +
                                   std::to_string(state[formOn(step, 1 - direction)]) + " " +
                                   constant;
                std::vector<Term> ligands;
                for (const Term& term : from) {
                    if (kind_[term.species] == Kind::Form) {
                        // Catches both `2 E` and `E + E`, which readSide merged to a count of 2. A
                        // reversible step has both of its sides checked here, as each is consumed
                        // in one direction.
                        if (term.count != 1)
                            throw InvalidReactionLine(step.line,
                                                      "the enzyme form " + names_[term.species] +
                                                          " carries a stoichiometric number: a "
                                                          "step takes one enzyme form a side");
                        continue;
                    }
                    ligands.push_back(term);
                    for (std::uint32_t k = 0; k < term.count; ++k)
                        line.append("*").append(names_[term.species]);
                }
                // Sorting lets `A + B` and `B + A` compare as equal. The line itself keeps the
                // ligands in the order of the step.
                std::sort(ligands.begin(), ligands.end(),
                          [](const Term& a, const Term& b) { return a.species < b.species; });
                // The unit forward constant of every dissociation step is no shared constant.
                const bool unit = step.dissociation && direction == 0;
                // For the unit constant the iterator is end(); `added` is set to true so that the
                // test below does not dereference it.
                auto [use, added] = unit ? std::pair{uses.end(), true}
                                         : uses.try_emplace(constant, Use{ligands, step.line});
                // A constant used for both directions of one step is compared as well: `E + A <=>
                // EA : k1 k1` is refused, because k1 goes with A forward and with nothing in
                // reverse.
                if (!added && !sameLigands(use->second.ligands, ligands))
                    throw InvalidReactionLine(
                        step.line, "the rate constant " + constant +
                                       " is also the constant of line " +
                                       std::to_string(use->second.line) +
                                       " with other concentrations: a constant shared by steps "
                                       "multiplies the same ones");
                // The added 1 counts a line end, so the sum compares with the size of a file.
                // Counts drive the growth: `99 A` alone appends 99 factors of `*A`.
                bytes += line.size() + 1;
                if (bytes > byteLimit)
                    throw MemoryBudgetExceeded("the reaction file's numbered lines are too large "
                                               "for this machine's memory");
                mechanism.lines.push_back(std::move(line));
            }
            // A form with a stoichiometric number on the side no transition consumes.
            if (!step.reversible)
                for (const Term& term : step.side[1])
                    if (kind_[term.species] == Kind::Form && term.count != 1)
                        throw InvalidReactionLine(step.line,
                                                  "the enzyme form " + names_[term.species] +
                                                      " carries a stoichiometric number: a "
                                                      "step takes one enzyme form a side");
        }
        return mechanism;
    }

    // The step whose forward line is numbered line `forwardLine`, its reverse the next.
    ReactionStep stepOf(const Step& step, std::size_t forwardLine) const {
        ReactionStep kept;
        kept.forwardLine = forwardLine;
        kept.fast = step.fast;
        // Relies on numbered() adding the reverse line directly after the forward one.
        if (step.reversible)
            kept.reverseLine = forwardLine + 1;
        for (int side = 0; side < 2; ++side)
            for (const Term& term : step.side[side]) {
                if (kind_[term.species] != Kind::Ligand)
                    continue;
                // Left terms count as negative and right terms as positive, summed by name: `E + 2
                // A <=> EA + A` gives A a change of -2 + 1 = -1.
                const auto change = static_cast<std::int32_t>(term.count);
                auto listed = std::find_if(kept.ligands.begin(), kept.ligands.end(),
                                           [&](const LigandChange& ligand) {
                                               return ligand.name == names_[term.species];
                                           });
                if (listed == kept.ligands.end())
                    kept.ligands.push_back({names_[term.species], side == 0 ? -change : change});
                else
                    listed->change += side == 0 ? -change : change;
            }
        // Done after both sides are summed, since a ligand's change can reach 0 only once its
        // right-hand term is added. The remaining ligands keep their order.
        std::erase_if(kept.ligands, [](const LigandChange& ligand) { return ligand.change == 0; });
        return kept;
    }

    static bool sameLigands(const std::vector<Term>& a, const std::vector<Term>& b) {
        // The form of equal that takes both ends also returns false for lists of different
        // lengths. Both lists must be sorted by species.
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Term& x, const Term& y) {
            return x.species == y.species && x.count == y.count;
        });
    }

    // Maps a name to its species index, which is also its position in names_, firstLine_, kind_
    // and stepsOf_.
    std::unordered_map<std::string, std::uint32_t> index_;
    std::vector<std::string> names_;
    std::vector<std::size_t> firstLine_;
    std::vector<Kind> kind_;
    std::vector<std::vector<std::uint32_t>> stepsOf_; // the steps each species takes part in
    std::vector<Step> steps_;
    // 1-based; 0 means no `enzyme:` line has been read, which makes read() infer the forms.
    std::size_t enzymeLineNumber_ = 0;
};

// Whether the line's first two space-separated fields both begin with a number, as a numbered
// line's states do.
bool beginsWithTwoStates(std::string_view line) {
    // Both fields have to be tested, because a reaction may begin with a stoichiometric number: in
    // `2 A + E <=> EA` the second field is A, so the line is not taken for a numbered one.
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos)
        return false;
    const std::string_view second = line.substr(space + 1);
    std::int32_t value = 0;
    bool outOfRange = false;
    return readStateNumber(line.substr(0, space), value, outOfRange) &&
           readStateNumber(second.substr(0, second.find(' ')), value, outOfRange);
}

} // namespace

std::string_view formatsExpected() {
    return formatsText;
}

bool beginsAsNumberedLine(std::string_view line) {
    if (line.starts_with(byteOrderMark))
        line.remove_prefix(byteOrderMark.size());
    // Only whether the first field reads as a state number matters here; the value and the range
    // flag are filled in and dropped.
    std::int32_t value = 0;
    bool outOfRange = false;
    return readStateNumber(line.substr(0, line.find_first_of(" \t")), value, outOfRange);
}

bool isReactionFile(const std::vector<std::string>& lines) {
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const std::string_view text = content(lines[index], index);
        if (text.empty())
            continue;
        const bool marked = text.find(bothWays) != std::string_view::npos ||
                            text.find(oneWay) != std::string_view::npos ||
                            text.starts_with(enzymeLine);
        // The first line with content decides for the whole file, and later lines are not looked
        // at. The arrows are searched in the text without its comment, so an arrow in a comment
        // does not count, while the state test gets the line as it stands in the file.
        return marked && !beginsWithTwoStates(lines[index]);
    }
    // Reached when there are no lines or they hold nothing but blanks and comments.
    return false;
}

ReactionMechanism readReactions(const std::vector<std::string>& lines) {
    // A fresh Reader for each call keeps species and steps of one file out of the next.
    return Reader().read(lines);
}

} // namespace lorimel
