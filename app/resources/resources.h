#pragma once

// The program's resources: the ids, the string table, the menu, the accelerators and the About
// box template. The icons live in lorimel.qrc under the names given by iconPath.

#include <array>
#include <optional>
#include <string_view>

namespace lorimel::resources {

// Resource ids.
inline constexpr int titleString = 103;
inline constexpr int classNameString = 109;
inline constexpr int mainMenu = 109;
inline constexpr int accelerators = 109;
inline constexpr int aboutDialog = 103;
inline constexpr int classIcon = 107;
inline constexpr int smallClassIcon = 108;

// Command ids of the menu and the accelerators.
inline constexpr int aboutCommand = 104;
inline constexpr int exitCommand = 105;

// Results of the About box's buttons.
inline constexpr int okButton = 1;
inline constexpr int cancelButton = 2;

struct StringResource {
    int id;
    std::wstring_view text;
};

inline constexpr std::array stringTable{
    StringResource{titleString, L"Lorimel"},
    StringResource{classNameString, L"WIN32PROJECT1"},
};

// A missing id gives the empty string.
constexpr std::wstring_view loadString(int id) {
    for (const StringResource& entry : stringTable)
        if (entry.id == id)
            return entry.text;
    return {};
}

struct MenuItem {
    std::wstring_view text;
    int command;
};

struct MenuPopup {
    std::wstring_view text;
    std::array<MenuItem, 1> items;
};

inline constexpr std::array menu{
    MenuPopup{L"&File", {MenuItem{L"E&xit", exitCommand}}},
    MenuPopup{L"&Help", {MenuItem{L"&About ...", aboutCommand}}},
};

// Alt with a character (not a key position) gives a command.
struct Accelerator {
    char32_t character;
    int command;
};

inline constexpr std::array acceleratorTable{
    Accelerator{U'?', aboutCommand},
    Accelerator{U'/', aboutCommand},
};

// The command of Alt with this character, if it has one.
constexpr std::optional<int> acceleratorCommand(char32_t character) {
    for (const Accelerator& entry : acceleratorTable)
        if (entry.character == character)
            return entry.command;
    return std::nullopt;
}

// A rectangle in dialog units: a quarter of the dialog font's average character width across,
// an eighth of its height down.
struct DialogRect {
    int left;
    int top;
    int width;
    int height;
};

struct AboutBoxTemplate {
    std::wstring_view caption;
    DialogRect size;
    DialogRect iconPlace;
    DialogRect versionLine;
    std::wstring_view versionText;
    DialogRect makerLine;
    std::wstring_view makerText;
    DialogRect yearLine;
    std::wstring_view yearText;
    DialogRect okButtonPlace;
    std::wstring_view okText;
};

inline constexpr AboutBoxTemplate aboutBox{
    L"About Lorimel",
    {0, 0, 220, 72},
    {14, 14, 21, 20},
    {42, 14, 114, 8},
    L"Lorimel, Version 1.1",
    {42, 26, 170, 8},
    L"Written by the Lorimel developers",
    {42, 36, 170, 8},
    L"Copyright (C) 2026 the Lorimel developers",
    {163, 51, 50, 14},
    L"OK",
};

// The Qt resource path of an icon.
constexpr std::string_view iconPath(int id) {
    if (id == classIcon)
        return ":/icons/icon107.png";
    if (id == smallClassIcon)
        return ":/icons/icon108.png";
    return {};
}

} // namespace lorimel::resources
