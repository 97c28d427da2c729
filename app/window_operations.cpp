#include "window_operations.h"

#include "session/panel_texts.h"

namespace lorimel {

void WindowOperations::setPanelBytes(ControlId control, std::string bytes) {
    std::wstring text(bytes.size(), L'\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        text[i] = static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]));
    bytes = std::string();
    setText(control, text);
}

std::string WindowOperations::panelBytes(ControlId control) const {
    return textBytes(text(control));
}

} // namespace lorimel
