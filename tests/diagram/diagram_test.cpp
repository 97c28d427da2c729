// The diagram read back: the SVG and DOT that Graphviz writes for a mechanism hold exactly its
// states and arrows, the highlights of patterns and trees, and lorimel-cli --diagram's errors.
#include "diagram_svg.h"
#include "tests/common/cli_run.h"

#include "diagram/diagram_highlight.h"
#include "diagram/graphviz_diagram.h"
#include "diagram/mechanism_diagram.h"
#include "model/mechanism_reader.h"
#include "session/mechanism_session.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lorimel {
namespace {

// Takes the text through the same splitting into lines for inline mechanisms and example files, so
// a test can write its mechanism as one string.
Workspace opened(const std::string& text) {
    Workspace workspace;
    openMechanism(workspace, splitMechanismLines(text));
    return workspace;
}

Workspace openedExample(const char* name) {
    QFile file(QStringLiteral(LORIMEL_SOURCE_DIR "/examples/") + QLatin1String(name) +
               QStringLiteral(".txt"));
    // A failed open is recorded but does not stop the function, which goes on with empty text. The
    // first failure reported is then the one that names the cause.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return opened(file.readAll().toStdString());
}

// Passes no names for the states, so their labels hold numbers alone.
MechanismDiagram diagramOf(const Workspace& workspace) {
    return mechanismDiagram(workspace.mechanismGraph, workspace.transitionList);
}

// The arrows a transition list asks for, worked out from the lines themselves: one per
// direction (self-transitions included), parallel lines as "(a+b)" in file order.
std::map<Arrow, std::string> expectedArrows(const TransitionList& transitions) {
    // Lines are grouped by direction, so 1 to 2 and 2 to 1 stay separate arrows. Appending keeps
    // the file order of the names within each group, which the label depends on.
    std::map<Arrow, std::vector<std::string>> names;
    for (const Transition& transition : transitions)
        names[{transition.fromState, transition.toState}].push_back(transition.rateName);
    std::map<Arrow, std::string> labels;
    for (const auto& [arrow, list] : names) {
        // A single name stands bare, several are joined in brackets: the lines "2 1 b" and "2 1 e"
        // give "(b+e)".
        std::string label = list.size() == 1 ? list.front() : "(";
        if (list.size() > 1) {
            for (std::size_t i = 0; i < list.size(); ++i)
                label += (i > 0 ? "+" : "") + list[i];
            label += ')';
        }
        labels[arrow] = label;
    }
    return labels;
}

class ExampleDiagram : public testing::TestWithParam<const char*> {};

// Comparing the whole map of labels catches a missing arrow, an extra one and a wrong name at
// once. The number of states comes from the size of the kinetic matrix, not from the diagram under
// test.
TEST_P(ExampleDiagram, SvgHoldsOneNodePerStateAndOneLabelledEdgePerStep) {
    const Workspace workspace = openedExample(GetParam());
    const SvgContent svg = readSvg(renderDiagram(diagramOf(workspace), DiagramFormat::Svg));
    EXPECT_EQ(svg.nodeClasses.size(), workspace.kineticMatrix.size());
    EXPECT_EQ(svg.edgeLabels, expectedArrows(workspace.transitionList));
    EXPECT_TRUE(svg.highlighted.empty());
}

TEST_P(ExampleDiagram, DotHoldsOneNodePerStateAndOneEdgePerStep) {
    const Workspace workspace = openedExample(GetParam());
    const std::string dot = renderDiagram(diagramOf(workspace), DiagramFormat::Dot);
    // Counts by searching again from one character past the last hit, so even overlapping
    // occurrences would be found.
    auto count = [&](const std::string& piece) {
        std::size_t found = 0;
        for (std::size_t at = dot.find(piece); at != std::string::npos;
             at = dot.find(piece, at + 1))
            ++found;
        return found;
    };
    EXPECT_EQ(count("[id=state_"), workspace.kineticMatrix.size());
    const std::map<Arrow, std::string> arrows = expectedArrows(workspace.transitionList);
    // The equal count and the search for each arrow work together: every expected edge is present,
    // and there is no room for another. The searched text includes the tab that Graphviz writes
    // before the attributes.
    EXPECT_EQ(count(" -> "), arrows.size());
    for (const auto& [arrow, label] : arrows)
        EXPECT_NE(dot.find(std::to_string(arrow.first) + " -> " + std::to_string(arrow.second) +
                           "\t[id=arrow_"),
                  std::string::npos);
    // The DOT names its layout engine, and these examples are all small enough for the one used
    // for small mechanisms.
    EXPECT_NE(dot.find("layout=dot"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleDiagram,
                         testing::Values("three_state_cycle", "michaelis_menten", "ordered_bi_bi",
                                         "ping_pong_bi_bi", "random_bi_bi", "random_ter_binding",
                                         "michaelis_menten_irreversible"));

TEST(Diagram, ShowsSelfTransitionsUnnamedStatesParallelLinesAndNamesAsWritten) {
    // State 3 stands in no line; 4 -> 4 is a self-transition; 2 -> 1 has two lines; the
    // backslash would be read by Graphviz as an escape if it were not doubled, and the first
    // name holds what XML escapes.
    const Workspace workspace = opened("1 2 <b>&amp;\"x\n2 1 b\n2 4 c\\N\n4 2 d\n4 4 s\n2 1 e\n");
    const SvgContent svg = readSvg(renderDiagram(diagramOf(workspace), DiagramFormat::Svg));
    // State 3 has to appear although no line mentions it, because the states run up to the highest
    // number used, here 4. Its extra class is what sets it apart.
    EXPECT_EQ(svg.nodeClasses, (std::map<std::int32_t, std::string>{
                                   {1, "node"}, {2, "node"}, {3, "node unnamed"}, {4, "node"}}));
    EXPECT_EQ(svg.edgeLabels, (std::map<Arrow, std::string>{{{1, 2}, "<b>&amp;\"x"},
                                                            {{2, 1}, "(b+e)"},
                                                            {{2, 4}, "c\\N"},
                                                            {{4, 2}, "d"},
                                                            {{4, 4}, "s"}}));
    // The self-transition is an edge from a state to itself and carries a class of its own, while
    // its label is treated like any other.
    EXPECT_EQ(svg.edgeClasses.at({4, 4}), "edge self");
}

TEST(Diagram, NamesThatAreNotUtf8AreDrawnAsLatin1) {
    // The byte B5 alone is not valid UTF-8. Read as Latin-1 it is the micro sign, which the SVG
    // must then hold as U+00B5.
    const Workspace workspace = opened("1 2 k\xb5\n2 1 b\n");
    const SvgContent svg = readSvg(renderDiagram(diagramOf(workspace), DiagramFormat::Svg));
    EXPECT_EQ(svg.edgeLabels.at({1, 2}), "k\u00b5");
}

TEST(Diagram, NamedFormsShowTheirNameAboveTheirNumberAsWritten) {
    // State 2's name varies: plain, with what XML escapes, with what a plain Graphviz label
    // would read as an escape, not UTF-8, and long.
    const struct {
        const char* name;
        const char* shown;
    } cases[] = {
        {"EA", "EA"},
        {"<E&amp;A>\"'", "<E&amp;A>\"'"},
        {"E\\N\\n", "E\\N\\n"},
        {"E\xb5", "E\u00b5"},
        {"EnzymeSubstrateInhibitorComplex", "EnzymeSubstrateInhibitorComplex"},
    };
    const Workspace workspace = opened("1 2 k1\n2 1 k2\n");
    for (const auto& c : cases) {
        // Names are given in the order of the states: "E" belongs to state 1 and the varying name
        // to state 2.
        const MechanismDiagram diagram =
            mechanismDiagram(workspace.mechanismGraph, workspace.transitionList, {"E", c.name});
        const SvgContent svg = readSvg(renderDiagram(diagram, DiagramFormat::Svg));
        // The reader collects the text lines of a node in drawing order, so this also checks that
        // the name comes before the number.
        EXPECT_EQ(svg.nodeTexts, (std::map<std::int32_t, std::vector<std::string>>{
                                     {1, {"E", "1"}}, {2, {c.shown, "2"}}}))
            << c.name;
        // The outline holds the name: at least half the font size (14) for each character.
        EXPECT_GE(svg.nodeWidths.at(2), 7.0 * double(std::string_view(c.shown).size())) << c.name;
        // Naming the states must leave the two edges as they were.
        EXPECT_EQ(svg.edgeLabels.size(), 2u) << c.name;
    }
    // The DOT keeps the states' numbers as its node names and ids, the names in their labels.
    const MechanismDiagram diagram =
        mechanismDiagram(workspace.mechanismGraph, workspace.transitionList, {"E", "<E&A>"});
    const std::string dot = renderDiagram(diagram, DiagramFormat::Dot);
    // The edge is still written with numbers. A name in that place would need quoting, and two
    // forms of the same name would merge into one node.
    EXPECT_NE(dot.find("1 -> 2\t[id=arrow_1_2"), std::string::npos) << dot;
    // The label is HTML-like, so the characters <, > and & of a name must be escaped, while the
    // line break after it stays as markup.
    EXPECT_NE(dot.find("label=<&lt;E&amp;A&gt;<BR/>"), std::string::npos) << dot;
    EXPECT_NE(dot.find("shape=ellipse"), std::string::npos) << dot;
}

TEST(Diagram, HighlightedEdgesOfEveryPatternAreExactlyItsLinks) {
    Workspace workspace = openedExample("random_bi_bi");
    const MechanismDiagram diagram = diagramOf(workspace);
    // The run fills the pattern generator that the loop below reads, so it has to come first. The
    // diagram needs only the opened mechanism and can be built before it.
    RunTexts ran = runMechanismPatterns(workspace);
    // With fewer than two patterns, the loop could not show that the highlights differ from one
    // pattern to the next.
    ASSERT_GT(workspace.patternGenerator.patternCount(), 1);
    for (PatternView pattern : workspace.patternGenerator.patterns()) {
        // A pattern lists links, not arrows, so each of its links contributes every direction that
        // has a line. Parallel lines fall together in the set, as they do in the drawing.
        std::set<Arrow> expected;
        for (const Transition& transition : workspace.transitionList)
            for (std::int32_t link : pattern)
                if (transition.link == link)
                    expected.insert({transition.fromState, transition.toState});
        const SvgContent svg =
            readSvg(renderDiagram(diagram, DiagramFormat::Svg, patternHighlight(diagram, pattern)));
        EXPECT_EQ(svg.highlighted, expected);
    }
}

TEST(Diagram, TreeHighlightsItsArrowsTowardItsState) {
    const Workspace workspace = openedExample("michaelis_menten_irreversible");
    const MechanismDiagram diagram = diagramOf(workspace);
    std::size_t trees = 0;
    // Every tree leads into state 1, so the same state is passed on as the target of the
    // highlight.
    forEachInTree(workspace.mechanismGraph, 1, [&](const InTree& tree) {
        ++trees;
        const SvgContent svg =
            readSvg(renderDiagram(diagram, DiagramFormat::Svg, treeHighlight(tree, 1)));
        // Two arrows, each leaving a different state, and none leaving the target.
        ASSERT_EQ(svg.highlighted.size(), 2u);
        std::set<std::int32_t> leaving;
        for (const Arrow& arrow : svg.highlighted)
            leaving.insert(arrow.first);
        EXPECT_EQ(leaving, (std::set<std::int32_t>{2, 3}));
        EXPECT_EQ(svg.nodeClasses.at(1), "node target");
    });
    // The count also proves that the callback ran; without it, a search that found no trees would
    // pass.
    EXPECT_EQ(trees, 3u);
}

TEST(Diagram, EngineFollowsSizeAndRefusesWhatIsTooDense) {
    struct Case {
        std::size_t states, links;
        const char* engine; // nullptr: too dense
    };
    // The choice depends on states and links together: 60 states go to one engine with 88 links
    // and to another with 200. The last two cases lie one past each limit while the other number
    // stays within its own, so each limit is tested alone.
    for (const Case& c :
         {Case{8, 8, "dot"}, Case{24, 30, "dot"}, Case{60, 88, "neato"}, Case{60, 200, "sfdp"},
          Case{30, 435, "sfdp"}, Case{200, 300, "sfdp"}, Case{maxDiagramStates + 1, 400, nullptr},
          Case{100, maxDiagramLinks + 1, nullptr}}) {
        // The engine is compared as text, while a null entry stands for the exception expected
        // instead.
        if (c.engine)
            EXPECT_STREQ(layoutEngineFor(c.states, c.links), c.engine) << c.states;
        else
            EXPECT_THROW(layoutEngineFor(c.states, c.links), DiagramTooDense) << c.states;
    }
}

// The width and height in the IHDR chunk of a PNG.
std::pair<std::uint32_t, std::uint32_t> pngSize(const std::string& png) {
    // Reads four bytes, most significant first, as PNG stores its numbers: 00 00 03 20 gives 800.
    // The cast keeps a byte above 7F from being extended with its sign, and `at` throws if the
    // data ends too soon.
    auto word = [&](std::size_t at) {
        std::uint32_t value = 0;
        for (std::size_t i = at; i < at + 4; ++i)
            value = value << 8 | static_cast<unsigned char>(png.at(i));
        return value;
    };
    // The signature takes 8 bytes, the chunk's length 4 and its type 4, so the width starts at
    // byte 16 and the height at byte 20.
    return {word(16), word(20)};
}

TEST(Diagram, PngIsDrawnAtItsResolutionAndSvgKeepsItsSize) {
    const MechanismDiagram diagram = diagramOf(openedExample("ordered_bi_bi"));
    const std::string svg = renderDiagram(diagram, DiagramFormat::Svg);
    const std::string png = renderDiagram(diagram, DiagramFormat::Png);
    ASSERT_TRUE(png.starts_with("\x89PNG\r\n"));
    // The SVG's size in points, as Graphviz writes it: width="339pt" height="120pt".
    auto points = [&](const char* attribute) {
        const std::size_t at = svg.find(attribute);
        EXPECT_NE(at, std::string::npos) << attribute;
        // `stod` stops at the first character that is not part of a number, so the unit after the
        // value does no harm.
        return std::stod(svg.substr(at + std::strlen(attribute)));
    };
    const auto [width, height] = pngSize(png);
    // A point is 1/72 inch, so points times dots per inch over 72 gives pixels. The tolerance of 2
    // allows for rounding in both outputs.
    EXPECT_NEAR(width, points("<svg width=\"") * pngDotsPerInch / 72, 2);
    // The search text starts with the unit of the width, which ties it to the height that directly
    // follows the width.
    EXPECT_NEAR(height, points("pt\" height=\"") * pngDotsPerInch / 72, 2);
    // Large enough to read: at least 800 pixels wide for this small mechanism.
    EXPECT_GE(width, 800U);
}

TEST(Diagram, PngResolutionKeepsTheLongerSideWithinItsLimit) {
    // Points times resolution over 72 gives pixels. The second case is the longest side that still
    // gets the full resolution; beyond it the resolution falls so that the side stays at
    // `maxPngPixels`. It does not fall below 96, however long the side, and a size of 0 gets the
    // full resolution without a division by zero.
    const struct {
        double points;
        double resolution;
    } cases[] = {
        {100, pngDotsPerInch},
        {maxPngPixels * 72.0 / pngDotsPerInch, pngDotsPerInch},
        {2048, maxPngPixels * 72.0 / 2048},
        {maxPngPixels * 72.0 / 96, 96},
        {100000, 96},
        {0, pngDotsPerInch},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(pngResolution(c.points), c.resolution) << c.points;
}

// Gives each test a temporary folder of its own, removed when the test ends, so the files one test
// leaves behind cannot affect the listing in another.
class DiagramCli : public testing::Test {
protected:
    QString path(const char* name) const { return dir_.filePath(QLatin1String(name)); }
    // Returns the full path, so a file can be created right where a command's arguments are
    // listed. The file is closed, and its content written out, when the function returns.
    QString write(const char* name, const QByteArray& content) const {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path(name);
    }
    // Hidden entries are included, so that a temporary file left beside the output would show up
    // as well.
    QStringList entries() const {
        return QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

private:
    QTemporaryDir dir_;
};

TEST_F(DiagramCli, WritesEachFormat) {
    // The name k-1 is not a valid MATLAB name, so a run that writes a script would have reason to
    // warn about it.
    const QString mechanism = write("m.txt", "1 2 k-1\n2 1 km1\n");
    for (const char* name : {"d.svg", "d.PNG", "d.dot"}) {
        const CliRun outcome = runCli({QStringLiteral("--diagram"), path(name), mechanism});
        EXPECT_EQ(outcome.exitStatus, 0) << name << outcome.err.toStdString();
        // The diagram writes no script: no warning about names MATLAB cannot run.
        EXPECT_EQ(outcome.err, QByteArray()) << name;
    }
    QFile png(path("d.PNG"));
    // The capital letters in the extension must still select PNG, which the first bytes of the
    // file confirm.
    ASSERT_TRUE(png.open(QIODevice::ReadOnly));
    EXPECT_TRUE(png.readAll().startsWith("\x89PNG\r\n"));
}

// A file that names its forms, as reactions or as SBML, labels each state with its form; its
// number stays the node's id and stands below the name.
TEST_F(DiagramCli, FilesThatNameTheirFormsLabelTheStatesWithThem) {
    const QString reactions = QStringLiteral(LORIMEL_SOURCE_DIR "/examples/reactions/");
    const QString sbml = path("ping_pong.xml");
    // The SBML input is made by the program itself from one of the reaction files, so the same
    // forms must survive being written as SBML and read back.
    const CliRun written =
        runCli({QStringLiteral("--format"), QStringLiteral("sbml"), QStringLiteral("-o"), sbml,
                reactions + QStringLiteral("ping_pong_bi_bi.txt")});
    ASSERT_EQ(written.exitStatus, 0) << written.err.toStdString();
    const struct {
        QString file;
        std::vector<std::string> forms;
    } cases[] = {
        {reactions + QStringLiteral("ping_pong_bi_bi.txt"), {"E", "EA", "F", "FB"}},
        {reactions + QStringLiteral("dead_end_inhibitor.txt"), {"E", "ES", "EP", "EI"}},
        {sbml, {"E", "EA", "F", "FB"}},
    };
    for (const auto& c : cases) {
        // Both outputs are written over for each input, so a run that failed silently could leave
        // the previous case's files in place; the exit status is therefore asserted before they
        // are read.
        for (const char* name : {"d.svg", "d.dot"}) {
            const CliRun outcome = runCli({QStringLiteral("--diagram"), path(name), c.file});
            ASSERT_EQ(outcome.exitStatus, 0) << outcome.err.toStdString();
            EXPECT_EQ(outcome.err, QByteArray());
        }
        QFile svgFile(path("d.svg"));
        QFile dotFile(path("d.dot"));
        ASSERT_TRUE(svgFile.open(QIODevice::ReadOnly) && dotFile.open(QIODevice::ReadOnly));
        const SvgContent svg = readSvg(svgFile.readAll().toStdString());
        const std::string dot = dotFile.readAll().toStdString();
        std::map<std::int32_t, std::vector<std::string>> expected;
        for (std::size_t state = 1; state <= c.forms.size(); ++state) {
            // The forms are listed from 0 and the states from 1. In the first case F is the third
            // form, so state 3 must show the lines "F" and "3".
            expected[std::int32_t(state)] = {c.forms[state - 1], std::to_string(state)};
            // The fragment ties the three together in one node: its number as the node's name, the
            // same number in its id, and the form in its label.
            EXPECT_NE(dot.find(std::to_string(state) + "\t[id=state_" + std::to_string(state) +
                               ",\n\t\tlabel=<" + c.forms[state - 1] + "<BR/>"),
                      std::string::npos)
                << dot;
        }
        EXPECT_EQ(svg.nodeTexts, expected) << c.file.toStdString();
    }
}

TEST_F(DiagramCli, TooDenseToDrawIsSaidButItsGraphIsWritten) {
    QByteArray chain;
    // Each line joins a state to the next, so the chain has one state more than lines: with the
    // limit at 400, it has 400 links and 401 states, one too many.
    for (std::size_t state = 1; state <= maxDiagramStates; ++state)
        chain += QByteArray::number(qulonglong(state)) + ' ' +
                 QByteArray::number(qulonglong(state + 1)) + " k\n";
    const QString mechanism = write("chain.txt", chain);
    const CliRun drawn = runCli({QStringLiteral("--diagram"), path("d.svg"), mechanism});
    EXPECT_EQ(drawn.exitStatus, 1);
    EXPECT_TRUE(drawn.err.contains("the mechanism is too dense to draw: 401 states and 400 links"))
        << drawn.err.toStdString();
    // The refusal must come before the output is created, or an empty or partial file would
    // remain.
    EXPECT_FALSE(QFile::exists(path("d.svg")));
    // Writing DOT only describes the graph, without placing its nodes, so the limit does not apply
    // to it.
    const CliRun graph = runCli({QStringLiteral("--diagram"), path("d.dot"), mechanism});
    EXPECT_EQ(graph.exitStatus, 0) << graph.err.toStdString();
    QFile dot(path("d.dot"));
    ASSERT_TRUE(dot.open(QIODevice::ReadOnly));
    EXPECT_TRUE(dot.readAll().contains("layout=sfdp"));
}

TEST_F(DiagramCli, BadOutputOrInputWritesNothingAndKeepsTheOldFile) {
    const QString mechanism = write("m.txt", "1 2 k1\n2 1 km1\n");
    const QString old = write("old.svg", "old");
    // A folder with the name of the output makes the write fail after the arguments have been
    // accepted.
    QDir(path("")).mkdir(QStringLiteral("folder.svg"));
    struct Case {
        QStringList arguments;
        int exitStatus;
        const char* message;
    };
    // Status 2 goes with arguments that cannot be carried out as given, status 1 with input or
    // output files that fail. In the fifth case the output would lie inside m.txt, which is a file
    // and not a folder. The input files named here are created while the table is being built,
    // before the first run.
    const Case cases[] = {
        {{QStringLiteral("--diagram"), path("d.txt"), mechanism}, 2, "writes .svg, .png or .dot"},
        {{QStringLiteral("--diagram"), path("noext"), mechanism}, 2, "writes .svg, .png or .dot"},
        {{QStringLiteral("--diagram"), path("d.svg"), mechanism, QStringLiteral("--directed")},
         2,
         "goes with no other option"},
        {{QStringLiteral("--diagram"), path("folder.svg"), mechanism},
         1,
         "Invalid Output File\nlorimel-cli: cannot write"},
        {{QStringLiteral("--diagram"), path("m.txt") + QStringLiteral("/d.svg"), mechanism},
         1,
         "Invalid Output File\nlorimel-cli: cannot write"},
        {{QStringLiteral("--diagram"), old, write("bad.txt", "1 x k1\n")},
         1,
         "Invalid Input File\n"},
        {{QStringLiteral("--diagram"), old, path("missing.txt")},
         1,
         "cannot open the mechanism file"},
        {{QStringLiteral("--diagram"), old, write("empty.txt", "")}, 1, "No File Selected\n"},
    };
    for (const Case& c : cases) {
        const CliRun outcome = runCli(c.arguments);
        EXPECT_EQ(outcome.exitStatus, c.exitStatus) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(outcome.err.contains(c.message)) << outcome.err.toStdString();
    }
    // The reason stands after the path.
    EXPECT_TRUE(runCli({QStringLiteral("--diagram"), path("folder.svg"), mechanism})
                    .err.contains("\": it is a folder\n"));
    // Three of the failing runs named this file as their output. Its old content shows that the
    // input is checked before the output is touched.
    QFile kept(old);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "old");
    // The full listing shows that no run left anything new, neither an output nor a temporary
    // file. The files present are those that the test itself created.
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("bad.txt"), QStringLiteral("empty.txt"),
                                      QStringLiteral("folder.svg"), QStringLiteral("m.txt"),
                                      QStringLiteral("old.svg")}));
}

} // namespace
} // namespace lorimel
