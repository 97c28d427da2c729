// The one place that talks to Graphviz (libgvc and libcgraph): the diagram is built as a
// cgraph graph, laid out by the chosen engine and rendered by Graphviz's own plugins.
#include "graphviz_diagram.h"

#include "diagram_highlight.h"
#include "mechanism_diagram.h"

#include <gvc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string_view>

namespace lorimel {

namespace {

constexpr const char* highlightColour = "#d62728";
constexpr const char* fadedColour = "#b0b0b0";

// Graphviz keeps its error handler and much else in globals: one diagram at a time.
std::mutex graphvizMutex;
std::string graphvizErrors;

int collectError(char* message) {
    graphvizErrors += message;
    return 0;
}

// One Graphviz context for the life of the process: making one loads the plugins and reads their
// configuration (and Graphviz 2.42 keeps a copy of that text that it never frees), which is
// work that every diagram would otherwise repeat.
GVC_t* graphvizContext() {
    static GVC_t* const context = gvContext();
    return context;
}

struct GraphDeleter {
    void operator()(Agraph_t* graph) const { agclose(graph); }
};
using Graph = std::unique_ptr<Agraph_t, GraphDeleter>;

// The graph owns copies of every string it is given.
void set(void* object, const char* name, const std::string& value) {
    agsafeset(object, const_cast<char*>(name), const_cast<char*>(value.c_str()),
              const_cast<char*>(""));
}

void setDefault(Agraph_t* graph, int kind, const char* name, const char* value) {
    agattr(graph, kind, const_cast<char*>(name), const_cast<char*>(value));
}

// A label as Graphviz reads it: a backslash starts an escape (\n, \N, ...) and an ampersand an
// entity (&amp;), so a name's own backslashes and ampersands are escaped to stand as written.
std::string labelText(std::string_view name) {
    std::string text;
    text.reserve(name.size());
    for (char c : name) {
        if (c == '\\')
            text += "\\\\";
        else if (c == '&')
            text += "&amp;";
        else
            text += c;
    }
    return text;
}

// Text inside an HTML-like label, which Graphviz parses as XML: its markup characters are
// written as entities.
std::string htmlText(std::string_view name) {
    std::string text;
    text.reserve(name.size());
    for (char c : name) {
        if (c == '&')
            text += "&amp;";
        else if (c == '<')
            text += "&lt;";
        else if (c == '>')
            text += "&gt;";
        else if (c == '"')
            text += "&quot;";
        else
            text += c;
    }
    return text;
}

// A named state's label: its form's name, and below it, small and grey, its number, the i of
// the scripts' E(i) and of the trees' lists.
std::string formLabel(const DiagramState& state) {
    std::string label = htmlText(state.formName);
    label.append("<BR/><FONT POINT-SIZE=\"9\" COLOR=\"#707070\">")
        .append(std::to_string(state.number))
        .append("</FONT>");
    return label;
}

// Sets a named state's label. Graphviz reads a backslash in the text of an HTML-like label as
// the start of an escape (\N, the node's name) with no way to write it plainly, so a name that
// holds one takes a plain label instead, its number on a line below in the same font.
void setFormLabel(Agraph_t* graph, Agnode_t* node, const DiagramState& state) {
    if (state.formName.find('\\') != std::string::npos) {
        set(node, "label", labelText(state.formName) + "\\n" + std::to_string(state.number));
        return;
    }
    char* html = agstrdup_html(graph, const_cast<char*>(formLabel(state).c_str()));
    agsafeset(node, const_cast<char*>("label"), html, const_cast<char*>(""));
    agstrfree(graph, html);
}

bool isUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        const std::size_t length = lead < 0x80           ? 1
                                   : (lead >> 5) == 0x6  ? 2
                                   : (lead >> 4) == 0xE  ? 3
                                   : (lead >> 3) == 0x1E ? 4
                                                         : 0;
        if (length == 0 || i + length > bytes.size())
            return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(bytes[i + k]) >> 6) != 0x2)
                return false;
        i += length;
    }
    return true;
}

std::string stateName(std::int32_t state) {
    return std::to_string(state);
}

Graph buildGraph(const MechanismDiagram& diagram, const DiagramHighlight& highlight,
                 const char* engine) {
    Graph graph(agopen(const_cast<char*>("mechanism"), Agdirected, nullptr));
    if (!graph)
        throw DiagramRenderFailed("Graphviz cannot make a graph");
    Agraph_t* g = graph.get();
    setDefault(g, AGRAPH, "layout", engine);
    setDefault(g, AGRAPH, "rankdir", "LR");
    setDefault(g, AGRAPH, "fontname", "Helvetica");
    // dot places edge labels itself, as nodes of their own ranks: the clearest drawing of a
    // small mechanism, but its positioning then grows far faster than the mechanism (seconds for
    // a 60-state ladder). The force-directed engines take the labels as external labels placed
    // after the layout, which costs little.
    const bool layered = std::string_view(engine) == "dot";
    const char* labelAttribute = layered ? "label" : "xlabel";
    if (!layered) {
        setDefault(g, AGRAPH, "overlap", "false");
        setDefault(g, AGRAPH, "sep", "+6");
        setDefault(g, AGRAPH, "forcelabels", "true");
    }
    // A name is wider than a number: an ellipse holds it with less space around it than a
    // circle would.
    const bool formsNamed =
        std::any_of(diagram.states.begin(), diagram.states.end(),
                    [](const DiagramState& state) { return !state.formName.empty(); });
    setDefault(g, AGNODE, "shape", formsNamed ? "ellipse" : "circle");
    setDefault(g, AGNODE, "fontname", "Helvetica");
    setDefault(g, AGEDGE, "fontname", "Helvetica");
    setDefault(g, AGEDGE, "fontsize", "11");
    bool utf8 = true;
    for (const DiagramArrow& arrow : diagram.arrows)
        utf8 = utf8 && isUtf8(arrow.label);
    for (const DiagramState& state : diagram.states)
        utf8 = utf8 && isUtf8(state.formName);
    if (!utf8)
        setDefault(g, AGRAPH, "charset", "latin1");

    const bool faded = !highlight.empty();
    std::vector<Agnode_t*> nodes;
    nodes.reserve(diagram.states.size());
    for (const DiagramState& state : diagram.states) {
        std::string name = stateName(state.number);
        Agnode_t* node = agnode(g, name.data(), 1);
        set(node, "id", "state_" + name);
        if (!state.formName.empty())
            setFormLabel(g, node, state);
        std::string classes = state.named ? "" : "unnamed";
        if (!state.named) {
            set(node, "style", "dashed");
            set(node, "color", "#808080");
            set(node, "fontcolor", "#808080");
            set(node, "xlabel", "no line");
        }
        if (highlight.targetState == state.number) {
            set(node, "color", highlightColour);
            set(node, "penwidth", "2.5");
            classes += classes.empty() ? "target" : " target";
        }
        if (!classes.empty())
            set(node, "class", classes);
        nodes.push_back(node);
    }
    // Each group of states that fast lines join, a cluster of its own, framed.
    for (std::size_t k = 0; k < diagram.segments.size(); ++k) {
        std::string name = "cluster_segment_" + std::to_string(k + 1);
        Agraph_t* cluster = agsubg(g, name.data(), 1);
        set(cluster, "id", name.substr(8));
        set(cluster, "style", "rounded,dashed");
        set(cluster, "color", "#4a7ab0");
        set(cluster, "label", "at equilibrium");
        set(cluster, "fontcolor", "#4a7ab0");
        set(cluster, "fontsize", "10");
        for (const std::int32_t state : diagram.segments[k])
            agsubnode(cluster, nodes[static_cast<std::size_t>(state - 1)], 1);
    }
    for (const DiagramArrow& arrow : diagram.arrows) {
        Agnode_t* from = nodes[static_cast<std::size_t>(arrow.from - 1)];
        Agnode_t* to = nodes[static_cast<std::size_t>(arrow.to - 1)];
        // A fast arrow beside a slow one of the same direction needs a key of its own.
        Agedge_t* edge = agedge(g, from, to, arrow.fast ? const_cast<char*>("fast") : nullptr, 1);
        set(edge, "id",
            "arrow_" + stateName(arrow.from) + "_" + stateName(arrow.to) +
                (arrow.fast ? "_fast" : ""));
        set(edge, labelAttribute, labelText(arrow.label));
        std::string classes = arrow.selfTransition() ? "self" : arrow.fast ? "fast" : "";
        if (arrow.selfTransition())
            set(edge, "style", "dashed");
        if (arrow.fast) {
            set(edge, "style", "bold");
            set(edge, "penwidth", "2.5");
            set(edge, "color", "#4a7ab0");
        }
        if (highlight.arrows.contains({arrow.from, arrow.to})) {
            set(edge, "color", highlightColour);
            set(edge, "fontcolor", highlightColour);
            set(edge, "penwidth", "2.5");
            classes += classes.empty() ? "highlighted" : " highlighted";
        } else if (faded) {
            set(edge, "color", fadedColour);
            set(edge, "fontcolor", fadedColour);
        }
        if (!classes.empty())
            set(edge, "class", classes);
    }
    return graph;
}

// The graph as DOT text, without layout.
std::string dotText(Agraph_t* graph) {
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* stream = open_memstream(&buffer, &size);
    if (!stream)
        throw DiagramRenderFailed("cannot hold the DOT text in memory");
    const int written = agwrite(graph, stream);
    const int closed = std::fclose(stream);
    std::string text(buffer ? buffer : "", size);
    std::free(buffer);
    if (written != 0 || closed != 0)
        throw DiagramRenderFailed("Graphviz cannot write the graph as DOT");
    return text;
}

} // namespace

double pngResolution(double longerSidePoints) {
    const double fitting = maxPngPixels * 72.0 / std::max(longerSidePoints, 1.0);
    return std::clamp(fitting, 96.0, double(pngDotsPerInch));
}

const char* layoutEngineFor(std::size_t states, std::size_t links) {
    if (states > maxDiagramStates || links > maxDiagramLinks)
        throw DiagramTooDense("the mechanism is too dense to draw: " + std::to_string(states) +
                              " states and " + std::to_string(links) +
                              " links, where a diagram shows at most " +
                              std::to_string(maxDiagramStates) + " states and " +
                              std::to_string(maxDiagramLinks) + " links");
    // dot, layered, draws a small cycle of binding steps the way a kineticist does; past a few
    // dozen states its ranks stretch the mechanism into long edges and its time grows steeply.
    // neato's stress layout suits the mid-sized sparse ones; sfdp's multilevel layout stays
    // fast for the dense and the large.
    const bool sparse = links <= 2 * states + 4;
    if (sparse && states <= maxLayeredStates)
        return "dot";
    return sparse && states <= 150 ? "neato" : "sfdp";
}

std::string renderDiagram(const MechanismDiagram& diagram, DiagramFormat format) {
    return renderDiagram(diagram, format, DiagramHighlight{});
}

std::string renderDiagram(const MechanismDiagram& diagram, DiagramFormat format,
                          const DiagramHighlight& highlight) {
    const std::scoped_lock lock(graphvizMutex);
    graphvizErrors.clear();
    agseterr(AGERR);
    agseterrf(collectError);
    auto failed = [](const std::string& what) {
        return DiagramRenderFailed(what + (graphvizErrors.empty() ? "" : ": " + graphvizErrors));
    };

    if (format == DiagramFormat::Dot) {
        const char* engine =
            diagram.states.size() <= maxDiagramStates && diagram.linkCount <= maxDiagramLinks
                ? layoutEngineFor(diagram.states.size(), diagram.linkCount)
                : "sfdp";
        return dotText(buildGraph(diagram, highlight, engine).get());
    }
    const char* engine = layoutEngineFor(diagram.states.size(), diagram.linkCount);
    GVC_t* context = graphvizContext();
    if (!context)
        throw failed("Graphviz cannot start");
    Graph graph = buildGraph(diagram, highlight, engine);
    if (gvLayout(context, graph.get(), engine) != 0)
        throw failed(std::string("Graphviz cannot lay out the diagram with ") + engine);
    // The layout is in points; the PNG is drawn at pngDotsPerInch instead of cairo's 96, less
    // where its longer side would pass maxPngPixels. The SVG keeps its size.
    if (format == DiagramFormat::Png) {
        const boxf box = GD_bb(graph.get());
        // Graphviz pads the drawing by 4 points on every side.
        GD_drawing(graph.get())->dpi =
            pngResolution(std::max(box.UR.x - box.LL.x, box.UR.y - box.LL.y) + 8);
    }
    char* data = nullptr;
    unsigned int length = 0;
    const char* renderer = format == DiagramFormat::Svg ? "svg" : "png:cairo";
    const int rendered = gvRenderData(context, graph.get(), renderer, &data, &length);
    std::string bytes;
    if (rendered == 0 && data)
        bytes.assign(data, length);
    if (data)
        gvFreeRenderData(data);
    gvFreeLayout(context, graph.get());
    if (rendered != 0)
        throw failed(std::string("Graphviz cannot render the diagram as ") + renderer);
    return bytes;
}

} // namespace lorimel
