// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The game's best play, computed from its own booking rule, and the computer's levels of play.
//
// A turn is a fresh shake of all five dice, then up to two more shakes with any dice held, then a
// booking. `Strategy` holds, for every set of open rows, the points still to come under the best
// play; `TurnPlan` is one turn of that play: which dice to hold with one or two shakes left and
// which row to book, with the expected points of each. `LevelPlayer` makes a level's choices for the
// same questions, the best play and weaker ones that err the way people do.
//
// The rows' points come from `bookingRule`, the rule the booking and the score card share; the two
// bonus rows score from skill, not dice, so their expected points are parameters.

#include "rules/GameState.h"
#include "rules/Scoring.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace rolla {

// A set of rows of the score card, one bit per category in category order.
using RowSet = std::uint16_t;
constexpr RowSet rowBit(Category c) { return RowSet(1u << static_cast<unsigned>(c)); }
constexpr RowSet AllRows = RowSet((1u << CategoryCount) - 1);
constexpr int RowSetCount = 1 << CategoryCount;
// The rows `player` has not used yet.
RowSet openRows(const PlayerRecord &player);
// The row set of the named rows ("Ones,Chance": the list's texts, comma-separated); nothing when a
// name is not a row's or a row comes twice.
std::optional<RowSet> rowsFromNames(std::string_view names);

// What each bonus round is expected to bring: the skill it is played at.
struct BonusPoints {
    double wakADie = 0;
    double popQuiz = 0;
};
// The figure the tool takes when it is given none: a round half won, five hits or five right answers.
constexpr double DefaultBonusPoints = 25;

// The planner's objective.
//
// The rules let a player pass for free: "Three-Of-A-Kind" or "Four-Of-A-Kind" booked without the hand
// for it, or "Full House" on five different faces, brings nothing, keeps the row open and ends the
// turn. A planner that counts points alone waits for perfect hands, passing or wrecking its hands
// until they come, and its games last thousands of turns. The game's planner pays for its time:
// every turn costs it two points. That keeps its games about as long as a person's (fifteen or
// sixteen turns, about what the levels that play like people take) and still lets it pass, at will,
// when a hand is worth that much less than waiting; it scores more at that length than a planner
// that never passes while a row takes the hand. The passing player is the same planner with turns
// that cost nothing.
enum class Passing {
    Free,           // a booking that leaves its row open may be chosen at will
    WhenNoRowTakes, // only when no open row takes the hand
};
constexpr double DefaultTurnCost = 2.0;

class TurnPlan;

// The points still to come for every set of open rows, under the best play. Building the whole
// table takes about a tenth of a second and 128 KB: make it when first needed (a computer seat,
// the coach), not at start-up, and keep it while the bonus figures stay the same.
class Strategy {
public:
    // The table for every set of rows within `within` (the sets of a game over those rows only).
    explicit Strategy(BonusPoints bonus, double turnCost = DefaultTurnCost, Passing passing = Passing::Free,
                      RowSet within = AllRows);

    // The expected points still to come with `open` rows left, before the turn's first shake.
    // Sets not within the table's rows count nothing.
    double expected(RowSet open) const { return value(open) + turnCost_ * turns(open); }
    // The expected number of turns still to come.
    double turns(RowSet open) const { return (open & ~within_) ? 0.0 : turns_[open]; }
    // What the planner weighs: the points less the cost of the turns.
    double value(RowSet open) const { return (open & ~within_) ? 0.0 : value_[open]; }
    BonusPoints bonus() const { return bonus_; }
    Passing passing() const { return passing_; }
    double turnCost() const { return turnCost_; }
    // The best play of one turn with `open` rows left.
    TurnPlan planTurn(RowSet open) const;
    // The memory the table takes.
    static constexpr std::size_t tableBytes() { return 2 * sizeof(double) * RowSetCount; }

private:
    BonusPoints bonus_;
    Passing passing_;
    double turnCost_;
    RowSet within_;
    std::vector<double> value_;
    std::vector<double> turns_;
};

// The dice to hold, and what the turn is then expected to bring from here on.
struct HoldAdvice {
    std::array<bool, DiceCount> hold{};
    bool bookNow = false; // every die held: shaking again changes nothing, so book
    double expected = 0;  // points
    double weight = 0;    // what the planner weighs: the points less the cost of the turns to come
};

// A row to book, its points now and what the game is then expected to bring from here on.
struct BookingAdvice {
    Category row = Category::Chance;
    int points = 0;      // what the booking rule adds (for a bonus round: its round's figure)
    bool usesRow = true; // false: the row stays open and the turn passes
    double expected = 0; // the points now plus the points still to come
    double weight = 0;   // what the planner weighs: the points less the cost of the turns to come
};

// How a level values a booking within its turn.
enum class Valuation {
    Exact,    // the points now and the best play's points to come
    ThisTurn, // the points now against what the row usually brings: a plan for this turn only
};

// One turn's plan for a set of open rows: the values of every hand with zero, one and two shakes
// left, and of every choice of dice to hold.
class TurnPlan {
public:
    TurnPlan(const Strategy &strategy, RowSet open, Valuation valuation = Valuation::Exact);

    RowSet open() const { return open_; }
    // What the turn and the game are expected to bring from here, with these dice on the table
    // and `shakesLeft` shakes left (0 to 2; 3 is before the turn's first shake).
    double expected(const Hand &dice, int shakesLeft) const;
    // The best dice to hold with `shakesLeft` (1 or 2) shakes left; of equal faces, the leftmost.
    HoldAdvice bestHold(const Hand &dice, int shakesLeft) const;
    // Every distinct choice of dice to hold (by faces) with its expected points, best first.
    std::vector<HoldAdvice> holds(const Hand &dice, int shakesLeft) const;
    // The best row to book with these dice.
    BookingAdvice bestBooking(const Hand &dice) const;
    // Every row this planner would consider booking, best first: the open rows that take the hand,
    // or, when none does (or passes are free), also those that leave their row open.
    std::vector<BookingAdvice> bookings(const Hand &dice) const;

private:
    void valueHands();
    double weigh(Category row, double points, double &turnsLeft) const;
    bool passesAtWill() const;
    double points(double weight, double turnsLeft) const;

    const Strategy &strategy_;
    RowSet open_;
    Valuation valuation_;
    double passValue_ = 0;
    std::array<double, CategoryCount> worth_{}; // what each row usually brings (ThisTurn)
    std::vector<double> booked_;                // per hand, the value of its best booking
    std::vector<double> keepOne_;               // per held set of dice, one shake left
    std::vector<double> handOne_;               // per hand, one shake left
    std::vector<double> keepTwo_;               // per held set of dice, two shakes left
    std::vector<double> handTwo_;               // per hand, two shakes left
    // The turns still to come after this one, by the same choices.
    std::vector<double> turnsBooked_, turnsKeepOne_, turnsOne_, turnsKeepTwo_, turnsTwo_;
};

// The computer's levels of play, best first.
enum class Level {
    Best,     // the best play
    Steady,   // holds like the best play, books a row a point or two worse now and then
    Casual,   // plans each turn for itself: books what beats the row's usual worth
    Beginner, // holds the face it has most of, books what scores most now
};
struct LevelInfo {
    Level level;
    std::string_view name;        // as the tool takes it
    std::string_view description; // one line for the README and the table
};
extern const std::array<LevelInfo, 4> Levels;
std::optional<Level> levelFromName(std::string_view name);

// A source of numbers uniform on [0, 1): the dice and a level's slips draw from it.
using Uniform = std::function<double()>;

// One seat's choices at a level, over one turn at a time.
class LevelPlayer {
public:
    LevelPlayer(const Strategy &strategy, Level level);

    Level level() const { return level_; }
    // Plans the turn of a player with `open` rows left; call before the turn's choices.
    void startTurn(RowSet open);
    // The dice to hold with `shakesLeft` (1 or 2) shakes left; all five held means book now.
    std::array<bool, DiceCount> chooseHold(const Hand &dice, int shakesLeft, const Uniform &draw);
    // The row to book.
    Category chooseRow(const Hand &dice, const Uniform &draw);
    // What the level expects of a bonus round: the figure its bonus rounds are played at.
    double bonusPoints(Category row) const;

private:
    const Strategy &strategy_;
    Level level_;
    std::optional<TurnPlan> plan_;
};

// The figures of a run of whole games.
struct GameFigures {
    int games = 0;
    double mean = 0;          // final score
    double standardError = 0; // of the mean
    double meanTurns = 0;     // turns a game took
    int longestGame = 0;      // in turns
};
// Plays `games` games over `rows` by `player`'s choices, the dice and the slips drawn from `draw`
// (a face is 1 + floor(6 r)), the bonus rounds scored at the strategy's figures.
GameFigures playGames(LevelPlayer &player, RowSet rows, int games, const Uniform &draw);

} // namespace rolla
