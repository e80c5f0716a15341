// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A game of the table as a plain object: the seated players in turn order, whose turn it is, the
// shakes left, the holds and the dice, booking a row, the change of turn, the end, the winner and
// the standing. The windows draw it and hand it the player's input; a computer player or a test
// plays it alone. It works on the shared GameState, which the roster fills and the windows read.
//
// A turn goes: prepared (three shakes, no holds, nothing bookable) -> one to three shakes (the
// first makes the turn bookable) -> book() -> for a bonus row, the round's points through
// addBonusPoints() and then finishBonus() -> nextPlayer(). The odd rules stay the game's own:
// a failed "Three-Of-A-Kind" or "Four-Of-A-Kind" keeps its row open, "Full House" takes any hand
// with three alike and is used up by a pair, "Rolla" scores nothing, a hold toggles whether or not
// a game runs, and a booking after Stop is still taken while the turn is bookable. Every turn starts
// from a fresh shake of all five dice, so no turn books a hand left on the table by another.

#include "rules/GameState.h"
#include "rules/Scoring.h"
#include "rules/Strategy.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace rolla {

class Game {
public:
    // The game runs on `state`, which outlives it.
    explicit Game(GameState &state) : m_state(state) {}
    const GameState &state() const { return m_state; }

    // --- Seating and the life of a game.

    // Seats fresh records for `names` in turn order and marks a game running, as the roster's
    // acceptance does; start() then prepares the first turn. An empty list seats nobody.
    void seat(const std::vector<std::u16string> &names);
    // Prepares the first turn of the seated players: the first player is up with three shakes, no
    // holds, nothing bookable and no row booked yet. Every start makes the game a new one (serial()).
    void start();
    // Stops a running game: nothing else changes, and a bookable hand may still be booked.
    void stop() { m_state.GameOn = 0; }
    bool running() const { return m_state.GameOn != 0; }
    // Counts the games started; a wait that handles events compares it before and after to tell
    // whether a new game replaced the one it was waiting in.
    unsigned serial() const { return m_serial; }

    // --- The players.

    int playerCount() const;
    const PlayerRecord &player(int index) const { return m_state.Players[std::size_t(index)]; }
    // The index of the player whose turn it is (0 before any game).
    int current() const { return m_current; }
    // The record of the player whose turn it is; null while no game has seated anybody.
    const PlayerRecord *currentRecord() const;
    // Puts the turn with `index`, a game set up part-way (as the tests set one up).
    void setCurrent(int index) { m_current = index; }
    // The seats the computer plays, and at what level; every other seat is a person's. Seating
    // makes every seat a person's again.
    void setComputers(const std::vector<std::optional<Level>> &levels) { m_computers = levels; }
    std::optional<Level> computerLevel(int index) const
    {
        return index >= 0 && index < int(m_computers.size()) ? m_computers[std::size_t(index)] : std::nullopt;
    }
    bool computerUp() const { return running() && computerLevel(m_current).has_value(); }
    // The current player's open rows, in the card's order: what the list offers.
    std::vector<Category> openCategories() const;

    // --- The dice.

    const Hand &dice() const { return m_state.Dice; }
    bool held(int die) const { return m_state.Dice[std::size_t(die)].Held != False; }
    int shakesLeft() const { return m_state.Turn.RollsLeft; }
    // Gives the turn its full shakes (ShakesPerTurn), as the main window does when it loads, before
    // any game: the counter it shows starts full.
    void resetShakes() { m_state.Turn.RollsLeft = ShakesPerTurn; }
    // Toggles the hold of `die` (0 to 4), whether or not a game runs.
    void toggleHold(int die);
    // True while a game runs and the turn has shakes left.
    bool canShake() const { return running() && shakesLeft() > 0; }
    // True before the turn's first shake: the next shake is a fresh one.
    bool firstShake() const { return shakesLeft() >= ShakesPerTurn; }
    // A shake: the turn becomes bookable, `started` is told, then 100 passes give every free die a
    // face drawn as below(6) + 1 and hand it to `shown(die, face)`, which draws it and waits;
    // `shown` returns false when the game changed during its wait, and the shake ends there
    // uncounted. The turn's first shake lets every hold go before `started` and gives all five dice
    // their faces whatever is held meanwhile; from the second shake on, holds toggled during the
    // waits count from the next pass. True when it was counted.
    bool shake(const std::function<int(int)> &below, const std::function<bool(int die, int face)> &shown,
               const std::function<void()> &started = {});
    bool shaking() const { return m_shaking; }

    // True while a shake animates or a booking is handled, from the press of End Turn to the
    // change of turn: the shaker and End Turn are refused then, so no shake runs inside another and
    // no turn is booked twice. Holds still toggle.
    bool busy() const { return m_shaking || m_handling; }
    // Marks a booking's handling for as long as it lives; marks nest.
    class Handling {
    public:
        explicit Handling(Game &game) : m_game(game), m_was(game.m_handling) { game.m_handling = true; }
        ~Handling() { m_game.m_handling = m_was; }
        Handling(const Handling &) = delete;
        Handling &operator=(const Handling &) = delete;

    private:
        Game &m_game;
        bool m_was;
    };

    // --- Booking.

    // True once the turn's first shake has begun, until the turn passes: a row may be booked.
    bool bookable() const { return m_bookable; }
    // Sets the six face counts from the dice, as every press of End Turn does first.
    void countFaces();
    // Books `category` for the current player with the dice on the table: the points, the row's
    // flag where its rule sets it, and what the row brought. For a bonus row (WakADie, PopQuiz) the
    // round follows: its points through addBonusPoints(), then finishBonus() uses the row. The row
    // stays the booking under way (booking()) until the turn passes.
    BookingAction book(Category category);
    // Adds a bonus round's points to the booking player's total (never past 32767); with no
    // booking under way, to the total of the player whose turn it is.
    void addBonusPoints(int points);
    // Ends the bonus round of the booking under way: the row is used, with what the round brought.
    void finishBonus();
    // A bonus row in one step, with the round's points handed in.
    void bookBonus(Category category, int points);
    // The row of the booking under way, from book() until the turn passes.
    std::optional<Category> booking() const { return m_booking; }
    // The player of the booking under way, or of the last one.
    int bookingPlayer() const { return m_bookingPlayer; }
    // What the booking under way has brought so far.
    int bookingPoints() const;

    // --- The change of turn and the end.

    // The next player's turn: faces and holds cleared, three shakes, nothing bookable. A player
    // whose card is full is passed over while someone else still has an open row.
    void nextPlayer();
    // True when every row of every seated player is used.
    bool over() const { return allCardsFull(m_state.Players, m_state.NumPlayers); }
    // The first in turn order of the highest totals; -1 with nobody seated.
    int winner() const;
    // The seated players ranked by total, equal totals sharing a place in turn order.
    std::vector<StandingPlace> standing() const { return finalStanding(m_state.Players, m_state.NumPlayers); }

private:
    PlayerRecord *record(int index);
    void clearTurn();

    GameState &m_state;
    int m_current = 0;
    unsigned m_serial = 0;
    bool m_bookable = false;
    bool m_shaking = false;
    bool m_handling = false;
    std::optional<Category> m_booking;
    std::vector<std::optional<Level>> m_computers;
    int m_bookingPlayer = 0;
    int m_scoreBefore = 0;
};

} // namespace rolla
