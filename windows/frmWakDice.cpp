// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/frmWakDice.h"

#include "platform/Platform.h"
#include "views/WakDiceView.h"
#include "views/controls/Controls.h"

namespace rolla {

namespace {
constexpr int Points = 5;

// A moved die's left edge lies in 0 to 6399 twips and its top in 0 to 184: a strip at the top,
// nearly as wide as the window, so a die far right is partly cut off.
constexpr int LeftRange = 6400;
constexpr int TopRange = 185;
// Both draws pick among the first two dice only, so Die(2) never shows and never moves.
constexpr int DiceInPlay = 2;
} // namespace

frmWakDice::frmWakDice(const Platform &platform, std::function<void(int)> award, QWidget *parent)
    : m_platform(platform), m_award(std::move(award)), m_view(new ui::WakDiceView(parent))
{
    ui::WakDiceView &v = *m_view;
    connect(v.DieTimer, &ui::Timer::Tick, this, &frmWakDice::DieTimer_Timer);
    for (int i = 0; i < int(v.Die.size()); ++i)
        connect(v.Die[i], &ui::Image::Click, this, [this, i] { Die_Click(std::int16_t(i)); });
    // The timer ticks only while the window is shown.
    v.onShown = [this] { m_view->DieTimer->setEnabled(true); };
    v.onHidden = [this] { m_view->DieTimer->setEnabled(false); };
    v.onClosed = [this] { closedEarly(); };
    Form_Load();
}

bool frmWakDice::showModal() { return m_view->showModal(); }

frmWakDice::~frmWakDice() { delete m_view.data(); }

bool frmWakDice::isUnloaded() const
{
    // The view of an unloaded window deletes itself once its showing has ended.
    return !m_view || m_view->isUnloaded();
}

void frmWakDice::Form_Load() { m_view->centreOnScreen(); }

void frmWakDice::DieTimer_Timer()
{
    m_platform.randomize();
    ++DieTicks;
    if (DieTicks == TicksPerRound) {
        DieTicks = 0;
        // Ends the modal showing; the steps below still run on the hidden window, so the dice of
        // the next round start where this tick leaves them.
        m_view->hideAccepted();
    }
    m_view->Die[m_platform.randomBelow(DiceInPlay)]->show();
    ui::Image *moved = m_view->Die[m_platform.randomBelow(DiceInPlay)];
    const int left = m_platform.randomBelow(LeftRange);
    const int top = m_platform.randomBelow(TopRange);
    ui::place(moved, left, top, ui::WakDiceView::DieSize, ui::WakDiceView::DieSize);
}

void frmWakDice::Die_Click(std::int16_t Index)
{
    m_award(Points);
    // Hidden, it takes no second click until a later tick shows it again.
    m_view->Die[Index]->hide();
    m_platform.sound.beep();
}

void frmWakDice::closedEarly()
{
    // The round ends early: points won stay won, the dice stay where they are, and the next round
    // counts its eleven ticks from the start.
    DieTicks = 0;
    m_view->hide();
}

} // namespace rolla
