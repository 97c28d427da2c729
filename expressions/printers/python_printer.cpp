/*
 * Turns the hooks of the script printer into Python text that computes E, F and D in one of three
 * layouts: sums added term by term, statements that eliminate states, or a NumPy script that reads
 * its terms from a binary file. All three share one function definition, whose parameters depend
 * on takesConcentrations(). In the first layout the header must come before the pieces, since it
 * opens the function and creates E, and the denominator comes last, since it returns. States
 * arrive numbered from 1 and are written as list positions from 0.
 */
#include "python_printer.h"

#include "model/text_bytes.h"
#include "term_matrix.h"

namespace lorimel {

namespace {

ScriptPrinter::Spelling pythonSpelling() {
    ScriptPrinter::Spelling spelling;
    spelling.breakEvery = PythonPrinter::termsPerStatement;
    spelling.indent = "    ";
    spelling.indexOpen = "[";
    spelling.indexClose = "]";
    // Must agree with the subscripts written by hand in this class, K[position] and E[state - 1],
    // which also count from 0.
    spelling.indexBase = 0;
    return spelling;
}

} // namespace

PythonPrinter::PythonPrinter(FormNames names) : ScriptPrinter(pythonSpelling(), std::move(names)) {}

void PythonPrinter::writeFunctionDefinition(ScriptWriter& out) const {
    if (!takesConcentrations()) {
        out << "def expression(K):\n"
               "    \"\"\"Return E, F and D at the rate constants K; K[i] is the rate constant of "
               "line i + 1.\"\"\"\n";
    } else {
        out << "def expression(K, C):\n"
               "    \"\"\"Return E, F and D at the rate constants K and the concentrations "
               "C.\"\"\"\n";
        writeInputsComment(out, "    # ");
    }
    writeStateComments(out, "    # ");
}

void PythonPrinter::writeFunctionStart(ScriptWriter& out, std::string_view what) const {
    out << "\"\"\"Steady-state rate equations written by lorimel-cli" << what << ".\"\"\"\n\n\n";
    writeFunctionDefinition(out);
}

void PythonPrinter::writeHeader(ScriptWriter& out, const TransitionList& transitions,
                                std::size_t stateCount) const {
    writeFunctionStart(out, "");
    if (takesConcentrations()) {
        writeInputAssignments(out);
    } else {
        for (std::size_t position = 0; position < transitions.size(); ++position)
            out << "    " << untilNul(transitions[position].rateName) << " = K[" << position
                << "]\n";
    }
    // E starts at zero because each piece, a state's first one too, is added with +=. A state
    // without terms keeps 0.0.
    out << "    E = [0.0] * " << stateCount << "\n";
}

// The flag for a first piece goes unused, since += serves first and later pieces alike. State 3
// gives E[2] += here.
void PythonPrinter::writePieceStart(ScriptWriter& out, std::size_t state, bool) const {
    out << "    E[" << state - 1 << "] += ";
}

// Ends the running statement and opens another on the same element, so a long sum becomes several
// additions to E. The element must match the one in writePieceStart, or the rest of the sum would
// land in another state.
void PythonPrinter::appendBreak(std::string& text, std::size_t state) const {
    text += "\n    E[";
    appendNumber(text, state - 1);
    text += "] += ";
}

void PythonPrinter::writePieceEnd(ScriptWriter& out, std::size_t) const {
    out << "\n";
}

void PythonPrinter::writeDenominatorAndFractions(ScriptWriter& out, std::size_t) const {
    out << "    D = sum(E)\n    F = [e / D for e in E]\n    return E, F, D\n";
}

// Both lists get their full length here, because Python cannot assign to an index past the end of
// a list.
void PythonPrinter::writeStatementsHeader(ScriptWriter& out, const TransitionList&,
                                          std::size_t stateCount) const {
    writeFunctionStart(out, ", by eliminating states one at a time (additions, "
                            "multiplications and divisions only)");
    out << "    # q<i>_<j>: the working rate from state i to state j; s<k>: the exit sum of "
           "state k.\n"
        << "    E = [0.0] * " << stateCount << "\n    F = [0.0] * " << stateCount << "\n";
}

// D is only returned here, so the statements between header and footer have to assign it.
void PythonPrinter::writeStatementsFooter(ScriptWriter& out, std::size_t) const {
    out << "    return E, F, D\n";
}

void PythonPrinter::writeDataScript(ScriptWriter& out, const TermMatrixLayout& layout) const {
    out << "\"\"\"Steady-state rate equations written by lorimel-cli, from the term matrix in "
           "the file of this\nname with the extension .terms: for each state, a row per term "
           "of the 1-based positions in R\nof its factors (32-bit little-endian "
           "integers).\"\"\"\n"
           "import os\n\nimport numpy\n\n"
           "TERMS_FILE = os.path.splitext(os.path.abspath(__file__))[0] + \".terms\"\n"
           "COUNTS = [";
    for (std::size_t state = 0; state < layout.termCounts.size(); ++state)
        out << (state > 0 ? ", " : "") << static_cast<std::size_t>(layout.termCounts[state]);
    out << "]\n\n\n";
    writeFunctionDefinition(out);
    out << "    K = numpy.asarray(K, dtype=float)\n";
    if (takesConcentrations())
        out << "    C = numpy.asarray(C, dtype=float)\n"
               "    # R[r]: the rate of a direction, the sum of its rate constants each times its "
               "concentrations.\n";
    out << "    R = numpy.array([";
    for (std::size_t k = 0; k < layout.rateLines.size(); ++k) {
        if (k > 0)
            out << ", ";
        for (std::size_t l = 0; l < layout.rateLines[k].size(); ++l) {
            if (l > 0)
                out << " + ";
            out << rateOfLine(layout.rateLines[k][l]);
        }
    }
    out << "])\n";
    // Without factors each term is the empty product 1, so E is just the number of terms. NumPy
    // could not infer a row count for zero columns either, which is why the file is not read.
    if (layout.factorsPerTerm == 0) {
        out << "    E = numpy.array([float(COUNTS[0])])\n";
    } else {
        // Subtracting 1 turns the 1-based positions into indices of R. The rows must lie in the
        // order of COUNTS: counts of 2 and 3 give rows 0 to 1 to the first state and rows 2 to 4
        // to the second.
        out << "    T = numpy.fromfile(TERMS_FILE, dtype=\"<i4\").reshape(-1, "
            << layout.factorsPerTerm
            << ") - 1\n"
               "    E = numpy.zeros(len(COUNTS))\n"
               "    first = 0\n"
               "    for i, count in enumerate(COUNTS):\n"
               "        E[i] = R[T[first:first + count]].prod(axis=1).sum()\n"
               "        first += count\n";
    }
    out << "    D = E.sum()\n    F = E / D\n    return E, F, D\n";
}

} // namespace lorimel
