#pragma once

#include <string_view>

namespace lorimel {

class WindowOperations;
struct Workspace;

// The messages of the error box.
inline constexpr std::wstring_view invalidInputFileMessage = L"Invalid Input File";
inline constexpr std::wstring_view noFileSelectedMessage = L"No File Selected";
inline constexpr std::wstring_view invalidOutputFileMessage = L"Invalid Output File";
inline constexpr std::wstring_view notEnoughMemoryMessage = L"Not Enough Memory";

// Open: lets the user choose a mechanism file, names it in the Input File label and, when the
// file is accepted, replaces the model and shows it in the Input, Link Matrix and Kinetic Matrix
// panels, emptying the results of the last Run. A rejected file shows "Invalid Input File" and
// leaves the model and the panels as they were.
void openCommand(WindowOperations& window, Workspace& workspace);

// Run: enumerates the patterns of the model and shows their count, the patterns and the
// expression script. Without a model it shows "No File Selected"; when memory runs out it shows
// "Not Enough Memory"; either way nothing changes. The window shows itself busy while the Run
// computes. A mechanism with steps listed one way only, or with rate-constant names MATLAB
// cannot run, then gets the Run notice; asked to, Run puts the complete equations of the
// directed trees into the Equations panel.
void runCommand(WindowOperations& window, Workspace& workspace);

// Save: lets the user choose a file and writes the Equations panel's text into it. A file that
// cannot be written shows "Invalid Output File" and an existing file stays as it was.
void saveCommand(WindowOperations& window);

} // namespace lorimel
