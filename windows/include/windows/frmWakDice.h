// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The Wak-A-Die bonus round's logic: for eleven ticks of the die timer two dice pop up and jump
// along a strip at the top of the window, and every click on a showing die is worth 5 points. The
// controls are ui::WakDiceView's.

#include "views/WakDiceView.h"

#include <QObject>
#include <QPointer>
#include <cstdint>
#include <functional>

namespace rolla {

struct Platform;

class frmWakDice : public QObject {
    Q_OBJECT
public:
    // `award` adds points to the total of the player whose turn it is. The round owns its view, a
    // window over `parent`.
    frmWakDice(const Platform &platform, std::function<void(int)> award, QWidget *parent);
    ~frmWakDice() override;

    ui::WakDiceView &view() const { return *m_view; }
    // Shows the window modally until the round ends.
    bool showModal();
    bool isUnloaded() const;

    // Ticks in a round; the eleventh ends it.
    static constexpr std::int16_t TicksPerRound = 11;

    void Form_Load();
    void DieTimer_Timer();
    void Die_Click(std::int16_t Index);

    // Ticks of the round on show; 0 between rounds.
    std::int16_t DieTicks = 0;

private:
    // Closed by the platform before the eleventh tick: the round ends there.
    void closedEarly();

    const Platform &m_platform;
    std::function<void(int)> m_award;
    QPointer<ui::WakDiceView> m_view;
};

} // namespace rolla
