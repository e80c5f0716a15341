// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rules/Scoring.h"

#include <algorithm>

namespace rolla {

namespace {
// Works out what a roll is worth in a category and keeps the players' cards by it. countFaces
// fills the counters, bookingRule decides points, row use and follow-up action without changing
// anything, and both bookCategory and previewBooking go through it, so a preview and a booking
// rest on the same rule. The counters passed along must come from the same dice, since some
// categories read the counts and others the dice. allCardsFull and finalStanding then look at the
// cards and scores of the players in the game.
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
    return std::all_of(dice.begin() + 1, dice.end(), [&](const DieRecord &die) { return die.Value == dice[0].Value; });
}
} // namespace

// Sets all six counts afresh, so nothing of an earlier roll stays in them.
void countFaces(const Hand &dice, TurnCounters &turn)
{
    for (int face = 1; face <= 6; ++face)
        turn.count(face) = static_cast<std::int16_t>(
            std::count_if(dice.begin(), dice.end(), [&](const DieRecord &d) { return d.Value == face; }));
}

BookingRule bookingRule(Category category, const Hand &dice, const TurnCounters &counts)
{
    BookingRule rule;
    switch (category) {
    case Category::Ones:
    case Category::Twos:
    case Category::Threes:
    case Category::Fours:
    case Category::Fives:
    case Category::Sixes: {
        // Needs the six face categories numbered 0 to 5 in order: Fours is 3, so the face is 4,
        // and three 4s give 12.
        const int face = static_cast<int>(category) + 1;
        rule.points = face * counts.count(face);
        rule.usesRow = true;
        break;
    }
    case Category::ThreeOfAKind:
    case Category::FourOfAKind:
        // A failed test leaves the category open: the player just loses the turn.
        rule.testPassed = someCountAtLeast(counts, category == Category::ThreeOfAKind ? 3 : 4);
        rule.usesRow = rule.testPassed;
        rule.points = rule.testPassed ? sumOf(dice) : 0;
        break;
    case Category::FullHouse:
        // No pair at all leaves it open; a pair uses it up, and three alike also scores.
        rule.usesRow = someCountAtLeast(counts, 2);
        // Three 3s with two odd dice book 25; two 3s with three odd dice use the row for 0.
        rule.testPassed = someCountAtLeast(counts, 3);
        rule.points = rule.testPassed ? 25 : 0;
        break;
    // For these two only the action is set: the points and the row are left to whoever carries it
    // out.
    case Category::WakADie: rule.action = BookingAction::WakADie; break;
    case Category::PopQuiz: rule.action = BookingAction::PopQuiz; break;
    case Category::Rolla:
        // Used whether or not the dice are alike, and it scores nothing either way.
        rule.usesRow = true;
        rule.testPassed = allAlike(dice);
        rule.action = rule.testPassed ? BookingAction::Flicker : BookingAction::None;
        break;
    case Category::Chance:
        rule.points = sumOf(dice);
        rule.usesRow = true;
        break;
    }
    return rule;
}

// Adds the points, marks the row if the rule says so, and hands back the action still to be done.
// Whether the category was used before is not looked at here, so the caller has to settle that
// first.
BookingAction bookCategory(Category category, const Hand &dice, const TurnCounters &counts, PlayerRecord &player)
{
    const BookingRule rule = bookingRule(category, dice, counts);
    addPoints(player.Score, rule.points);
    if (rule.usesRow)
        player.used(category) = True;
    return rule.action;
}

BookingPreview previewBooking(Category category, const Hand &dice, const PlayerRecord &player)
{
    TurnCounters counts;
    countFaces(dice, counts);
    const BookingRule rule = bookingRule(category, dice, counts);
    BookingPreview preview;
    preview.usesRow = rule.usesRow;
    if (rule.action == BookingAction::WakADie || rule.action == BookingAction::PopQuiz) {
        preview.kind = BookingPreview::Kind::Bonus;
        // The rule leaves the row unset for these two, so the preview sets it itself.
        preview.usesRow = true;
    } else if (!rule.testPassed) {
        preview.kind = BookingPreview::Kind::Nothing;
    } else {
        // What the total would take: the same addition the booking makes.
        std::int16_t total = player.Score;
        addPoints(total, rule.points);
        // The difference the addition makes, not rule.points, so the preview follows addPoints at
        // the limits of a 16-bit score too.
        preview.points = total - player.Score;
    }
    return preview;
}

namespace {
int playersOfGame(const std::vector<PlayerRecord> &players, int numPlayers)
{
    // Keeps the player count within the records there are, so the loops built on it cannot index
    // past the end; a negative count becomes 0.
    return std::clamp(numPlayers, 0, static_cast<int>(players.size()));
}
} // namespace

bool allCardsFull(const std::vector<PlayerRecord> &players, int numPlayers)
{
    const int count = playersOfGame(players, numPlayers);
    for (int p = 0; p < count; ++p)
        for (Category c : AllCategories)
            if (players[std::size_t(p)].used(c) != True)
                return false;
    // With no players the loop finds nothing open, yet a game of nobody is not finished.
    return count > 0;
}

std::vector<StandingPlace> finalStanding(const std::vector<PlayerRecord> &players, int numPlayers)
{
    std::vector<StandingPlace> lines(std::size_t(playersOfGame(players, numPlayers)));
    for (std::size_t i = 0; i < lines.size(); ++i)
        lines[i].player = int(i);
    auto scoreOf = [&](const StandingPlace &line) { return players[std::size_t(line.player)].Score; };
    // Stable, so players with equal scores stay in playing order.
    std::stable_sort(lines.begin(), lines.end(),
                     [&](const StandingPlace &a, const StandingPlace &b) { return scoreOf(a) > scoreOf(b); });
    // Equal scores share a place and the next one skips ahead: 300, 250, 250, 200 gives 2, 2 and 4
    // after the first line, which keeps the place it was created with.
    for (std::size_t i = 1; i < lines.size(); ++i)
        lines[i].place = scoreOf(lines[i]) == scoreOf(lines[i - 1]) ? lines[i - 1].place : int(i) + 1;
    return lines;
}

} // namespace rolla
