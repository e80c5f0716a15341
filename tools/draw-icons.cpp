// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

// draw-icons: draws a window icon's SVG to PNG files at the sizes given, as the game would draw it.
//
//   draw-icons SOURCE.svg OUTPUT-PREFIX SIZE...
//
// writes OUTPUT-PREFIX-SIZE.png for every SIZE, a square of SIZE device pixels. Run by the build
// (CMakeLists.txt): the game reads these instead of parsing and drawing the SVG when a window icon
// is shown at one of these sizes. Exits non-zero with a message when the source cannot be read or a
// file cannot be written.

#include "views/SvgDrawing.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>

namespace {

int fail(const QString &message)
{
    std::fprintf(stderr, "draw-icons: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() < 3)
        return fail(QStringLiteral("usage: draw-icons SOURCE.svg OUTPUT-PREFIX SIZE..."));
    QSvgRenderer renderer(args[0]);
    if (!renderer.isValid())
        return fail(QStringLiteral("cannot read the SVG %1").arg(args[0]));
    if (!QDir().mkpath(QFileInfo(args[1]).absolutePath()))
        return fail(QStringLiteral("cannot make the folder for %1").arg(args[1]));
    for (const QString &sizeText : args.mid(2)) {
        bool number = false;
        const int size = sizeText.toInt(&number);
        if (!number || size < 1 || size > 4096)
            return fail(QStringLiteral("not an icon size: %1").arg(sizeText));
        const QString file = QStringLiteral("%1-%2.png").arg(args[1]).arg(size);
        if (!rolla::ui::drawSvg(renderer, QSize(size, size)).save(file, "PNG"))
            return fail(QStringLiteral("cannot write %1").arg(file));
    }
    return 0;
}
