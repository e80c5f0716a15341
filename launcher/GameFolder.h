#pragma once

// The per-user game folder: the game looks its files up in its working directory, so the launcher
// starts it in a folder of the player's own, seeded with the shipped files the first time.

#include <QString>
#include <QStringList>

namespace rolla::launcher {

// The files the game reads from its working directory and that the installation ships.
QStringList shippedFileNames();

struct SeedResult {
    bool ok = false;
    QString error;      // why seeding failed, for the player; empty when ok
    QStringList copied; // the shipped files copied in this time
    QStringList kept;   // the files already there, left untouched
};

// Makes `folder` (and its parents) if needed and copies every shipped file from `shippedDir` that
// the folder does not hold yet. A file that is there, edited or not, is never replaced, and the
// game's own files (Rolla.DAT) are never touched. Stops at the first failure.
SeedResult seedGameFolder(const QString &folder, const QString &shippedDir);

} // namespace rolla::launcher
