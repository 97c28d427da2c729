#include "viewed_mechanism.h"

#include "cycles/cycle_search.h"
#include "cycles/independent_cycles.h"
#include "model/line_error.h"
#include "model/mechanism_reader.h"
#include "session/mechanism_session.h"
#include "session/mechanism_text.h"
#include "trees/in_tree_enumerator.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <new>
#include <system_error>

namespace lorimel {

namespace {

// Ends the tree enumeration once the list is full.
struct ListFull {};

// Built by appending: GCC 12 warns wrongly (-Wrestrict) on some chains of string +.
std::string patternText(std::size_t index, const PatternView& links) {
    // Indexes count from 0 and the shown numbers from 1: index 0 with links 3 and 5 gives "Pattern
    // 1: 3 5".
    std::string text("Pattern ");
    text.append(std::to_string(index + 1)).append(":");
    for (std::int32_t link : links)
        text.append(" ").append(std::to_string(link));
    return text;
}

// A state as the lists show it: its number, then its form's name where the file names it
// ("State 3 (EAB)").
std::string stateText(std::int32_t state, const std::vector<std::string>& names) {
    std::string text("State ");
    text.append(std::to_string(state));
    const auto index = static_cast<std::size_t>(state - 1);
    if (index < names.size())
        text.append(" (").append(names[index]).append(")");
    return text;
}

// A tree as its term: the product of its factors, "1" for the tree with no links.
std::string treeText(const std::string& state, std::size_t index, const InTree& tree) {
    std::string text(state);
    text.append(", tree ").append(std::to_string(index + 1));
    text.append(": ");
    if (tree.empty())
        text.append("1");
    for (std::size_t k = 0; k < tree.size(); ++k)
        text.append(k > 0 ? "*" : "").append(tree[k].direction->factor);
    return text;
}

// A cycle as the Cycles list shows it: its states in canonical order, each by its form's name
// where the file names it, then "(independent)" for one of the independent set.
std::string cycleText(const Cycle& cycle, const std::vector<std::string>& names) {
    std::string text;
    for (std::int32_t state : cycle.states) {
        if (!text.empty())
            text.append(" ");
        const auto index = static_cast<std::size_t>(state - 1);
        text.append(index < names.size() ? names[index] : std::to_string(state));
    }
    if (cycle.independent)
        text.append(" (independent)");
    return text;
}

} // namespace

ViewedMechanism ViewedMechanism::load(const QString& path) {
    const std::string name = QFile::encodeName(path).toStdString();
    std::string content;
    try {
        // Read as the command line reads it: never past the memory budget, whatever size the
        // file reports (a device or a FIFO reports none).
        content = readMechanismFile(name, {});
    } catch (const std::system_error& error) {
        // The line break parts the heading from the reason; ViewerWindow::reload replaces it with
        // a colon for its one-line status.
        throw MechanismNotShown("Invalid Input File\ncannot open \"" + name +
                                "\": " + error.code().message());
    } catch (const std::bad_alloc& error) {
        throw MechanismNotShown(std::string("Invalid Input File\n") + error.what());
    }
    return fromText(content);
}

ViewedMechanism ViewedMechanism::fromText(const std::string& text) {
    ViewedMechanism viewed;
    MechanismText read;
    try {
        read = readMechanismText(text);
        openMechanism(viewed.workspace_, read.lines);
        viewed.misreadings_ = findMisreadings(read.lines, viewed.workspace_.transitionList);
    } catch (const LineFault& fault) {
        throw MechanismNotShown("Invalid Input File\nline " + std::to_string(fault.lineNumber()) +
                                ": " + lineFaultReason(fault, read));
    } catch (const std::exception& error) {
        throw MechanismNotShown(std::string("Invalid Input File\n") + error.what());
    }
    if (!hasModel(viewed.workspace_))
        throw MechanismNotShown(viewed.workspace_.transitionList.empty()
                                    ? "No File Selected\nthe file holds no transitions"
                                    : "No File Selected\nno transition names a state numbered 1 "
                                      "or more");
    // The workspace holds the lines; the rest of what the file says is kept beside it.
    read.lines = std::vector<std::string>();
    viewed.text_ = std::move(read);
    const auto states = static_cast<std::int32_t>(viewed.workspace_.kineticMatrix.size());
    const std::vector<std::string>& names = viewed.text_.stateNames;
    viewed.diagram_ =
        mechanismDiagram(viewed.workspace_.mechanismGraph, viewed.workspace_.transitionList, names);

    try {
        viewed.workspace_.patternGenerator = generatePatterns(viewed.workspace_, false);
        const PatternList& patterns = viewed.workspace_.patternGenerator.patterns();
        viewed.patternCount_ = patterns.size();
        for (std::size_t i = 0; i < std::min(patterns.size(), maxListed); ++i)
            viewed.patterns_.push_back(HighlightedItem{
                patternText(i, patterns[i]), patternHighlight(viewed.diagram_, patterns[i])});
        if (patterns.size() > maxListed)
            viewed.patternsNote_ = "the first " + std::to_string(maxListed) + " of " +
                                   std::to_string(patterns.size()) + " patterns";
    } catch (const std::bad_alloc& error) {
        viewed.patternsNote_ = std::string("too many patterns to list: ") + error.what();
    }

    const MechanismGraph& graph = viewed.workspace_.mechanismGraph;
    try {
        for (std::int32_t state = 1; state <= states; ++state) {
            const std::string shown = stateText(state, names);
            std::size_t index = 0;
            forEachInTree(graph, state, [&](const InTree& tree) {
                if (viewed.trees_.size() == maxListed)
                    throw ListFull{};
                viewed.trees_.push_back(
                    HighlightedItem{treeText(shown, index++, tree), treeHighlight(tree, state)});
            });
        }
    } catch (const ListFull&) {
        viewed.treesCut_ = true;
    }

    // The search stops past maxCycles, so that a dense graph opens as fast as a small one.
    std::vector<Cycle> independent = independentCycles(graph);
    CycleSearch search = findCycles(graph, maxCycles);
    if (search.complete) {
        markIndependent(search.cycles, independent);
        viewed.cycles_ = std::move(search.cycles);
    } else {
        viewed.cyclesNote_ = "more than " + std::to_string(maxCycles) + " cycles, the " +
                             std::to_string(independent.size()) + " independent ones listed";
        viewed.cycles_ = std::move(independent);
    }
    viewed.cycleTexts_.reserve(viewed.cycles_.size());
    for (const Cycle& cycle : viewed.cycles_)
        viewed.cycleTexts_.push_back(cycleText(cycle, names));
    return viewed;
}

DiagramHighlight cycleHighlight(const Cycle& cycle) {
    DiagramHighlight highlight;
    for (std::size_t i = 0; i < cycle.states.size(); ++i)
        highlight.arrows.emplace(cycle.states[i], cycle.states[(i + 1) % cycle.states.size()]);
    return highlight;
}

std::string misreadingLines(const Misreadings& misreadings) {
    std::string text;
    for (const Misreading& misreading : misreadings.listed) {
        if (!text.empty())
            text.append("\n");
        if (misreading.lineNumber > 0)
            text.append("line ").append(std::to_string(misreading.lineNumber)).append(": ");
        text.append(misreading.text);
    }
    if (misreadings.count > misreadings.listed.size())
        text.append("\nand ")
            .append(std::to_string(misreadings.count - misreadings.listed.size()))
            .append(" more");
    return text;
}

} // namespace lorimel
