// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

// The score card's rules and the shared game state, as the game books a hand.

#include "Check.h"

#include "rules/GameState.h"
#include "rules/Scoring.h"

#include <string>

using namespace rolla;
using namespace rolla::plain;

namespace {

// Only the faces are set; the other fields of each die keep their defaults. The cast is there
// because a die stores its face in 16 bits.
Hand hand(std::array<int, DiceCount> faces)
{
    Hand dice;
    for (int i = 0; i < DiceCount; ++i)
        dice[i].Value = static_cast<std::int16_t>(faces[i]);
    return dice;
}

// Each row books one hand on a fresh card. Three and four of a kind bring the sum of all five
// dice, so 2, 2, 2, 5, 6 gives 17, not 6.
void handsBookAsTheCardSays()
{
    const struct {
        Category category;
        std::array<int, DiceCount> faces;
        int points;
        // Zero points and a used row are separate matters. Fours without a four are used up for 0,
        // but a missed three or four of a kind stays open. A full house does both: one pair uses
        // it up, five different faces leave it open.
        bool used;
        // The two bonus rounds only return their action: the booking adds no points and leaves the
        // row open.
        BookingAction action;
    } rows[] = {
        {Category::Ones, {1, 1, 2, 3, 1}, 3, true, BookingAction::None},
        {Category::Sixes, {6, 6, 2, 3, 1}, 12, true, BookingAction::None},
        {Category::Fours, {1, 2, 3, 5, 6}, 0, true, BookingAction::None},
        {Category::ThreeOfAKind, {2, 2, 2, 5, 6}, 17, true, BookingAction::None},
        {Category::ThreeOfAKind, {2, 2, 3, 5, 6}, 0, false, BookingAction::None},
        {Category::FourOfAKind, {4, 4, 4, 4, 1}, 17, true, BookingAction::None},
        {Category::FourOfAKind, {4, 4, 4, 1, 1}, 0, false, BookingAction::None},
        {Category::FullHouse, {3, 3, 3, 5, 5}, 25, true, BookingAction::None},
        {Category::FullHouse, {3, 3, 3, 5, 6}, 25, true, BookingAction::None},
        {Category::FullHouse, {3, 3, 4, 5, 6}, 0, true, BookingAction::None},
        {Category::FullHouse, {1, 2, 3, 4, 6}, 0, false, BookingAction::None},
        {Category::Rolla, {5, 5, 5, 5, 5}, 0, true, BookingAction::Flicker},
        {Category::Rolla, {5, 5, 5, 5, 4}, 0, true, BookingAction::None},
        {Category::Chance, {1, 2, 3, 4, 6}, 16, true, BookingAction::None},
        {Category::WakADie, {6, 6, 6, 6, 6}, 0, false, BookingAction::WakADie},
        {Category::PopQuiz, {6, 6, 6, 6, 6}, 0, false, BookingAction::PopQuiz},
    };
    for (const auto &row : rows) {
        const std::string name(categoryText(row.category));
        const Hand dice = hand(row.faces);
        TurnCounters counts;
        // The counts must come from the same dice and be made before the booking, which is handed
        // both.
        countFaces(dice, counts);
        PlayerRecord player;
        // Starting from 10 shows that points are added to the score and do not replace it.
        player.Score = 10;
        CHECK_ROW(name, bookCategory(row.category, dice, counts, player), row.action);
        CHECK_ROW(name, player.Score, std::int16_t(10 + row.points));
        CHECK_ROW(name, player.used(row.category), row.used ? True : False);
        // No other row of the card is touched.
        for (Category other : AllCategories)
            if (other != row.category)
                CHECK_ROW(name + " leaves " + std::string(categoryText(other)), player.used(other), False);
    }
}

// The counters start with a stale 4 for the sixes. If countFaces only added to them, face 6 would
// still show 4 for a hand without a six.
void facesAreCountedAfresh()
{
    TurnCounters counts;
    counts.SixesCount = 4;
    countFaces(hand({1, 1, 3, 3, 3}), counts);
    // The array starts at face 1, hence the `face - 1` below: two ones, three threes and nothing
    // else.
    const int expected[] = {2, 0, 3, 0, 0, 0};
    for (int face = 1; face <= 6; ++face)
        CHECK_ROW("face " + std::to_string(face), counts.count(face), std::int16_t(expected[face - 1]));
}

void totalsStopAt32767()
{
    // 32760 + 5 still fits, whereas 32760 + 25 = 32785 is past 16 bits and must stop at 32767. The
    // last row shows that a negative total is added to as usual and not raised to 0 first.
    const struct {
        int start;
        int points;
        int total;
    } rows[] = {{0, 25, 25}, {32760, 5, 32765}, {32760, 25, 32767}, {32767, 30, 32767}, {-5, 5, 0}};
    for (const auto &row : rows) {
        std::int16_t score = static_cast<std::int16_t>(row.start);
        addPoints(score, row.points);
        CHECK_ROW(std::to_string(row.start) + " + " + std::to_string(row.points), score, std::int16_t(row.total));
    }
    // The same limit has to hold when a hand is booked: Chance brings 30 here, and 32767 + 30
    // would wrap to -32739 in 16 bits.
    PlayerRecord player;
    player.Score = 32767;
    const Hand sixes = hand({6, 6, 6, 6, 6});
    TurnCounters counts;
    countFaces(sixes, counts);
    bookCategory(Category::Chance, sixes, counts, player);
    CHECK_EQ(player.Score, std::int16_t(32767));
}

void categoriesAreFoundByTheirExactText()
{
    for (Category c : AllCategories) {
        const std::string_view text = categoryText(c);
        // A lookup that reports success without setting `found` would leave Chance here and fail
        // for every other category.
        Category found = Category::Chance;
        // Widening char by char gives proper UTF-16 only while the category texts are plain ASCII.
        CHECK_ROW(std::string(text), categoryFromText(std::u16string(text.begin(), text.end()), found), true);
        CHECK_ROW(std::string(text), found, c);
    }
    Category found = Category::Ones;
    // The match is exact, with no folding of case and no trimming: a small first letter, a
    // trailing space, an empty text and an unknown name are each refused.
    for (const std::u16string_view text : {u"ones", u"Full house", u"Chance ", u"", u"Sevens"})
        CHECK_ROW(shown(text), categoryFromText(text, found), false);
}

// Looking up each row's text must lead back to that row's category. If two rows shared a text, the
// lookup could give only one of them and the other would fail.
void eachRowOfTheTableHasItsOwnTextAndFlag()
{
    for (const CategoryRow &row : Categories) {
        const std::string name(row.text);
        Category found = Category::Ones;
        const std::u16string text(row.text.begin(), row.text.end());
        CHECK_ROW(name, categoryFromText(text, found), true);
        CHECK_ROW(name, found, row.category);
        CHECK_ROW(name, row.rule.empty(), false);
        // Using the row sets its own flag and no other.
        PlayerRecord player;
        // `used` hands out the flag itself, so assigning to it marks the row. If two categories
        // shared one flag, the loop below would find the second one set too.
        player.used(row.category) = True;
        for (Category other : AllCategories)
            CHECK_ROW(name + " / " + std::string(categoryText(other)), player.used(other) == True,
                      other == row.category);
    }
}

void namesFillTheirHundredCharacters()
{
    PlayerRecord player;
    // The stored name has its full length even before one is set, so its size says nothing about
    // whether the player has a name; trimmedName does.
    CHECK_EQ(player.Name.size(), std::size_t(NameLength));
    CHECK_EQ(player.trimmedName(), std::u16string());
    player.setName(u" Ann ");
    CHECK_EQ(player.Name.size(), std::size_t(NameLength));
    // Only the trailing space goes; the leading one belongs to the name and stays.
    CHECK_EQ(player.trimmedName(), std::u16string(u" Ann"));
    // A name 20 characters too long is cut to NameLength, so the stored size holds for long names
    // as well as short ones.
    player.setName(std::u16string(NameLength + 20, u'x'));
    CHECK_EQ(player.Name, std::u16string(NameLength, u'x'));
}

} // namespace

int main()
{
    return runCases("plain_scoring",
                    {
                        {"hands book as the card says", handsBookAsTheCardSays},
                        {"faces are counted afresh", facesAreCountedAfresh},
                        {"totals stop at 32767", totalsStopAt32767},
                        {"categories are found by their exact text", categoriesAreFoundByTheirExactText},
                        {"each row of the table has its own text and flag", eachRowOfTheTableHasItsOwnTextAndFlag},
                        {"names fill their hundred characters", namesFillTheirHundredCharacters},
                    });
}
