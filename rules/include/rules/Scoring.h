// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The score card's rules: what booking a hand against a category adds and whether it uses the
// category up. The odd rules are the game's own: "Full House" takes any hand
// with three alike, and uses itself up on pairs without three alike.

#include "rules/GameState.h"

#include <array>
#include <vector>

namespace rolla {

using Hand = std::array<DieRecord, DiceCount>;

// What the window does after the rule has been applied to the record.
enum class BookingAction {
    None,
    WakADie, // play the Wak-A-Die round, then mark the category used
    PopQuiz, // play the Pop Quiz round, then mark the category used
    Flicker, // five alike: make the dice flicker
};

// What a category's rule makes of a hand, before anything is written. The booking applies it, and
// the score card's preview reads it, so the two cannot disagree.
struct BookingRule {
    int points = 0;         // what the rule adds to the total (the total still stops at 32767)
    bool usesRow = false;   // the booking sets the row's flag itself (the bonus rounds set it after)
    bool testPassed = true; // false: the hand fails the row's test, and the rule brings nothing
    BookingAction action = BookingAction::None;
};

// Sets the six face counts from the dice, replacing what they held.
void countFaces(const Hand &dice, TurnCounters &turn);

// The rule of `category` for these dice and the face counts taken from them.
BookingRule bookingRule(Category category, const Hand &dice, const TurnCounters &counts);

// Applies `category`'s rule to `player`: adds the points (never past 32767) and sets the flag where
// the rule says so. The bonus rounds are left to the caller, which marks them used afterwards.
BookingAction bookCategory(Category category, const Hand &dice, const TurnCounters &counts, PlayerRecord &player);

// What booking `category` with the dice on the table would bring `player` now, by the booking's own
// rule: the points as the total would take them (none past 32767), whether the row would be used,
// and whether it opens a bonus round or fails its test.
struct BookingPreview {
    enum class Kind { Points, Nothing, Bonus };
    Kind kind = Kind::Points;
    int points = 0;
    bool usesRow = false; // for a bonus round: always, after the round
};
BookingPreview previewBooking(Category category, const Hand &dice, const PlayerRecord &player);

// True when every row of every player of the game is used: the game is over.
bool allCardsFull(const std::vector<PlayerRecord> &players, int numPlayers);

// One line of the final standing: a player (index in the records) and the place.
struct StandingPlace {
    int player = 0;
    int place = 1;
};
// The players of the game ranked by total, highest first. Equal totals share a place and keep their
// turn order, so the first line is always the winner the game announces: the first in turn order of
// the highest totals.
std::vector<StandingPlace> finalStanding(const std::vector<PlayerRecord> &players, int numPlayers);

} // namespace rolla
