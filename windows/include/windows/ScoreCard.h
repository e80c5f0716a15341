// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The score card's logic: reads the game state and fills ui::ScoreCardView with every player's rows,
// the preview of the hand on the table, the status line and, once the game is over, the final
// standing. It keeps no score of its own; the main window tells it when the game moved.

#include "rules/GameState.h"
#include "storage/PlayerSettings.h"
#include "views/ScoreCardView.h"

#include <QList>
#include <QPointer>
#include <functional>
#include <optional>

class QWidget;

namespace rolla {

// What the game says once a game is over: how to play the next one.
inline const QString PlayAgainHint = QStringLiteral("F5 plays again with the same players; Game, New picks new ones.");

// "1 point", "0 points", "25 points".
QString pointsText(int points);

// What booking `category` would bring now, in words: "17 points if booked now", "bonus round if
// booked now", "nothing if booked now: the row stays open".
QString previewWords(Category category, const std::array<DieRecord, DiceCount> &dice, const PlayerRecord &player);

class ScoreCard {
public:
    // What the game state alone does not say: whose turn it is and where the turn stands.
    struct Moment {
        int currentPlayer = -1;             // the player whose turn it is; -1 when nobody may play
        bool handOnTable = false;           // that player has shaken and may book: open rows preview
        std::optional<Category> justBooked; // the row of the booking under way, bonus round included
        std::optional<Category> picked;     // the row chosen in Scoring Options, not yet booked
    };

    // The card's window is owned by `owner` (the game table) and made when it is first opened.
    ScoreCard(GameState &state, QWidget *owner, QList<ui::KeyHelp> keys);

    // Info, Score Card: shows the card, beside the table the first time, and brings it to the front.
    // The first time, it is sized to the room beside the table: see place().
    void show();
    // Shows the card where `kept` says it stood, when that was on a screen and at a scale
    // there are now, and else as its first showing places it (place()); not brought to
    // the front, so the table keeps the keys at the start.
    void showAt(const CardPlace &kept);
    // Whether the card is open and where it stands, with its screen and scale.
    CardPlace where() const;
    // Runs once, when the card's window is made: for the table to lend it its keys.
    void whenMade(std::function<void(ui::ScoreCardView &)> made) { m_made = std::move(made); }
    // The game moved: the card shows the state as it now is (when it has been opened at all).
    void refresh(const Moment &moment);

    ui::ScoreCardView *loaded() const { return m_view.data(); }
    // Whether `object` is the card's window, compared as objects: events reach an event filter
    // while the window is being destroyed, when it may no longer be asked for its own type.
    bool isCard(const QObject *object) const { return object && object == m_viewObject.data(); }

private:
    // Makes the card's window the first time it is wanted: true when it was made now.
    bool make();
    void place();
    void fill();
    void fillColumn(int player);
    void fillStanding();
    QString status() const;

    GameState &m_state;
    QWidget *m_owner;
    QList<ui::KeyHelp> m_keys;
    Moment m_moment;
    QPointer<ui::ScoreCardView> m_view;
    QPointer<QObject> m_viewObject; // the same window, as an object
    std::function<void(ui::ScoreCardView &)> m_made;
};

} // namespace rolla
