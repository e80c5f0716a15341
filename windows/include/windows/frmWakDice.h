// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The Wak-A-Die bonus round's logic: for eleven ticks of the die timer two dice pop up and jump
// along a strip at the top of the window, and every click on a showing die is worth 5 points. The
// controls are ui::WakDiceView's.

#include "views/WakDiceView.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <array>
#include <cstdint>
#include <functional>

namespace rolla {

struct Platform;

namespace ui {
class Announcer;
}

class frmWakDice : public QObject {
    Q_OBJECT
public:
    // `award` adds points to the total of the player whose turn it is. The round owns its view, a
    // window over `parent`. What the round says goes to `voice` when given, else to the window's
    // own: the game table gives its own, so a screen reader hears the round as it hears the table
    // (the window takes no focus, and a remark in a window the focus is not in is read out with
    // that whole window before it, every time).
    frmWakDice(const Platform &platform, std::function<void(int)> award, QWidget *parent,
               ui::Announcer *voice = nullptr);
    ~frmWakDice() override;

    ui::WakDiceView &view() const { return *m_view; }
    // Where the round's words go.
    ui::Announcer &voice() const;
    // Shows the window modally until the round ends.
    bool showModal();
    bool isUnloaded() const;

    // Ticks in a round; the eleventh ends it.
    static constexpr std::int16_t TicksPerRound = 11;

    void Form_Load();
    void DieTimer_Timer();
    void Die_Click(std::int16_t Index);
    // A key pressed while the window is up. 3 hits the die with three pips (Die(0)), 5 the one with
    // five (Die(1)), Space or Enter the die that is up when only one is; a key for a die that is not
    // up is a miss, as a click beside the dice is, and a key held down hits once, as a held mouse
    // button does. True for the round's keys, which go no further.
    bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat);

    // Ticks of the round on show; 0 between rounds.
    std::int16_t DieTicks = 0;

private:
    // Says where the dice came up or jumped to in this tick, from where they were before it.
    void sayMoves(const std::array<bool, 2> &wasUp, const std::array<QRect, 2> &wasAt);

    // Closed by the platform before the eleventh tick: the round ends there.
    void closedEarly();

    const Platform &m_platform;
    std::function<void(int)> m_award;
    // Points won in the round on show, for what a hit says.
    int m_roundPoints = 0;
    QPointer<ui::WakDiceView> m_view;
    QPointer<ui::Announcer> m_voice;
};

} // namespace rolla
