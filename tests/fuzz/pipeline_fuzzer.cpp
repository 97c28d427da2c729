// libFuzzer target over the whole derivation: read, parse, number, lay out, generate, write the
// script, every panel text and the saved file's bytes, write the directed script, the script in
// every other language and the compact script. The generator is checked against the literal
// merge algorithm. The input is also read back through InputFile within a limit, and the saved
// script written through ScriptFileSink onto a target of a kind the input chooses (a new or
// existing file, a long or non-UTF-8 name, a folder, a socket, a FIFO, links, a device when run
// as root), all in a temporary folder of the fuzzer's own. Any crash, sanitizer report or broken
// invariant is a finding.
#include "app/window_text.h"
#include "expressions/printers/compact_script.h"
#include "expressions/printers/latex_printer.h"
#include "expressions/printers/matlab_printer.h"
#include "expressions/printers/python_printer.h"
#include "expressions/printers/sympy_printer.h"
#include "model/input_file.h"
#include "model/matrices.h"
#include "model/mechanism_reader.h"
#include "model/memory_budget.h"
#include "model/transition_parser.h"
#include "patterns/merge_patterns.h"
#include "session/directed_session.h"
#include "session/mechanism_session.h"
#include "session/panel_texts.h"
#include "session/saved_script_bytes.h"
#include "session/script_file_sink.h"

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Bounds that keep each input quick: the pattern enumeration is exponential in the states.
constexpr std::int32_t maxStates = 7;
constexpr std::size_t maxLines = 32;

void require(bool condition) {
    if (!condition)
        std::abort();
}

// The fuzzer's own folder, made once, emptied after every input.
const std::string& scratchFolder() {
    static const std::string folder = [] {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base != nullptr ? base : "/tmp") + "/lorimel_fuzz_XXXXXX";
        require(mkdtemp(pattern.data()) != nullptr);
        std::signal(SIGPIPE, SIG_IGN);
        return pattern;
    }();
    // Empty between inputs, the folder goes when the fuzzer ends.
    static const bool removedAtExit = std::atexit([] { rmdir(scratchFolder().c_str()); }) == 0;
    require(removedAtExit);
    return folder;
}

std::vector<std::string> entries(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    for (dirent* entry = readdir(dir); entry != nullptr; entry = readdir(dir))
        if (std::string_view(entry->d_name) != "." && std::string_view(entry->d_name) != "..")
            names.emplace_back(entry->d_name);
    closedir(dir);
    return names;
}

void removeAll(const std::string& folder) {
    for (const std::string& name : entries(folder)) {
        const std::string path = folder + '/' + name;
        struct stat status {};
        if (lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
            rmdir(path.c_str());
        else
            unlink(path.c_str());
    }
}

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

mode_t kindOf(const std::string& path) {
    struct stat status {};
    return lstat(path.c_str(), &status) == 0 ? status.st_mode & S_IFMT : 0;
}

// A file name from the input's bytes: any byte but '/' and NUL, up to 255 bytes.
std::string nameFrom(std::string_view bytes, std::size_t length) {
    std::string name = "o";
    for (std::size_t k = 0; name.size() < length && k < bytes.size(); ++k)
        name += bytes[k] == '/' || bytes[k] == '\0' ? 'x' : bytes[k];
    name.resize(std::max<std::size_t>(length, 1), 'n');
    return name;
}

enum class Target {
    New,
    Existing,
    LongName,
    Folder,
    Socket,
    Fifo,
    LinkToFile,
    LinkToFolder,
    Device,
    Abandoned,
    Count
};

// Saves `script` onto a target of the kind that `choice` picks and checks that a file is
// replaced only whole, a FIFO or device is written into, anything else refused unchanged, and no
// temporary file stays.
void saveOnto(std::uint8_t choice, std::string_view nameBytes, const std::string& script) {
    const std::string& folder = scratchFolder();
    const auto target = static_cast<Target>(choice % static_cast<unsigned>(Target::Count));
    const std::string name =
        nameFrom(nameBytes, target == Target::LongName ? 255 : 1 + choice / 16);
    const std::string path = folder + '/' + name;
    std::string saved;
    lorimel::appendSavedBytes(saved, script);
    switch (target) {
    case Target::Existing:
    case Target::LongName:
    case Target::Abandoned:
        std::ofstream(path, std::ios::binary) << "old";
        break;
    case Target::Folder:
        mkdir(path.c_str(), 0700);
        break;
    case Target::Socket: {
        const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (path.size() < sizeof address.sun_path) {
            path.copy(address.sun_path, sizeof address.sun_path - 1);
            bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        }
        close(socket);
        break;
    }
    case Target::Fifo:
        mkfifo(path.c_str(), 0600);
        break;
    case Target::LinkToFile:
        std::ofstream(path + ".file", std::ios::binary) << "old";
        symlink((path + ".file").c_str(), path.c_str());
        break;
    case Target::LinkToFolder:
        mkdir((path + ".dir").c_str(), 0700);
        symlink((path + ".dir").c_str(), path.c_str());
        break;
    case Target::Device:
        mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)); // as /dev/null; root only
        break;
    case Target::New:
    case Target::Count:
        break;
    }
    const mode_t kindBefore = kindOf(path);
    const std::vector<std::string> made = entries(folder);

    std::string received;
    std::thread reader;
    if (kindBefore == S_IFIFO)
        reader = std::thread([&] { received = readBytes(path); });
    bool refused = false;
    try {
        lorimel::ScriptFileSink sink(path);
        constexpr std::size_t blockSize = 4096;
        for (std::size_t start = 0; start < script.size(); start += blockSize)
            sink.write(std::string_view(script).substr(start, blockSize));
        if (target != Target::Abandoned)
            sink.commit();
    } catch (const lorimel::OutputFileRefused&) {
        refused = true;
    } catch (const std::system_error&) {
        refused = true;
    }
    if (reader.joinable())
        reader.join();

    const bool written = kindBefore == 0 || kindBefore == S_IFREG ||
                         (kindBefore == S_IFLNK && target == Target::LinkToFile);
    const bool streamed = kindBefore == S_IFIFO || kindBefore == S_IFCHR;
    if (written && target == Target::Abandoned)
        require(!refused && readBytes(path) == "old");
    else if (written)
        require(!refused && readBytes(path) == saved);
    else if (streamed)
        require(!refused && (kindBefore != S_IFIFO || received == saved));
    else
        require(refused);
    // The kind of node stays (a new name becomes a file); no temporary file is left.
    require(kindOf(path) == (kindBefore == 0 ? S_IFREG : kindBefore));
    std::vector<std::string> after = entries(folder);
    std::vector<std::string> expected = made;
    if (kindBefore == 0)
        expected.push_back(name);
    std::sort(after.begin(), after.end());
    std::sort(expected.begin(), expected.end());
    require(after == expected);
    removeAll(folder);
}

// The input read back from a file within a limit: whole up to it, refused past it.
void readWithin(std::string_view input, std::size_t limit) {
    const std::string path = scratchFolder() + "/input";
    std::ofstream(path, std::ios::binary) << input;
    try {
        lorimel::InputFile file(path, {});
        require(file.readAll(limit, "too large") == input && input.size() <= limit);
    } catch (const lorimel::MemoryBudgetExceeded&) {
        require(input.size() > limit);
    }
    unlink(path.c_str());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lorimel;
    const std::vector<std::string> lines =
        splitMechanismLines(std::string_view(reinterpret_cast<const char*>(data), size));
    if (lines.size() > maxLines)
        return 0;
    try {
        if (stateCount(parseTransitions(lines)) > maxStates)
            return 0;
    } catch (const std::exception&) {
    }

    Workspace workspace;
    OpenTexts opened;
    try {
        opened = openMechanism(workspace, lines);
    } catch (const std::exception&) {
        require(workspace.transitionList.empty() && workspace.linkMatrix.empty());
        return 0;
    }
    require(workspace.linkMatrix.size() == workspace.kineticMatrix.size());
    if (!hasModel(workspace))
        return 0;

    const RunTexts ran = runMechanism(workspace);
    if (workspace.linkMatrix.size() >= 2)
        require(workspace.patternGenerator.patterns() == mergePatterns(workspace.linkMatrix));
    require(ran.script.rfind("function [E F D] = Expression(K)\r\n", 0) == 0);
    require(ran.script.size() >= 2 && ran.script.compare(ran.script.size() - 2, 2, "\r\n") == 0);
    // The window shows the script widened and saves its text as bytes again: the same bytes.
    require(textBytes(widenBytes(ran.script)) == ran.script);
    std::string saved;
    appendSavedBytes(saved, ran.script);
    require(saved.size() == ran.script.size() + static_cast<std::size_t>(std::count(
                                                    ran.script.begin(), ran.script.end(), '\n')));

    const std::string directed = directedScript(workspace);
    require(directed.rfind("function [E F D] = Expression(K)\r\n", 0) == 0);

    // The other languages and the compact shape over the same mechanism.
    const auto n = static_cast<std::int32_t>(workspace.kineticMatrix.size());
    const PythonPrinter python;
    const SympyPrinter sympy;
    const LatexPrinter latex(workspace.transitionList, true);
    const MatlabPrinter split(MatlabPrinter::Shape::Split);
    for (const ScriptPrinter* printer :
         {static_cast<const ScriptPrinter*>(&python), static_cast<const ScriptPrinter*>(&sympy),
          static_cast<const ScriptPrinter*>(&latex), static_cast<const ScriptPrinter*>(&split)}) {
        std::string form;
        StringSink sink(form);
        runMechanismScript(workspace, sink, *printer);
        require(!form.empty() && form.back() == '\n');
    }
    std::string compact;
    StringSink compactSink(compact);
    writeCompactScript(compactSink, workspace.transitionList, n, MatlabPrinter());
    const std::string last = "F(" + std::to_string(n) + ") = E(" + std::to_string(n) + ")/D;\n";
    require(compact.size() >= last.size() &&
            compact.compare(compact.size() - last.size(), last.size(), last) == 0);

    const std::string_view input(reinterpret_cast<const char*>(data), size);
    readWithin(input, size - size % 3);
    saveOnto(data[0], input.substr(1), ran.script);
    return 0;
}
