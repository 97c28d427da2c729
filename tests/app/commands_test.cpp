/*
 * Drives the open, run and save commands against a fake window and checks what they did and in
 * which order. The fake keeps a text for each control and appends setText and showError to one
 * list of calls, which a test compares with the list it expects. The test fills the queues that
 * answer the file dialogs before it starts a command. The fixture adds a temporary folder and the
 * workspace that open and run share, and a test that looks at one command first clears the calls
 * of the earlier ones.
 */
#include "app/commands.h"
#include "app/window_layout.h"
#include "app/window_operations.h"
#include "session/mechanism_text.h"
#include "session/workspace.h"

#include "tests/common/case_name.h"
#include "tests/common/hostile_mechanisms.h"

#include "tests/common/answer_queue.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <deque>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace lorimel {
namespace {

// One thing a command did to the window, in order.
struct WindowCall {
    enum Kind { SetText, Error } kind;
    ControlId control;
    std::wstring text;

    // Lets EXPECT_EQ compare whole vectors of calls, so one check covers the controls, the texts,
    // the order and the absence of further calls.
    bool operator==(const WindowCall&) const = default;
};

// GoogleTest finds this printer by its name and the argument's namespace. CR and LF are spelled
// out as \r and \n, because a difference in line ends would not show in the failure message
// otherwise.
void PrintTo(const WindowCall& call, std::ostream* out) {
    std::string text;
    for (wchar_t c : call.text)
        text += c == L'\r'   ? std::string("\\r")
                : c == L'\n' ? std::string("\\n")
                             : std::string(1, static_cast<char>(c));
    *out << (call.kind == WindowCall::Error ? "error " : "set ") << static_cast<int>(call.control)
         << " \"" << text << '"';
}

WindowCall set(ControlId control, std::wstring text) {
    return {WindowCall::SetText, control, std::move(text)};
}
// An error belongs to no control, so RunButton merely fills the field. Expected and recorded
// errors are both built here, which makes two of them equal exactly when their messages are equal.
WindowCall error(std::wstring_view message) {
    return {WindowCall::Error, ControlId::RunButton, std::wstring(message)};
}

// A window that keeps its texts, records every call and answers the file dialogs from queues
// (an empty queue answers as a cancel).
class FakeWindow : public WindowOperations {
public:
    // Starts from the texts of the control table, as text() uses at(), which throws for a control
    // without an entry.
    FakeWindow() {
        for (const ControlRow& row : controlTable)
            texts[row.id] = std::wstring(row.text);
    }

    void setText(ControlId control, std::wstring_view text) override {
        texts[control] = std::wstring(text);
        // Recorded after the text is stored. Tests that write to `texts` directly leave no call
        // behind, so they can prepare a panel and still expect an empty list.
        calls.push_back(set(control, std::wstring(text)));
    }
    std::wstring text(ControlId control) const override { return texts.at(control); }
    void showError(std::wstring_view message) override { calls.push_back(error(message)); }
    std::optional<QString> chooseInputPath() override { return nextAnswer(inputPaths); }
    std::optional<QString> chooseOutputPath() override { return nextAnswer(outputPaths); }

    std::map<ControlId, std::wstring> texts;
    std::vector<WindowCall> calls;
    std::deque<std::optional<QString>> inputPaths;
    std::deque<std::optional<QString>> outputPaths;
};

// The panel texts expected for the cycle file, whose LF line ends become CR LF in the panels.
const std::wstring cycleInput = L"1 2 k1\r\n2 1 k-1\r\n2 3 k2\r\n3 2 k-2\r\n3 1 k3\r\n1 3 k-3\r\n";
// Row i, column j holds the number of the link between states i and j, 0 where there is none. The
// links count along the rows: 1-2 is link 1, 1-3 is link 2 and 2-3 is link 3, hence the symmetric
// matrix.
const std::wstring cycleLinks = L"0 1 2 \r\n1 0 3 \r\n2 3 0 \r\n";
// Row i, column j holds the constant of the step from i to j, so the file's line "1 3 k-3" stands
// in the first row, third column, and "3 1 k3" in the third row, first column.
const std::wstring cycleKinetic = L"0 k1 k-3 \r\nk-1 0 k2 \r\nk3 k-2 0 \r\n";
// Each row names the links of one pattern. Three states need two links to hang together, and each
// of the three pairs of the cycle's links does that.
const std::wstring cyclePatterns = L"1 2 \r\n1 3 \r\n2 3 \r\n";

class CommandsTest : public testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test works with a folder
    // that was not made.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // Binary mode keeps the bytes as given. The stream is a temporary that closes at the end of
    // its statement, so the file is complete before its path is returned.
    QString write(const QString& name, const std::string& bytes) {
        const QString path = dir.filePath(name);
        std::ofstream(QFile::encodeName(path).toStdString(), std::ios::binary) << bytes;
        return path;
    }
    QString writeCycle() {
        return write("three_state_cycle.txt",
                     "1 2 k1\n2 1 k-1\n2 3 k2\n3 2 k-2\n3 1 k3\n1 3 k-3\n");
    }
    // A file that cannot be opened reads as an empty string, so a test that expects "" does not
    // show by itself that the file exists.
    static std::string readBytes(const QString& path) {
        std::ifstream in(QFile::encodeName(path).toStdString(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // The path goes into the queue first, since openCommand asks the window for it while it runs.
    void open(const QString& path) {
        window.inputPaths.push_back(path);
        openCommand(window, workspace);
    }
    // Opens and runs the cycle, then forgets the calls.
    void openAndRunCycle() {
        open(writeCycle());
        runCommand(window, workspace);
        window.calls.clear();
    }

    QTemporaryDir dir;
    FakeWindow window;
    Workspace workspace;
};

TEST_F(CommandsTest, OpenSetsTheLabelThenTheModelPanelsThenClearsTheRun) {
    open(writeCycle());
    const std::vector<WindowCall> expected{
        set(ControlId::InputFileLabel, L"Input File: three_state_cycle"),
        set(ControlId::InputPanel, cycleInput),
        set(ControlId::LinkMatrixPanel, cycleLinks),
        set(ControlId::KineticMatrixPanel, cycleKinetic),
        set(ControlId::PatternPanel, L""),
        set(ControlId::PatternListLabel, L"The Pattern List: "),
    };
    EXPECT_EQ(window.calls, expected);
    EXPECT_EQ(workspace.transitionList.size(), 6u);
    EXPECT_EQ(workspace.linkMatrix.size(), 3u);
}

TEST_F(CommandsTest, CancelledOpenChangesNothing) {
    openAndRunCycle();
    // Copies, not references, so that the later comparison is with the state before the command.
    const auto textsBefore = window.texts;
    const auto linksBefore = workspace.linkMatrix;
    openCommand(window, workspace); // no path queued: the user cancels
    EXPECT_TRUE(window.calls.empty());
    EXPECT_EQ(window.texts, textsBefore);
    EXPECT_EQ(workspace.linkMatrix, linksBefore);
    EXPECT_EQ(workspace.patternGenerator.patternCount(), 3);
}

TEST_F(CommandsTest, RejectedFileNamesItselfAndKeepsThePreviousModel) {
    openAndRunCycle();
    const auto textsBefore = window.texts;
    // The third line begins with a letter where a state number belongs. The two good lines before
    // it must not reach the model either.
    open(write("bad.txt", "1 2 a\n2 1 b\nx 3 c\n3 1 d\n"));
    const std::vector<WindowCall> expected{set(ControlId::InputFileLabel, L"Input File: bad"),
                                           error(L"Invalid Input File")};
    EXPECT_EQ(window.calls, expected);
    auto textsAfter = textsBefore;
    // The label is the one text that a rejected file changes: it names the file that was tried,
    // while the panels go on showing the cycle.
    textsAfter[ControlId::InputFileLabel] = L"Input File: bad";
    EXPECT_EQ(window.texts, textsAfter);

    // Run still works on the cycle.
    window.calls.clear();
    runCommand(window, workspace);
    // Of the three calls, the first two can be compared whole. They show that the patterns come
    // from the cycle and not from the rejected file.
    ASSERT_EQ(window.calls.size(), 3u);
    EXPECT_EQ(window.calls[0], set(ControlId::PatternListLabel, L"The Pattern List: 3"));
    EXPECT_EQ(window.calls[1], set(ControlId::PatternPanel, cyclePatterns));
}

TEST_F(CommandsTest, StateNumberTooLargeIsRejected) {
    // The number does not fit in 32 bits, whose largest signed value is 2147483647. It has to be
    // refused and not cut down to some smaller state number.
    open(write("huge.txt", "1 99999999999 k1\n"));
    EXPECT_EQ(window.calls.back(), error(L"Invalid Input File"));
    EXPECT_TRUE(workspace.linkMatrix.empty());
}

// The window keeps the numbered format: a reaction file is an Invalid Input File there, and the
// numbered lines it converts to (lorimel-cli --show mechanism) open as the hand-written twin.
TEST_F(CommandsTest, AReactionFileIsInvalidButItsNumberedLinesOpen) {
    // States are numbered as they appear: E is 1, EA 2, EAB 3 and EQ 4. The free species
    // multiplies the constant of the step that binds it, so "E + A <=> EA : k1 k2" becomes "1 2
    // k1*A" and "2 1 k2", and the last line becomes "4 1 k7" and "1 4 k8*Q".
    const std::string reactions = "# ordered bi-bi\n"
                                  "E + A <=> EA    : k1 k2\n"
                                  "EA + B <=> EAB  : k3 k4\n"
                                  "EAB <=> EQ + P  : k5 k6\n"
                                  "EQ <=> E + Q    : k7 k8\n";
    open(write("reactions.txt", reactions));
    EXPECT_EQ(window.calls.back(), error(L"Invalid Input File"));
    EXPECT_TRUE(workspace.linkMatrix.empty());

    std::string converted;
    for (const std::string& line : readMechanismText(reactions).lines)
        converted += line + "\n";
    open(write("converted.txt", converted));
    const auto fromConversion = window.texts;
    open(write("twin.txt", "1 2 k1*A\n2 1 k2\n2 3 k3*B\n3 2 k4\n3 4 k5\n4 3 k6*P\n4 1 k7\n1 4 "
                           "k8*Q\n"));
    auto fromTwin = window.texts;
    // The files have different names, so the label is made equal before all the other texts are
    // compared.
    fromTwin[ControlId::InputFileLabel] = L"Input File: converted";
    EXPECT_EQ(fromConversion, fromTwin);
    EXPECT_EQ(workspace.linkMatrix.size(), 4u);
}

TEST_F(CommandsTest, UnreadableAndEmptyFilesOpenAsNoModel) {
    struct Case {
        const char* what;
        QString path;
        std::wstring label;
    };
    const Case cases[] = {
        {"missing file", dir.filePath("missing.txt"), L"Input File: missing"},
        {"empty file", write("empty.txt", ""), L"Input File: empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case begins with a loaded and run cycle, so the empty texts expected below show
        // that the old model was really cleared. The equations panel is not among the calls: its
        // script stays.
        openAndRunCycle();
        open(c.path);
        const std::vector<WindowCall> expected{
            set(ControlId::InputFileLabel, c.label),
            set(ControlId::InputPanel, L""),
            set(ControlId::LinkMatrixPanel, L""),
            set(ControlId::KineticMatrixPanel, L""),
            set(ControlId::PatternPanel, L""),
            set(ControlId::PatternListLabel, L"The Pattern List: "),
        };
        EXPECT_EQ(window.calls, expected);
        window.calls.clear();
        // Opening such a file reports no error by itself. The missing model shows when the user
        // runs it.
        runCommand(window, workspace);
        EXPECT_EQ(window.calls, std::vector<WindowCall>{error(L"No File Selected")});
    }
}

TEST_F(CommandsTest, RunWithoutModelSaysNoFileSelectedAndChangesNothing) {
    const auto textsBefore = window.texts;
    runCommand(window, workspace);
    EXPECT_EQ(window.calls, std::vector<WindowCall>{error(L"No File Selected")});
    EXPECT_EQ(window.texts, textsBefore);
}

TEST_F(CommandsTest, RunSetsCountPatternsAndScriptInThatOrder) {
    open(writeCycle());
    window.calls.clear();
    runCommand(window, workspace);
    ASSERT_EQ(window.calls.size(), 3u);
    EXPECT_EQ(window.calls[0], set(ControlId::PatternListLabel, L"The Pattern List: 3"));
    EXPECT_EQ(window.calls[1], set(ControlId::PatternPanel, cyclePatterns));
    // The script is long, so the test checks its control, its number of lines and its end instead
    // of the whole text. F(3) belongs to the last of the three states.
    const std::wstring& script = window.calls[2].text;
    EXPECT_EQ(window.calls[2].control, ControlId::EquationsPanel);
    EXPECT_EQ(std::count(script.begin(), script.end(), L'\n'), 21);
    EXPECT_TRUE(script.ends_with(L"F(3) = E(3)/D; \r\n"));

    // A second Run gives the same texts.
    const std::vector<WindowCall> first = window.calls;
    // The first calls were copied above, since clearing the list would lose them. Equal calls show
    // that a run leaves nothing in the workspace that changes the next one.
    window.calls.clear();
    runCommand(window, workspace);
    EXPECT_EQ(window.calls, first);
}

TEST_F(CommandsTest, OpenAfterRunKeepsTheScriptForSave) {
    openAndRunCycle();
    // The equations panel is what saveCommand writes, so opening another file must leave the last
    // script there although the pattern panel and its count are emptied.
    const std::wstring script = window.texts[ControlId::EquationsPanel];
    open(write("two.state.txt", "1 2 k1\n2 1 k-1\n"));
    EXPECT_EQ(window.texts[ControlId::EquationsPanel], script);
    EXPECT_EQ(window.texts[ControlId::PatternPanel], L"");
    EXPECT_EQ(window.texts[ControlId::PatternListLabel], L"The Pattern List: ");
    EXPECT_EQ(window.texts[ControlId::InputFileLabel], L"Input File: two.state");
    EXPECT_EQ(window.texts[ControlId::LinkMatrixPanel], L"0 1 \r\n1 0 \r\n");
    EXPECT_EQ(window.texts[ControlId::KineticMatrixPanel], L"0 k1 \r\nk-1 0 \r\n");
}

TEST_F(CommandsTest, RunOutOfMemorySaysSoAndChangesNothing) {
    openAndRunCycle();
    // Every pair of thirty states joined both ways: 30^28 patterns, far beyond any memory.
    std::string lines;
    // Two nested loops write 30 * 29 = 870 lines. They all use the name k, as the number of
    // patterns depends on the links and not on the constants.
    for (int i = 1; i <= 30; ++i)
        for (int j = 1; j <= 30; ++j)
            if (i != j)
                lines += std::to_string(i) + ' ' + std::to_string(j) + " k\n";
    open(write("complete.txt", lines));
    window.calls.clear();
    const auto textsBefore = window.texts;
    runCommand(window, workspace);
    EXPECT_EQ(window.calls, std::vector<WindowCall>{error(L"Not Enough Memory")});
    EXPECT_EQ(window.texts, textsBefore);
    // The generator still holds the cycle's three patterns, although the workspace already has the
    // new model: the failed run must not leave half a result.
    EXPECT_EQ(workspace.patternGenerator.patternCount(), 3);
}

TEST_F(CommandsTest, CancelledSaveWritesNothing) {
    openAndRunCycle();
    saveCommand(window);
    EXPECT_TRUE(window.calls.empty());
    // The folder still lists the input file alone, so the cancelled save left no output and no
    // temporary file.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files) == QStringList{"three_state_cycle.txt"});
}

TEST_F(CommandsTest, SaveWritesTheEquationsPanelWithTextModeLineEnds) {
    // The character U+00E9 is saved as the single byte E9. As in text mode, each LF gets a CR
    // before it, and the panel's CR LF already has one, so it is written as CR CR LF.
    window.texts[ControlId::EquationsPanel] = L"K(1) = caf\u00e9;\r\nF(2) = E(2)/D; \r\n";
    const QString path = dir.filePath("out.txt");
    window.outputPaths.push_back(path);
    saveCommand(window);
    EXPECT_TRUE(window.calls.empty());
    EXPECT_EQ(readBytes(path), "K(1) = caf\xe9;\r\r\nF(2) = E(2)/D; \r\r\n");
}

// No script has been made yet, so the equations panel is empty. Saving it is still a valid save:
// it replaces the old contents with nothing and reports no error.
TEST_F(CommandsTest, SaveBeforeRunEmptiesTheFile) {
    const QString path = write("out.txt", "old contents");
    window.outputPaths.push_back(path);
    saveCommand(window);
    EXPECT_TRUE(window.calls.empty());
    EXPECT_EQ(readBytes(path), "");
}

TEST_F(CommandsTest, SaveToAPlaceThatCannotBeWrittenSaysInvalidOutputFile) {
    openAndRunCycle();
    const QString regularFile = write("plain.txt", "a file, not a folder");
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    // Three ways for the path itself to fail, none of which depends on permissions, so the test
    // holds for root too.
    const QString targets[] = {
        dir.filePath("folder"),          // a directory
        dir.filePath("missing/out.txt"), // a folder that does not exist
        regularFile + "/out.txt",        // a parent that is a regular file
    };
    for (const QString& target : targets) {
        SCOPED_TRACE(target.toStdString());
        window.calls.clear();
        window.outputPaths.push_back(target);
        saveCommand(window);
        EXPECT_EQ(window.calls, std::vector<WindowCall>{error(L"Invalid Output File")});
    }
    // The last target used this file as if it were a folder, and its contents must have survived
    // that.
    EXPECT_EQ(readBytes(regularFile), "a file, not a folder");
}

TEST_F(CommandsTest, SaveIntoAReadOnlyFolderKeepsTheOldFile) {
    // Permission bits do not hold root back, so the save would succeed and the test would prove
    // nothing.
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    const QString path = write("out.txt", "old contents");
    // The folder loses its write permission, while out.txt keeps its own. No file can then be
    // created or renamed in the folder, though the old file could be overwritten in place; the
    // test asks for an error and the old bytes.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    window.texts[ControlId::EquationsPanel] = L"new\r\n";
    window.outputPaths.push_back(path);
    saveCommand(window);
    // Given back before the checks, so that the temporary folder can be removed at the end however
    // they turn out.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(window.calls, std::vector<WindowCall>{error(L"Invalid Output File")});
    EXPECT_EQ(readBytes(path), "old contents");
}

TEST_F(CommandsTest, SaveThatRunsOutOfDiskKeepsTheOldFile) {
    // A file-size limit makes writes fail as a full disk does, for root as well.
    openAndRunCycle();
    const QString path = write("out.txt", "old contents");
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // Going over the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write fails with an error that the save can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Far fewer bytes than the cycle's script of 21 lines, so the write breaks off. Only the soft
    // limit is lowered, because a process without privileges may raise that one again up to the
    // hard limit.
    small.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &small);
    window.outputPaths.push_back(path);
    saveCommand(window);
    // The limit holds for the whole process, so it is lifted before the checks, whose output may
    // go to a file as well.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_EQ(window.calls, std::vector<WindowCall>{error(L"Invalid Output File")});
    EXPECT_EQ(readBytes(path), "old contents");
    // Besides the old contents, the list of files must be unchanged: a failed save leaves no
    // partly written file in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              (QStringList{"out.txt", "three_state_cycle.txt"}));
}

} // namespace
} // namespace lorimel

namespace lorimel {
namespace {

// Takes the window, the workspace and the helpers from CommandsTest and adds the parameter, so the
// hostile files pass through the same open and run as the ordinary ones.
class HostileOpen : public CommandsTest, public testing::WithParamInterface<HostileMechanism> {};

// Each hostile file ends with its defined message or result, and a rejected one leaves the
// previous model and panels in force.
TEST_P(HostileOpen, EndsWithItsDefinedResult) {
    openAndRunCycle();
    const auto textsBefore = window.texts;
    const QByteArray content = GetParam().content();
    open(write("hostile.txt", content.toStdString()));

    switch (GetParam().outcome) {
    case HostileOutcome::InvalidInputFile: {
        // The comparison is made before any run, so it holds just the two calls of the open: the
        // label, then the error.
        EXPECT_EQ(window.calls,
                  (std::vector<WindowCall>{set(ControlId::InputFileLabel, L"Input File: hostile"),
                                           error(L"Invalid Input File")}));
        auto expected = textsBefore;
        expected[ControlId::InputFileLabel] = L"Input File: hostile";
        EXPECT_EQ(window.texts, expected);
        // Three states, as in the cycle: the rejected file has not touched the model.
        EXPECT_EQ(workspace.linkMatrix.size(), 3u);
        break;
    }
    // The file opens without a usable model, so the message comes from the run. The calls of the
    // open are dropped first to leave that message alone in the list.
    case HostileOutcome::NoFileSelected:
        window.calls.clear();
        runCommand(window, workspace);
        EXPECT_EQ(window.calls, std::vector<WindowCall>{error(L"No File Selected")});
        break;
    // These files are odd but valid. A part of the script that is typical of the case is looked
    // for, not the whole text.
    case HostileOutcome::Script:
        runCommand(window, workspace);
        EXPECT_NE(window.texts[ControlId::EquationsPanel].find(
                      QString::fromLatin1(GetParam().scriptContains).toStdWString()),
                  std::wstring::npos);
        break;
    }
}

// Makes one test for each mechanism of the shared list, so a new entry there is tested here
// without a change to this code.
INSTANTIATE_TEST_SUITE_P(Files, HostileOpen, testing::ValuesIn(hostileMechanisms()), CaseName());

} // namespace
} // namespace lorimel
