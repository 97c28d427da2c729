#pragma once

namespace lorimel {

// The ids of the main window's controls. The buttons' ids are also the commands they send.
enum class ControlId : int {
    RunButton = 0,
    OpenButton = 1,
    EquationsPanel = 3,
    PatternPanel = 4,
    LinkMatrixPanel = 5,
    KineticMatrixPanel = 6,
    PatternListLabel = 7,
    LinkMatrixHeading = 8,
    KineticMatrixHeading = 9,
    InputFileLabel = 10,
    InputPanel = 13,
    EquationsHeading = 14,
    SaveButton = 15,
};

} // namespace lorimel
