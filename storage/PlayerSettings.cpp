/*
 * Stores the score card's open state and position in an INI file and reads them back. Both
 * directions ask usable() first, so an oversized file or something other than a regular file is
 * neither parsed nor written. Rectangles travel as text, and values read back are checked before
 * the caller sees them.
 */
#include "storage/PlayerSettings.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace rolla {

namespace {
const QString CardOpen = QStringLiteral("ScoreCard/open");
const QString CardFrame = QStringLiteral("ScoreCard/frame");
const QString CardScreen = QStringLiteral("ScoreCard/screen");
const QString CardScale = QStringLiteral("ScoreCard/scale");

// A rectangle as "x y width height", which the INI file keeps as a plain line.
QString rectText(const QRect &r)
{
    return QStringLiteral("%1 %2 %3 %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// A missing key converts to an empty string, gives zero parts and so yields no rectangle; "10 20
// 300 200" becomes QRect(10, 20, 300, 200).
std::optional<QRect> rectFrom(const QVariant &value)
{
    const QStringList parts = value.toString().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != 4)
        return std::nullopt;
    int n[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        n[i] = parts[i].toInt(&ok);
        // Far past any screen is not a place.
        if (!ok || n[i] < -100000 || n[i] > 100000)
            return std::nullopt;
    }
    if (n[2] <= 0 || n[3] <= 0)
        return std::nullopt;
    return QRect(n[0], n[1], n[2], n[3]);
}
} // namespace

QString PlayerSettings::path()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/rolla/Rolla.conf");
}

bool PlayerSettings::usable()
{
    const QFileInfo info(path());
    // A dangling link does not exist but is still a link, so it falls through to isFile() and is
    // refused.
    if (!info.exists() && !info.isSymLink())
        return true;
    return info.isFile() && info.size() <= SizeCap;
}

CardPlace PlayerSettings::cardPlace()
{
    CardPlace place;
    if (!usable())
        return place;
    const QFileInfo info(path());
    if (!info.exists())
        return place;
    QSettings settings(path(), QSettings::IniFormat);
    place.open = settings.value(CardOpen).toString() == QStringLiteral("true");
    place.frame = rectFrom(settings.value(CardFrame));
    const std::optional<QRect> screen = rectFrom(settings.value(CardScreen));
    bool ok = false;
    const double scale = settings.value(CardScale).toString().toDouble(&ok);
    // The frame counts only together with a valid screen and scale; otherwise it is dropped, while
    // the open state survives.
    if (screen && ok && scale > 0 && scale <= 16) {
        place.screen = *screen;
        place.scale = scale;
    } else {
        place.frame.reset();
    }
    return place;
}

void PlayerSettings::keepCardPlace(const CardPlace &place)
{
    if (!usable())
        return;
    QSettings settings(path(), QSettings::IniFormat);
    settings.setValue(CardOpen, place.open ? QStringLiteral("true") : QStringLiteral("false"));
    // Without a frame, the stored frame, screen and scale stay as they were and only the open
    // state changes.
    if (place.frame) {
        settings.setValue(CardFrame, rectText(*place.frame));
        settings.setValue(CardScreen, rectText(place.screen));
        settings.setValue(CardScale, QString::number(place.scale));
    }
    settings.sync();
}

} // namespace rolla
