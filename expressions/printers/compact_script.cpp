/*
 * Joins the elimination to a printer: header, statements, then footer, each assignment being
 * printed as it is made, so that no list of statements is held here.
 */
#include "compact_script.h"

#include "expressions/script_writer.h"

#include <algorithm>
#include <optional>

namespace lorimel {

CompactCounts writeCompactScript(ByteSink& sink, const TransitionList& transitions,
                                 std::int32_t stateCount, const ScriptPrinter& printer) {
    ScriptWriter script(sink);
    // A negative count becomes 0 before the cast, which would otherwise wrap it to a huge size.
    const auto n = static_cast<std::size_t>(std::max(stateCount, 0));
    printer.writeStatementsHeader(script, transitions, n);
    const std::optional<RateVariables>& rates = printer.names().rates;
    const CompactCounts counts = eliminateStates(
        transitions, stateCount,
        [&](const Assignment& assignment) { printer.writeAssignment(script, assignment); },
        rates ? &*rates : nullptr);
    printer.writeStatementsFooter(script, n);
    script.flush();
    return counts;
}

} // namespace lorimel
