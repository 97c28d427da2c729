/*
 * Runs the mechanism of the workspace and moves the results into the window's panels, with the
 * window marked busy by a scope object. If the run leads to a notice and the user asks there for
 * the complete equations, a second computation replaces the text of the Equations panel. When
 * memory runs out in either computation, an error message is shown and the panels keep what they
 * had.
 */
#include "commands.h"

#include "run_notice.h"
#include "session/directed_session.h"
#include "session/mechanism_session.h"
#include "window_operations.h"
#include "window_run.h"
#include "window_text.h"

#include <new>

namespace lorimel {

namespace {

// Shows the window busy while it lives, or until done.
class BusyWindow {
public:
    explicit BusyWindow(WindowOperations& window) : window_(window) { window_.setBusy(true); }
    ~BusyWindow() { done(); }
    BusyWindow(const BusyWindow&) = delete;
    BusyWindow& operator=(const BusyWindow&) = delete;

    // busy_ lets this be called early and again by the destructor, with setBusy(false) sent once.
    void done() {
        if (busy_)
            window_.setBusy(false);
        busy_ = false;
    }

private:
    WindowOperations& window_;
    bool busy_ = true;
};

// Puts the complete equations of the directed trees into the Equations panel.
void showDirectedScript(WindowOperations& window, const Workspace& workspace) {
    BusyWindow busy(window);
    std::string script;
    try {
        script = directedScript(workspace);
    } catch (const std::bad_alloc&) {
        // Ended before the message, so that the window is not still marked busy while the user
        // reads it.
        busy.done();
        window.showError(notEnoughMemoryMessage);
        return;
    }
    window.setPanelBytes(ControlId::EquationsPanel, std::move(script));
}

} // namespace

void runCommand(WindowOperations& window, Workspace& workspace) {
    if (!hasModel(workspace)) {
        window.showError(noFileSelectedMessage);
        return;
    }
    BusyWindow busy(window);
    RunTexts ran;
    try {
        ran = runMechanismInWindow(workspace);
    } catch (const std::bad_alloc&) {
        // runMechanismInWindow left the workspace as it was; the panels still match it.
        busy.done();
        window.showError(notEnoughMemoryMessage);
        return;
    }
    window.setText(ControlId::PatternListLabel, widenBytes(ran.count));
    window.setPanelBytes(ControlId::PatternPanel, std::move(ran.patterns));
    window.setPanelBytes(ControlId::EquationsPanel, std::move(ran.script));
    const RunNotice notice = runNotice(workspace);
    // The notice waits for the user, and showDirectedScript marks the window busy for itself, so
    // this period must end here.
    busy.done();
    // A notice of name problems alone has no equations to complete, hence the second test after
    // the answer.
    if (!notice.empty() && window.showRunNotice(notice) && notice.incomplete())
        showDirectedScript(window, workspace);
}

} // namespace lorimel
