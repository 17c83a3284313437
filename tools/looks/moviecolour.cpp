#include "moviecolour.h"

#include <array>

namespace
{

constexpr int HueCount = 50;
// Three shades per hue: bright, deep and pastel.
constexpr std::array<int, 3> Saturation = {255, 255, 150};
constexpr std::array<int, 3> Value = {240, 170, 255};

} // namespace

QColor MovieColour::of(int index)
{
    // Hues lie 7.2 degrees apart and each index steps 19 of them on, close to the golden angle,
    // so neighbouring movies differ. Hue and shade repeat together only after 150 indices.
    const int shade = index % 3;
    const int hue = index * 19 % HueCount * 360 / HueCount;
    return QColor::fromHsv(hue, Saturation[shade], Value[shade]);
}
