#pragma once

#include "diagram_format.h"

#include <cstddef>
#include <stdexcept>
#include <string>

namespace lorimel {

struct DiagramHighlight;
struct MechanismDiagram;

// A mechanism with more states or links than a diagram can show legibly, or than Graphviz lays
// out in a few seconds. what() says how large it is and where the limit lies.
class DiagramTooDense : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Graphviz could not lay out or render the diagram; what() holds its message.
class DiagramRenderFailed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The largest diagrams drawn: past these the arrows of a drawing can no longer be followed.
inline constexpr std::size_t maxDiagramStates = 400;
inline constexpr std::size_t maxDiagramLinks = 1200;
// The largest sparse diagram laid out in layers by dot.
inline constexpr std::size_t maxLayeredStates = 24;
// The resolution of the PNG in pixels per inch (72 points of the layout): twice the 96 of
// Graphviz's cairo renderer, so that a small mechanism's picture reads on a screen and prints
// sharp (904 x 320 pixels for the ordered bi-bi). The longer side stays within maxPngPixels,
// down to 96 per inch, so that a large diagram does not take hundreds of megabytes to draw.
inline constexpr int pngDotsPerInch = 192;
inline constexpr int maxPngPixels = 4096;

// The PNG's pixels per inch for a layout whose longer side is `longerSidePoints` points.
double pngResolution(double longerSidePoints);

// The Graphviz layout engine for a diagram of this size: "dot" (layered, the clearest) while
// the mechanism is small and sparse, "neato" (stress majorisation) for sparse ones up to 150
// states, "sfdp" (multilevel force-directed, about linear time) for the dense and the large.
// Raises DiagramTooDense past the limits above.
const char* layoutEngineFor(std::size_t states, std::size_t links);

// The diagram laid out by Graphviz and rendered as `format`: states as numbered circles (those
// that no line names dashed, with "no line" beside them), or, where the diagram holds the forms'
// names, as ellipses of the name with the number small below it; every arrow labelled (beside the
// arrow past dot's size), self-transitions as dashed loops. Every state's group has the id
// "state_N", every arrow's "arrow_F_T"; the highlighted ones carry the class "highlighted" (the
// target state "target"). DOT holds the graph with its engine and no positions, so it is written
// for any size. Raises DiagramTooDense or DiagramRenderFailed (also when this Graphviz has no
// renderer for PNG).
std::string renderDiagram(const MechanismDiagram& diagram, DiagramFormat format,
                          const DiagramHighlight& highlight);
std::string renderDiagram(const MechanismDiagram& diagram, DiagramFormat format);

} // namespace lorimel
