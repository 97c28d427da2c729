// The diagram of a mechanism with fast lines: their arrows bold, a direction of fast and slow
// lines drawn as two arrows, and the forms they join framed in one cluster each; lorimel-cli
// --diagram with a reaction file's fast steps and with --rapid-equilibrium.
#include "tests/common/cli_run.h"

#include "diagram/graphviz_diagram.h"
#include "diagram/mechanism_diagram.h"
#include "model/mechanism_reader.h"
#include "session/mechanism_session.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace lorimel {
namespace {

Workspace opened(const std::string& text) {
    Workspace workspace;
    openMechanism(workspace, splitMechanismLines(text));
    return workspace;
}

TEST(RapidEquilibriumDiagram, FastArrowsAreMarkedSplitFromSlowOnesAndTheirFormsGrouped) {
    // Lines 1 and 2 (1 <-> 2) and 5 and 6 (3 <-> 4) fast, line 3 slow beside line 2.
    const Workspace workspace =
        opened("1 2 k1*S\n2 1 k2\n2 1 kcat\n2 3 k4\n3 4 k5\n4 3 k6\n3 1 k7\n");
    const std::vector<char> fast{1, 1, 0, 0, 1, 1, 0};
    const MechanismDiagram diagram =
        mechanismDiagram(workspace.mechanismGraph, workspace.transitionList, {}, fast);
    std::vector<std::tuple<std::int32_t, std::int32_t, std::string, bool>> arrows;
    for (const DiagramArrow& arrow : diagram.arrows)
        arrows.emplace_back(arrow.from, arrow.to, arrow.label, arrow.fast);
    EXPECT_EQ(arrows, (std::vector<std::tuple<std::int32_t, std::int32_t, std::string, bool>>{
                          {1, 2, "k1*S", true},
                          {2, 1, "k2", true},
                          {2, 1, "kcat", false},
                          {3, 1, "k7", false},
                          {2, 3, "k4", false},
                          {3, 4, "k5", true},
                          {4, 3, "k6", true}}));
    EXPECT_EQ(diagram.segments, (std::vector<std::vector<std::int32_t>>{{1, 2}, {3, 4}}));

    const std::string dot = renderDiagram(diagram, DiagramFormat::Dot);
    for (const char* part : {"subgraph cluster_segment_1", "subgraph cluster_segment_2",
                             "id=arrow_2_1_fast", "id=arrow_2_1,", "class=fast"})
        EXPECT_NE(dot.find(part), std::string::npos) << part << "\n" << dot;
    // Both fast and slow arrows 2 -> 1 are drawn, each with its label.
    const std::string svg = renderDiagram(diagram, DiagramFormat::Svg);
    EXPECT_NE(svg.find(">kcat<"), std::string::npos);
    EXPECT_NE(svg.find(">k2<"), std::string::npos);
    EXPECT_NE(svg.find("id=\"segment_2\""), std::string::npos);

    // Without fast lines the diagram is the ordinary one.
    const MechanismDiagram plain =
        mechanismDiagram(workspace.mechanismGraph, workspace.transitionList);
    EXPECT_TRUE(plain.segments.empty());
    EXPECT_EQ(renderDiagram(plain, DiagramFormat::Dot).find("cluster"), std::string::npos);
}

TEST(RapidEquilibriumDiagram, TheCommandLineDrawsFastStepsAndFastLinks) {
    const QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("diagram.dot"));
    const QString reactions =
        QStringLiteral(LORIMEL_SOURCE_DIR "/examples/rapid_equilibrium/random_bi_bi_reactions.txt");
    const QString numbered =
        QStringLiteral(LORIMEL_SOURCE_DIR "/examples/rapid_equilibrium/transporter.txt");
    auto drawn = [&](const QStringList& arguments) {
        const CliRun run = runCli(arguments);
        EXPECT_EQ(run.exitStatus, 0) << run.err.constData();
        QFile file(out);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    };
    const QByteArray square = drawn({QStringLiteral("--diagram"), out, reactions});
    EXPECT_EQ(square.count("subgraph cluster_segment_"), 1);
    EXPECT_EQ(square.count("class=fast"), 8);
    const QByteArray transporter =
        drawn({QStringLiteral("--diagram"), out, QStringLiteral("--rapid-equilibrium"),
               QStringLiteral("1:2,3:4"), numbered});
    EXPECT_EQ(transporter.count("subgraph cluster_segment_"), 2);
    EXPECT_EQ(transporter.count("class=fast"), 4);
    const QByteArray plain = drawn({QStringLiteral("--diagram"), out, numbered});
    EXPECT_EQ(plain.count("cluster"), 0);

    // A link that does not fit is a usage error, and nothing is drawn.
    QFile::remove(out);
    const CliRun wrong =
        runCli({QStringLiteral("--diagram"), out, QStringLiteral("--rapid-equilibrium"),
                QStringLiteral("1:3"), numbered});
    EXPECT_EQ(wrong.exitStatus, 2);
    EXPECT_EQ(wrong.err,
              QByteArray("lorimel-cli: --rapid-equilibrium: the file holds no link 1:3\n"));
    EXPECT_FALSE(QFile::exists(out));
}

} // namespace
} // namespace lorimel
