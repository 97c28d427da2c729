#pragma once

#include <QtGlobal>

#include <cstring>

namespace lorimel {

// Whether Qt has somewhere to open a window: an X or Wayland display, or a platform chosen by
// QT_QPA_PLATFORM, or a platform or display named on the command line (-platform, -display).
// A variable set to nothing names none. Without any, QApplication would abort with its platform
// message, so the window programs check first and say so in one line.
inline bool hasDisplay(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "-display") == 0)
            return true;
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

// What a window program says where it has no display, after its name and ": ".
inline constexpr const char* noDisplayProblem =
    "no display to open the window on (DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM are not set)";

} // namespace lorimel
