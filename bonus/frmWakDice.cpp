#include "bonus/frmWakDice.h"

#include "app/Platform.h"
#include "ui/Pictures.h"
#include "ui/controls/Controls.h"

namespace rolla {

namespace {
constexpr int DieSize = 510;
constexpr int Points = 5;

struct DieLayout {
    int left, top, face;
};
constexpr std::array<DieLayout, 3> DieLayouts = {{
    {540, 3045, 3}, {5415, 3435, 5}, {3180, 1185, 6},
}};

// A moved die's left edge lies in 0 to 6399 twips and its top in 0 to 184: a strip at the top,
// nearly as wide as the window, so a die far right is partly cut off.
constexpr int LeftRange = 6400;
constexpr int TopRange = 185;
// Both draws pick among the first two dice only, so Die(2) never shows and never moves.
constexpr int DiceInPlay = 2;
} // namespace

frmWakDice::frmWakDice(const Platform &platform, std::function<void(int)> award, QWidget *parent)
    : ui::Form(parent, Frame::NoControlBox, QStringLiteral("Wak-A-Die"), 6570, 4725),
      m_platform(platform), m_award(std::move(award))
{
    setObjectName(QStringLiteral("frmWakDice"));
    setWindowIcon(ui::Pictures::diceIcon());
    ui::setGround(this, QColor(0, 0, 255));
    setCursor(Qt::CrossCursor);
    setFocusPolicy(Qt::NoFocus);

    DieTimer = new ui::Timer(1000, this);
    connect(DieTimer, &ui::Timer::Tick, this, &frmWakDice::DieTimer_Timer);

    for (int i = 0; i < int(Die.size()); ++i) {
        const DieLayout &layout = DieLayouts[i];
        ui::Image *die = new ui::Image(this);
        die->setObjectName(QStringLiteral("Die%1").arg(i));
        die->setAccessibleName(QStringLiteral("Die %1").arg(i + 1));
        die->setAccessibleDescription(
            QStringLiteral("Shows %1: hit it for %2 points").arg(layout.face).arg(Points));
        ui::place(die, layout.left, layout.top, DieSize, DieSize);
        die->setFlatBorder(true);
        die->setPicture(ui::Pictures::dieFace(layout.face));
        // Set on the dice as well, so the pointer stays a crosshair whatever the image does.
        die->setCursor(Qt::CrossCursor);
        die->setFocusPolicy(Qt::NoFocus);
        die->hide();
        connect(die, &ui::Image::Click, this, [this, i] { Die_Click(std::int16_t(i)); });
        Die[i] = die;
    }

    Form_Load();
}

void frmWakDice::Form_Load()
{
    centreOnScreen();
}

void frmWakDice::showEvent(QShowEvent *event)
{
    ui::Form::showEvent(event);
    DieTimer->setEnabled(true);
}

void frmWakDice::hideEvent(QHideEvent *event)
{
    DieTimer->setEnabled(false);
    ui::Form::hideEvent(event);
}

void frmWakDice::DieTimer_Timer()
{
    m_platform.randomize();
    ++DieTicks;
    if (DieTicks == TicksPerRound) {
        DieTicks = 0;
        // Ends the modal showing; the steps below still run on the hidden window, so the dice of
        // the next round start where this tick leaves them.
        hideAccepted();
    }
    Die[m_platform.randomBelow(DiceInPlay)]->show();
    ui::Image *moved = Die[m_platform.randomBelow(DiceInPlay)];
    const int left = m_platform.randomBelow(LeftRange);
    const int top = m_platform.randomBelow(TopRange);
    ui::place(moved, left, top, DieSize, DieSize);
}

void frmWakDice::Die_Click(std::int16_t Index)
{
    m_award(Points);
    // Hidden, it takes no second click until a later tick shows it again.
    Die[Index]->hide();
    m_platform.sound.beep();
}

void frmWakDice::closedWithoutCloseBox()
{
    // The round ends early: points won stay won, the dice stay where they are, and the next round
    // counts its eleven ticks from the start.
    DieTicks = 0;
    hide();
}

} // namespace rolla
