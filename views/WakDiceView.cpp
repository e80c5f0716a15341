// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#include "views/WakDiceView.h"

#include "views/Pictures.h"
#include "views/Fonts.h"
#include "views/controls/Controls.h"

#include <QKeyEvent>

namespace rolla::ui {

namespace {
// Each row gives a die's left and top position and the face it shows. The row index is also the
// index into Die, so row 0 (face 3) becomes Die[0], with object name "Die0" but the spoken name
// "Die 1".
struct DieLayout {
    int left, top, face;
};
constexpr std::array<DieLayout, 3> DieLayouts = {{
    {540, 3045, 3},
    {5415, 3435, 5},
    {3180, 1185, 6},
}};
} // namespace

WakDiceView::WakDiceView(QWidget *parent) : Form(parent, Frame::NoControlBox, QStringLiteral("Wak-A-Die"), 6570, 4725)
{
    setObjectName(QStringLiteral("frmWakDice"));
    setWindowIcon(Pictures::diceIcon());
    setGround(this, QColor(0, 0, 255));
    setCursor(Qt::CrossCursor);
    setFocusPolicy(Qt::NoFocus);

    DieTimer = new Timer(1000, this);

    // Die and DieLayouts are walked with the same index, so a larger Die needs as many more rows
    // here, or the lookup runs past the table.
    for (int i = 0; i < int(Die.size()); ++i) {
        const DieLayout &layout = DieLayouts[i];
        Image *die = new Image(this);
        die->setObjectName(QStringLiteral("Die%1").arg(i));
        die->setAccessibleName(QStringLiteral("Die %1").arg(i + 1));
        die->setAccessibleDescription(QStringLiteral("Shows %1: hit it for 5 points").arg(layout.face));
        place(die, layout.left, layout.top, DieSize, DieSize);
        die->setFlatBorder(true);
        die->setPicture(Pictures::dieFace(layout.face));
        // Set on the dice as well, so the pointer stays a crosshair whatever the image does.
        die->setCursor(Qt::CrossCursor);
        // Neither a click nor Tab moves the focus to a die, so key presses stay with the form.
        die->setFocusPolicy(Qt::NoFocus);
        // An assistive tool may hit it too, with the Press action, while it is up.
        die->setPressable(true);
        die->hide();
        Die[i] = die;
    }

    lblKeys = new Label(this);
    lblKeys->setObjectName(QStringLiteral("lblKeys"));
    lblKeys->setCaption(QStringLiteral("Keys: 3 hits the die with three pips, 5 the die with five; "
                                       "Space or Enter hits the die that is up when only one is."));
    lblKeys->setColours(QColor(0, 0, 255), Qt::white);
    lblKeys->setFont(smallBoldFont());
    lblKeys->setWordWrap(true);
    place(lblKeys, 120, 4080, 6330, 525);
    Voice = new Announcer(this);
}

void WakDiceView::keyPressEvent(QKeyEvent *event)
{
    // onKey sees the key first. Only a true result stops it here; an unset handler or false passes
    // it to Form.
    if (onKey && onKey(event)) {
        event->accept();
        return;
    }
    Form::keyPressEvent(event);
}

void WakDiceView::showEvent(QShowEvent *event)
{
    Form::showEvent(event);
    if (onShown)
        onShown();
}

void WakDiceView::hideEvent(QHideEvent *event)
{
    // Runs before Form's own handling, the reverse of showEvent, where Form goes first.
    if (onHidden)
        onHidden();
    Form::hideEvent(event);
}

void WakDiceView::closedWithoutCloseBox()
{
    // A handler takes over the closing completely: the form is then not hidden here.
    if (onClosed)
        onClosed();
    else
        hide();
}

} // namespace rolla::ui
