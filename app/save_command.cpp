/*
 * Asks for a path and writes the bytes of the Equations panel there; a cancelled choice ends
 * quietly, while a failed write and an exception lead to the same message.
 */
#include "commands.h"

#include "script_file.h"
#include "window_operations.h"

#include <QString>

#include <exception>

namespace lorimel {

void saveCommand(WindowOperations& window) {
    const std::optional<QString> path = window.chooseOutputPath();
    if (!path)
        return;
    bool saved = false;
    try {
        saved = writeScriptBytes(*path, window.panelBytes(ControlId::EquationsPanel));
    } catch (const std::exception&) {
        saved = false;
    }
    if (!saved)
        window.showError(invalidOutputFileMessage);
}

} // namespace lorimel
