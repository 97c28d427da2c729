/*
 * Writes the directed expression script into a string stream and returns its text.
 */
#include "directed_session.h"

#include "expressions/directed_expression_builder.h"

#include <sstream>

namespace lorimel {

std::wstring directedScript(const Workspace& workspace) {
    const DirectedExpressionBuilder builder(
        workspace.transitionList, static_cast<std::int32_t>(workspace.kineticMatrix.size()));
    std::wostringstream script;
    builder.writeScript(script);
    // Calling str() on the moved stream lets it hand over its buffer without a copy.
    return std::move(script).str();
}

} // namespace lorimel
