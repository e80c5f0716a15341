// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#include "views/Fonts.h"

#include <QStringList>

namespace rolla::ui {

namespace {
const QString DesignFace = QStringLiteral("MS Sans Serif");

QFont designFont(int pixels, QFont::Weight weight)
{
    QFont font(DesignFace);
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}
} // namespace

QFont smallBoldFont() { return designFont(11, QFont::Bold); }
QFont defaultFont() { return designFont(11, QFont::Normal); }
QFont bigFont() { return designFont(24, QFont::Normal); }

void installFontSubstitutes()
{
#ifndef Q_OS_WIN
    // Liberation Sans keeps within about 4% of the design face's widths at these sizes; fontconfig's
    // own fallback is much wider and would overflow the labels.
    const QStringList similar{QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), QStringLiteral("Helvetica")};
    QFont::insertSubstitutions(DesignFace, similar);
#endif
}

} // namespace rolla::ui
