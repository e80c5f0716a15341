// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/frmWakDice.h"

#include "platform/Platform.h"
#include "views/WakDiceView.h"
#include "views/controls/Controls.h"

#include <QKeyEvent>
#include <QStringList>

namespace rolla {

namespace {
constexpr int Points = 5;

// A moved die's left edge lies in 0 to 6399 twips and its top in 0 to 184: a strip at the top,
// nearly as wide as the window, so a die far right is partly cut off.
constexpr int LeftRange = 6400;
constexpr int TopRange = 185;
// Both draws pick among the first two dice only, so Die(2) never shows and never moves.
constexpr int DiceInPlay = 2;

// The dice in play by the pips they show, which are also their keys.
const QString &faceName(int die)
{
    static const QString names[DiceInPlay] = {QStringLiteral("Three"), QStringLiteral("Five")};
    return names[die];
}

// Where along the strip a die lies, in thirds of the window's width, by its middle.
QString whereOn(const QRect &die, int width)
{
    const int middle = die.center().x();
    if (middle < width / 3)
        return QStringLiteral("left");
    if (middle < 2 * width / 3)
        return QStringLiteral("middle");
    return QStringLiteral("right");
}
} // namespace

frmWakDice::frmWakDice(const Platform &platform, std::function<void(int)> award, QWidget *parent, ui::Announcer *voice)
    : m_platform(platform), m_award(std::move(award)), m_view(new ui::WakDiceView(parent)), m_voice(voice)
{
    ui::WakDiceView &v = *m_view;
    connect(v.DieTimer, &ui::Timer::Tick, this, &frmWakDice::DieTimer_Timer);
    for (int i = 0; i < int(v.Die.size()); ++i)
        connect(v.Die[i], &ui::Image::Click, this, [this, i] { Die_Click(std::int16_t(i)); });
    // The timer ticks only while the window is shown.
    v.onShown = [this] {
        m_roundPoints = 0;
        m_view->DieTimer->setEnabled(true);
        // Dice left up by the last round are up from the start: they are said with the keys.
        QString words = QStringLiteral("Wak-A-Die, eleven seconds: press 3 or 5 when that die is up, "
                                       "or Space for the only die up.");
        for (int i = 0; i < DiceInPlay; ++i)
            if (!m_view->Die[i]->isHidden())
                words += QStringLiteral(" %1 up, %2.")
                             .arg(faceName(i), whereOn(m_view->Die[i]->geometry(), m_view->width()));
        this->voice().say(words);
    };
    v.onHidden = [this] { m_view->DieTimer->setEnabled(false); };
    v.onClosed = [this] { closedEarly(); };
    v.onKey = [this](QKeyEvent *event) {
        return Form_KeyDown(event->key(), event->modifiers(), event->isAutoRepeat());
    };
    Form_Load();
}

ui::Announcer &frmWakDice::voice() const { return m_voice ? *m_voice : *m_view->Voice; }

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
    std::array<bool, DiceInPlay> wasUp{};
    std::array<QRect, DiceInPlay> wasAt{};
    for (int i = 0; i < DiceInPlay; ++i) {
        wasUp[i] = !m_view->Die[i]->isHidden();
        wasAt[i] = m_view->Die[i]->geometry();
    }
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
    // The last tick's moves happen on the hidden window: the table says what the round brought.
    if (m_view->isVisible())
        sayMoves(wasUp, wasAt);
}

void frmWakDice::sayMoves(const std::array<bool, 2> &wasUp, const std::array<QRect, 2> &wasAt)
{
    QStringList words;
    for (int i = 0; i < DiceInPlay; ++i) {
        const ui::Image *die = m_view->Die[i];
        if (die->isHidden())
            continue;
        const QString where = whereOn(die->geometry(), m_view->width());
        if (!wasUp[i])
            words << QStringLiteral("%1 up, %2.").arg(faceName(i), where);
        else if (die->geometry() != wasAt[i] && where != whereOn(wasAt[i], m_view->width()))
            words << QStringLiteral("%1 jumps %2.").arg(faceName(i), where);
    }
    if (!words.isEmpty())
        voice().say(words.join(QLatin1Char(' ')));
}

bool frmWakDice::Form_KeyDown(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat)
{
    if ((modifiers & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    int die = -1;
    switch (key) {
    case Qt::Key_3: die = 0; break;
    case Qt::Key_5: die = 1; break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        const bool first = !m_view->Die[0]->isHidden(), second = !m_view->Die[1]->isHidden();
        if (first != second)
            die = first ? 0 : 1;
        break;
    }
    default: return false;
    }
    if (!autoRepeat && die >= 0 && !m_view->Die[die]->isHidden())
        Die_Click(std::int16_t(die));
    return true;
}

void frmWakDice::Die_Click(std::int16_t Index)
{
    m_award(Points);
    m_roundPoints += Points;
    // Hidden, it takes no second click until a later tick shows it again.
    m_view->Die[Index]->hide();
    m_platform.sound.beep();
    voice().say(QStringLiteral("Hit! Round: %1.").arg(m_roundPoints));
}

void frmWakDice::closedEarly()
{
    // The round ends early: points won stay won, the dice stay where they are, and the next round
    // counts its eleven ticks from the start.
    DieTicks = 0;
    m_view->hide();
}

} // namespace rolla
