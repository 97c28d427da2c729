// lorimel-cli: the derivation of the window's Open and Run, for scripts and batch work.
#include "argument_bytes.h"
#include "cli_options.h"
#include "derive_command.h"

#include <QCoreApplication>

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace {

// A standard descriptor that the caller closed would go to the next file opened (Qt's event
// descriptor, the mechanism file), and the script with it. Each is held by /dev/null opened
// read-only instead, so that writing to it fails with EBADF.
void holdClosedStandardDescriptors() {
    for (int descriptor = 0; descriptor <= 2; ++descriptor)
        if (::fcntl(descriptor, F_GETFD) == -1)
            ::open("/dev/null", O_RDONLY);
}

} // namespace

int main(int argc, char* argv[]) {
    holdClosedStandardDescriptors();
    QCoreApplication application(argc, argv);
    const lorimel::cli::ParsedCommandLine parsed =
        lorimel::cli::parseCommandLine(lorimel::cli::argumentsKeepingBytes(argc, argv));
    if (!parsed.options) {
        std::FILE* stream = parsed.exitStatus == 0 ? stdout : stderr;
        std::fputs(parsed.message.toLocal8Bit().constData(), stream);
        return parsed.exitStatus;
    }
    return lorimel::cli::deriveCommand(*parsed.options, stdout, stderr);
}
