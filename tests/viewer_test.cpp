// lorimel-view's window on Qt's offscreen platform: the lists drive the highlights, the file is
// followed on disk, and a screenshot lands in build/screenshots/.
#include "diagram_svg.h"

#include "app/viewer/viewed_mechanism.h"
#include "app/viewer/viewer_window.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace lorimel {
namespace {

const QString orderedBiBi = QStringLiteral(LORIMEL_SOURCE_DIR "/examples/ordered_bi_bi.txt");

// A failed ASSERT leaves only this helper, not the test that called it. The text is flushed and
// the file closed when `file` goes out of scope, so the content is on disk once the call returns.
void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// An editor's save: the new text goes to another file that then replaces the old one.
void replaceFile(const QString& path, const QByteArray& content) {
    writeFile(path + QStringLiteral(".new"), content);
    // std::rename replaces an existing target on POSIX systems, where QFile::rename would refuse.
    // The path then names another file than before, which a follower tied to the old file would
    // miss.
    ASSERT_EQ(std::rename(QFile::encodeName(path + QStringLiteral(".new")).constData(),
                          QFile::encodeName(path).constData()),
              0);
}

TEST(Viewer, EachPatternHighlightsExactlyItsLinks) {
    ViewerWindow window;
    ASSERT_TRUE(window.openFile(QStringLiteral(LORIMEL_SOURCE_DIR "/examples/random_bi_bi.txt")));
    // A second load, independent of the window, supplies the patterns and links to compare with.
    // Row i of the list must stand for pattern i.
    const ViewedMechanism viewed =
        ViewedMechanism::load(QStringLiteral(LORIMEL_SOURCE_DIR "/examples/random_bi_bi.txt"));
    const PatternList& patterns = viewed.workspace().patternGenerator.patterns();
    ASSERT_EQ(window.patternList()->count(), static_cast<int>(patterns.size()));
    EXPECT_TRUE(readSvg(window.shownSvg().toStdString()).highlighted.empty());
    for (int row = 0; row < window.patternList()->count(); ++row) {
        window.patternList()->setCurrentRow(row);
        // A pattern holds link numbers, and every transition that carries such a number adds its
        // arrow. Comparing whole sets catches an arrow too many as well as one missing.
        std::set<Arrow> expected;
        for (const Transition& transition : viewed.workspace().transitionList)
            for (std::int32_t link : patterns[static_cast<std::size_t>(row)])
                if (transition.link == link)
                    expected.insert({transition.fromState, transition.toState});
        EXPECT_EQ(readSvg(window.shownSvg().toStdString()).highlighted, expected) << row;
    }
}

TEST(Viewer, EachTreeLeadsEveryOtherStateIntoItsState) {
    ViewerWindow window;
    ASSERT_TRUE(window.openFile(orderedBiBi));
    window.sideTabs()->setCurrentWidget(window.treeList());
    // If the count were off, the division of the row number below would assign trees to the wrong
    // states.
    ASSERT_EQ(window.treeList()->count(), 4 * 4); // four trees into each of the four states
    for (int row = 0; row < window.treeList()->count(); ++row) {
        window.treeList()->setCurrentRow(row);
        const SvgContent svg = readSvg(window.shownSvg().toStdString());
        std::int32_t target = 0;
        for (const auto& [state, classes] : svg.nodeClasses)
            if (classes == "node target")
                target = state;
        // The trees are grouped by state: rows 0 to 3 lead to state 1, and row 6 gives 6 / 4 + 1 =
        // 2. If no node is marked, target stays 0 and this fails.
        ASSERT_EQ(target, row / 4 + 1);
        // Following the highlighted arrows from any state reaches the target.
        std::map<std::int32_t, std::int32_t> next;
        // emplace fails if a state already has an arrow out, so each state leaves by one way at
        // most. The three entries checked next are then one for each state but the target.
        for (const Arrow& arrow : svg.highlighted)
            EXPECT_TRUE(next.emplace(arrow.first, arrow.second).second);
        EXPECT_EQ(next.size(), 3u);
        for (std::int32_t state = 1; state <= 4; ++state) {
            std::int32_t at = state;
            // Three arrows are the longest path among four states. The bound ends the walk if the
            // arrows form a cycle, and a state without an arrow stays put and fails the check.
            for (int step = 0; step < 4 && at != target; ++step)
                at = next.contains(at) ? next[at] : at;
            EXPECT_EQ(at, target) << window.treeList()->item(row)->text().toStdString();
        }
    }
    // The factors in ascending link order.
    EXPECT_EQ(window.treeList()->item(0)->text().toStdString(), "State 1, tree 1: km1*k4*km2");
}

TEST(Viewer, FollowsTheFileAndKeepsTheLastGoodVersion) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("m.txt"));
    writeFile(path, "1 2 k1\n2 1 km1\n");
    ViewerWindow window;
    // The spy is attached before the file changes, and its wait() runs the event loop in which the
    // window can notice a change.
    QSignalSpy reloaded(&window, &ViewerWindow::reloaded);
    ASSERT_TRUE(window.openFile(path));
    EXPECT_EQ(window.patternList()->count(), 1);

    replaceFile(path, "1 2 k1\n2 1 km1\n2 3 k2\n3 2 km2\n3 1 k3\n1 3 km3\n");
    ASSERT_TRUE(reloaded.wait(5000));
    // A triangle has three spanning trees of two links each, against the single one of the
    // two-state file.
    EXPECT_EQ(window.patternList()->count(), 3);
    EXPECT_EQ(readSvg(window.shownSvg().toStdString()).nodeClasses.size(), 3u);

    // Written in place, with a bad line: the error shows and the three states stay.
    writeFile(path, "1 2 k1\nx 1 km1\n");
    // The signal comes for a failed load as well, so it means that the file was looked at, not
    // that it was accepted.
    ASSERT_TRUE(reloaded.wait(5000));
    EXPECT_TRUE(window.statusText().contains(QStringLiteral("Invalid Input File: line 2")))
        << window.statusText().toStdString();
    EXPECT_EQ(window.patternList()->count(), 3);

    // Removed and written again.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(reloaded.wait(5000));
    writeFile(path, "1 2 a\n2 1 b\n2 2 s\n");
    // Writing may cause more than one reload, and an early one may find the file missing or
    // incomplete. The loop therefore waits for the state it wants, at most five times two seconds;
    // the old version had three patterns, so a count of 1 proves the new one.
    for (int i = 0; i < 5 && window.patternList()->count() != 1; ++i)
        reloaded.wait(2000);
    EXPECT_EQ(window.patternList()->count(), 1);
    // The self-link is drawn but adds no pattern, which is why the count above is 1.
    EXPECT_EQ(readSvg(window.shownSvg().toStdString()).edgeClasses.at({2, 2}), "edge self");
}

TEST(Viewer, ShowsWhyAFileCannotBeShown) {
    QTemporaryDir dir;
    ViewerWindow window;
    const QString empty = dir.filePath(QStringLiteral("empty.txt"));
    writeFile(empty, "");
    // An empty file and a missing one are both refused, but with different messages.
    EXPECT_FALSE(window.openFile(empty));
    EXPECT_TRUE(window.statusText().contains(QStringLiteral("No File Selected")));
    EXPECT_FALSE(window.openFile(dir.filePath(QStringLiteral("missing.txt"))));
    EXPECT_TRUE(window.statusText().contains(QStringLiteral("Invalid Input File: cannot open")));
}

TEST(Viewer, RendersTheScreenshot) {
    ViewerWindow window;
    ASSERT_TRUE(window.openFile(orderedBiBi));
    window.patternList()->setCurrentRow(2);
    window.show();
    // Grabbing waits until the window is exposed, so that it has been laid out and can be painted.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QImage image = window.grab().toImage();
    const QString folder = QStringLiteral(LORIMEL_PROGRAM_DIR "/screenshots");
    // mkpath also creates missing parents and succeeds if the folder exists, so repeated runs
    // work.
    ASSERT_TRUE(QDir().mkpath(folder));
    // Only the saving is checked; the picture itself is for a person to look at.
    EXPECT_TRUE(image.save(folder + QStringLiteral("/viewer.png")));
}

} // namespace
} // namespace lorimel
