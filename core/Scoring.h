#pragma once

// The score card's rules: what booking a hand against a category adds and whether it uses the
// category up. The odd rules are the game's own and kept as they are: "Full House" takes any hand
// with three alike, and uses itself up on pairs without three alike.

#include "app/GameState.h"

#include <array>

namespace rolla {

using Hand = std::array<DieRecord, DiceCount>;

// What the window does after the rule has been applied to the record.
enum class BookingAction {
    None,
    WakADie,  // play the Wak-A-Die round, then mark the category used
    PopQuiz,  // play the Pop Quiz round, then mark the category used
    Flicker,  // five alike: make the dice flicker
};

// Sets the six face counts from the dice, replacing what they held.
void countFaces(const Hand &dice, TurnCounters &turn);

// Applies `category`'s rule to `player`: adds the points (never past 32767) and sets the flag where
// the rule says so. The bonus rounds are left to the caller, which marks them used afterwards.
BookingAction bookCategory(Category category, const Hand &dice, const TurnCounters &counts,
                           PlayerRecord &player);

} // namespace rolla
