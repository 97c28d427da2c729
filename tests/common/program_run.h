#pragma once

// Runs a program with arguments given as bytes (the file names of these tests are not all
// UTF-8, which QProcess would re-encode), its standard output and error read through pipes of
// its own.
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace lorimel {
namespace {

struct ProgramRun {
    int exitStatus = -1; // -1 when a signal ended it
    std::string out;
    std::string err;
};

// `childSetup` runs in the child before exec (resource limits, closing a descriptor); `feed`
// runs in the parent once the child has started (writing into a FIFO it waits on).
ProgramRun runProgram(const std::vector<std::string>& arguments,
                      const std::function<void()>& childSetup = {},
                      const std::function<void()>& feed = {}) {
    int out[2];
    int err[2];
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], 1);
        dup2(err[1], 2);
        if (childSetup)
            childSetup();
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    close(err[1]);
    if (feed)
        feed();
    ProgramRun run;
    pollfd pipes[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* texts[2] = {&run.out, &run.err};
    for (int open = 2; open > 0;) {
        if (poll(pipes, 2, -1) < 0)
            break;
        for (int k = 0; k < 2; ++k) {
            if (pipes[k].fd < 0 || pipes[k].revents == 0)
                continue;
            char buffer[65536];
            const ssize_t got = read(pipes[k].fd, buffer, sizeof buffer);
            if (got > 0) {
                texts[k]->append(buffer, static_cast<std::size_t>(got));
            } else {
                close(pipes[k].fd);
                pipes[k].fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    waitpid(child, &status, 0);
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

} // namespace
} // namespace lorimel
