#pragma once

#include "cycles/cycle.h"
#include "diagram/diagram_highlight.h"
#include "diagram/mechanism_diagram.h"
#include "model/misreading.h"
#include "session/mechanism_text.h"
#include "session/workspace.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

class QString;

namespace lorimel {

// A mechanism file that cannot be shown: what() is the message for the user, "Invalid Input
// File" or "No File Selected" with the reason.
class MechanismNotShown : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A line of the viewer's lists and the arrows it highlights.
struct HighlightedItem {
    std::string text;
    DiagramHighlight highlight;
};

// What the viewer shows of one mechanism file: its diagram, its patterns (each highlighting its
// links), its directed trees (each highlighting its arrows toward its state) and its cycles. The
// lists of patterns and trees stop at maxListed items each; the counts say how many there are.
class ViewedMechanism {
public:
    static constexpr std::size_t maxListed = 2000;
    // Above this many cycles only an independent set of them is listed.
    static constexpr std::size_t maxCycles = 100000;

    // Reads and opens the file as the window's Open does. Raises MechanismNotShown.
    static ViewedMechanism load(const QString& path);
    // The same for the bytes of a file.
    static ViewedMechanism fromText(const std::string& text);

    const Workspace& workspace() const { return workspace_; }
    const MechanismDiagram& diagram() const { return diagram_; }
    const std::vector<HighlightedItem>& patterns() const { return patterns_; }
    const std::vector<HighlightedItem>& trees() const { return trees_; }
    // Patterns found; 0 when there were too many to enumerate (patternsNote says so).
    std::size_t patternCount() const { return patternCount_; }
    const std::string& patternsNote() const { return patternsNote_; }
    // Trees listed, and whether there were more.
    bool treesCut() const { return treesCut_; }
    // Every simple cycle of the graph in the order of findCycles, the independent ones marked;
    // above maxCycles the independent set alone (cyclesNote says so). cycleTexts holds each
    // one's line of the list.
    const std::vector<Cycle>& cycles() const { return cycles_; }
    const std::vector<std::string>& cycleTexts() const { return cycleTexts_; }
    const std::string& cyclesNote() const { return cyclesNote_; }
    // Where the file reads otherwise than it is written: the diagram draws what was read, and
    // the plots, built on the rate law, refuse.
    const Misreadings& misreadings() const { return misreadings_; }
    // The file as read, less its numbered lines (the workspace's): its format and, where it
    // names its forms (reactions, SBML), the name of state s at stateNames[s - 1].
    const MechanismText& text() const { return text_; }
    // The file's steps, where its format keeps them (the plots' velocity of a species follows
    // them); else empty.
    const std::vector<ReactionStep>& steps() const { return text_.steps; }

private:
    ViewedMechanism() = default;

    Workspace workspace_;
    MechanismDiagram diagram_;
    std::vector<HighlightedItem> patterns_;
    std::vector<HighlightedItem> trees_;
    std::size_t patternCount_ = 0;
    std::string patternsNote_;
    bool treesCut_ = false;
    std::vector<Cycle> cycles_;
    std::vector<std::string> cycleTexts_;
    std::string cyclesNote_;
    Misreadings misreadings_;
    MechanismText text_;
};

// A cycle runs along the arrows of its + direction: states[i] -> states[i + 1], the last back
// to states[0].
DiagramHighlight cycleHighlight(const Cycle& cycle);

// The misreadings, one line each: "line N: what was read", and "and N more" where they were cut.
std::string misreadingLines(const Misreadings& misreadings);

} // namespace lorimel
