#pragma once

// The player's own choices, kept between runs: whether the score card was open and where it stood.
// They live in the desktop's usual place for settings, an INI file read and written by QSettings:
// $XDG_CONFIG_HOME/rolla/Rolla.conf (~/.config/rolla/Rolla.conf), never the Windows registry. The
// sound switch is not among them: it is on at every start.
//
// QSettings opens its file and reads all of it, waiting as long as that takes, so the file is
// looked at first: something that is not a regular file (a pipe, a device, a folder), or a file
// bigger than any the game writes, is neither read nor written, and the game goes on with the
// choices of a first start. A file of garbage reads as no choices; every value is checked.

#include <QRect>
#include <QString>

#include <optional>

namespace rolla {

struct CardPlace {
    bool open = false;
    // The card's frame, and the screen (its whole area) and scale it stood on then.
    std::optional<QRect> frame;
    QRect screen;
    qreal scale = 0;
    bool operator==(const CardPlace &) const = default;
};

class PlayerSettings {
public:
    // The most a settings file of the game may hold: far more than it writes.
    static constexpr qint64 SizeCap = 64 * 1024;

    // The file's path; it need not exist.
    static QString path();
    // False when something at the path may not be handed to QSettings (see above).
    static bool usable();

    static CardPlace cardPlace();
    static void keepCardPlace(const CardPlace &place);
};

} // namespace rolla
