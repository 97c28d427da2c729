/*
 * Picks a diagram's format from the text after the last dot in a path's final component.
 */
#include "diagram_format.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace lorimel {

std::optional<DiagramFormat> diagramFormatOfPath(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    // Directories are cut off first so that a dot in one cannot count: "out.svg/plot" has no
    // extension.
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    // A name whose only dot comes first, such as ".svg", has no extension either.
    if (dot == std::string_view::npos || dot == 0)
        return std::nullopt;
    std::string extension(name.substr(dot + 1));
    // tolower is undefined for negative values other than EOF, hence the unsigned char.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    constexpr std::array<std::pair<std::string_view, DiagramFormat>, 3> known{{
        {"svg", DiagramFormat::Svg},
        {"png", DiagramFormat::Png},
        {"dot", DiagramFormat::Dot},
    }};
    for (const auto& [text, format] : known)
        if (extension == text)
            return format;
    return std::nullopt;
}

} // namespace lorimel
