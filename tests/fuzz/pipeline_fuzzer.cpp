// libFuzzer target over the whole derivation: read, parse, number, lay out, generate, write the
// script and every panel text, encode the saved file, and write the directed script. The
// generator is checked against the literal merge algorithm. Any crash, sanitizer report or
// broken invariant is a finding.
#include "app/script_file_encoding.h"
#include "model/matrices.h"
#include "model/mechanism_reader.h"
#include "model/transition_parser.h"
#include "patterns/merge_patterns.h"
#include "session/directed_session.h"
#include "session/mechanism_session.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string_view>

namespace {

// Bounds that keep each input quick: the pattern enumeration is exponential in the states.
constexpr std::int32_t maxStates = 7;
constexpr std::size_t maxLines = 32;

void require(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lorimel;
    const std::vector<std::string> lines =
        splitMechanismLines(std::string_view(reinterpret_cast<const char*>(data), size));
    if (lines.size() > maxLines)
        return 0;
    try {
        if (stateCount(parseTransitions(lines)) > maxStates)
            return 0;
    } catch (const std::exception&) {
    }

    Workspace workspace;
    OpenTexts opened;
    try {
        opened = openMechanism(workspace, lines);
    } catch (const std::exception&) {
        require(workspace.transitionList.empty() && workspace.linkMatrix.empty());
        return 0;
    }
    require(workspace.linkMatrix.size() == workspace.kineticMatrix.size());
    if (!hasModel(workspace))
        return 0;

    const RunTexts ran = runMechanism(workspace);
    if (workspace.linkMatrix.size() >= 2)
        require(workspace.patternGenerator.patterns() == mergePatterns(workspace.linkMatrix));
    require(ran.script.rfind(L"function [E F D] = Expression(K)\r\n", 0) == 0);
    require(ran.script.size() >= 2 && ran.script.compare(ran.script.size() - 2, 2, L"\r\n") == 0);
    const std::string saved = encodeScriptFile(ran.script);
    require(saved.size() == ran.script.size() + static_cast<std::size_t>(std::count(
                                                    ran.script.begin(), ran.script.end(), L'\n')));

    const std::wstring directed = directedScript(workspace);
    require(directed.rfind(L"function [E F D] = Expression(K)\r\n", 0) == 0);
    return 0;
}
