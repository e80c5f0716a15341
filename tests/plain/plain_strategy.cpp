// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

// The strategy engine against figures worked out without it, against a brute-force search of its
// own, and against games played by its own choices.

#include "Check.h"

#include "rules/Random.h"
#include "rules/Strategy.h"

#include <bit>
#include <cmath>
#include <string>
#include <vector>

using namespace rolla;
using namespace rolla::plain;

namespace {

Hand hand(std::array<int, DiceCount> faces)
{
    Hand dice;
    for (int i = 0; i < DiceCount; ++i)
        dice[std::size_t(i)].Value = static_cast<std::int16_t>(faces[std::size_t(i)]);
    return dice;
}

// The held dice as the table shows them, left to right: H held, - free.
std::string held(const std::array<bool, DiceCount> &hold)
{
    std::string shown;
    for (bool h : hold)
        shown += h ? 'H' : '-';
    return shown;
}

bool near(double a, double b, double within = 1e-9) { return std::abs(a - b) <= within; }

#define CHECK_NEAR(row, actual, expected, within)                                                                      \
    CHECK_ROW(row + " " + std::to_string(actual) + " vs " + std::to_string(expected),                                  \
              near((actual), (expected), (within)), true)

const Strategy &strategy()
{
    static const Strategy shared({DefaultBonusPoints, DefaultBonusPoints});
    return shared;
}

void singleRowsAreWorthWhatArithmeticSays()
{
    const double missAll = std::pow(5.0 / 6.0, 3);
    const struct {
        const char *rows;
        double expected;
    } games[] = {
        // Hold a die above what shaking it again is worth: 3.5, then 4.25, so 14/3 a die.
        {"Chance", 5 * 14.0 / 3.0},
        {"Sixes", 30 * (1 - missAll)},
        {"Ones", 5 * (1 - missAll)},
        {"Rolla", 0},
        // A bonus round brings its figure whatever the dice.
        {"Pop Quiz", DefaultBonusPoints},
        {"Wak-A-Die,Pop Quiz", 2 * DefaultBonusPoints},
    };
    for (const auto &game : games) {
        const auto rows = rowsFromNames(game.rows);
        CHECK_ROW(game.rows, rows.has_value(), true);
        if (!rows)
            continue;
        CHECK_NEAR(std::string(game.rows), strategy().expected(*rows), game.expected, 1e-9);
        // None of these can pass: a game of n rows is n turns.
        CHECK_NEAR(std::string(game.rows) + " turns", strategy().turns(*rows), double(std::popcount(*rows)), 1e-9);
    }
    CHECK_EQ(strategy().expected(0), 0.0);
}

// "Full House" alone by brute force: ordered dice, every hold, every outcome. A hand with three
// alike scores 25, a pair uses the row up for nothing, five different faces keep it open: the turn
// passes and the row is worth the same again, less a turn's cost. The value is a fixed point, found
// here by plain iteration.
double fullHouseByBruteForce(double turnCost)
{
    constexpr int Hands = 7776;
    std::vector<std::array<int, DiceCount>> faces(Hands);
    for (int h = 0; h < Hands; ++h)
        for (int i = 0, rest = h; i < DiceCount; ++i, rest /= 6)
            faces[std::size_t(h)][std::size_t(i)] = rest % 6 + 1;

    // The best value of every hand with one more shake to go, `next` the values after it.
    const auto shakeOnce = [&](const std::vector<double> &next) {
        std::vector<double> best(Hands, -1e300);
        for (unsigned held = 0; held < 32; ++held) {
            // Every outcome: the hands that agree with h on the held dice, each as likely.
            // The held dice read as a number in base 7, 0 for a die not held.
            std::vector<double> byKey(16807, 0.0);
            std::vector<int> countByKey(16807, 0);
            for (int h = 0; h < Hands; ++h) {
                int k = 0;
                for (int i = 0; i < DiceCount; ++i)
                    k = k * 7 + ((held & (1u << i)) ? faces[std::size_t(h)][std::size_t(i)] : 0);
                byKey[std::size_t(k)] += next[std::size_t(h)];
                ++countByKey[std::size_t(k)];
            }
            for (int h = 0; h < Hands; ++h) {
                int k = 0;
                for (int i = 0; i < DiceCount; ++i)
                    k = k * 7 + ((held & (1u << i)) ? faces[std::size_t(h)][std::size_t(i)] : 0);
                best[std::size_t(h)] = std::max(best[std::size_t(h)],
                                                byKey[std::size_t(k)] / countByKey[std::size_t(k)]);
            }
        }
        return best;
    };

    double value = 0;
    for (int round = 0; round < 1000; ++round) {
        std::vector<double> booked(Hands);
        for (int h = 0; h < Hands; ++h) {
            std::array<int, 7> counts{};
            for (int face : faces[std::size_t(h)])
                ++counts[std::size_t(face)];
            int most = 0;
            for (int c : counts)
                most = std::max(most, c);
            booked[std::size_t(h)] = most >= 3 ? 25.0 : most == 2 ? 0.0 : value;
        }
        const std::vector<double> twoLeft = shakeOnce(shakeOnce(booked));
        double turn = 0;
        for (double v : twoLeft)
            turn += v / Hands;
        const double next = turn - turnCost;
        const bool settled = std::abs(next - value) < 1e-13;
        value = next;
        if (settled)
            break;
    }
    return value;
}

void aRowThatCanFailValuesItselfAsTheBruteForceDoes()
{
    for (double turnCost : {DefaultTurnCost, 0.0}) {
        const Strategy planner({0, 0}, turnCost, Passing::Free, rowBit(Category::FullHouse));
        const std::string row = "turn cost " + std::to_string(turnCost);
        CHECK_NEAR(row, planner.value(rowBit(Category::FullHouse)), fullHouseByBruteForce(turnCost), 1e-9);
        // Its points are its value with the turns' cost given back; a pass can come, so it takes
        // more than one turn.
        CHECK_NEAR(row, planner.expected(rowBit(Category::FullHouse)),
                   planner.value(rowBit(Category::FullHouse)) + turnCost * planner.turns(rowBit(Category::FullHouse)),
                   1e-9);
        CHECK_ROW(row, planner.turns(rowBit(Category::FullHouse)) > 1.0, true);
    }
}

void theAdviceHoldsAndBooksAsTheValuesSay()
{
    // Chance alone: with two shakes left a die is worth holding above 4.25, with one above 3.5.
    const TurnPlan chance = strategy().planTurn(rowBit(Category::Chance));
    const Hand dice = hand({4, 6, 3, 5, 2});
    const HoldAdvice two = chance.bestHold(dice, 2);
    CHECK_EQ(held(two.hold), std::string("-H-H-"));
    CHECK_NEAR(std::string("two left"), two.expected, 6 + 5 + 3 * 4.25, 1e-9);
    const HoldAdvice one = chance.bestHold(dice, 1);
    CHECK_EQ(held(one.hold), std::string("HH-H-"));
    CHECK_NEAR(std::string("one left"), one.expected, 4 + 6 + 5 + 2 * 3.5, 1e-9);
    CHECK_NEAR(std::string("standing"), chance.expected(dice, 0), 20.0, 1e-9);
    CHECK_NEAR(std::string("fresh"), chance.expected(dice, 3), 70.0 / 3.0, 1e-9);

    // Of equal faces the leftmost are held; five alike in Sixes: nothing left to shake for.
    const TurnPlan sixes = strategy().planTurn(rowBit(Category::Sixes));
    CHECK_EQ(held(sixes.bestHold(hand({2, 6, 6, 1, 6}), 2).hold), std::string("-HH-H"));
    const TurnPlan threes = strategy().planTurn(rowBit(Category::Threes));
    CHECK_EQ(held(threes.bestHold(hand({3, 5, 3, 3, 1}), 1).hold), std::string("H-HH-"));
    const HoldAdvice full = sixes.bestHold(hand({6, 6, 6, 6, 6}), 1);
    CHECK_EQ(full.bookNow, true);
    CHECK_NEAR(std::string("five sixes"), full.expected, 30.0, 1e-9);

    // The bookings are the booking rule's: every open row, with the points the table adds.
    const TurnPlan all = strategy().planTurn(AllRows);
    const Hand rolled = hand({6, 6, 6, 2, 1});
    PlayerRecord player;
    for (const BookingAdvice &advice : all.bookings(rolled)) {
        const BookingPreview preview = previewBooking(advice.row, rolled, player);
        const std::string row(categoryText(advice.row));
        if (preview.kind == BookingPreview::Kind::Bonus)
            CHECK_ROW(row, advice.points, int(DefaultBonusPoints));
        else
            CHECK_ROW(row, advice.points, preview.points);
        CHECK_ROW(row, advice.usesRow, preview.usesRow);
    }
    // Three sixes with everything open: the best is to shake on, and booked now it is Sixes, the
    // hand's best row by the table; nothing used is offered.
    CHECK_EQ(all.bestBooking(rolled).row, Category::Sixes);
    RowSet open = AllRows & RowSet(~rowBit(Category::Sixes));
    for (const BookingAdvice &advice : strategy().planTurn(open).bookings(rolled))
        CHECK_ROW(std::string(categoryText(advice.row)), advice.row != Category::Sixes, true);
    // With only rows that the hand fails, the one choice is a pass that keeps the row.
    const TurnPlan fourAlike = strategy().planTurn(rowBit(Category::FourOfAKind));
    const BookingAdvice pass = fourAlike.bestBooking(rolled);
    CHECK_EQ(pass.row, Category::FourOfAKind);
    CHECK_EQ(pass.usesRow, false);
    CHECK_NEAR(std::string("pass"), pass.expected, strategy().expected(rowBit(Category::FourOfAKind)), 1e-9);
}

void rowNamesAreTheListsOwn()
{
    CHECK_EQ(rowsFromNames("Ones,Chance").value_or(0), RowSet(rowBit(Category::Ones) | rowBit(Category::Chance)));
    CHECK_EQ(rowsFromNames("Full House").value_or(0), rowBit(Category::FullHouse));
    for (const char *bad : {"", "Onez", "ones", "Ones,", ",Ones", "Ones,Ones", "Ones, Twos"})
        CHECK_ROW(bad, rowsFromNames(bad).has_value(), false);
    PlayerRecord player;
    player.used(Category::Rolla) = True;
    CHECK_EQ(openRows(player), RowSet(AllRows & ~rowBit(Category::Rolla)));
    for (const LevelInfo &info : Levels)
        CHECK_ROW(std::string(info.name), levelFromName(info.name) == info.level, true);
    CHECK_EQ(levelFromName("expert").has_value(), false);
}

// Whole games by the best play's own choices come out where the table says, within three
// standard errors; the seed fixes the dice, so this is the same run every time.
void gamesByTheBestPlayMeetTheTable()
{
    const struct {
        const char *rows;
        int games;
    } runs[] = {
        {"Ones,Twos,Threes,Fours,Fives,Sixes,Three-Of-A-Kind,Four-Of-A-Kind,Full House,Wak-A-Die,"
         "Pop Quiz,Rolla,Chance",
         400},
        {"Three-Of-A-Kind,Four-Of-A-Kind,Full House", 600},
        {"Chance,Full House", 600},
    };
    for (const auto &run : runs) {
        const RowSet rows = rowsFromNames(run.rows).value_or(0);
        LevelPlayer best(strategy(), Level::Best);
        SeededRandom dice(7.0f);
        const GameFigures figures = playGames(best, rows, run.games, [&] { return dice.next(); });
        const std::string row = std::string(run.rows).substr(0, 30) + " mean " + std::to_string(figures.mean) + " se "
            + std::to_string(figures.standardError) + " table " + std::to_string(strategy().expected(rows));
        CHECK_ROW(row, std::abs(figures.mean - strategy().expected(rows)) < 3 * figures.standardError, true);
        CHECK_ROW(row, std::abs(figures.meanTurns - strategy().turns(rows)) < 0.1 * strategy().turns(rows), true);
    }
}

// Every level plays whole games to their end by legal choices; the best outscores the beginner.
void everyLevelPlaysWholeGames()
{
    std::array<double, Levels.size()> means{};
    for (std::size_t i = 0; i < Levels.size(); ++i) {
        LevelPlayer player(strategy(), Levels[i].level);
        SeededRandom dice(3.0f);
        const GameFigures figures = playGames(player, AllRows, 50, [&] { return dice.next(); });
        means[i] = figures.mean;
        CHECK_ROW(std::string(Levels[i].name), figures.games, 50);
        CHECK_ROW(std::string(Levels[i].name), figures.meanTurns >= 13.0, true);
        CHECK_ROW(std::string(Levels[i].name), figures.longestGame < 200, true);
    }
    CHECK(means.front() > means.back() + 20);
}

} // namespace

int main()
{
    return runCases("plain_strategy",
                    {
                        {"single rows are worth what arithmetic says", singleRowsAreWorthWhatArithmeticSays},
                        {"a row that can fail values itself as the brute force does",
                         aRowThatCanFailValuesItselfAsTheBruteForceDoes},
                        {"the advice holds and books as the values say", theAdviceHoldsAndBooksAsTheValuesSay},
                        {"row names are the list's own", rowNamesAreTheListsOwn},
                        {"games by the best play meet the table", gamesByTheBestPlayMeetTheTable},
                        {"every level plays whole games", everyLevelPlaysWholeGames},
                    });
}
