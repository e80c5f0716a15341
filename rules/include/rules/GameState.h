// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The data every window of the game shares: the players' score cards, the five dice, the counters of
// the turn in progress and whether a game runs. Plain data; the windows change it in their handlers.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rolla {

constexpr int DiceCount = 5;
constexpr int ShakesPerTurn = 3;
constexpr int CategoryCount = 13;
constexpr int NameLength = 100;
constexpr int QuestionTableSize = 101;

// Truth values are 16-bit integers: 0 is false, -1 is true, and a toggle is a bitwise NOT.
constexpr std::int16_t False = 0;
constexpr std::int16_t True = -1;

// The thirteen categories of the score card, in the one order used everywhere: the drop-down list,
// the record's flags, the end-of-game test and the booking.
enum class Category : int {
    Ones,
    Twos,
    Threes,
    Fours,
    Fives,
    Sixes,
    ThreeOfAKind,
    FourOfAKind,
    FullHouse,
    WakADie,
    PopQuiz,
    Rolla,
    Chance,
};

// The category whose list text is exactly `text`; false when there is none.
bool categoryFromText(std::u16string_view text, Category &out);

struct PlayerRecord {
    std::u16string Name = std::u16string(NameLength, u' ');
    std::int16_t Score = 0;
    std::int16_t OnesUsed = False;
    std::int16_t TwosUsed = False;
    std::int16_t ThreesUsed = False;
    std::int16_t FoursUsed = False;
    std::int16_t FivesUsed = False;
    std::int16_t SixesUsed = False;
    std::int16_t ThreeOfAKindUsed = False;
    std::int16_t FourOfAKindUsed = False;
    std::int16_t FullHouseUsed = False;
    std::int16_t WakADieUsed = False;
    std::int16_t PopQuizUsed = False;
    std::int16_t RollaUsed = False;
    std::int16_t ChanceUsed = False;

    std::int16_t &used(Category c);
    std::int16_t used(Category c) const;

    // Stores a name in the fixed 100-character field: cut when longer, padded with blanks when shorter.
    void setName(std::u16string_view name);
    // The name without its padding, as the winner's message shows it.
    std::u16string trimmedName() const;
};

// The thirteen rows in one table, in the card's order: the row, the text the list shows, the rule
// in the words of the score card's tool tip and the README's table, and the record's flag.
struct CategoryRow {
    Category category;
    std::string_view text;
    std::string_view rule;
    std::int16_t PlayerRecord::*flag;
};

constexpr std::array<CategoryRow, CategoryCount> Categories = {{
    {Category::Ones, "Ones", "the face times the dice showing it", &PlayerRecord::OnesUsed},
    {Category::Twos, "Twos", "the face times the dice showing it", &PlayerRecord::TwosUsed},
    {Category::Threes, "Threes", "the face times the dice showing it", &PlayerRecord::ThreesUsed},
    {Category::Fours, "Fours", "the face times the dice showing it", &PlayerRecord::FoursUsed},
    {Category::Fives, "Fives", "the face times the dice showing it", &PlayerRecord::FivesUsed},
    {Category::Sixes, "Sixes", "the face times the dice showing it", &PlayerRecord::SixesUsed},
    {Category::ThreeOfAKind, "Three-Of-A-Kind",
     "the sum of all dice, when that many are alike (else the row stays open)", &PlayerRecord::ThreeOfAKindUsed},
    {Category::FourOfAKind, "Four-Of-A-Kind", "the sum of all dice, when that many are alike (else the row stays open)",
     &PlayerRecord::FourOfAKindUsed},
    {Category::FullHouse, "Full House",
     "25 for any three alike; a pair without three alike uses the row up for nothing", &PlayerRecord::FullHouseUsed},
    {Category::WakADie, "Wak-A-Die", "5 a die you hit in eleven seconds", &PlayerRecord::WakADieUsed},
    {Category::PopQuiz, "Pop Quiz", "5 a right answer, ten questions", &PlayerRecord::PopQuizUsed},
    {Category::Rolla, "Rolla", "five alike: nothing but glory (and the row is used either way)",
     &PlayerRecord::RollaUsed},
    {Category::Chance, "Chance", "the sum of all dice", &PlayerRecord::ChanceUsed},
}};

constexpr bool rowsInCategoryOrder()
{
    for (int i = 0; i < CategoryCount; ++i)
        if (static_cast<int>(Categories[std::size_t(i)].category) != i)
            return false;
    return true;
}
static_assert(rowsInCategoryOrder(), "the table lists the rows in the enum's order");

constexpr std::array<Category, CategoryCount> AllCategories = [] {
    std::array<Category, CategoryCount> all{};
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i] = Categories[i].category;
    return all;
}();

constexpr const CategoryRow &categoryRow(Category c) { return Categories[static_cast<std::size_t>(c)]; }
// What the player sees in the list.
constexpr std::string_view categoryText(Category c) { return categoryRow(c).text; }
// The row's rule in a line, as the score card and the README give it.
constexpr std::string_view categoryRule(Category c) { return categoryRow(c).rule; }

// What each booked row brought one player: the total after its booking minus the total before, so a
// bonus round's points and the stop at 32767 count as they were given. Kept beside the player record
// of the same index; a row's entry means something only while the record's flag says it is used.
struct RowPoints {
    std::array<std::int16_t, CategoryCount> Points{};

    std::int16_t &of(Category c) { return Points[static_cast<std::size_t>(c)]; }
    std::int16_t of(Category c) const { return Points[static_cast<std::size_t>(c)]; }
};

struct DieRecord {
    std::int16_t Value = 0; // 0 until the die is first shaken, then 1 to 6
    std::int16_t Held = False;
};

struct TurnCounters {
    std::int16_t OnesCount = 0;
    std::int16_t TwosCount = 0;
    std::int16_t ThreesCount = 0;
    std::int16_t FoursCount = 0;
    std::int16_t FivesCount = 0;
    std::int16_t SixesCount = 0;
    std::int16_t RollsLeft = 0;

    // The count of dice showing `face` (1 to 6).
    std::int16_t &count(int face);
    std::int16_t count(int face) const;
};

struct QuestionRecord {
    std::u16string Question;
    std::u16string Answer1;
    std::u16string Answer2;
    std::u16string Answer3;
    std::int16_t Correct = 0;
};

struct GameState {
    std::int16_t NumPlayers = 0;
    std::int16_t GameOn = 0; // 1 while a game runs, 0 otherwise
    TurnCounters Turn;
    std::vector<PlayerRecord> Players;
    std::vector<RowPoints> Booked; // index for index beside Players
    std::array<DieRecord, DiceCount> Dice;
    std::array<QuestionRecord, QuestionTableSize> Questions;
    // The known players, in the order the roster's list shows them: what the player file holds. The
    // roster changes them through the functions below and its list draws them.
    std::vector<std::u16string> KnownPlayers;
};

// Notes what booking `category` brought player `player`, growing the list beside the records as needed.
void noteBooked(GameState &state, int player, Category category, int points);
// What the booked row brought, or nothing while the row is open. A row found used without a note
// (the record set up by other means) counts 0.
std::optional<int> bookedPoints(const GameState &state, int player, Category category);

// Seats fresh records for `names` in turn order and marks a game running, as the roster's
// acceptance does: one record more than players (the blank one after the last takes no part in
// the game). An empty list seats nobody and changes nothing.
void seatPlayers(GameState &state, const std::vector<std::u16string> &names);

// Puts `name` into the known players at `place` (the roster's sorted place for it; past the end,
// at the end). A load adds every line, repeats included.
void addKnownPlayer(GameState &state, std::size_t place, std::u16string name);
// Whether `name` is a known player.
bool isKnownPlayer(const GameState &state, std::u16string_view name);
// Takes one entry of `name` off the known players; false when there is none.
bool forgetKnownPlayer(GameState &state, std::u16string_view name);

// Adds points to a 16-bit total without wrapping: a sum past 32767 stops there.
void addPoints(std::int16_t &score, int points);

} // namespace rolla
