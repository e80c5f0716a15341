// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFont>

namespace rolla::ui {

// The two faces the windows were designed with: "MS Sans Serif" 8.25 point bold and 18 point
// regular, given in pixels at 96 dpi (11 and 24) so the text fits the twip layout on every platform.
QFont smallBoldFont();
// What every control without a font of its own uses: the design face at 8 points, regular (11 px).
QFont defaultFont();
QFont bigFont();

// Where "MS Sans Serif" is missing (everywhere but Windows), maps it to a face of nearly the same
// widths. Must run before the first widget is built.
void installFontSubstitutes();

} // namespace rolla::ui
