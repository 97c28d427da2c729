/*
 * Writes the MATLAB and Octave function that computes the numerators E, their sum D and the
 * fractions F. The expanded shape spells each numerator as one statement with CR LF line ends,
 * while the split shape spreads it over statements that add to E(i), which therefore has to start
 * from zeros. The hooks come in pairs that depend on the shape: what opens a statement in one hook
 * is closed in another, so a change to one needs the matching change in its partner. The data
 * script holds no terms and reads them from a binary file when it runs.
 */
#include "matlab_printer.h"

#include "model/text_bytes.h"
#include "term_matrix.h"

namespace lorimel {

namespace {

// Only the split shape sets breakEvery; the expanded one keeps the default of Spelling.
ScriptPrinter::Spelling matlabSpelling(MatlabPrinter::Shape shape) {
    ScriptPrinter::Spelling spelling;
    spelling.statementEnd = ";";
    if (shape == MatlabPrinter::Shape::Split)
        spelling.breakEvery = MatlabPrinter::termsPerStatement;
    return spelling;
}

} // namespace

MatlabPrinter::MatlabPrinter(Shape shape, FormNames names)
    : ScriptPrinter(matlabSpelling(shape), std::move(names)), shape_(shape) {}

void MatlabPrinter::writeFunctionLine(ScriptWriter& out) const {
    out << (takesConcentrations() ? "function [E F D] = Expression(K, C)\n"
                                  : "function [E F D] = Expression(K)\n");
}

void MatlabPrinter::writeHeader(ScriptWriter& out, const TransitionList& transitions,
                                std::size_t stateCount) const {
    // The expanded shape has its own complete header and returns early, since its text is fixed
    // byte for byte, including the spaces before line ends and the function line with K alone.
    if (!split()) {
        out << "function [E F D] = Expression(K)\r\n% User Supplies the input parameter K\r\n";
        for (std::size_t position = 0; position < transitions.size(); ++position)
            out << untilNul(transitions[position].rateName) << " = K(" << position + 1 << ")\r\n";
        out << "\r\n%% numerator \r\n ";
        return;
    }
    writeFunctionLine(out);
    out << "% E(i): the sum of the tree products of state i, in statements of at most "
        << termsPerStatement << " terms"
        << (takesConcentrations() ? ".\n" : "; K(i) is the rate constant of line i.\n");
    writeInputsComment(out, "% ");
    writeStateComments(out, "% ");
    if (takesConcentrations()) {
        writeInputAssignments(out);
    } else {
        // MATLAB counts from 1, so the line at position 0 reads K(1). A name on several lines is
        // assigned again each time, and its last line decides the value.
        for (std::size_t position = 0; position < transitions.size(); ++position)
            out << untilNul(transitions[position].rateName) << " = K(" << position + 1 << ");\n";
    }
    // The split statements add to E(i), so the vector must exist before the first of them; a state
    // for which no statement is written keeps its 0.
    out << "E = zeros(1, " << stateCount << ");\n";
}

void MatlabPrinter::writeNumeratorStart(ScriptWriter& out, std::size_t state) const {
    if (!split())
        out << "E(" << state << ") = ";
}

// In the split shape each piece is a statement of its own: the first assigns E(3) = ..., later
// ones continue with E(3) = E(3) + .... In the expanded shape pieces are joined by a plus sign
// inside the one statement that writeNumeratorStart opened.
void MatlabPrinter::writePieceStart(ScriptWriter& out, std::size_t state, bool first) const {
    if (!split()) {
        if (!first)
            out << " + ";
        return;
    }
    out << "E(" << state << ") = ";
    if (!first)
        out << "E(" << state << ") + ";
}

// Closes the running statement and opens the next within a piece, for state 3 as ";", a new line
// and "E(3) = E(3) + ". The closing semicolon of the last one comes from writePieceEnd.
void MatlabPrinter::appendBreak(std::string& text, std::size_t state) const {
    text += ";\nE(";
    appendNumber(text, state);
    text += ") = E(";
    appendNumber(text, state);
    text += ") + ";
}

void MatlabPrinter::writePieceEnd(ScriptWriter& out, std::size_t) const {
    if (split())
        out << ";\n";
}

void MatlabPrinter::writeNumeratorEnd(ScriptWriter& out, std::size_t, bool anyTerm) const {
    // A state that no tree leads into has the numerator 0, which keeps the line valid.
    if (!split())
        out << (anyTerm ? ";\r\n" : "0;\r\n");
}

void MatlabPrinter::writeDenominatorAndFractions(ScriptWriter& out, std::size_t n) const {
    if (!split()) {
        out << "\r\n%% denominator\r\n D = ";
        if (n == 0)
            out << "0";
        // The last state closes without a plus sign: three states give E(1) + E(2) + E(3). With no
        // states the 0 written above keeps the statement valid.
        for (std::size_t state = 1; state <= n; ++state)
            out << "E(" << state << (state < n ? ") + " : ")");
        out << ";\r\n\r\n%% fractions \r\n ";
        for (std::size_t state = 1; state <= n; ++state)
            out << "F(" << state << ") = "
                << "E(" << state << ")/D; \r\n";
        return;
    }
    out << "D = sum(E);\nF = E / D;\n";
}

void MatlabPrinter::writeStatementsHeader(ScriptWriter& out, const TransitionList&,
                                          std::size_t stateCount) const {
    writeFunctionLine(out);
    out << "% The steady state by eliminating states one at a time, with additions, "
           "multiplications and\n% divisions only: q<i>_<j> is the working rate from state i "
           "to state j, s<k> the exit sum of\n% state k when it is eliminated."
        << (takesConcentrations() ? "\n" : " K(i) is the rate constant of line i.\n");
    writeInputsComment(out, "% ");
    writeStateComments(out, "% ");
    out << "E = zeros(1, " << stateCount << ");\nF = zeros(1, " << stateCount << ");\n";
}

void MatlabPrinter::writeDataScript(ScriptWriter& out, const TermMatrixLayout& layout) const {
    writeFunctionLine(out);
    out << "% E(i) = sum(prod(R(T{i}), 2)): row j of T{i} holds the positions in R of the "
           "factors of one\n% term of state i, read from the file of this name with the "
           "extension .terms (32-bit\n% little-endian integers, state by state).";
    if (takesConcentrations())
        out << "\n% R(r) is the rate of a direction: the sum of its rate constants, each times "
               "its concentrations.\n";
    else
        out << " K(i) is the rate constant of line i.\n";
    writeInputsComment(out, "% ");
    writeStateComments(out, "% ");
    out << "R = [";
    // The semicolons make R a column with one rate per direction, and parallel lines are added
    // within their entry. The positions in the .terms file point into this order.
    for (std::size_t k = 0; k < layout.rateLines.size(); ++k) {
        if (k > 0)
            out << "; ";
        for (std::size_t l = 0; l < layout.rateLines[k].size(); ++l) {
            if (l > 0)
                out << " + ";
            out << rateOfLine(layout.rateLines[k][l]);
        }
    }
    out << "];\ncounts = [";
    for (std::size_t state = 0; state < layout.termCounts.size(); ++state)
        out << (state > 0 ? " " : "") << static_cast<std::size_t>(layout.termCounts[state]);
    out << "];\nE = zeros(1, " << layout.stateCount << ");\n";
    // Terms without factors are empty products, each worth 1, so their sum is their number and no
    // file is opened.
    if (layout.factorsPerTerm == 0) {
        out << "E(1) = counts(1);\n";
    } else {
        // The file is read in sequence, so its blocks must follow the order of counts. fread fills
        // columns first; reading factors by terms and transposing puts one term in each row. The
        // reshape matters for a state with a single term: R(T) would come back as a column, and
        // factors 2 and 3 would be added to 5 instead of multiplied to 6.
        out << "file = fopen([mfilename('fullpath') '.terms'], 'r', 'ieee-le');\n"
               "if file < 0\n  error('Expression: cannot open %s.terms', mfilename('fullpath'));"
               "\nend\n"
               "for i = 1:numel(counts)\n"
               "  T = fread(file, ["
            << layout.factorsPerTerm
            << ", counts(i)], 'int32=>double')';\n"
               "  E(i) = sum(prod(reshape(R(T), size(T)), 2));\n"
               "end\nfclose(file);\n";
    }
    out << "D = sum(E);\nF = E / D;\n";
}

} // namespace lorimel
