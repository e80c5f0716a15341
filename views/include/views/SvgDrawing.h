// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// How the game draws an SVG into pixels, shared by the pictures drawn at run time (views/Pictures.cpp)
// and the window icons' PNGs drawn at build time (tools/draw-icons.cpp), so that both give the same
// pixels.

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

namespace rolla::ui {

// The whole picture scaled to `pixels` device pixels, on a transparent ground.
inline QImage drawSvg(QSvgRenderer &renderer, QSize pixels)
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    return image;
}

} // namespace rolla::ui
