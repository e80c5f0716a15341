// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

// render-icons: renders an SVG icon to square PNG files for the hicolor icon theme.
//
//   render-icons SOURCE.svg OUTPUT-DIR NAME SIZE...
//
// writes OUTPUT-DIR/SIZExSIZE/apps/NAME.png for every SIZE, the whole picture scaled to the square
// on a transparent ground. Run by the build (data/Install.cmake) for the installed icons; exits
// non-zero with a message when the source cannot be read or a file cannot be written.

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QSvgRenderer>

#include <cstdio>

namespace {

int fail(const QString &message)
{
    std::fprintf(stderr, "render-icons: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() < 4)
        return fail(QStringLiteral("usage: render-icons SOURCE.svg OUTPUT-DIR NAME SIZE..."));

    QSvgRenderer renderer(args[0]);
    if (!renderer.isValid())
        return fail(QStringLiteral("cannot read the SVG %1").arg(args[0]));

    for (const QString &sizeText : args.mid(3)) {
        bool number = false;
        const int size = sizeText.toInt(&number);
        if (!number || size < 1 || size > 4096)
            return fail(QStringLiteral("not an icon size: %1").arg(sizeText));

        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(0, 0, size, size));
        painter.end();

        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(args[1]).arg(size);
        const QString file = QStringLiteral("%1/%2.png").arg(dir, args[2]);
        if (!QDir().mkpath(dir) || !image.save(file, "PNG"))
            return fail(QStringLiteral("cannot write %1").arg(file));
    }
    return 0;
}
