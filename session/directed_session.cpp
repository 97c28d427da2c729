#include "directed_session.h"

#include "expressions/directed_expression_builder.h"

#include <sstream>

namespace lorimel {

namespace {

DirectedExpressionBuilder builderOf(const Workspace& workspace) {
    return DirectedExpressionBuilder(workspace.mechanismGraph, workspace.transitionList);
}

} // namespace

std::wstring directedScript(const Workspace& workspace) {
    std::wostringstream script;
    builderOf(workspace).writeScript(script);
    return std::move(script).str();
}

void writeDirectedScript(const Workspace& workspace, ByteSink& sink) {
    builderOf(workspace).writeScript(sink);
}

} // namespace lorimel
