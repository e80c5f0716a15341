#include "core/Scoring.h"

#include <algorithm>

namespace rolla {

namespace {
int sumOf(const Hand &dice)
{
    int sum = 0;
    for (const DieRecord &die : dice)
        sum += die.Value;
    return sum;
}

bool someCountAtLeast(const TurnCounters &counts, int n)
{
    for (int face = 1; face <= 6; ++face)
        if (counts.count(face) >= n)
            return true;
    return false;
}

bool allAlike(const Hand &dice)
{
    return std::all_of(dice.begin() + 1, dice.end(),
                       [&](const DieRecord &die) { return die.Value == dice[0].Value; });
}
} // namespace

void countFaces(const Hand &dice, TurnCounters &turn)
{
    for (int face = 1; face <= 6; ++face)
        turn.count(face) = static_cast<std::int16_t>(
            std::count_if(dice.begin(), dice.end(), [&](const DieRecord &d) { return d.Value == face; }));
}

BookingAction bookCategory(Category category, const Hand &dice, const TurnCounters &counts,
                           PlayerRecord &player)
{
    switch (category) {
    case Category::Ones:
    case Category::Twos:
    case Category::Threes:
    case Category::Fours:
    case Category::Fives:
    case Category::Sixes: {
        const int face = static_cast<int>(category) + 1;
        addPoints(player.Score, face * counts.count(face));
        player.used(category) = True;
        return BookingAction::None;
    }
    case Category::ThreeOfAKind:
    case Category::FourOfAKind:
        // A failed test leaves the category open: the player just loses the turn.
        if (someCountAtLeast(counts, category == Category::ThreeOfAKind ? 3 : 4)) {
            addPoints(player.Score, sumOf(dice));
            player.used(category) = True;
        }
        return BookingAction::None;
    case Category::FullHouse:
        // No pair at all leaves it open; a pair uses it up, and three alike also scores.
        if (someCountAtLeast(counts, 2)) {
            player.FullHouseUsed = True;
            if (someCountAtLeast(counts, 3))
                addPoints(player.Score, 25);
        }
        return BookingAction::None;
    case Category::WakADie:
        return BookingAction::WakADie;
    case Category::PopQuiz:
        return BookingAction::PopQuiz;
    case Category::Rolla:
        // Used whether or not the dice are alike, and it scores nothing either way.
        player.RollaUsed = True;
        return allAlike(dice) ? BookingAction::Flicker : BookingAction::None;
    case Category::Chance:
        addPoints(player.Score, sumOf(dice));
        player.ChanceUsed = True;
        return BookingAction::None;
    }
    return BookingAction::None;
}

} // namespace rolla
