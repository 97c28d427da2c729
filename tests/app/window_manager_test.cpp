#include "app/main_window.h"
#include "app/window_layout.h"
#include "session/workspace.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <cstdlib>
#include <vector>

namespace lorimel {
namespace {

// What maximising and leaving full screen do to the window's size and its controls: on Qt's
// offscreen platform, and under a real window manager when tests/app/window_manager.sh starts
// Xvfb and Openbox for it.
class WindowManagerTest : public testing::Test {
protected:
    WindowManagerTest() : window(workspace, WindowDialogs{}) {}

    void SetUp() override {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_TRUE(QTest::qWaitFor([this] { return window.frameGeometry().size() == outer; }))
            << window.frameGeometry().width() << " x " << window.frameGeometry().height();
    }

    void expectControlsInPlace() {
        for (const ControlRow& row : controlTable)
            EXPECT_EQ(window.control(row.id)->geometry(),
                      QRect(row.left, row.top, row.width, row.height));
    }
    bool waitForState(Qt::WindowStates state) {
        return QTest::qWaitFor([&] { return window.windowState() == state; }, 5000);
    }
    bool waitForOuterSize() {
        return QTest::qWaitFor([this] { return window.frameGeometry().size() == outer; }, 5000);
    }

    const QSize outer{windowOuterWidth, windowOuterHeight};
    Workspace workspace;
    MainWindow window;
};

TEST_F(WindowManagerTest, MaximisingFillsTheScreenWithTheControlsInPlace) {
    window.showMaximized();
    ASSERT_TRUE(waitForState(Qt::WindowMaximized));
    const QRect screen = window.screen()->availableGeometry();
    // Within the width of the border a window manager may leave off or hang off the screen.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return std::abs(window.frameGeometry().width() - screen.width()) <= 2;
    })) << window.frameGeometry().width()
        << " of " << screen.width();
    EXPECT_GT(window.frameGeometry().height(), screen.height() - 10);
    expectControlsInPlace();
    // The divider keeps its length however tall the window is.
    const QImage canvas = window.centralWidget()->grab().toImage();
    ASSERT_GT(canvas.height(), dividerLength);
    EXPECT_EQ(canvas.pixelColor(dividerX, dividerLength - 1), QColor(Qt::black));
    EXPECT_NE(canvas.pixelColor(dividerX, dividerLength), QColor(Qt::black));

    window.showNormal();
    ASSERT_TRUE(waitForState(Qt::WindowNoState));
    EXPECT_TRUE(waitForOuterSize())
        << window.frameGeometry().width() << " x " << window.frameGeometry().height();
    expectControlsInPlace();
}

TEST_F(WindowManagerTest, LeavingFullScreenOrMaximisedGivesBackTheWholeOuterSize) {
    struct Step {
        const char* what;
        void (QWidget::*show)();
        Qt::WindowStates state;
    };
    const std::vector<std::vector<Step>> sequences = {
        {{"full screen", &QWidget::showFullScreen, Qt::WindowFullScreen}},
        {{"maximised", &QWidget::showMaximized, Qt::WindowMaximized},
         {"full screen", &QWidget::showFullScreen, Qt::WindowFullScreen}},
        {{"full screen", &QWidget::showFullScreen, Qt::WindowFullScreen},
         {"maximised", &QWidget::showMaximized, Qt::WindowMaximized}},
    };
    for (const std::vector<Step>& sequence : sequences) {
        SCOPED_TRACE(sequence.size() == 1 ? "full screen" : sequence[0].what);
        for (const Step& step : sequence) {
            SCOPED_TRACE(step.what);
            (window.*step.show)();
            ASSERT_TRUE(waitForState(step.state));
            QTest::qWait(100);
        }
        window.showNormal();
        ASSERT_TRUE(waitForState(Qt::WindowNoState));
        // The window manager may take a while under load, and may change the frame again
        // after that; once the window has looked at its size for the last time after the
        // change, the size must be the outer size.
        EXPECT_TRUE(waitForOuterSize())
            << window.frameGeometry().width() << " x " << window.frameGeometry().height();
        QTest::qWait(2100);
        EXPECT_TRUE(waitForOuterSize())
            << window.frameGeometry().width() << " x " << window.frameGeometry().height();
        EXPECT_EQ(window.minimumSize(), window.maximumSize()) << "no resizing by dragging";
        expectControlsInPlace();
    }
}

TEST_F(WindowManagerTest, AResizeByTheWindowManagerSnapsBack) {
    window.windowHandle()->resize(900, 700);
    QTest::qWait(200);
    EXPECT_TRUE(waitForOuterSize())
        << window.frameGeometry().width() << " x " << window.frameGeometry().height();
}

} // namespace
} // namespace lorimel
