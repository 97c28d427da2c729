/*
 * Routes panel bytes through the virtual setText and text by default.
 */
#include "window_operations.h"

#include "window_text.h"

namespace lorimel {

void WindowOperations::setPanelBytes(ControlId control, std::string bytes) {
    const std::wstring text = widenBytes(bytes);
    // Frees the byte buffer before setText runs; clear() would keep its capacity.
    bytes = std::string();
    setText(control, text);
}

std::string WindowOperations::panelBytes(ControlId control) const {
    return textBytes(text(control));
}

} // namespace lorimel
