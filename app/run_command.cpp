#include "commands.h"

#include "session/mechanism_session.h"
#include "window_operations.h"
#include "window_text.h"

#include <new>

namespace lorimel {

void runCommand(WindowOperations& window, Workspace& workspace) {
    if (!hasModel(workspace)) {
        window.showError(noFileSelectedMessage);
        return;
    }
    RunTexts texts;
    try {
        texts = runMechanism(workspace);
    } catch (const std::bad_alloc&) {
        // runMechanism left the workspace as it was; the panels still match it.
        window.showError(notEnoughMemoryMessage);
        return;
    }
    window.setText(ControlId::PatternListLabel, widenBytes(texts.count));
    window.setText(ControlId::PatternPanel, widenBytes(texts.patterns));
    window.setText(ControlId::EquationsPanel, widenBytes(texts.script));
}

} // namespace lorimel
