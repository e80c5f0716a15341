// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The game table: the main window's controls at their design places, its menu bar and its tab
// order. It holds no game logic; core/MainForm connects the events to their handlers.

#include "views/ScoreCardView.h"
#include "views/controls/Controls.h"

#include <QMainWindow>
#include <array>
#include <cstdint>
#include <functional>

class QAction;
class QMenu;
class QShortcut;

namespace rolla::ui {

// What assistive tools are told a die shows: "Not shaken yet" before its first shake, else
// "Shows 1" to "Shows 6", with ", held" added while it is held. The texts are made once.
const QString &dieDescription(int value, bool held);

class MainFormView : public QMainWindow {
    Q_OBJECT
public:
    explicit MainFormView(QWidget *parent = nullptr);

    // Client area under the menu bar, in twips.
    static constexpr int ClientWidth = 9210;
    static constexpr int ClientHeight = 6375;

    QWidget *client = nullptr;
    Timer *IntroTimer = nullptr;
    Button *EndIt = nullptr;
    Image *Shaker = nullptr;
    PictureBox *Picture1 = nullptr;
    PictureBox *Picture2 = nullptr;
    DropDownList *Scoring = nullptr;
    std::array<DieBox *, 5> Die{};
    std::array<Label *, 5> Hold{};
    Label *Rolls = nullptr;
    Label *Label1 = nullptr;
    Label *ScrBoard = nullptr;
    Label *Message_Board = nullptr;
    // Speaks what the game says, inside the message board.
    Announcer *Voice = nullptr;

    // The keys that play without a pointer: ShakeKey (Ctrl+R) clicks the dice cup, HoldKey[i]
    // (the digit i + 1, on the main keys or the keypad) clicks Die(i).
    QShortcut *ShakeKey = nullptr;
    std::array<QShortcut *, 5> HoldKey{};

    QMenu *mnuGame = nullptr;
    MenuEntry *mnuNew = nullptr;
    MenuEntry *mnuStop = nullptr;
    MenuEntry *mnuAgain = nullptr;
    MenuEntry *mnuExit = nullptr;
    MenuEntry *mnuSound = nullptr;
    QMenu *Info = nullptr;
    MenuEntry *mnuScoreCard = nullptr;
    MenuEntry *mnuBestTotals = nullptr;
    MenuEntry *About = nullptr;

    // The keys of every window and what each does, from the key map, as the score card lists them.
    QList<KeyHelp> keys() const;

    // The closing handler: set Cancel to a non-zero value to keep the window open.
    std::function<void(std::int16_t &Cancel)> onUnload;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void buildMenus();
};

} // namespace rolla::ui
