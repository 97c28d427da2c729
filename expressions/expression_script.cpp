#include "expression_script.h"

#include "printers/matlab_printer.h"
#include "script_writer.h"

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
        for (const Term& term : terms_[state - 1])
            printer.appendTerm(text, term);
    }

private:
    const StateTerms& terms_;
};

} // namespace

void writeExpressionScript(ByteSink& sink, const TransitionList& transitions,
                           const StateTerms& terms) {
    StateTermsSource source(terms);
    writeScript(MatlabPrinter(), transitions, source, sink, 1);
}

} // namespace lorimel
