/*
 * Emits a Python module that builds each numerator from parts: `_parts` is emptied at the start of
 * a state, every piece or break appends one sympy.Add call to it, and the end of the state adds
 * the parts up into E. The separator and the operator are both commas, because terms and factors
 * are arguments of sympy.Add and sympy.Mul. The statement form has no parts and assigns into lists
 * made beforehand. Both forms call writeSymbols before any expression, as the expressions use the
 * names it defines.
 */
#include "sympy_printer.h"

#include "model/text_bytes.h"

#include <set>

namespace lorimel {

namespace {

ScriptPrinter::Spelling sympySpelling() {
    ScriptPrinter::Spelling spelling;
    spelling.termSeparator = ", ";
    spelling.multiply = ", ";
    spelling.productOpen = "sympy.Mul(";
    spelling.productClose = ")";
    // The break comes before every 1000th term of a piece, so a piece of 2500 terms becomes parts
    // of 1000, 1000 and 500.
    spelling.breakEvery = SympyPrinter::termsPerPart;
    spelling.indexOpen = "[";
    spelling.indexClose = "]";
    spelling.indexBase = 0;
    return spelling;
}

} // namespace

std::string pythonStringLiteral(std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string literal = "\"";
    for (char c : text) {
        // The cast keeps bytes from 0x80 up positive; in a signed char they would give a negative
        // index into hex. A tab, byte 0x09, is written as \x09.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\' || c == '"') {
            literal += '\\';
            literal += c;
        } else if (byte >= 0x20 && byte < 0x7F) {
            literal += c;
        } else {
            literal += "\\x";
            literal += hex[byte >> 4];
            literal += hex[byte & 0xF];
        }
    }
    literal += '"';
    return literal;
}

SympyPrinter::SympyPrinter(FormNames names) : ScriptPrinter(sympySpelling(), std::move(names)) {}

void SympyPrinter::writeSymbols(ScriptWriter& out, const TransitionList& transitions) const {
    out << "import sympy\n\n";
    writeInputsComment(out, "# ");
    writeStateComments(out, "# ");
    if (const std::optional<RateVariables>& rates = names().rates) {
        for (const std::string& name : rates->constants)
            out << name << " = sympy.Symbol(" << pythonStringLiteral(name) << ")\n";
        for (const std::string& name : rates->species)
            out << name << " = sympy.Symbol(" << pythonStringLiteral(name) << ")\n";
        out << "K = [";
        for (std::size_t line = 0; line < rates->lines.size(); ++line)
            out << (line > 0 ? ", " : "") << rates->constants[rates->lines[line].constant];
        out << "]\nC = [";
        for (std::size_t s = 0; s < rates->species.size(); ++s)
            out << (s > 0 ? ", " : "") << rates->species[s];
        out << "]\n";
        return;
    }
    // insert reports true only for the first use of a name, so a repeated name gets one Symbol,
    // while K below still lists it once for every line. The set holds views, which stay valid
    // because the transitions outlive this call.
    std::set<std::string_view> defined;
    for (const Transition& transition : transitions) {
        const std::string_view name = untilNul(transition.rateName);
        if (defined.insert(name).second)
            out << name << " = sympy.Symbol(" << pythonStringLiteral(name) << ")\n";
    }
    out << "K = [";
    for (std::size_t position = 0; position < transitions.size(); ++position)
        out << (position > 0 ? ", " : "") << untilNul(transitions[position].rateName);
    out << "]\n";
}

void SympyPrinter::writeHeader(ScriptWriter& out, const TransitionList& transitions,
                               std::size_t) const {
    out << "\"\"\"Steady-state rate equations written by lorimel-cli as SymPy expressions: E[i] "
           "is the sum of the\ntree products of state i + 1, D their sum, F[i] = E[i] / "
           "D.\"\"\"\n";
    writeSymbols(out, transitions);
    // E starts empty and grows by one entry in writeNumeratorEnd, so the states must be written in
    // order for E[i] to belong to state i + 1.
    out << "E = []\n";
}

void SympyPrinter::writeNumeratorStart(ScriptWriter& out, std::size_t) const {
    out << "_parts = []\n";
}

void SympyPrinter::writePieceStart(ScriptWriter& out, std::size_t, bool) const {
    out << "_parts.append(sympy.Add(";
}

// The two brackets close sympy.Add and the append call of the current part. The next term is the
// first argument of the new call, which is why no comma may precede it.
void SympyPrinter::appendBreak(std::string& text, std::size_t) const {
    text += "))\n_parts.append(sympy.Add(";
}

void SympyPrinter::writePieceEnd(ScriptWriter& out, std::size_t) const {
    out << "))\n";
}

// sympy.Add without arguments is 0, so a state without terms gets a zero and needs no case of its
// own.
void SympyPrinter::writeNumeratorEnd(ScriptWriter& out, std::size_t, bool) const {
    out << "E.append(sympy.Add(*_parts))\n";
}

void SympyPrinter::writeDenominatorAndFractions(ScriptWriter& out, std::size_t) const {
    // E[i] / D without SymPy asking the long sum D for its sign, which takes longer than
    // building all of E.
    out << "del _parts\nD = sympy.Add(*E)\n_inverse = sympy.Pow(D, -1, evaluate=False)\n"
           "F = [sympy.Mul(e, _inverse, evaluate=False) for e in E]\ndel _inverse\n";
}

void SympyPrinter::writeStatementsHeader(ScriptWriter& out, const TransitionList& transitions,
                                         std::size_t stateCount) const {
    out << "\"\"\"Steady-state rate equations written by lorimel-cli as SymPy expressions, by "
           "eliminating states\none at a time: _q<i>_<j> is the working rate from state i to "
           "state j, _s<k> the exit sum of\nstate k. sympy.cancel(E[i]) gives the polynomial "
           "of the expanded form.\"\"\"\n";
    writeSymbols(out, transitions);
    // Python cannot assign past the end of a list, so E and F get their full length before
    // statements store into them by index. Sharing one sympy.Integer(0) among the entries does no
    // harm, because it is immutable.
    out << "E = [sympy.Integer(0)] * " << stateCount << "\nF = [sympy.Integer(0)] * " << stateCount
        << "\n";
}

// Python's sum would add the entries one after another, building a new expression each time;
// sympy.Add takes them all in one call.
void SympyPrinter::appendNumeratorSum(std::string& text) const {
    text += "sympy.Add(*E)";
}

void SympyPrinter::appendVariable(std::string& text, const Variable& variable) const {
    // The working values stay clear of the rate-constant names.
    if (variable.kind == Variable::Kind::Rate || variable.kind == Variable::Kind::ExitSum)
        text += '_';
    ScriptPrinter::appendVariable(text, variable);
}

} // namespace lorimel
