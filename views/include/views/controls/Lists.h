// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The two list controls of the roster dialog: a drop-down combo box the player can type a name into,
// and a plain list box. Both keep their entries sorted alphabetically with letter case ignored.
//
// Collation: entries compare with QString::compare(..., Qt::CaseInsensitive), that is by UTF-16 code
// unit after Unicode case folding, not by the user's locale. The order is therefore the same on every
// machine: digits and most punctuation come before the letters, and accented letters come after 'z'
// ("Zed" before "Émile"). Entries that are equal but for letter case ("Bob", "bob") keep the order
// they were added in: a new entry goes after the last entry that compares less or equal.

#include <QComboBox>
#include <QListWidget>
#include <QPersistentModelIndex>

namespace rolla::ui {

// The place for `text` among the entries of a sorted list (see the collation above).
int sortedPlace(const QAbstractItemModel &entries, const QString &text);

// The classic key code of a Qt key: letters as their capitals (65 to 90), digits 48 to 57, Delete 46,
// Insert 45, Backspace 8, Tab 9, Enter 13, Shift 16, Ctrl 17, Alt 18, Esc 27, Space 32, Page Up 33,
// Page Down 34, End 35, Home 36, the arrows 37 to 40 (left, up, right, down), F1 to F12 112 to 123.
// Any other key gives 0.
int classicKeyCode(int qtKey);
// The classic Shift argument: 1 for Shift, 2 for Ctrl, 4 for Alt, added up.
int classicShift(Qt::KeyboardModifiers modifiers);

// A drop-down combo box with an editable text field.
//
// The field is never rewritten behind the player's back: Enter adds nothing (no insert policy), there
// is no inline completion, and adding or removing entries keeps the field's text as it was.
//
// The selected entry (ListIndex) is the one last chosen from the drop-down, by mouse, arrow keys or
// wheel, for as long as the field still shows exactly that entry. Typing that makes the field differ
// from it drops the choice, and typing alone never chooses: a name typed letter for letter like an
// entry is still no selected entry (ListIndex -1) until it is chosen from the drop-down. Removing the
// chosen entry leaves none chosen.
//
// The field refuses characters the player file's code page cannot hold, and line ends: such a
// character simply does not appear, so every name typed can be written to the file as it is.
class ComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit ComboBox(QWidget *parent);

    QString Text() const;
    void setText(const QString &text);
    int ListCount() const { return count(); }
    QString List(int index) const { return itemText(index); }
    int ListIndex() const;
    void AddItem(const QString &text);
    void RemoveItem(int index);
    // Where AddItem puts `text` among the entries: they stay sorted, case aside.
    int placeOf(const QString &text) const;

    // Whether the field takes any character, or only those of the code page (the default): what
    // the player file can keep. A character it does not take is refused as it is typed, with a
    // tip at the field that says which and why.
    void setTakesAnyCharacter(bool any) { m_anyCharacter = any; }
    bool takesAnyCharacter() const { return m_anyCharacter; }
    // The tip shown when `character` was refused.
    static QString refusedTip(const QString &character);
    void refuse(const QString &character);

private:
    void chosen(int index);
    void edited(const QString &text);

    QPersistentModelIndex m_chosen;
    bool m_anyCharacter = false;
};

// A list box whose entries stay sorted. Every key pressed while it has the focus is reported through
// KeyDown first, then does its usual job in the list (moving the selection, finding by letter).
class ListBox : public QListWidget {
    Q_OBJECT
public:
    explicit ListBox(QWidget *parent);

    void Clear() { clear(); }
    void AddItem(const QString &text);
    int ListCount() const { return count(); }
    QString List(int index) const;
    // The selected entry, -1 when none is.
    int ListIndex() const;
    // Removes an entry and leaves none selected (Qt would select the next one).
    void RemoveItem(int index);
    // True while RemoveItem runs: the current entry it moves through is nobody's choice.
    bool isRemoving() const { return m_removing; }

signals:
    void KeyDown(int KeyCode, int Shift);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_removing = false;
};

} // namespace rolla::ui
