// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Layouts are written in twips, 1/1440 inch, as the windows were designed; 15 twips make one pixel
// at 96 dpi. Qt scales the pixels on high-DPI screens, so this is the one conversion.

#include <QRect>
#include <cmath>

namespace rolla::ui {

constexpr int TwipsPerPixel = 15;

constexpr int px(int twips)
{
    // Rounded to the nearest pixel, halves away from zero, for negative offsets too.
    return twips >= 0 ? (twips + TwipsPerPixel / 2) / TwipsPerPixel : -((-twips + TwipsPerPixel / 2) / TwipsPerPixel);
}

constexpr QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(px(left), px(top), px(width), px(height));
}

constexpr QSize twipsSize(int width, int height) { return QSize(px(width), px(height)); }

} // namespace rolla::ui
