/*
 * Follows a Run from the clicked button to the notice it may raise. The fixture drives the real
 * main window with fake dialogs and compares the Equations panel with what lorimel-cli prints for
 * the same file. Other tests build a notice by hand or from a workspace to check its wording,
 * click through the real modal box, and let a recording window show in which order the run command
 * sets controls, asks and turns busy. The override cursor is shared by the whole application, so
 * each of these paths has to leave it unset.
 */
#include "app/commands.h"
#include "app/main_window.h"
#include "app/run_notice.h"
#include "app/run_notice_box.h"
#include "app/text_panel.h"
#include "session/mechanism_session.h"
#include "session/workspace.h"

#include "tests/common/answer_queue.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <deque>
#include <fstream>
#include <vector>

namespace lorimel {
namespace {

// Ends with a slash, so a file name can be appended directly.
const QString examples = QStringLiteral(LORIMEL_SOURCE_DIR "/examples/");

// The output of lorimel-cli with these arguments.
std::string cliOutput(const QStringList& arguments) {
    QProcess cli;
    cli.start(QStringLiteral(LORIMEL_PROGRAM_DIR "/lorimel-cli"), arguments);
    // EXPECT rather than ASSERT, because an ASSERT needs a function that returns void. A failed
    // start or a timeout fails the test, and whatever was read is still returned.
    EXPECT_TRUE(cli.waitForFinished(30000));
    return cli.readAllStandardOutput().toStdString();
}

// The real window with fake boxes; the notice answers from `askForComplete` and is recorded.
class RunNoticeTest : public testing::Test {
protected:
    // The lambdas from fakeDialogs() only capture `this`, so it does no harm that `window` is not
    // built yet when they are made.
    RunNoticeTest() : window(workspace, fakeDialogs()) {}

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    WindowDialogs fakeDialogs() {
        // The order is fixed by the members of WindowDialogs. Input paths come from the queue, the
        // output path is always declined, errors are kept for the assertions, and the fourth
        // dialog does nothing.
        return {[this] { return nextAnswer(inputPaths); }, [] { return std::optional<QString>(); },
                [this](const QString& message) { errors.push_back(message); }, [](QWidget*) {},
                [this](const RunNotice& notice, QWidget* owner) {
                    // A copy, since the test looks at the notice after the Run has returned.
                    notices.push_back(notice);
                    EXPECT_EQ(owner, &window);
                    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "no longer busy";
                    return askForComplete;
                }};
    }

    QString write(const char* name, const char* lines) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is used. Binary mode keeps "\n" as it is on every platform.
        std::ofstream(path.toStdString(), std::ios::binary) << lines;
        return path;
    }
    void openAndRun(const QString& path) {
        // The path must be queued before the click, because the Open button asks for it at once.
        inputPaths.push_back(path);
        QTest::mouseClick(window.control(ControlId::OpenButton), Qt::LeftButton);
        QTest::mouseClick(window.control(ControlId::RunButton), Qt::LeftButton);
    }
    std::string equations() const {
        return qobject_cast<TextPanel*>(window.control(ControlId::EquationsPanel))->bytes();
    }

    QTemporaryDir dir;
    Workspace workspace;
    std::deque<std::optional<QString>> inputPaths;
    std::vector<QString> errors;
    std::vector<RunNotice> notices;
    // Read at the moment a notice is shown, so a test sets it before openAndRun().
    bool askForComplete = false;
    // Declared last: the workspace and the lists its dialogs use are built before it and destroyed
    // after it.
    MainWindow window;
};

TEST_F(RunNoticeTest, OneWayStepsGetANoticeWhoseButtonPutsTheDirectedEquations) {
    const QString file = examples + "michaelis_menten_irreversible.txt";
    const std::string patternScript = cliOutput({file});
    const std::string directed = cliOutput({QStringLiteral("--directed"), file});
    // If both outputs were equal, the comparisons below could not tell a declined notice from an
    // accepted one.
    ASSERT_NE(patternScript, directed);

    openAndRun(file);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].oneWaySteps, std::vector<std::string>{"3 -> 1 k3"});
    EXPECT_TRUE(notices[0].nameProblems.empty());
    EXPECT_EQ(equations(), patternScript) << "declined: the Run's equations stay";

    askForComplete = true;
    openAndRun(file);
    EXPECT_EQ(equations(), directed);
    EXPECT_EQ(window.text(ControlId::PatternListLabel), L"The Pattern List: 1");
    EXPECT_TRUE(errors.empty());
}

TEST_F(RunNoticeTest, NamesMatlabCannotRunAreListedWithTheirSuggestions) {
    askForComplete = true;
    // The six lines pair up into three steps listed both ways, so nothing is one way. Only "k-1",
    // "k-2" and "k-3" are reported, which makes three name problems.
    openAndRun(write("cycle.txt", "1 2 k1\n2 1 k-1\n2 3 k2\n3 2 k-2\n3 1 k3\n1 3 k-3\n"));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_FALSE(notices[0].incomplete());
    ASSERT_EQ(notices[0].nameProblems.size(), 3u);
    EXPECT_EQ(notices[0].nameProblems[0].name, "k-1");
    EXPECT_EQ(notices[0].nameProblems[0].suggestion, "km1");
    // The equations are complete: the answer changes nothing.
    EXPECT_EQ(equations(), cliOutput({dir.filePath("cycle.txt")}));
}

TEST_F(RunNoticeTest, AMechanismWithNeitherGetsNoNotice) {
    openAndRun(examples + "michaelis_menten.txt");
    // Runs in the same window as the first file, so the empty lists below speak for both Runs.
    openAndRun(examples + "random_bi_bi.txt");
    EXPECT_TRUE(notices.empty());
    EXPECT_TRUE(errors.empty());
}

TEST(RunNoticeTextTest, SaysWhichStepsAreOneWayAndWhichNamesCannotRun) {
    RunNotice notice;
    notice.oneWaySteps = {"3 -> 1 k3", "4 -> 2 (a+b)"};
    notice.nameProblems = {{"k-1", "it holds '-'", "km1"}};
    // With both kinds of problem present, the one-way steps decide the title.
    EXPECT_EQ(runNoticeTitle(notice), "Incomplete Equations");
    const std::string text = runNoticeText(notice);
    for (const char* part :
         {"These steps are listed one way only:\n  3 -> 1 k3\n  4 -> 2 (a+b)\n", "incomplete",
          "Show Complete Equations", "  \"k-1\": it holds '-'; try km1\n"})
        EXPECT_NE(text.find(part), std::string::npos) << part;

    notice.oneWaySteps.clear();
    EXPECT_EQ(runNoticeTitle(notice), "Names MATLAB Cannot Run");
    EXPECT_EQ(runNoticeText(notice).find("one way"), std::string::npos);
}

TEST(RunNoticeTextTest, RateFieldsWithConcentrationsPointToTheRateLawNotToASpelling) {
    Workspace workspace;
    // Both steps are listed both ways, so only names are at issue. "k-1" gets a suggested
    // spelling, "k3" is fine, and the two fields with '*' share one note that quotes the first of
    // them, "k1*A".
    openMechanism(workspace, {"1 2 k1*A", "2 1 k-1", "2 3 k2*B*C", "3 2 k3"});
    const RunNotice notice = runNotice(workspace);
    EXPECT_EQ(runNoticeTitle(notice), "Names MATLAB Cannot Run");
    const std::string text = runNoticeText(notice);
    EXPECT_EQ(text, "MATLAB and Octave cannot run the script because of these rate-constant names "
                    "(the script spells them as the file does):\n"
                    "  \"k-1\": it holds '-'; try km1\n"
                    "\n"
                    "This file carries concentrations (\"k1*A\" is the rate constant k1 times the "
                    "concentration of A): the script takes such a rate field as one name, which "
                    "MATLAB and Octave cannot run; lorimel-cli --rate-law and lorimel-view derive "
                    "the file's velocity.\n");

    // With no other name, the note stands alone.
    openMechanism(workspace, {"1 2 k1*A*B", "2 1 km1"});
    // "km1" can run, so the list of names disappears. With two concentrations in the field, the
    // note says "concentrations" and does not name them.
    EXPECT_EQ(runNoticeText(runNotice(workspace)),
              "This file carries concentrations (\"k1*A*B\" is the rate constant k1 times "
              "concentrations): the script takes such a rate field as one name, which MATLAB and "
              "Octave cannot run; lorimel-cli --rate-law and lorimel-view derive the file's "
              "velocity.\n");
}

TEST(RunNoticeBoxTest, TheButtonAcceptsAndCloseDeclines) {
    RunNotice notice;
    notice.oneWaySteps = {"3 -> 1 k3"};
    for (bool pressComplete : {true, false}) {
        SCOPED_TRACE(pressComplete);
        // Queued before the box opens, because showRunNoticeBox() blocks until it is closed. The
        // timer then fires inside the box's own event loop and clicks from there.
        QTimer::singleShot(0, [pressComplete] {
            auto* box = qobject_cast<RunNoticeBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->windowTitle(), "Incomplete Equations");
            EXPECT_TRUE(box->findChild<QLabel*>("noticeText")->text().contains("3 -> 1 k3"));
            ASSERT_NE(box->completeEquationsButton(), nullptr);
            EXPECT_EQ(box->completeEquationsButton()->text(), "Show Complete Equations");
            (pressComplete ? box->completeEquationsButton() : box->closeButton())->click();
        });
        EXPECT_EQ(showRunNoticeBox(notice, nullptr), pressComplete);
    }
    // Complete equations with names that cannot run: no button for them.
    notice.oneWaySteps.clear();
    notice.nameProblems = {{"k-1", "it holds '-'", "km1"}};
    // Never shown: whether the button exists is settled when the box is constructed.
    const RunNoticeBox box(notice, nullptr);
    EXPECT_EQ(box.completeEquationsButton(), nullptr);
}

TEST(BusyCursorTest, TheWindowShowsTheBusyCursorOnlyWhileBusy) {
    Workspace workspace;
    MainWindow window(workspace, WindowDialogs{});
    // A cursor left over from an earlier test would make the checks below meaningless.
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    window.setBusy(true);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Qt stacks override cursors. A second setBusy(true) must not push another one, or the single
    // setBusy(false) would leave the wait cursor on.
    window.setBusy(true);
    window.setBusy(false);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A window that records when it is busy and what is set meanwhile.
class BusyRecorder : public WindowOperations {
public:
    void setText(ControlId control, std::wstring_view) override {
        // Records the control's number and the busy state, not the text, so the test depends on
        // the order of the updates alone.
        events.push_back((busy ? "busy set " : "set ") + std::to_string(static_cast<int>(control)));
    }
    std::wstring text(ControlId) const override { return {}; }
    void showError(std::wstring_view) override { events.push_back(busy ? "busy error" : "error"); }
    std::optional<QString> chooseInputPath() override { return std::nullopt; }
    std::optional<QString> chooseOutputPath() override { return std::nullopt; }
    void setBusy(bool now) override { busy = now; }
    bool showRunNotice(const RunNotice&) override {
        events.push_back(busy ? "busy notice" : "notice");
        // Accepts the notice, which makes the command go on to a second update of the equations.
        return true;
    }

    bool busy = false;
    std::vector<std::string> events;
};

TEST(BusyCursorTest, RunIsBusyWhileItComputesAndNotWhileItAsks) {
    Workspace workspace;
    BusyRecorder window;
    runCommand(window, workspace);
    // With nothing opened, the command reports an error while not busy and sets no control.
    EXPECT_EQ(window.events, std::vector<std::string>{"error"});

    window.events.clear();
    std::ifstream file(QString(examples + "michaelis_menten_irreversible.txt").toStdString());
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    openMechanism(workspace, lines);
    runCommand(window, workspace);
    // Three controls are set while busy, then busy ends for the question. After the yes, control 3
    // is set again under a new busy period.
    EXPECT_EQ(window.events, (std::vector<std::string>{"busy set 7", "busy set 4", "busy set 3",
                                                       "notice", "busy set 3"}));
    // The second busy period has to end too, not just the one before the notice.
    EXPECT_FALSE(window.busy);
}

} // namespace
} // namespace lorimel
