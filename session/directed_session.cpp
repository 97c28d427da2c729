/*
 * Each call builds a fresh DirectedExpressionBuilder from the workspace's stored graph and
 * transition list and lets it write the script; the three entry points differ only in where the
 * bytes go and in whether the caller chooses the printer.
 */
#include "directed_session.h"

#include "expressions/directed_expression_builder.h"

#include <sstream>

namespace lorimel {

namespace {

DirectedExpressionBuilder builderOf(const Workspace& workspace) {
    return DirectedExpressionBuilder(workspace.mechanismGraph, workspace.transitionList);
}

} // namespace

std::string directedScript(const Workspace& workspace) {
    std::string script;
    StringSink sink(script);
    builderOf(workspace).writeScript(sink);
    return script;
}

void writeDirectedScript(const Workspace& workspace, ByteSink& sink) {
    builderOf(workspace).writeScript(sink);
}

void writeDirectedScript(const Workspace& workspace, ByteSink& sink, const ScriptPrinter& printer) {
    builderOf(workspace).writeScript(sink, printer);
}

} // namespace lorimel
