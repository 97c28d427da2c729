#include "script_size.h"

#include "patterns/spanning_tree_count.h"

#include <algorithm>

namespace lorimel::cli {

std::optional<ScriptSize> leastScriptSize(const Workspace& workspace) {
    if (workspace.linkMatrix.size() < 2 || workspace.transitionList.empty())
        return std::nullopt;
    const std::optional<TreeCount> count = countSpanningTrees(workspace.linkMatrix);
    if (!count)
        return std::nullopt;
    std::size_t shortestName = workspace.transitionList.front().rateName.size();
    for (const Transition& transition : workspace.transitionList)
        shortestName = std::min(shortestName, transition.rateName.size());
    const auto states = static_cast<long double>(workspace.linkMatrix.size());
    const long double term =
        (states - 1) * static_cast<long double>(shortestName) + (states - 2); // factors and '*'
    constexpr long double termSeparator = 3;                                  // " + "
    const long double perState =
        count->approximate * term + (count->approximate - 1) * termSeparator;
    return ScriptSize{states * perState, count->decimal};
}

} // namespace lorimel::cli
