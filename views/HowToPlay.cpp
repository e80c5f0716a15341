// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#include "views/HowToPlay.h"

#include "rules/GameState.h"
#include "views/Pictures.h"
#include "views/Twips.h"
#include "views/controls/Controls.h"

#include <QPlainTextEdit>

namespace rolla::ui {

namespace {
// Passes the length along because a string_view need not end in a null character.
QString latin1(std::string_view text) { return QString::fromLatin1(text.data(), qsizetype(text.size())); }
} // namespace

// Gathers the lines and joins them at the end; each empty QString becomes the blank line between
// two sections. The section on the rows is made from Categories and follows any change there,
// while the other sections are fixed text.
QString howToPlayText()
{
    QStringList lines;
    lines << QStringLiteral("A turn")
          << QStringLiteral("Shake the dice cup up to three times. The first shake of a turn shakes all five "
                            "dice, whatever is held. Before the second and third shake, click the dice to keep "
                            "(click again to let one go). Then pick a row in Scoring Options and press End Turn.")
          << QString() << QStringLiteral("The rows, and what each scores");
    // Both texts go into one arg() call, which fills the two places in a single pass: a "%1"
    // inside a rule's own text would stay as it is.
    for (const CategoryRow &row : Categories)
        lines << QStringLiteral("%1: %2").arg(latin1(row.text), latin1(row.rule));
    // These lines restate scoring and turn rules by hand, so a change to those rules has to be
    // made here too.
    lines << QString() << QStringLiteral("The odd rules")
          << QStringLiteral("Full House takes any three alike, not only three and a pair: also four or five alike.")
          << QStringLiteral("Three-Of-A-Kind and Four-Of-A-Kind booked without the dice for them bring nothing, "
                            "keep the row open and end the turn. So does Full House on five different faces.")
          << QStringLiteral("Rolla (five alike) scores nothing at all; the row is used up either way.")
          << QStringLiteral("An upper row with no die to match is used up for 0 points.")
          << QStringLiteral("A shake with all five dice held changes nothing but still uses up a shake.")
          << QStringLiteral(
                 "Wak-A-Die and Pop Quiz score from skill, not from the dice: the dice on the table do not count.")
          << QStringLiteral("The game ends when every row of every player is used; the highest total wins, and "
                            "of equal totals the first in turn order.")
          << QStringLiteral("Players take their turns in the alphabetical order of their names, computer players too.")
          << QStringLiteral("Game, Stop ends a game at once; a hand already shaken may still be booked.") << QString()
          << QStringLiteral("Help at the table")
          << QStringLiteral("Info, Coach (Ctrl+H) tells the player whose turn it is the best play now: the dice "
                            "to hold, or the row to book, with the points it is expected to bring.")
          << QStringLiteral("Info, Score Card (F2) shows every player's rows and the keys of the table.");
    return lines.join(QLatin1Char('\n'));
}

// The text is set once, here; closing only hides the form, so it can be shown again as it stands.
HowToPlayForm::HowToPlayForm(QWidget *parent)
    : Form(parent, Frame::FixedDialog, QStringLiteral("How to Play Rolla"), 7200, 6360)
{
    setObjectName(QStringLiteral("HowToPlayForm"));
    setWindowIcon(Pictures::mainIcon());
    Rules = new QPlainTextEdit(this);
    Rules->setObjectName(QStringLiteral("Rules"));
    Rules->setAccessibleName(QStringLiteral("How to play"));
    Rules->setReadOnly(true);
    // Must follow setReadOnly(), which sets the interaction flags itself and would undo this
    // choice. The keyboard flag gives the text a cursor, so it can be walked and selected without
    // a mouse.
    Rules->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    Rules->setPlainText(howToPlayText());
    // Leaves 120 twips on each side, as 120 + 6960 = 7080 of 7200, and 120 between the text's
    // lower edge at 5640 and the button at 5760.
    place(Rules, 120, 120, 6960, 5520);
    OK = new Button(QStringLiteral("&OK"), this);
    OK->setObjectName(QStringLiteral("OK"));
    place(OK, 5760, 5760, 1320, 435);
    setCancelButton(OK);
    connect(OK, &Button::Click, this, [this] { hide(); });
    // Focus starts in the text rather than on the button, so the arrow and page keys move through
    // it at once.
    Rules->setFocus();
}

} // namespace rolla::ui
