// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#include "views/Pictures.h"

#include "views/SvgDrawing.h"

#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace rolla::ui::Pictures {

namespace {

const QColor TableGreen(0, 128, 0);
const QColor CupBlue(0, 0, 128);

qreal screenRatio() { return qGuiApp ? qGuiApp->devicePixelRatio() : 1.0; }

// A pip is a disc given by its bounding square on the 32-pixel grid.
struct Pip {
    int left, top, size;
};

// Corner pips are 7 pixels across and sit 2 pixels in from the edges; the centre pip is 6 across.
constexpr int Near = 2, Far = 23, Middle = 13, Centre = 13;
constexpr Pip TopLeft{Near, Near, 7}, TopRight{Far, Near, 7};
constexpr Pip MiddleLeft{Near, Middle, 7}, MiddleRight{Far, Middle, 7};
constexpr Pip BottomLeft{Near, Far, 7}, BottomRight{Far, Far, 7};
constexpr Pip CentrePip{Centre, Centre, 6};

std::vector<Pip> pipsOf(int value)
{
    switch (value) {
    case 1: return {CentrePip};
    case 2: return {TopLeft, BottomRight};
    case 3: return {TopLeft, CentrePip, BottomRight};
    case 4: return {TopLeft, TopRight, BottomLeft, BottomRight};
    case 5: return {TopLeft, TopRight, CentrePip, BottomLeft, BottomRight};
    case 6: return {TopLeft, MiddleLeft, BottomLeft, TopRight, MiddleRight, BottomRight};
    default: return {};
    }
}

// Sets every pixel whose centre lies inside the disc: two colours, no smoothing.
void fillDisc(QImage &image, qreal cx, qreal cy, qreal radius, QRgb colour)
{
    const int x0 = std::max(0, int(std::floor(cx - radius)));
    const int x1 = std::min(image.width() - 1, int(std::ceil(cx + radius)));
    const int y0 = std::max(0, int(std::floor(cy - radius)));
    const int y1 = std::min(image.height() - 1, int(std::ceil(cy + radius)));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const qreal dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            if (dx * dx + dy * dy <= radius * radius)
                image.setPixel(x, y, colour);
        }
}

void drawPips(QImage &image, int value, qreal left, qreal top, qreal scale)
{
    for (const Pip &pip : pipsOf(value)) {
        const qreal r = pip.size * scale / 2;
        fillDisc(image, left + pip.left * scale + r, top + pip.top * scale + r, r, qRgb(0, 0, 0));
    }
}

QImage blank(QSize size, qreal ratio, QImage::Format format, const QColor &fill)
{
    QImage image(size * ratio, format);
    image.fill(fill);
    image.setDevicePixelRatio(ratio);
    return image;
}

} // namespace

QImage dieFaceImage(int value, qreal ratio) { return dieFaceImage(value, QSize(FaceSize, FaceSize), ratio); }

QImage dieFaceImage(int value, QSize size, qreal ratio)
{
    // The pips keep their places on the 32-pixel grid, scaled to the face's width in device pixels.
    QImage image = blank(size, ratio, QImage::Format_RGB32, Qt::white);
    drawPips(image, value, 0, 0, image.width() / qreal(FaceSize));
    return image;
}

namespace {
// The cup at `ratio`, in Format_RGB32 or, with its three colours as the table, Format_Indexed8.
QImage drawShaker(qreal ratio, QImage::Format format)
{
    // The cup fills columns 53 to 226 and rows 64 to 292: a cylinder seen from the side, its top a
    // blue rim around a black elliptic opening, its lower corners rounded. The rest is table green.
    // A pixel takes a shape's colour when its centre lies inside the shape, so the picture keeps
    // its three colours and its outline at every ratio.
    //
    // Every shape is convex, so on one row of pixel centres it covers one run of them: each row
    // finds the first and last centre inside each shape and fills between them.
    constexpr qreal Left = 53, Right = 227, Top = 64, Bottom = 293;
    constexpr qreal CentreX = (Left + Right) / 2, RimY = Top + 18, RimRx = 87, RimRy = 18;
    constexpr qreal OpeningRx = 81, OpeningRy = 14, Corner = 24;
    auto inEllipse = [](qreal x, qreal y, qreal rx, qreal ry) {
        const qreal dx = (x - CentreX) / rx, dy = (y - RimY) / ry;
        return dx * dx + dy * dy <= 1.0;
    };
    auto inBody = [&](qreal x, qreal y) {
        if (x < Left || x >= Right || y < RimY || y >= Bottom)
            return false;
        const qreal cx = x < Left + Corner ? Left + Corner : x > Right - Corner ? Right - Corner : x;
        const qreal cy = Bottom - Corner;
        if (y <= cy || cx == x)
            return true;
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= Corner * Corner;
    };
    const QRgb green = TableGreen.rgb(), black = qRgb(0, 0, 0), blue = CupBlue.rgb();
    const bool indexed = format == QImage::Format_Indexed8;
    QImage image(QSize(ShakerWidth, ShakerHeight) * ratio, format);
    if (indexed)
        image.setColorTable({green, blue, black});
    image.fill(indexed ? 0u : green);
    image.setDevicePixelRatio(ratio);
    const int width = image.width(), height = image.height();
    auto centre = [ratio](int p) { return (p + 0.5) / ratio; };
    // The run [first, last) of the row's pixel centres inside a convex shape, searched from the
    // pixel nearest the shape's middle outwards; an empty run when that pixel is outside.
    struct Run {
        int first = 0, last = 0;
    };
    auto runOf = [&](qreal y, qreal middle, auto inside) {
        const int seed = std::clamp(int(std::floor(middle * ratio)), 0, width - 1);
        if (!inside(centre(seed), y))
            return Run{};
        int first = seed, last = seed + 1;
        while (first > 0 && inside(centre(first - 1), y))
            --first;
        while (last < width && inside(centre(last), y))
            ++last;
        return Run{first, last};
    };
    // A colour is its index in the table (0 green, 1 blue, 2 black) or the colour itself.
    auto fill = [&](int py, Run run, int index, QRgb colour) {
        uchar *line = image.scanLine(py);
        if (indexed)
            std::fill(line + run.first, line + run.last, uchar(index));
        else
            std::fill(reinterpret_cast<QRgb *>(line) + run.first, reinterpret_cast<QRgb *>(line) + run.last, colour);
    };
    for (int py = 0; py < height; ++py) {
        const qreal y = centre(py);
        // Painted in the order of the pixel test's priority: body and rim blue, the opening black.
        fill(py, runOf(y, CentreX, inBody), 1, blue);
        fill(py, runOf(y, CentreX, [&](qreal x, qreal yy) { return inEllipse(x, yy, RimRx, RimRy); }), 1, blue);
        fill(py, runOf(y, CentreX, [&](qreal x, qreal yy) { return inEllipse(x, yy, OpeningRx, OpeningRy); }), 2,
             black);
    }
    return image;
}
} // namespace

QImage shakerImage(qreal ratio) { return drawShaker(ratio, QImage::Format_RGB32); }

QImage diceCursorImage(qreal ratio)
{
    // Two white dice with black outlines: a three at the top left, a five overlapping it below right.
    QImage image = blank(QSize(FaceSize, FaceSize), ratio, QImage::Format_ARGB32, Qt::transparent);
    // The outline is filled rather than stroked: a stroked pen straddles the edge and comes out
    // uneven at ratios above 1.
    auto drawDie = [&](int left, int top, int size, int value) {
        QPainter painter(&image);
        painter.fillRect(QRect(left, top, size, size), Qt::black);
        painter.fillRect(QRect(left + 1, top + 1, size - 2, size - 2), Qt::white);
        painter.end();
        drawPips(image, value, (left + 1) * ratio, (top + 1) * ratio, (size - 2) * ratio / FaceSize);
    };
    drawDie(0, 0, 19, 3);
    drawDie(12, 12, 19, 5);
    return image;
}

namespace {

// Pictures kept by key, all drawn at one ratio. When the ratio changes (a screen added, removed or
// rescaled) they are drawn afresh, so no picture stays a scaled copy of an older ratio's.
template <class Key, class Picture>
class RatioCache {
public:
    template <class Draw>
    const Picture &get(const Key &key, Draw draw)
    {
        const qreal ratio = screenRatio();
        if (ratio != m_ratio) {
            m_pictures.clear();
            m_ratio = ratio;
        }
        auto found = m_pictures.find(key);
        if (found == m_pictures.end())
            found = m_pictures.insert(key, draw(ratio));
        return *found;
    }

private:
    qreal m_ratio = 0;
    QHash<Key, Picture> m_pictures;
};

QImage svgImage(QSvgRenderer &renderer, QSize size, qreal ratio)
{
    QImage image = drawSvg(renderer, size * ratio);
    image.setDevicePixelRatio(ratio);
    return image;
}

// Icons hold their pictures at ratio 1 and at the screen's, so a window on any screen, and the
// system's task list, get a drawn picture rather than a scaled one.
QList<qreal> iconRatios(qreal ratio) { return ratio == 1.0 ? QList<qreal>{1.0} : QList<qreal>{1.0, ratio}; }

QString svgResource(const QString &name) { return QStringLiteral(":/%1.svg").arg(name); }

// An icon drawn from one of the SVGs of assets/, each size when it is first asked for, at the size
// asked for in device pixels, and kept. The usual sizes were drawn at build time by the same code
// (tools/draw-icons.cpp) and are read from their PNGs. It offers the design size alone, 32 x 32: a
// platform that takes every size an icon offers (X11's window icon) draws one picture at start-up,
// not four, and nothing is read or drawn for a window icon the platform never shows.
class SvgIconEngine final : public QIconEngine {
public:
    explicit SvgIconEngine(QString name) : m_name(std::move(name)) {}

    QPixmap pixmap(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        if (size.isEmpty())
            return QPixmap();
        const quint64 key = quint64(quint32(size.width())) << 32 | quint32(size.height());
        auto found = m_pixmaps.find(key);
        if (found == m_pixmaps.end())
            found = m_pixmaps.insert(key, draw(size));
        return *found;
    }
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap picture = pixmap(rect.size() * ratio, mode, state);
        picture.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect.topLeft(), picture);
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {QSize(FaceSize, FaceSize)}; }
    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override { return size; }
    QIconEngine *clone() const override { return new SvgIconEngine(m_name); }
    QString key() const override { return QStringLiteral("rolla-svg"); }

private:
    QPixmap draw(QSize size)
    {
        const QString drawn = QStringLiteral(":/window-icons/%1-%2.png").arg(m_name).arg(size.width());
        if (size.width() == size.height() && QFile::exists(drawn)) {
            QPixmap picture(drawn);
            if (picture.size() == size)
                return picture;
        }
        return QPixmap::fromImage(drawSvg(renderer(), size));
    }
    QSvgRenderer &renderer()
    {
        if (!m_renderer)
            m_renderer = std::make_unique<QSvgRenderer>(svgResource(m_name));
        return *m_renderer;
    }

    QString m_name;
    std::unique_ptr<QSvgRenderer> m_renderer;
    QHash<quint64, QPixmap> m_pixmaps; // by width and height in device pixels
};

QIcon svgIcon(const QString &name) { return QIcon(new SvgIconEngine(name)); }

} // namespace

QPixmap dieFace(int value)
{
    static RatioCache<int, QPixmap> cache;
    return cache.get(value, [value](qreal ratio) { return QPixmap::fromImage(dieFaceImage(value, ratio)); });
}

QPixmap dieFace(int value, QSize size) { return QPixmap::fromImage(dieFaceImage(value, size, screenRatio())); }

QPixmap shaker()
{
    static RatioCache<int, QPixmap> cache;
    // Kept in its three colours, a byte a pixel: a quarter of the memory of the drawn picture, and
    // the same pixels on screen.
    return cache.get(0, [](qreal ratio) {
        return QPixmap::fromImage(drawShaker(ratio, QImage::Format_Indexed8), Qt::NoFormatConversion);
    });
}

QCursor diceCursor()
{
    static RatioCache<int, QPixmap> cache;
    const QPixmap &picture = cache.get(0, [](qreal ratio) { return QPixmap::fromImage(diceCursorImage(ratio)); });
    return QCursor(picture, 0, 0);
}

QIcon diceIcon()
{
    static RatioCache<int, QIcon> cache;
    return cache.get(0, [](qreal ratio) {
        QIcon icon;
        for (qreal r : iconRatios(ratio))
            icon.addPixmap(QPixmap::fromImage(diceCursorImage(r)));
        return icon;
    });
}

QPixmap svg(const QString &name, QSize size)
{
    QSvgRenderer renderer(svgResource(name));
    return QPixmap::fromImage(svgImage(renderer, size, screenRatio()));
}

QIcon mainIcon()
{
    static const QIcon icon = svgIcon(QStringLiteral("rolla"));
    return icon;
}

QIcon playerIcon()
{
    static const QIcon icon = svgIcon(QStringLiteral("player"));
    return icon;
}

} // namespace rolla::ui::Pictures
