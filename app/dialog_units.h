#pragma once

#include "resources/resources.h"

namespace lorimel {

// The base units of a dialog font: its average character width, taken over the 52 letters
// A-Z and a-z and rounded to the nearest pixel, and its height.
struct DialogBaseUnits {
    int width;
    int height;
};

// Rounds the average letter width as the window system does: (total + 26) / 52.
constexpr DialogBaseUnits dialogBaseUnits(int widthOfAllLetters, int fontHeight) {
    return {(widthOfAllLetters + 26) / 52, fontHeight};
}

// Converts dialog units to pixels: x * width / 4 and y * height / 8, rounded to the nearest
// pixel (halves away from zero).
constexpr int scaleRounded(int units, int base, int divisor) {
    const int product = units * base;
    return product >= 0 ? (product + divisor / 2) / divisor : -((-product + divisor / 2) / divisor);
}

constexpr resources::DialogRect dialogRectToPixels(resources::DialogRect units,
                                                   DialogBaseUnits base) {
    return {scaleRounded(units.left, base.width, 4), scaleRounded(units.top, base.height, 8),
            scaleRounded(units.width, base.width, 4), scaleRounded(units.height, base.height, 8)};
}

} // namespace lorimel
