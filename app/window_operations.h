#pragma once

#include "control_id.h"

#include <optional>
#include <string>
#include <string_view>

class QString;

namespace lorimel {

struct RunNotice;

// What the Open, Run and Save commands need of the window: the texts of its controls, the error
// box and the two file dialogs. The main window implements it; tests pass a fake.
class WindowOperations {
public:
    virtual ~WindowOperations() = default;

    // Replaces the whole text of a label or panel.
    virtual void setText(ControlId control, std::wstring_view text) = 0;
    // The text last set, exactly as it was set.
    virtual std::wstring text(ControlId control) const = 0;
    // The error box with one message; returns when the user has dismissed it.
    virtual void showError(std::wstring_view message) = 0;
    // The file-open dialog: the chosen path, or nothing when the user cancelled.
    virtual std::optional<QString> chooseInputPath() = 0;
    // The file-save dialog (a name typed without an extension gets ".txt").
    virtual std::optional<QString> chooseOutputPath() = 0;

    // Replaces the whole text of a panel with text given as bytes, each byte the character of
    // its code. Unless a window holds such texts itself, they go through setText.
    virtual void setPanelBytes(ControlId control, std::string bytes);
    // A panel's text as bytes, each character as the byte of its code.
    virtual std::string panelBytes(ControlId control) const;
    // Shows that a Run computes, or that it is done.
    virtual void setBusy(bool) {}
    // The notice after a Run whose equations are incomplete or cannot run; returns whether the
    // user asked for the complete equations. A window without one answers no.
    virtual bool showRunNotice(const RunNotice&) { return false; }

protected:
    WindowOperations() = default;
    WindowOperations(const WindowOperations&) = default;
    WindowOperations& operator=(const WindowOperations&) = default;
};

} // namespace lorimel
