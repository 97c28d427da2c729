/*
 * Writes a MATLAB function that evaluates a steady-state rate law as v = N/D. The text is built
 * from the top down in the order MATLAB needs: comments on the inputs, then the named variables,
 * one assignment per coefficient, the two sums that use them, and the quotient. A single set of
 * spellings is made first and shared by these parts, so the names assigned are the names used.
 * Output passes through one buffer that goes to the sink in large blocks, while the coefficients
 * themselves may be made on several threads.
 */
#include "matlab_rate_law_printer.h"

#include "polynomial_text.h"
#include "rate_law_names.h"

#include "model/text_bytes.h"
#include "support/ordered_work.h"
#include "trees/state_trees.h"

#include <algorithm>
#include <string>
#include <vector>

namespace lorimel {

namespace {

// Collects the text and hands it on in blocks of about a megabyte.
class BlockWriter {
public:
    // The extra 4096 bytes leave room for the text that carries the buffer past a block before
    // spill empties it.
    explicit BlockWriter(ByteSink& sink) : sink_(sink) { text_.reserve(blockSize + 4096); }
    // The destructor does not write what is left in the buffer, so the owner must call flush when
    // the text is complete.
    ~BlockWriter() = default;
    BlockWriter(const BlockWriter&) = delete;
    BlockWriter& operator=(const BlockWriter&) = delete;

    // For appending without a line end. Callers that append much should call spill in between, or
    // the buffer grows beyond a block.
    std::string& text() { return text_; }
    // A comment of several words, broken before column 100 where it is longer; the lines after
    // the first are indented.
    void comment(std::string_view words) {
        constexpr std::size_t width = 99;
        std::string current = "%";
        std::size_t start = 0;
        while (start < words.size()) {
            std::size_t end = words.find(' ', start);
            if (end == std::string_view::npos)
                end = words.size();
            const std::string_view word = words.substr(start, end - start);
            // The size test keeps a line that holds only its opening from being written out, so a
            // word longer than the width gets a line of its own and runs over. The 1 counts the
            // space before the word.
            if (current.size() > 3 && current.size() + 1 + word.size() > width) {
                line(current);
                current = "%  ";
            }
            current += ' ';
            current += word;
            start = end + 1;
        }
        line(current);
    }
    // The content must hold no line break of its own: in a comment, whatever follows the break
    // would be read as code. Names from the file therefore pass through commentText first.
    void line(std::string_view content) {
        text_ += content;
        text_ += '\n';
        spill();
    }
    void spill() {
        if (text_.size() >= blockSize)
            flush();
    }
    void flush() {
        if (!text_.empty())
            sink_.write(text_);
        text_.clear();
    }

private:
    static constexpr std::size_t blockSize = 1 << 20;
    ByteSink& sink_;
    std::string text_;
};

// Bytes of a name or a line as a comment shows them: control bytes would end the comment.
std::string commentText(std::string_view bytes) {
    std::string text(bytes);
    for (char& c : text) {
        // The cast keeps bytes from 0x80 up, as in UTF-8 names, from comparing as negative numbers
        // and being replaced where char is signed.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '?';
    }
    return text;
}

std::string withThousands(std::size_t number) {
    std::string digits = std::to_string(number);
    // Works from the right, so an inserted comma never shifts a position still to come: 1234567
    // becomes 1234,567 and then 1,234,567.
    for (std::size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, ",");
    return digits;
}

// How the printed text refers to each rate constant and species.
class Spelling {
public:
    // A constant or species without a usable name is spelled as its input element, so a constant
    // first seen on the third line (firstLine 2) reads K(3). writeVariables skips exactly these,
    // as they need no assignment.
    Spelling(const RateLaw& law, const RateLawNames& names) {
        for (std::size_t r = 0; r < law.constants().size(); ++r)
            constants_.push_back(
                names.constants[r] ? *names.constants[r]
                                   : "K(" + std::to_string(law.constants()[r].firstLine + 1) + ")");
        for (std::size_t s = 0; s < law.species().size(); ++s)
            species_.push_back(
                names.species[s] ? *names.species[s]
                                 : "C(" + std::to_string(law.species()[s].concentration + 1) + ")");
    }
    const std::string& constant(std::uint32_t r) const { return constants_[r]; }
    const std::string& species(std::uint32_t s) const { return species_[s]; }

private:
    std::vector<std::string> constants_;
    std::vector<std::string> species_;
};

// The polynomials in MATLAB's spelling, as every language's printer writes them.
const PolynomialText matlab(matlabPolynomials);

// Joins the steps as a weighted sum and leaves out a weight of 1: weight 2 on 1 -> 2 and weight 1
// on 3 -> 4 give "2 x 1 -> 2 + 3 -> 4".
std::string describeSteps(const StepSelection& selection) {
    std::string text;
    for (std::size_t k = 0; k < selection.steps.size(); ++k) {
        const SelectedStep& step = selection.steps[k];
        if (k > 0)
            text += " + ";
        if (step.weight != 1)
            text += std::to_string(step.weight) + " x ";
        text += std::to_string(step.from) + " -> " + std::to_string(step.to);
    }
    return text;
}

// The order of the tests matters: a selection with forming steps also names its species, so it
// must be caught before the plain species case. Only a selection without a species is described by
// its steps alone.
std::string subject(const StepSelection& selection, const NamedMechanism& named) {
    if (!selection.formingSteps.empty())
        return "the formation of species " + commentText(selection.species) + " (" +
               formingStepsText(selection, named) +
               "; a step's net rate is its forward line's rate, less its reverse line's where it "
               "has one)";
    if (!selection.species.empty())
        return "the formation of species " + commentText(selection.species) + " (the net flux " +
               describeSteps(selection) + ")";
    if (selection.steps.size() == 1)
        return "the step " + describeSteps(selection) + " (its net flux)";
    return "the steps " + describeSteps(selection) + " (their net fluxes added)";
}

std::string monomialText(const std::vector<VariablePower>& monomial,
                         const std::vector<std::string>& spelled) {
    std::string text;
    matlab.product(text, monomial, spelled);
    return text;
}

std::string haldaneComment(const RateLaw& law, const std::vector<std::string>& constants,
                           const std::vector<std::string>& species) {
    const HaldaneRelation relation = law.haldane();
    // Every outcome but Relation returns a sentence that says why there is no relation, so the
    // code below can rely on the four parts of the relation being filled.
    switch (relation.outcome) {
    case HaldaneOutcome::Relation:
        break;
    case HaldaneOutcome::OneWay:
        return "No Haldane relation: the numerator has terms of one sign only, so the reaction "
               "runs one way (a step listed one way only) and has no equilibrium.";
    case HaldaneOutcome::SeveralTerms:
        return "No single Haldane relation: the forward and the reverse part of the numerator "
               "are not one concentration term each up to a common factor; each cycle of the "
               "mechanism has its own equilibrium ratio unless the rate constants obey its "
               "thermodynamic (Wegscheider) conditions.";
    case HaldaneOutcome::TooLarge:
        return "Haldane relation not derived: the numerator has more than " +
               std::to_string(RateLaw::haldaneTermLimit) + " terms.";
    }
    // MATLAB reads a/b*c as (a/b)*c, so a divisor of several factors needs parentheses:
    // k1/(k2*k3). A divisor spelled 1 is dropped along with its slash.
    auto quotient = [](const std::string& top, const std::string& bottom, bool bottomSimple) {
        if (bottom == "1")
            return top;
        return top + "/" + (bottomSimple ? bottom : "(" + bottom + ")");
    };
    // Puts a sum of several terms in parentheses itself and reports through simple whether the
    // text is a single factor with coefficient 1, which can stand behind a slash as it is.
    auto polynomialText = [&](const Polynomial& p, bool& simple) {
        std::string text;
        matlab.polynomial(text, p, constants);
        simple = p.size() == 1 && p.front().product.size() <= 1 && p.front().coefficient == 1;
        return p.size() > 1 ? "(" + text + ")" : text;
    };
    bool forwardSimple = false;
    bool reverseSimple = false;
    const std::string forward = polynomialText(relation.forward, forwardSimple);
    const std::string reverse = polynomialText(relation.reverse, reverseSimple);
    const std::string products = monomialText(relation.products, species);
    const std::string substrates = monomialText(relation.substrates, species);
    // A reverse part of several terms already has its parentheses from polynomialText, so it
    // counts as simple here and does not get a second pair.
    return "Haldane relation: at equilibrium " +
           quotient(products, substrates,
                    relation.substrates.size() == 1 && relation.substrates.front().power == 1) +
           " = " + quotient(forward, reverse, reverseSimple || relation.reverse.size() > 1);
}

// For each line, the step it comes from as " (step 2 forward)", where the file keeps steps.
std::vector<std::string> stepOfLine(std::size_t lines, std::span<const ReactionStep> steps) {
    // Stays empty when the file keeps no steps, which writeHeader tests before it indexes by line.
    // Step entries that point beyond the last line are ignored, and lines that belong to no step
    // keep an empty text.
    std::vector<std::string> text(steps.empty() ? 0 : lines);
    for (std::size_t k = 0; k < steps.size(); ++k) {
        const std::string step = " (step " + std::to_string(k + 1);
        if (steps[k].forwardLine < text.size())
            text[steps[k].forwardLine] = step + (steps[k].reverseLine ? " forward)" : ", one way)");
        if (steps[k].reverseLine && *steps[k].reverseLine < text.size())
            text[*steps[k].reverseLine] = step + " reverse)";
    }
    return text;
}

// Writes the function line and then comments only, so nothing here changes what the function
// computes. The vectors constants and species hold the spellings used in the code below it, and
// haldaneComment uses them so that its relation reads in the same variables.
void writeHeader(BlockWriter& writer, const RateLaw& law, const TransitionList& transitions,
                 const RateLawNames& names, const std::vector<std::string>& constants,
                 const std::vector<std::string>& species, const NamedMechanism& named) {
    writer.line("function [v N D] = RateLaw(K, C)");
    writer.comment("Steady-state velocity of " + subject(law.selection(), named) +
                   ", per unit of total enzyme: v = N/D.");
    if (!law.assumption().empty())
        writer.comment(law.assumption());
    writer.comment("K(i) is the rate constant of line i of the mechanism file; a name on several "
                   "lines takes the value of its first line.");
    const std::vector<std::string> steps = stepOfLine(transitions.size(), named.steps);
    for (std::size_t i = 0; i < transitions.size(); ++i) {
        const std::uint32_t r = law.constantOfLine()[i];
        const RateLawConstant& constant = law.constants()[r];
        const Transition& t = transitions[i];
        std::string text = "%   K(" + std::to_string(i + 1) + ") = " + commentText(constant.name) +
                           "    line " + std::to_string(i + 1) + ": " +
                           std::to_string(t.fromState) + " " + std::to_string(t.toState) + " " +
                           commentText(untilNul(t.rateName));
        if (constant.firstLine != i)
            text += " (its value is K(" + std::to_string(constant.firstLine + 1) + "))";
        if (!steps.empty())
            text += steps[i];
        writer.line(text);
    }
    if (!named.steps.empty() && !named.stateNames.empty()) {
        writer.comment("The states are the forms the file names:");
        for (std::size_t state = 0; state < named.stateNames.size(); ++state)
            writer.line("%   state " + std::to_string(state + 1) + " = " +
                        commentText(named.stateNames[state]));
    }
    if (law.species().empty()) {
        writer.comment("C holds no concentration: no line carries a species.");
    } else {
        writer.comment("C(j) is the concentration of a species, in order of first appearance.");
        // Position j of C maps to a species index through speciesOfConcentration. The two orders
        // need not agree, so C(j) must not be paired with species()[j] directly; writeVariables
        // goes through the same table.
        for (std::size_t j = 0; j < law.speciesOfConcentration().size(); ++j)
            writer.line("%   C(" + std::to_string(j + 1) +
                        ") = " + commentText(law.species()[law.speciesOfConcentration()[j]].name));
    }
    writer.comment("N and D are sums over concentration monomials, by degree and then by name "
                   "(digits as numbers); each coefficient is a polynomial in the rate constants, "
                   "factored where it has at most " +
                   std::to_string(RateLaw::factorTermLimit) + " terms and written expanded above.");
    writer.comment(haldaneComment(law, constants, species));

    // Counts the sums N and D as statements too, with one term per coefficient. A numerator with
    // coefficients of 5 and 8 terms and a denominator with 4, 4 and 6 give a longest statement of
    // 8 and a total of 2 + 3 + 13 + 14 = 32.
    std::size_t longest = std::max(law.numerator().size(), law.denominator().size());
    std::size_t total = law.numerator().size() + law.denominator().size();
    for (const CoefficientSum* sum : {&law.numerator(), &law.denominator()}) {
        for (std::size_t i = 0; i < sum->size(); ++i)
            longest = std::max(longest, sum->termCount(i));
        total += sum->totalTerms();
    }
    // Passing either limit is enough, since one long statement or many short ones can each be too
    // much. The function is still written in full after the comment.
    if (longest > octaveStatementTerms || total > octaveFunctionTerms)
        writer.comment("Too big to run in Octave: its longest statement has " +
                       withThousands(longest) + " terms and the whole function " +
                       withThousands(total) + " (Octave's parser takes statements of some " +
                       withThousands(octaveStatementTerms) + " terms and functions of some " +
                       withThousands(octaveFunctionTerms) +
                       "); evaluate it with a program made for expressions of this size.");
    (void)names;
}

void writeVariables(BlockWriter& writer, const RateLaw& law, const RateLawNames& names) {
    // In K order, so that the assignments read down the file's lines.
    for (std::size_t i = 0; i < law.constantOfLine().size(); ++i) {
        const std::uint32_t r = law.constantOfLine()[i];
        // The test on firstLine gives one assignment per constant however many lines carry it, and
        // takes the value the header comment promises, that of the first line.
        if (law.constants()[r].firstLine == i && names.constants[r])
            writer.line(*names.constants[r] + " = K(" + std::to_string(i + 1) + ");");
    }
    for (std::size_t j = 0; j < law.speciesOfConcentration().size(); ++j) {
        const std::uint32_t s = law.speciesOfConcentration()[j];
        if (names.species[s])
            writer.line(*names.species[s] + " = C(" + std::to_string(j + 1) + ");");
    }
}

// One assignment per coefficient, made (and factored) on several threads and written in order;
// a coefficient too long to hold as one text is written on the calling thread in pieces.
void writeCoefficients(BlockWriter& writer, const RateLaw& law, const CoefficientSum& sum,
                       const std::vector<std::string>& coefficientNames,
                       const std::vector<std::string>& constants) {
    // A coefficient above 65536 terms is streamed, in pieces of 4096 terms, so that its text never
    // has to be held whole.
    constexpr std::size_t streamedTerms = 1 << 16;
    constexpr std::size_t termsPerPiece = 4096;
    std::size_t next = 0;
    while (next < sum.size()) {
        // The coefficients up to the next one that is streamed go through the threads.
        std::size_t end = next;
        std::size_t terms = 0;
        // Gathers a run of coefficients small enough for the threads and adds up their terms, from
        // which the number of workers is chosen. With 10, 20, 70000 and 5 terms the first round
        // makes two on the threads and streams the third, and the second round makes the last. The
        // run is empty when the next coefficient is itself streamed.
        while (end < sum.size() && sum.termCount(end) <= streamedTerms)
            terms += sum.termCount(end++);
        writer.flush();
        produceInOrder(
            end - next, rateLawWorkers(terms),
            [&](std::size_t item, unsigned, std::string& out) {
                // Runs on several threads at once, so it may only read the law and the names and
                // must write to its own out alone; the item number counts from the start of this
                // run, hence the offset.
                const std::size_t i = next + item;
                out.clear();
                out += coefficientNames[i];
                out += " = ";
                // Factoring is limited to short coefficients; longer ones are written as the plain
                // sum of their terms.
                if (sum.termCount(i) <= RateLaw::factorTermLimit)
                    matlab.factored(out, law.factoredCoefficient(sum, i), constants);
                else
                    matlab.expanded(out, sum, i, 0, sum.termCount(i), constants);
                out += ";\n";
            },
            [&](std::string_view text) {
                // Receives the finished texts in order, so the shared writer is touched here and
                // not in the function that makes them.
                writer.text() += text;
                writer.spill();
            });
        if (end < sum.size()) {
            writer.text() += coefficientNames[end];
            writer.text() += " = ";
            const std::size_t count = sum.termCount(end);
            // The last argument marks a piece that continues a sum already begun. A coefficient of
            // 70000 terms takes 18 pieces, the last from term 69632 with 368 terms, and spill
            // after each keeps the buffer near one block.
            for (std::size_t first = 0; first < count; first += termsPerPiece) {
                matlab.expanded(writer.text(), sum, end, first,
                                std::min(count, first + termsPerPiece), constants, first > 0);
                writer.spill();
            }
            writer.line(";");
            ++end;
        }
        // Each round moves past at least one coefficient, either the run or the streamed one, so
        // the loop ends.
        next = end;
    }
}

void writeSum(BlockWriter& writer, const std::string& name, const CoefficientSum& sum,
              const std::vector<std::string>& coefficientNames,
              const std::vector<std::string>& species) {
    // An empty sum is written as 0 to keep the assignment valid. A monomial without species leaves
    // the coefficient name alone, while one with A once and B twice appends *A*B^2.
    std::string& out = writer.text();
    out += name;
    out += " = ";
    if (sum.size() == 0)
        out += '0';
    for (std::size_t i = 0; i < sum.size(); ++i) {
        if (i > 0)
            out += " + ";
        out += coefficientNames[i];
        for (const VariablePower& factor : sum.monomial(i)) {
            out += '*';
            matlab.power(out, species[factor.variable], factor.power);
        }
        writer.spill();
    }
    writer.line(";");
}

} // namespace

void writeMatlabRateLaw(const RateLaw& law, const TransitionList& transitions, ByteSink& sink,
                        const NamedMechanism& named) {
    // Names are chosen once for the whole law: the same table decides which inputs are assigned,
    // how coefficients are called and what N and D refer to.
    const RateLawNames names = rateLawNames(law);
    const Spelling spelling(law, names);
    std::vector<std::string> constants;
    for (std::uint32_t r = 0; r < law.constants().size(); ++r)
        constants.push_back(spelling.constant(r));
    std::vector<std::string> species;
    for (std::uint32_t s = 0; s < law.species().size(); ++s)
        species.push_back(spelling.species(s));

    // The calls below follow the dependencies of the printed code: variables before the
    // coefficients that use them, and coefficients before the sums. Changing the order would make
    // the function read variables that are not yet assigned.
    BlockWriter writer(sink);
    writeHeader(writer, law, transitions, names, constants, species, named);
    writeVariables(writer, law, names);
    writeCoefficients(writer, law, law.numerator(), names.numerator, constants);
    writeCoefficients(writer, law, law.denominator(), names.denominator, constants);
    writeSum(writer, "N", law.numerator(), names.numerator, species);
    writeSum(writer, "D", law.denominator(), names.denominator, species);
    // Without any denominator term writeSum has printed D = 0, so this comment tells the reader of
    // the script why there is no velocity to compute.
    if (law.denominator().size() == 0)
        writer.comment("D is 0: no tree leads into any state, so the mechanism has no steady state "
                       "of this form.");
    writer.line("v = N/D;");
    writer.line("end");
    // Hands on the last partial block, which would otherwise be lost with the writer.
    writer.flush();
}

} // namespace lorimel
