// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#include "views/KeyMap.h"

namespace rolla::ui {

// The names double as lookup keys: keysOf() finds a window's entries by comparing this very text.
// The order matters too, since CardKeyWindows() picks from the list by position.
const QStringList &KeyWindows()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QStringList windows = {
        QStringLiteral("Game table"),    QStringLiteral("Score Card"), QStringLiteral("Who's gonna play?"),
        QStringLiteral("Wak-A-Die"),     QStringLiteral("Pop Quiz"),   QStringLiteral("About Rolla"),
        QStringLiteral("Message boxes"),
    };
    return windows;
}

// The first two windows of KeyWindows(), the table and the score card. Putting another name ahead
// of them there would change this list without any error.
const QStringList &CardKeyWindows()
{
    static const QStringList windows = {KeyWindows()[0], KeyWindows()[1]};
    return windows;
}

// Each entry holds a window, its keys and what they do. Entries of one window stand in the order
// in which keysOf() returns them.
const QList<KeyMapEntry> &keyMap()
{
    // The lambda is called on the spot, once, so its short names exist only while the list is
    // built.
    static const QList<KeyMapEntry> map = [] {
        // These repeat the names in KeyWindows() letter for letter. If a name is changed in one
        // place only, keysOf() finds nothing for that window and returns an empty list, with no
        // error.
        const QString table = QStringLiteral("Game table"), card = QStringLiteral("Score Card"),
                      roster = QStringLiteral("Who's gonna play?"), wak = QStringLiteral("Wak-A-Die"),
                      quiz = QStringLiteral("Pop Quiz"), about = QStringLiteral("About Rolla"),
                      boxes = QStringLiteral("Message boxes");
        // The keys column has a form that singleKeys() takes apart: a comma and a blank between
        // keys, and " to " between the two ends of a range. Another separator, such as a slash,
        // would leave several keys in one piece. The last column is free text and may hold commas.
        return QList<KeyMapEntry>{
            {table, QStringLiteral("Ctrl+R"),
             QStringLiteral("shakes the dice, as a click on the dice cup does (and jokes when no game runs)")},
            {table, QStringLiteral("1 to 5"),
             QStringLiteral("holds or frees die 1 to 5 (main keys or keypad), as a click on the die does")},
            {table, QStringLiteral("Space, Enter"),
             QStringLiteral("presses what has the focus: holds or frees a die, or ends the turn on End Turn")},
            {table, QStringLiteral("Tab, Shift+Tab"),
             QStringLiteral("goes die 1 ... die 5, Scoring Options, the two table boxes, End Turn")},
            {table, QStringLiteral("Up, Down, Home, End"),
             QStringLiteral("pick a row in Scoring Options, said with what it would bring now")},
            {table, QStringLiteral("Alt+Down"), QStringLiteral("opens the list of Scoring Options")},
            {table, QStringLiteral("Alt+N"), QStringLiteral("End Turn: books the row picked")},
            {table, QStringLiteral("Alt+G"), QStringLiteral("the Game menu: New, Stop, Play Again, Exit, Sound On/Off")},
            {table, QStringLiteral("Alt+I"), QStringLiteral("the Info menu: Score Card, Best Totals, About...")},
            {table, QStringLiteral("F2"), QStringLiteral("opens the score card")},
            {table, QStringLiteral("F3"), QStringLiteral("opens the best totals and the players' records")},
            {table, QStringLiteral("F5"), QStringLiteral("once a game is over, plays again with the same players")},
            {card, QStringLiteral("Tab, Shift+Tab"), QStringLiteral("goes the card, the final standing, Show the keys, the keys")},
            {card, QStringLiteral("Up, Down, Left, Right"),
             QStringLiteral("walk the cells, each said with its row and its player")},
            {card, QStringLiteral("Alt+K"), QStringLiteral("Show the keys, Hide the keys: shows or hides this list")},
            {card, QStringLiteral("Esc"), QStringLiteral("puts the score card away")},
            {roster, QStringLiteral("Alt+A"), QStringLiteral("Add to game: seats the name in the field")},
            {roster, QStringLiteral("Alt+P"), QStringLiteral("Add Player: remembers the name in the field")},
            {roster, QStringLiteral("Alt+D"), QStringLiteral("Delete Player: forgets the known player picked")},
            {roster, QStringLiteral("Alt+L"), QStringLiteral("Accecpt Player List: starts the game")},
            {roster, QStringLiteral("Alt+O, Esc"), QStringLiteral("Oh, sorry...: starts no game")},
            {roster, QStringLiteral("Alt+Down"), QStringLiteral("opens the known players in the name field")},
            {roster, QStringLiteral("Delete"), QStringLiteral("in the Player List, unseats the player picked")},
            {roster, QStringLiteral("Tab, Shift+Tab"),
             QStringLiteral("goes the name field, the three buttons, the Player List, Oh sorry, Accept")},
            {roster, QStringLiteral("Space, Enter"), QStringLiteral("presses the button that has the focus")},
            {wak, QStringLiteral("3"), QStringLiteral("hits the die with three pips while it is up")},
            {wak, QStringLiteral("5"), QStringLiteral("hits the die with five pips while it is up")},
            {wak, QStringLiteral("Space, Enter"), QStringLiteral("hits the die that is up, when only one is")},
            {quiz, QStringLiteral("Tab, Shift+Tab"), QStringLiteral("go from answer to answer")},
            {quiz, QStringLiteral("Space, Enter"), QStringLiteral("gives the answer that has the focus")},
            {about, QStringLiteral("Alt+K, Space, Enter, Esc"), QStringLiteral("Kewl: puts the box away")},
            {boxes, QStringLiteral("Space, Enter"), QStringLiteral("presses the button that has the focus")},
            {boxes, QStringLiteral("Alt+Y, Alt+N"), QStringLiteral("Yes, No, where the box asks")},
        };
    }();
    return map;
}

// Goes through the whole map and copies the matching entries, so the caller's list is its own. The
// match is exact, capitals included, and an unknown window gives an empty list.
QList<KeyMapEntry> keysOf(const QString &window)
{
    QList<KeyMapEntry> rows;
    for (const KeyMapEntry &entry : keyMap())
        if (entry.window == window)
            rows << entry;
    return rows;
}

// Splits a keys text into the separate keys. "Alt+O, Esc" gives "Alt+O" and "Esc"; "1 to 5" gives
// the five keys "1", "2", "3", "4" and "5"; "Ctrl+R" comes back alone.
QStringList singleKeys(const QString &keys)
{
    QStringList single;
    for (const QString &part : keys.split(QStringLiteral(", "))) {
        const QStringList range = part.split(QStringLiteral(" to "));
        // A range needs two ends of one character each. "F2 to F5" would fail this test and be
        // kept whole, since its ends are two characters long.
        if (range.size() == 2 && range[0].size() == 1 && range[1].size() == 1) {
            // Walks the character codes with both ends included, so from "1" the codes lead
            // through "2", "3" and "4" to "5". A range written backwards, such as "5 to 1", adds
            // no key.
            for (QChar c = range[0][0]; c <= range[1][0]; c = QChar(c.unicode() + 1))
                single << QString(c);
        } else {
            // A part without " to " splits into a list of one and lands here unchanged, so
            // "Shift+Tab" stays one key.
            single << part;
        }
    }
    return single;
}

} // namespace rolla::ui
