#include "state_terms_script.h"

#include "expressions/expression_script.h"
#include "expressions/printers/matlab_printer.h"
#include "expressions/term_source.h"

#include <string>
#include <vector>

namespace lorimel {

namespace {

// Terms already made, one piece per state, on the calling thread.
class StateTermsSource : public TermSource {
public:
    explicit StateTermsSource(const StateTerms& terms) : terms_(terms) {}
    std::size_t stateCount() const override { return terms_.size(); }
    std::size_t pieceCount(std::size_t) const override { return 1; }
    std::size_t workSize() const override { return 0; }
    void startWorkers(unsigned) override {}
    void writePiece(std::size_t state, std::size_t, unsigned, const ScriptPrinter& printer,
                    std::string& text) override {
        const std::vector<Term>& sum = terms_[state - 1];
        for (std::size_t index = 0; index < sum.size(); ++index)
            printer.appendTerm(text, sum[index], state, index);
    }

private:
    const StateTerms& terms_;
};

} // namespace

void writeExpressionScript(ByteSink& sink, const TransitionList& transitions,
                           const StateTerms& terms) {
    writeExpressionScript(sink, transitions, terms, MatlabPrinter());
}

void writeExpressionScript(ByteSink& sink, const TransitionList& transitions,
                           const StateTerms& terms, const ScriptPrinter& printer) {
    StateTermsSource source(terms);
    writeTermsScript(sink, transitions, source, printer, 1);
}

} // namespace lorimel
