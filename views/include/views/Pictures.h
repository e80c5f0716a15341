// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The game's pictures. The die faces, the shaker and the dice cursor are exact small bitmaps drawn
// here from a few constants; the icons and drawings are SVG sources in assets/. All of them are drawn
// at the screen's device pixel ratio (Qt's scale factor included), so they stay sharp: at ratio 2 a
// 32 x 32 face is a 64 x 64 pixmap whose devicePixelRatio is 2.

#include <QCursor>
#include <QIcon>
#include <QPixmap>

namespace rolla::ui::Pictures {

constexpr int FaceSize = 32;     // die faces are 32 x 32
constexpr int ShakerWidth = 236; // the shaker picture is 236 x 310
constexpr int ShakerHeight = 310;

// Face image number 10 + value, for value 1 to 6: black disc pips on white.
QPixmap dieFace(int value);
// A face drawn at `size` device-independent pixels, for a die shown larger or smaller than 32 x 32:
// still two colours, not a scaled copy.
QPixmap dieFace(int value, QSize size);
// The dice cup standing on the table green.
QPixmap shaker();
// Two overlapping dice; hot spot at the top-left corner.
QCursor diceCursor();
// The dice cursor's picture as a window icon.
QIcon diceIcon();
// The two-dice window icon.
QIcon mainIcon();
// The person raising one arm, icon of the roster dialog.
QIcon playerIcon();
// An SVG of assets/ rendered to a pixmap of `size` device-independent pixels.
QPixmap svg(const QString &name, QSize size);

// The same pictures drawn at a given device pixel ratio (the cached ones above use the screen's).
QImage dieFaceImage(int value, qreal ratio);
QImage dieFaceImage(int value, QSize size, qreal ratio);
QImage shakerImage(qreal ratio);
QImage diceCursorImage(qreal ratio);

} // namespace rolla::ui::Pictures
