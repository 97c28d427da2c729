#pragma once

#include "control_id.h"

#include <array>
#include <string_view>

namespace lorimel {

enum class ControlKind { PushButton, Label, Panel };

// Where a label puts its text: at the top left, or at the left and centred vertically.
enum class LabelPlacement { TopLeft, CentredVertically };

struct ControlRow {
    ControlKind kind;
    ControlId id;
    std::wstring_view text;
    int left;
    int top;
    int width;
    int height;
    LabelPlacement placement;
};

// The main window's controls in the order they are created, in pixels of the client area.
inline constexpr std::array controlTable{
    ControlRow{ControlKind::PushButton, ControlId::OpenButton, L"Open", 10, 40, 75, 24,
               LabelPlacement::TopLeft},
    ControlRow{ControlKind::PushButton, ControlId::RunButton, L"Run", 10, 300, 100, 24,
               LabelPlacement::TopLeft},
    ControlRow{ControlKind::Label, ControlId::PatternListLabel, L"The Pattern List", 590, 10, 175,
               20, LabelPlacement::TopLeft},
    ControlRow{ControlKind::Panel, ControlId::PatternPanel, L"", 590, 40, 175, 200,
               LabelPlacement::TopLeft},
    ControlRow{ControlKind::Label, ControlId::LinkMatrixHeading, L"Link Matrix", 220, 10, 175, 20,
               LabelPlacement::CentredVertically},
    ControlRow{ControlKind::Panel, ControlId::LinkMatrixPanel, L"", 220, 40, 175, 200,
               LabelPlacement::TopLeft},
    ControlRow{ControlKind::Panel, ControlId::KineticMatrixPanel, L"", 405, 40, 175, 200,
               LabelPlacement::TopLeft},
    ControlRow{ControlKind::Label, ControlId::EquationsHeading, L"Equations", 220, 270, 175, 20,
               LabelPlacement::CentredVertically},
    ControlRow{ControlKind::Panel, ControlId::EquationsPanel, L"", 220, 300, 545, 200,
               LabelPlacement::TopLeft},
    ControlRow{ControlKind::Label, ControlId::KineticMatrixHeading, L"Kinetic Matrix", 405, 10, 175,
               20, LabelPlacement::CentredVertically},
    ControlRow{ControlKind::Label, ControlId::InputFileLabel, L"Input File: ", 10, 10, 175, 20,
               LabelPlacement::CentredVertically},
    ControlRow{ControlKind::Panel, ControlId::InputPanel, L"", 10, 70, 175, 200,
               LabelPlacement::TopLeft},
    ControlRow{ControlKind::PushButton, ControlId::SaveButton, L"Save", 690, 270, 75, 24,
               LabelPlacement::TopLeft},
};

// The main window's outer size, its frame included.
inline constexpr int windowOuterWidth = 785;
inline constexpr int windowOuterHeight = 560;

// The divider between the left column and the rest: one pixel wide, from the top of the client
// area down.
inline constexpr int dividerX = 205;
inline constexpr int dividerLength = 560;

} // namespace lorimel
