#pragma once

#include "control_id.h"

#include <optional>
#include <string>
#include <string_view>

class QString;

namespace lorimel {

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

protected:
    WindowOperations() = default;
    WindowOperations(const WindowOperations&) = default;
    WindowOperations& operator=(const WindowOperations&) = default;
};

} // namespace lorimel
