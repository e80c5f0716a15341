// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The per-user game folder: the game looks its files up in its working directory, so the launcher
// starts it in a folder of the player's own, seeded with the shipped files the first time.

#include <QString>
#include <QStringList>

#include <optional>

namespace rolla {
class MessageBoxes;
}

namespace rolla::launcher {

// What the game folder's place depends on.
struct Environment {
    std::optional<QString> xdgDataHome; // XDG_DATA_HOME; none when unset
    std::optional<QString> home;        // HOME; none when unset
    QString accountHome;                // the account's home folder in the user database, or ""

    static Environment ofThisProcess();
};

// The data home by the XDG base-directory rules: XDG_DATA_HOME when it is an absolute path (unset,
// empty or relative it is ignored, as the rules say), else <home>/.local/share. The home is HOME
// when that is an absolute path, else the account's own. Empty when there is no absolute home
// either: the files must not land in some folder nobody chose, such as "/.local/share".
QString dataHome(const Environment &environment);

// The home folder the data home is found under: none when XDG_DATA_HOME gives it (the folders of
// that one are made as the rules say), else HOME or the account's own.
QString homeUsed(const Environment &environment);

// The player's game folder, <data home>/rolla; empty when there is no data home.
QString gameFolder(const Environment &environment);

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

struct Prepared {
    QString folder; // the game folder, ready; empty when it could not be prepared
    QString error;  // why not, for the player
};

// Finds and seeds the game folder; under a home folder that does not exist, makes nothing and
// fails. When that fails and `boxes` is given, the player is told in a
// message box: started from a menu, the launcher has no terminal to say it on.
Prepared prepareGameFolder(const Environment &environment, const QString &shippedDir, MessageBoxes *boxes);

// The message box's text for a folder that could not be prepared.
QString notPreparedMessage(const QString &error);

} // namespace rolla::launcher
