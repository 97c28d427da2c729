// The script as lorimel-cli streams it, against the text the window gets.
#include "tests/common/ladder_mechanism.h"

#include "app/script_file.h"
#include "app/window_text.h"
#include "cli/derive_command.h"
#include "model/mechanism_reader.h"
#include "session/mechanism_session.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

namespace lorimel {
namespace {

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct StreamCase {
    const char* name;
    std::string mechanism;
};

void PrintTo(const StreamCase& value, std::ostream* out) {
    *out << value.name;
}

class ScriptStream : public testing::TestWithParam<StreamCase> {
protected:
    // A folder of each test's own: tests of the same case run side by side under ctest -j.
    void SetUp() override {
        std::string pattern = testing::TempDir() + "lorimel_stream_XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        mechanismPath = folder + "/mechanism.txt";
        outputPath = folder + "/script.m";
        std::ofstream(mechanismPath, std::ios::binary) << GetParam().mechanism;
    }
    void TearDown() override {
        std::remove(mechanismPath.c_str());
        std::remove(outputPath.c_str());
        rmdir(folder.c_str());
    }

    // The script the window's Run shows for the mechanism.
    std::string windowScript() const {
        Workspace workspace;
        openMechanism(workspace, splitMechanismLines(GetParam().mechanism));
        return runMechanism(workspace).script;
    }

    std::string folder;
    std::string mechanismPath;
    std::string outputPath;
};

TEST_P(ScriptStream, PrintsTheWindowsScript) {
    cli::CliOptions options;
    options.mechanismPath = QString::fromStdString(mechanismPath);
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    ASSERT_EQ(cli::deriveCommand(options, out, err), cli::exitSuccess);
    std::string printed;
    std::rewind(out);
    for (int c = std::fgetc(out); c != EOF; c = std::fgetc(out))
        printed.push_back(static_cast<char>(c));
    std::fclose(out);
    std::fclose(err);
    EXPECT_EQ(printed, windowScript());
}

TEST_P(ScriptStream, SavesWhatTheWindowSaves) {
    cli::CliOptions options;
    options.mechanismPath = QString::fromStdString(mechanismPath);
    options.outputPath = QString::fromStdString(outputPath);
    ASSERT_EQ(cli::deriveCommand(options, stdout, stderr), cli::exitSuccess);
    // The window's Save writes the panel's text, the script's bytes widened once, as bytes.
    const std::string windowPath = folder + "/window.m";
    ASSERT_TRUE(writeScriptBytes(QString::fromStdString(windowPath),
                                 textBytes(widenBytes(windowScript()))));
    const std::string windowSaved = readBytes(windowPath);
    std::remove(windowPath.c_str());
    EXPECT_EQ(readBytes(outputPath), windowSaved);
}

INSTANTIATE_TEST_SUITE_P(
    Mechanisms, ScriptStream,
    testing::Values(StreamCase{"Cycle", "1 2 k1\n2 1 k-1\n2 3 k2\n3 2 k-2\n3 1 k3\n1 3 k-3\n"},
                    StreamCase{"OneWay", "1 2 k1\n2 3 k2\n3 2 k-2\n"},
                    StreamCase{"OneState", "1 1 k\n"}, StreamCase{"GapInStates", "1 3 a\n3 1 b\n"},
                    // Enough pattern-state pairs for several threads and pieces per line.
                    StreamCase{"Ladder", ladderMechanism(8)}),
    [](const auto& param) { return std::string(param.param.name); });

} // namespace
} // namespace lorimel
