#pragma once

#include <optional>
#include <string_view>

namespace lorimel {

// The files a diagram is written as: a picture (SVG or PNG) or the graph for Graphviz's own
// tools (DOT, with the layout engine named in it but no positions).
enum class DiagramFormat { Svg, Png, Dot };

// The format that the file name's extension asks for (.svg, .png, .dot, in any case), or none.
std::optional<DiagramFormat> diagramFormatOfPath(std::string_view path);

} // namespace lorimel
