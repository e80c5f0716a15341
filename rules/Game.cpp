// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rules/Game.h"

#include <algorithm>

namespace rolla {

namespace {
// Compares with False rather than testing for True, so any other flag value counts as a closed
// row.
bool hasOpenRow(const PlayerRecord &player)
{
    return std::any_of(AllCategories.begin(), AllCategories.end(), [&](Category c) { return player.used(c) == False; });
}
} // namespace

void Game::seat(const std::vector<std::u16string> &names) { seatPlayers(m_state, names); }

// Call this after seating, because Booked takes its size from Players. Dropping the pending
// booking keeps a late bonus from being credited to a player of the previous game.
void Game::start()
{
    ++m_serial;
    m_current = 0;
    clearTurn();
    m_state.Booked.assign(m_state.Players.size(), RowPoints{});
    m_booking.reset();
}

// Guards against a count that disagrees with the records: NumPlayers of 5 with 4 records gives 4,
// and a negative count gives 0.
int Game::playerCount() const { return std::clamp(int(m_state.NumPlayers), 0, int(m_state.Players.size())); }

// The bound is the number of records, not playerCount(), so the blank record after the last player
// can be reached too. Callers have to test for null.
PlayerRecord *Game::record(int index)
{
    if (index < 0 || index >= int(m_state.Players.size()))
        return nullptr;
    return &m_state.Players[std::size_t(index)];
}

const PlayerRecord *Game::currentRecord() const { return const_cast<Game *>(this)->record(m_current); }

std::vector<Category> Game::openCategories() const
{
    std::vector<Category> open;
    if (const PlayerRecord *player = currentRecord())
        for (Category c : AllCategories)
            if (player->used(c) == False)
                open.push_back(c);
    return open;
}

// The complement turns 0 into -1 and -1 back into 0. A flag of 1 would become -2 and still count
// as held, so Held must stay at one of those two values.
void Game::toggleHold(int die)
{
    DieRecord &d = m_state.Dice[std::size_t(die)];
    d.Held = static_cast<std::int16_t>(~d.Held);
}

// Rolls each unheld die in 100 passes, reporting every face through `shown`. `below(6)` has to
// return 0 to 5 to give faces 1 to 6. Held is read again for each die in each pass, so a hold
// changed from a callback takes effect during the shake. When `shown` returns false the shake
// stops at once: the faces rolled so far remain and no roll is used up.
bool Game::shake(const std::function<int(int)> &below, const std::function<bool(int, int)> &shown,
                 const std::function<void()> &started)
{
    // Restored, not cleared: a shake the player's events start inside this one's waits is refused
    // while this one runs (see busy()), and a new game's first turn is not left marked.
    const bool wasShaking = m_shaking;
    m_shaking = true;
    m_bookable = true;
    if (started)
        started();
    for (int pass = 0; pass < 100; ++pass) {
        for (int i = 0; i < DiceCount; ++i) {
            DieRecord &die = m_state.Dice[std::size_t(i)];
            if (die.Held != False)
                continue;
            const int face = below(6) + 1;
            die.Value = static_cast<std::int16_t>(face);
            if (!shown(i, face)) {
                m_shaking = wasShaking;
                return false;
            }
        }
    }
    --m_state.Turn.RollsLeft;
    m_shaking = wasShaking;
    return true;
}

void Game::countFaces() { rolla::countFaces(m_state.Dice, m_state.Turn); }

BookingAction Game::book(Category category)
{
    // The counts must match the dice as they lie now, since bookCategory is given the turn along
    // with them.
    countFaces();
    PlayerRecord *player = record(m_current);
    if (!player)
        return BookingAction::None;
    m_booking = category;
    m_bookingPlayer = m_current;
    m_scoreBefore = player->Score;
    const BookingAction action = bookCategory(category, m_state.Dice, m_state.Turn, *player);
    // A row that bookCategory leaves open is not noted yet; finishBonus closes and notes it once
    // the bonus points are in.
    if (player->used(category) == True)
        noteBooked(m_state, m_current, category, player->Score - m_scoreBefore);
    return action;
}

void Game::addBonusPoints(int points)
{
    // A round opened without a booking (straight from its window) pays the player whose turn it is.
    if (PlayerRecord *player = record(m_booking ? m_bookingPlayer : m_current))
        addPoints(player->Score, points);
}

// Notes the whole gain since book() stored the score: 100 before and 180 now gives 80, with the
// bonus included. Without a pending booking it does nothing.
void Game::finishBonus()
{
    PlayerRecord *player = record(m_bookingPlayer);
    if (!player || !m_booking)
        return;
    player->used(*m_booking) = True;
    noteBooked(m_state, m_bookingPlayer, *m_booking, player->Score - m_scoreBefore);
}

void Game::bookBonus(Category category, int points)
{
    book(category);
    addBonusPoints(points);
    finishBonus();
}

// nextPlayer does not reset the player or the stored score, so the last booking's points can still
// be read after the turn has moved on.
int Game::bookingPoints() const
{
    const PlayerRecord *player = const_cast<Game *>(this)->record(m_bookingPlayer);
    return player ? player->Score - m_scoreBefore : 0;
}

// The dice keep their values. Booking stays barred until the next shake sets m_bookable again.
void Game::clearTurn()
{
    for (int face = 1; face <= 6; ++face)
        m_state.Turn.count(face) = 0;
    for (DieRecord &die : m_state.Dice)
        die.Held = False;
    m_state.Turn.RollsLeft = ShakesPerTurn;
    m_bookable = false;
}

// Clearing the booking first means later bonus points go to the player whose turn it is. With
// three players, index 2 advances to 3 and wraps to 0.
void Game::nextPlayer()
{
    m_booking.reset();
    const int count = playerCount();
    if (count < 1) {
        // Nobody seated: only the faces and holds are cleared.
        for (int face = 1; face <= 6; ++face)
            m_state.Turn.count(face) = 0;
        for (DieRecord &die : m_state.Dice)
            die.Held = False;
        return;
    }
    auto advance = [&] {
        if (++m_current >= count)
            m_current = 0;
    };
    advance();
    // A player with a full card while others still play is passed over, so the turn moves on and
    // the game can end.
    const bool anyOpen = std::any_of(m_state.Players.begin(), m_state.Players.begin() + count, hasOpenRow);
    // At most `count` further steps are taken. When every card is full nobody is skipped, and the
    // turn simply moves on by one.
    for (int n = 0; anyOpen && n < count && !hasOpenRow(m_state.Players[std::size_t(m_current)]); ++n)
        advance();
    clearTurn();
}

int Game::winner() const
{
    const std::vector<StandingPlace> lines = standing();
    return lines.empty() ? -1 : lines.front().player;
}

} // namespace rolla
