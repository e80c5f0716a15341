// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

// A whole game played through the game object alone, with no window: seating, shakes and holds,
// every row booked (the bonus rounds with their points handed in), the odd rules, the change of
// turn past a full card, the end, the winner and the standing.

#include "Check.h"

#include "rules/Game.h"
#include "rules/Random.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace rolla;
using namespace rolla::plain;

namespace {

// A shake that leaves every free die on `face`.
bool shakeTo(Game &game, int face)
{
    return game.shake([face](int n) { return n == 6 ? face - 1 : 0; }, [](int, int) { return true; });
}

std::vector<int> faces(const Game &game)
{
    std::vector<int> out;
    for (const DieRecord &die : game.dice())
        out.push_back(die.Value);
    return out;
}

// One turn: the shakes (the dice to hold before each, then the face the free dice land on), the
// row booked and what it must bring.
struct Shake {
    std::vector<int> hold;
    int face;
};
struct TurnPlan {
    const char16_t *player;
    std::vector<Shake> shakes;
    Category row;
    int points;
    bool used;
    int bonus = 0; // a bonus round's points, handed in
};

void play(Game &game, const TurnPlan &plan)
{
    const std::string row = std::string(categoryText(plan.row)) + " for "
        + std::string(plan.player, plan.player + std::char_traits<char16_t>::length(plan.player));
    CHECK_ROW(row, game.currentRecord()->trimmedName(), std::u16string(plan.player));
    CHECK_ROW(row, game.shakesLeft(), ShakesPerTurn);
    CHECK_ROW(row, game.bookable(), false);
    for (int die = 0; die < DiceCount; ++die)
        CHECK_ROW(row, game.held(die), false);
    int left = ShakesPerTurn;
    for (const Shake &shake : plan.shakes) {
        for (int die : shake.hold)
            game.toggleHold(die);
        CHECK_ROW(row, shakeTo(game, shake.face), true);
        CHECK_ROW(row, game.shakesLeft(), --left);
        CHECK_ROW(row, game.bookable(), true);
    }
    const int player = game.current();
    const int before = game.player(player).Score;
    const std::vector<Category> open = game.openCategories();
    CHECK_ROW(row, std::find(open.begin(), open.end(), plan.row) != open.end(), true);
    if (plan.row == Category::WakADie || plan.row == Category::PopQuiz) {
        game.bookBonus(plan.row, plan.bonus);
    } else {
        const BookingAction action = game.book(plan.row);
        const bool alike = plan.row == Category::Rolla && plan.points == 0
            && faces(game) == std::vector<int>(5, faces(game)[0]);
        CHECK_ROW(row, action == BookingAction::Flicker, alike);
    }
    CHECK_ROW(row, game.player(player).Score - before, plan.points);
    CHECK_ROW(row, game.player(player).used(plan.row) == True, plan.used);
    CHECK_ROW(row, game.booking().has_value(), true);
    CHECK_ROW(row, game.bookingPoints(), plan.points);
    if (plan.used)
        CHECK_ROW(row, bookedPoints(game.state(), player, plan.row).value_or(-1), plan.points);
    game.nextPlayer();
    CHECK_ROW(row, game.booking().has_value(), false);
}

void aWholeGameOfTwoIsPlayedThroughTheGameAlone()
{
    GameState state;
    Game game(state);
    game.seat({u"Ann", u"Bob"});
    CHECK(game.running());
    CHECK_EQ(game.playerCount(), 2);
    game.start();
    CHECK_EQ(game.current(), 0);
    CHECK_EQ(game.openCategories().size(), std::size_t(CategoryCount));

    const std::vector<Shake> all1{{{}, 1}}, all2{{{}, 2}}, all3{{{}, 3}}, all4{{{}, 4}}, all5{{{}, 5}}, all6{{{}, 6}};
    // Three sixes held, then ones: 6, 6, 6, 1, 1.
    const std::vector<Shake> sixesAndOnes{{{}, 6}, {{0, 1, 2}, 1}};
    // Two pairs and a three, no three alike: 1, 1, 2, 2, 3.
    const std::vector<Shake> twoPairs{{{}, 1}, {{0, 1}, 2}, {{2, 3}, 3}};
    // Four fives and a four: not alike.
    const std::vector<Shake> almostRolla{{{}, 5}, {{0, 1, 2, 3}, 4}};
    const std::vector<std::pair<TurnPlan, TurnPlan>> rounds = {
        {{u"Ann", all1, Category::Ones, 5, true}, {u"Bob", all2, Category::Ones, 0, true}},
        {{u"Ann", all2, Category::Twos, 10, true}, {u"Bob", all2, Category::Twos, 10, true}},
        {{u"Ann", all3, Category::Threes, 15, true}, {u"Bob", all3, Category::Threes, 15, true}},
        {{u"Ann", all4, Category::Fours, 20, true}, {u"Bob", all4, Category::Fours, 20, true}},
        {{u"Ann", all5, Category::Fives, 25, true}, {u"Bob", all5, Category::Fives, 25, true}},
        {{u"Ann", all6, Category::Sixes, 30, true}, {u"Bob", all6, Category::Sixes, 30, true}},
        {{u"Ann", sixesAndOnes, Category::ThreeOfAKind, 20, true}, {u"Bob", all6, Category::ThreeOfAKind, 30, true}},
        // Three alike is no four alike: Bob's row stays open and his turn is gone.
        {{u"Ann", all4, Category::FourOfAKind, 20, true}, {u"Bob", sixesAndOnes, Category::FourOfAKind, 0, false}},
        // Any three alike is a full house; a pair without three uses the row up for nothing.
        {{u"Ann", sixesAndOnes, Category::FullHouse, 25, true}, {u"Bob", twoPairs, Category::FullHouse, 0, true}},
        {{u"Ann", all1, Category::WakADie, 35, true, 35}, {u"Bob", all1, Category::WakADie, 15, true, 15}},
        {{u"Ann", all1, Category::PopQuiz, 20, true, 20}, {u"Bob", all1, Category::PopQuiz, 25, true, 25}},
        // Five alike scores nothing either way; it only makes the dice flicker.
        {{u"Ann", all5, Category::Rolla, 0, true}, {u"Bob", almostRolla, Category::Rolla, 0, true}},
        {{u"Ann", all3, Category::Chance, 15, true}, {u"Bob", all6, Category::Chance, 30, true}},
    };
    for (const auto &[ann, bob] : rounds) {
        play(game, ann);
        CHECK(!game.over());
        play(game, bob);
    }
    // Ann's card is full and Bob's is not: the turn passes Ann by.
    CHECK(!game.over());
    play(game, {u"Bob", all4, Category::FourOfAKind, 20, true});
    CHECK(game.over());
    CHECK_EQ(game.player(0).Score, 240);
    CHECK_EQ(game.player(1).Score, 220);
    CHECK_EQ(game.winner(), 0);
    const std::vector<StandingPlace> standing = game.standing();
    CHECK_EQ(standing.size(), std::size_t(2));
    CHECK_EQ(standing[0].player, 0);
    CHECK_EQ(standing[1].place, 2);
    game.stop();
    CHECK(!game.running());
    CHECK(!game.canShake());
}

void seatingGivesFreshRecordsAndOneBlankAfterTheLast()
{
    GameState state;
    Game game(state);
    game.seat({});
    CHECK(!game.running());
    CHECK(state.Players.empty());
    game.seat({u"Ann", u"Bob"});
    state.Players[0].Score = 40;
    game.seat({u"Cid", u"Dee"});
    CHECK_EQ(state.Players.size(), std::size_t(3));
    CHECK_EQ(state.NumPlayers, 2);
    CHECK_EQ(state.Players[0].trimmedName(), std::u16string(u"Cid"));
    CHECK_EQ(state.Players[0].Score, 0);
    CHECK_EQ(state.Players[2].trimmedName(), std::u16string());
    CHECK_EQ(game.playerCount(), 2);
}

void theShakesOfATurnRunOut()
{
    GameState state;
    Game game(state);
    CHECK(!game.canShake()); // no game runs
    game.seat({u"Ann"});
    game.start();
    for (int n = 0; n < ShakesPerTurn; ++n)
        CHECK(shakeTo(game, 2));
    CHECK_EQ(game.shakesLeft(), 0);
    CHECK(!game.canShake());
    // A held die keeps its face through the shake; the free ones take the new face.
    game.nextPlayer();
    CHECK(shakeTo(game, 6));
    game.toggleHold(4);
    CHECK(shakeTo(game, 1));
    CHECK(faces(game) == (std::vector<int>{1, 1, 1, 1, 6}));
    game.toggleHold(4);
    CHECK(!game.held(4));
}

void everyTurnStartsFromAFreshShake()
{
    GameState state;
    Game game(state);
    game.seat({u"Ann", u"Bob"});
    game.start();
    // Ann books five sixes; Bob holds all five before his first shake.
    CHECK(shakeTo(game, 6));
    game.book(Category::Sixes);
    game.nextPlayer();
    CHECK(game.firstShake());
    for (int die = 0; die < DiceCount; ++die)
        game.toggleHold(die);
    CHECK(game.held(0));
    int draws = 0;
    CHECK(game.shake(
        [&](int n) {
            ++draws;
            return n == 6 ? 1 : 0;
        },
        [](int, int) { return true; }));
    // The holds were let go as the shake began, and every die took a face in every pass.
    CHECK_EQ(draws, 500);
    CHECK(faces(game) == (std::vector<int>{2, 2, 2, 2, 2}));
    for (int die = 0; die < DiceCount; ++die)
        CHECK(!game.held(die));
    CHECK(!game.firstShake());
    // From the second shake on, all five held change no face and still use up the shake.
    for (int die = 0; die < DiceCount; ++die)
        game.toggleHold(die);
    draws = 0;
    CHECK(game.shake(
        [&](int) {
            ++draws;
            return 0;
        },
        [](int, int) { return true; }));
    CHECK_EQ(draws, 0);
    CHECK(faces(game) == (std::vector<int>{2, 2, 2, 2, 2}));
    CHECK_EQ(game.shakesLeft(), 1);
    CHECK(game.held(0));
    // A hold taken while the first shake animates stands and counts from the second shake.
    game.book(Category::Twos);
    game.nextPlayer();
    int shown = 0;
    CHECK(game.shake([](int n) { return n == 6 ? 2 : 0; },
                     [&](int, int) {
                         if (++shown == 3)
                             game.toggleHold(4);
                         return true;
                     }));
    CHECK_EQ(shown, 500);
    CHECK(game.held(4));
    CHECK(shakeTo(game, 5));
    CHECK(faces(game) == (std::vector<int>{5, 5, 5, 5, 3}));
}

void aShakeInterruptedByANewGameIsNotCounted()
{
    GameState state;
    Game game(state);
    game.seat({u"Ann", u"Bob"});
    game.start();
    int shown = 0;
    const bool counted = game.shake([](int) { return 0; },
                                    [&](int, int) {
                                        if (++shown == 7) {
                                            game.seat({u"Cid"});
                                            game.start();
                                            return false;
                                        }
                                        return true;
                                    });
    CHECK(!counted);
    CHECK(!game.shaking());
    CHECK_EQ(game.shakesLeft(), ShakesPerTurn);
    CHECK_EQ(game.currentRecord()->trimmedName(), std::u16string(u"Cid"));
    CHECK(!game.bookable());
}

void aBookableHandIsTakenAfterStop()
{
    GameState state;
    Game game(state);
    game.seat({u"Ann", u"Bob"});
    game.start();
    CHECK(shakeTo(game, 3));
    game.stop();
    CHECK(game.bookable());
    game.book(Category::Chance);
    CHECK_EQ(game.player(0).Score, 15);
    game.nextPlayer();
    CHECK(!game.bookable());
    CHECK(!game.canShake());
}

void totalsStopAt32767EvenFromABonusRound()
{
    GameState state;
    Game game(state);
    game.seat({u"Ann"});
    game.start();
    state.Players[0].Score = 32760;
    CHECK(shakeTo(game, 1));
    game.bookBonus(Category::PopQuiz, 50);
    CHECK_EQ(game.player(0).Score, 32767);
    CHECK_EQ(bookedPoints(state, 0, Category::PopQuiz).value_or(-1), 7);
}

void theGeneratorRepeatsItsSequenceForASeed()
{
    // The same numbers again for the same seed, and for seed 0 the first two that Qt's seeded
    // generator gives (the platform test compares the two generators draw for draw).
    SeededRandom random;
    random.seed(31415.92f);
    std::vector<double> first;
    for (int i = 0; i < 1000; ++i) {
        const double r = random.next();
        CHECK(r >= 0.0 && r < 1.0);
        first.push_back(r);
    }
    random.seed(31415.92f);
    for (int i = 0; i < 1000; ++i)
        CHECK_EQ(random.next(), first[std::size_t(i)]);
    random.seed(0.0f);
    CHECK_EQ(random.below(1000000), 320797);
    CHECK_EQ(random.below(1000000), 511591);
}

} // namespace

void theKnownPlayersKeepTheirPlacesAndRepeats()
{
    GameState state;
    addKnownPlayer(state, 0, u"Bob");
    addKnownPlayer(state, 0, u"Ann");
    addKnownPlayer(state, 9, u"Bob"); // past the end: at the end
    CHECK(state.KnownPlayers == (std::vector<std::u16string>{u"Ann", u"Bob", u"Bob"}));
    CHECK(isKnownPlayer(state, u"Bob") && !isKnownPlayer(state, u"Cy"));
    CHECK(forgetKnownPlayer(state, u"Bob"));
    CHECK(state.KnownPlayers == (std::vector<std::u16string>{u"Ann", u"Bob"}));
    CHECK(!forgetKnownPlayer(state, u"Cy"));
    CHECK(state.KnownPlayers.size() == 2);
}

int main()
{
    return runCases(
        "plain_game",
        {
            {"a whole game of two is played through the game alone", aWholeGameOfTwoIsPlayedThroughTheGameAlone},
            {"seating gives fresh records and one blank after the last",
             seatingGivesFreshRecordsAndOneBlankAfterTheLast},
            {"the known players keep their places and repeats", theKnownPlayersKeepTheirPlacesAndRepeats},
            {"the shakes of a turn run out", theShakesOfATurnRunOut},
            {"every turn starts from a fresh shake", everyTurnStartsFromAFreshShake},
            {"a shake interrupted by a new game is not counted", aShakeInterruptedByANewGameIsNotCounted},
            {"a bookable hand is taken after Stop", aBookableHandIsTakenAfterStop},
            {"totals stop at 32767 even from a bonus round", totalsStopAt32767EvenFromABonusRound},
            {"the generator repeats its sequence for a seed", theGeneratorRepeatsItsSequenceForASeed},
        });
}
