// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Every key of every window of the game, in one table: the README's table of keys is this table,
// and the score card lists its rows for the table and the card, and a test holds the windows' own shortcuts and access
// keys to it, so a key cannot be added, changed or given a second job in one window unnoticed.
//
// A window that gains a key adds its row here, under its window's name (a new window adds its
// name to KeyWindows, in the order the README lists them). A key is written as Qt writes it
// ("Ctrl+R", "Alt+N", "F2"); several keys with one job are joined by ", "; "1 to 5" is a range.

#include <QList>
#include <QString>
#include <QStringList>

namespace rolla::ui {

struct KeyMapEntry {
    QString window; // one of KeyWindows
    QString keys;   // "Ctrl+R", "Space, Enter", "1 to 5"
    QString does;   // what they do, in a few words, lower case first
};

// The windows, in the order the table lists them.
const QStringList &KeyWindows();

const QList<KeyMapEntry> &keyMap();

// The windows whose keys the score card lists: the table and the card.
const QStringList &CardKeyWindows();

// The rows of one window.
QList<KeyMapEntry> keysOf(const QString &window);

// The single keys an entry names: "Space, Enter" gives Space and Enter, "1 to 5" gives 1 ... 5.
QStringList singleKeys(const QString &keys);

} // namespace rolla::ui
