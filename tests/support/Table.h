// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A player at the game table: Game, New with a list of names, shakes with scripted dice, and bookings
// chosen from the list, all through the real widgets.

#include <QString>
#include <QStringList>
#include <array>
#include <functional>

namespace rolla {
class MainForm;
namespace ui {
class MainFormView;
class WhosPlayingView;
} // namespace ui
} // namespace rolla

namespace rolla::testing {

class ScriptedPlatform;

class Table {
public:
    Table(MainForm &form, ScriptedPlatform &platform);

    // Game, New: the roster dialog comes up, `inDialog` works it, and the menu command goes on.
    void newGame(const std::function<void(ui::WhosPlayingView *)> &inDialog);
    // Game, New with these players added to the game and accepted.
    void startGame(const QStringList &names);
    // Types into the roster's name field, replacing what it held.
    static void type(ui::WhosPlayingView *dialog, const QString &text);

    // Clicks the dice cup on its cup.
    void shake();
    // A shake whose free dice end on `values`, die by die (held dice take no value).
    void shakeTo(std::initializer_list<int> values);
    // Chooses a category in the list with the keyboard; false when it is not offered.
    bool choose(const QString &category);
    // Chooses a category and presses End Turn.
    void book(const QString &category);
    void pressEndTurn();

    QStringList offered() const;

private:
    MainForm &m_form;
    ScriptedPlatform &m_platform;
    ui::MainFormView &m_view;
};

// Three questions whose right answer is always the second button, for a question file.
extern const char ThreeQuestions[];

// Plays the next Wak-A-Die round, inside its window once it is up: hits the first `hits` dice that
// pop up, then lets the eleven ticks run out. `afterHit` runs after each hit.
void playNextWakADie(int hits, std::function<void()> afterHit = {});
// Plays the next Pop Quiz round of the three questions above: the first `right` answers right,
// the rest wrong.
void playNextPopQuiz(int right);

// The player's name as the record holds it: padded with blanks to 100 characters.
QString padded(const QString &name);
// The thirteen category texts in their order.
QStringList allCategories();

} // namespace rolla::testing
