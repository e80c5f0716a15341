// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rules/GameState.h"

#include <algorithm>
#include <limits>

namespace rolla {

namespace {
using Counter = std::int16_t TurnCounters::*;
// Ordered by face, so that face 4 finds FoursCount at index 3. Reordering the entries would credit
// the wrong counter.
constexpr std::array<Counter, 6> CountOf = {
    &TurnCounters::OnesCount,  &TurnCounters::TwosCount,  &TurnCounters::ThreesCount,
    &TurnCounters::FoursCount, &TurnCounters::FivesCount, &TurnCounters::SixesCount,
};
} // namespace

// The match is exact in length and case, and `out` keeps its old value when nothing matches.
bool categoryFromText(std::u16string_view text, Category &out)
{
    for (Category c : AllCategories) {
        const std::string_view name = categoryText(c);
        if (std::equal(text.begin(), text.end(), name.begin(), name.end())) {
            out = c;
            return true;
        }
    }
    return false;
}

// The category's table row holds a pointer to the flag member, so one lookup serves all categories
// and the caller can assign through the reference.
std::int16_t &PlayerRecord::used(Category c) { return this->*categoryRow(c).flag; }
std::int16_t PlayerRecord::used(Category c) const { return this->*categoryRow(c).flag; }

// Name has the same length in every record that went through here: longer names are cut and
// shorter ones filled with spaces.
void PlayerRecord::setName(std::u16string_view name)
{
    Name.assign(name.substr(0, NameLength));
    Name.resize(NameLength, u' ');
}

// Removes the padding but keeps leading and inner spaces. A name of nothing but spaces comes back
// empty.
std::u16string PlayerRecord::trimmedName() const
{
    const auto end = Name.find_last_not_of(u' ');
    return end == std::u16string::npos ? std::u16string() : Name.substr(0, end + 1);
}

// The face must be 1 to 6; it is not checked.
std::int16_t &TurnCounters::count(int face) { return this->*CountOf[face - 1]; }
std::int16_t TurnCounters::count(int face) const { return this->*CountOf[face - 1]; }

// Booked grows on demand: noting player 2 in an empty list makes three entries, the first two
// blank. A negative player is ignored.
void noteBooked(GameState &state, int player, Category category, int points)
{
    if (player < 0)
        return;
    if (state.Booked.size() <= std::size_t(player))
        state.Booked.resize(std::size_t(player) + 1);
    state.Booked[std::size_t(player)].of(category) = static_cast<std::int16_t>(points);
}

// No value means the row is still open or the player does not exist, while 0 can be a real result.
// A used row without a Booked entry also gives 0.
std::optional<int> bookedPoints(const GameState &state, int player, Category category)
{
    if (player < 0 || std::size_t(player) >= state.Players.size()
        || state.Players[std::size_t(player)].used(category) == False)
        return std::nullopt;
    if (std::size_t(player) >= state.Booked.size())
        return 0;
    return state.Booked[std::size_t(player)].of(category);
}

// Three names make four records and a NumPlayers of 3. An empty list leaves the previous game as
// it was. Booked is not touched here; Game::start resets it.
void seatPlayers(GameState &state, const std::vector<std::u16string> &names)
{
    if (names.empty())
        return;
    state.Players.assign(names.size() + 1, PlayerRecord{});
    for (std::size_t i = 0; i < names.size(); ++i)
        state.Players[i].setName(names[i]);
    state.NumPlayers = static_cast<std::int16_t>(names.size());
    state.GameOn = 1;
}

// A place past the end appends: 9 in a list of four inserts at 4. Duplicates are not checked, so
// callers can ask isKnownPlayer first.
void addKnownPlayer(GameState &state, std::size_t place, std::u16string name)
{
    std::vector<std::u16string> &known = state.KnownPlayers;
    known.insert(known.begin() + long(std::min(place, known.size())), std::move(name));
}

bool isKnownPlayer(const GameState &state, std::u16string_view name)
{
    const std::vector<std::u16string> &known = state.KnownPlayers;
    return std::find(known.begin(), known.end(), name) != known.end();
}

// Removes the first exact match; a second copy of the name would remain.
bool forgetKnownPlayer(GameState &state, std::u16string_view name)
{
    std::vector<std::u16string> &known = state.KnownPlayers;
    const auto found = std::find(known.begin(), known.end(), name);
    if (found == known.end())
        return false;
    known.erase(found);
    return true;
}

// The sum is formed as an int and then capped, so 32700 plus 100 gives 32767 instead of wrapping
// to a negative score. There is no lower limit.
void addPoints(std::int16_t &score, int points)
{
    constexpr int Max = std::numeric_limits<std::int16_t>::max();
    score = static_cast<std::int16_t>(std::min(Max, score + points));
}

} // namespace rolla
