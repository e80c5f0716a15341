// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

// A long run of whole games played through the real windows by a seeded random player, with side
// trips: Stop mid-game, New then Cancel or a fresh game of one to four players, holds, the sound
// switch, both bonus rounds, dialogs closed by their close box, About, the exit question (answered
// No), and impatient clicks while the game pauses. After every step the rules are checked against
// the game state and what the window offers. Time passes only through the scripted platform.
//
// ROLLA_SOAK_GAMES sets how many games must reach their winner (ROLLA_SOAK_SEED the seed).

#include "rules/GameState.h"
#include "rules/Scoring.h"
#include "windows/frmPopQuiz.h"
#include "windows/frmWakDice.h"
#include "windows/MainForm.h"
#include "windows/frmWhosPlaying.h"
#include "support/GameTable.h"
#include "support/GuiTest.h"
#include "scripted/ScriptedPlatform.h"
#include "support/Table.h"
#include "views/AboutForm.h"
#include "views/Jokes.h"
#include "views/MainFormView.h"
#include "views/controls/Controls.h"
#include "views/controls/Lists.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <random>

using namespace rolla;
using rolla::testing::ScriptedPlatform;
using rolla::testing::Table;

namespace {

constexpr int DefaultGames = 20;
constexpr std::uint32_t DefaultSeed = 20240607;
// A game longer than this many bookings has stopped making progress.
constexpr int BookingsPerGameLimit = 1000;

int environmentNumber(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

int gamesToPlay() { return environmentNumber("ROLLA_SOAK_GAMES", DefaultGames); }

// Names the random player types: letter case, blanks, code-page letters and punctuation.
const QStringList NamePool = {
    QStringLiteral("Ann"),    QStringLiteral("ann"),      QStringLiteral("Bob"),
    QStringLiteral("Cid"),    QStringLiteral("Zoë"),      QStringLiteral("Émile"),
    QStringLiteral("O'Neil"), QStringLiteral(" Dee "),    QStringLiteral("Eve, the \"Great\""),
    QStringLiteral("zed"),    QStringLiteral("Mary Ann"), QStringLiteral("€uro"),
};

QString nameOf(const PlayerRecord &p) { return QString::fromStdU16String(p.Name); }

bool hasOpen(const PlayerRecord &p)
{
    return std::any_of(AllCategories.begin(), AllCategories.end(), [&](Category c) { return p.used(c) == False; });
}

QStringList openCategories(const PlayerRecord &p)
{
    QStringList open;
    for (Category c : AllCategories)
        if (p.used(c) == False)
            open << QString::fromLatin1(categoryText(c).data(), qsizetype(categoryText(c).size()));
    return open;
}

// What booking `category` with `dice` does by the score card's rules (the rules library's table of
// rules, which the game's booking applies too): the points, and whether the category is used up.
// The bonus rounds bring their own points.
struct Booked {
    int points = 0;
    bool used = true;
};

Booked bookingOf(Category category, const std::array<int, DiceCount> &dice, int bonusPoints)
{
    Hand hand{};
    for (std::size_t i = 0; i < hand.size(); ++i)
        hand[i].Value = std::int16_t(dice[i]);
    TurnCounters counts;
    countFaces(hand, counts);
    const BookingRule rule = bookingRule(category, hand, counts);
    if (rule.action == BookingAction::WakADie || rule.action == BookingAction::PopQuiz)
        return {bonusPoints, true};
    return {rule.testPassed ? rule.points : 0, rule.usesRow};
}

} // namespace

class SoakTest : public QObject, rolla::testing::TableTest {
    Q_OBJECT

    std::mt19937 rng;

    // The modal windows are worked from inside their own event loop, whoever opened them.
    QTimer modalWatch;
    bool inModal = false;
    QStringList modalTrouble;

    // What the last roster visit ended with.
    struct RosterOutcome {
        bool seen = false;
        bool accepted = false;
        QStringList players; // the game list at the accept
    } roster;
    // Points the last bonus round brought, and the quiz's wrong answers.
    int bonusPoints = 0;
    int wrongAnswers = 0;
    bool bonusShown = false;

    // The game under way, as the test follows it.
    bool following = false;
    QStringList turnOrder;
    std::vector<int> lastScores;
    int bookingsThisGame = 0;
    bool stoppedThisGame = false;
    // Game, New chosen during a booking's wait, and how that roster visit ended.
    bool newDuringWait = false;
    RosterOutcome waitRoster;

    struct Figures {
        int completed = 0, abandoned = 0, events = 0, shakes = 0, bookings = 0, wakADie = 0, popQuiz = 0;
        int rosterVisits = 0, jokes = 0, impatient = 0, closeBoxes = 0, gamesStartedByAJoke = 0;
        int replacedDuringWait = 0;
    } figures;

    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    bool chance(double p) { return std::bernoulli_distribution(p)(rng); }

    // The time of day the generator is seeded from moves on at random, so every round differs.
    void clockOn() { platform->timeOfDayNow = std::uniform_real_distribution<float>(0.0f, 86399.0f)(rng); }

    PlayerRecord &current() { return state().Players[std::size_t(form->game().current())]; }

    // Modal windows.

    void workModal(QDialog *dialog)
    {
        if (auto *rosterDialog = qobject_cast<ui::WhosPlayingView *>(dialog))
            workRoster(rosterDialog);
        else if (auto *wak = qobject_cast<ui::WakDiceView *>(dialog))
            workWakADie(wak);
        else if (auto *quiz = qobject_cast<ui::PopQuizView *>(dialog))
            workPopQuiz(quiz);
        else if (auto *about = qobject_cast<ui::AboutForm *>(dialog)) {
            if (chance(0.5)) {
                QTest::mouseClick(about->Command1, Qt::LeftButton);
            } else {
                ++figures.closeBoxes;
                about->close();
            }
        } else {
            modalTrouble << QStringLiteral("an unexpected window: %1").arg(dialog->objectName());
        }
    }

    void selectInGame(ui::WhosPlayingView *dialog, int row)
    {
        ui::ListBox *list = dialog->CurrentPlayers;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }

    void workRoster(ui::WhosPlayingView *dialog)
    {
        ++figures.rosterVisits;
        roster = RosterOutcome{true, false, {}};
        for (int edits = below(6); edits > 0; --edits) {
            switch (below(5)) {
            case 0:
                Table::type(dialog, NamePool[below(int(NamePool.size()))]);
                QTest::mouseClick(dialog->AddNewPlayer, Qt::LeftButton);
                break;
            case 1:
                Table::type(dialog, NamePool[below(int(NamePool.size()))]);
                QTest::mouseClick(dialog->AddPlayer, Qt::LeftButton);
                break;
            case 2:
                for (int down = below(4) + 1; down > 0; --down)
                    QTest::keyClick(dialog->AvailablePlayers, Qt::Key_Down);
                QTest::mouseClick(dialog->AddPlayer, Qt::LeftButton);
                break;
            case 3:
                QTest::keyClick(dialog->AvailablePlayers, Qt::Key_Down);
                QTest::mouseClick(dialog->DelPlayer, Qt::LeftButton);
                break;
            default:
                if (dialog->CurrentPlayers->ListCount() > 0) {
                    selectInGame(dialog, below(dialog->CurrentPlayers->ListCount()));
                    QTest::keyClick(dialog->CurrentPlayers, Qt::Key_Delete);
                }
                break;
            }
        }
        // A running game is mostly kept; between games the roster mostly starts one.
        const int ending = below(state().GameOn == 1 ? 5 : 8);
        if (ending == 0) {
            QTest::mouseClick(dialog->Cancel, Qt::LeftButton);
        } else if (ending == 1) {
            QTest::keyClick(dialog->AvailablePlayers, Qt::Key_Escape);
        } else if (ending == 2) {
            ++figures.closeBoxes;
            dialog->close();
        } else if (ending == 3 && chance(state().GameOn == 1 ? 0.5 : 0.1)) {
            while (dialog->CurrentPlayers->ListCount() > 0) {
                selectInGame(dialog, 0);
                QTest::keyClick(dialog->CurrentPlayers, Qt::Key_Delete);
            }
            QTest::mouseClick(dialog->Accept, Qt::LeftButton);
            roster.accepted = true;
        } else {
            // A game of one to four players.
            const int wanted = below(4) + 1;
            for (int tries = 0; dialog->CurrentPlayers->ListCount() < wanted && tries < 40; ++tries) {
                Table::type(dialog, NamePool[below(int(NamePool.size()))]);
                QTest::mouseClick(dialog->AddPlayer, Qt::LeftButton);
            }
            while (dialog->CurrentPlayers->ListCount() > 4) {
                selectInGame(dialog, below(dialog->CurrentPlayers->ListCount()));
                QTest::keyClick(dialog->CurrentPlayers, Qt::Key_Delete);
            }
            for (int i = 0; i < dialog->CurrentPlayers->ListCount(); ++i)
                roster.players << dialog->CurrentPlayers->List(i);
            QTest::mouseClick(dialog->Accept, Qt::LeftButton);
            roster.accepted = true;
        }
    }

    void workWakADie(ui::WakDiceView *window)
    {
        ++figures.wakADie;
        bonusShown = true;
        int ticks = 0;
        bool closed = false;
        for (; ticks < 20 && window->isVisible(); ++ticks) {
            if (chance(0.02)) {
                ++figures.closeBoxes;
                window->close();
                closed = true;
                break;
            }
            clockOn();
            window->DieTimer->tick();
            for (ui::Image *die : window->Die) {
                if (window->isVisible() && die->isVisible() && chance(0.5)) {
                    const int beeps = platform->beeps;
                    QTest::mouseClick(die, Qt::LeftButton, {}, QPoint(8, 8));
                    if (platform->beeps != beeps + 1 || die->isVisible())
                        modalTrouble << QStringLiteral("a hit die did not beep and hide");
                    bonusPoints += 5;
                }
            }
        }
        if (!closed && ticks != frmWakDice::TicksPerRound)
            modalTrouble << QStringLiteral("a Wak-A-Die round of %1 ticks").arg(ticks);
    }

    void workPopQuiz(ui::PopQuizView *quiz)
    {
        ++figures.popQuiz;
        bonusShown = true;
        int answers = 0;
        bool closed = false;
        for (; answers < 30 && quiz->isVisible(); ++answers) {
            if (chance(0.02)) {
                ++figures.closeBoxes;
                quiz->close();
                closed = true;
                break;
            }
            clockOn();
            const int pick = below(3);
            const bool right = pick == state().Questions[std::size_t(form->popQuiz().CurrentQuestion)].Correct;
            const qsizetype boxes = platform->boxes.size();
            ui::Button *answer = quiz->Answer[std::size_t(pick)];
            rolla::testing::clickThroughWindow(answer, answer->rect().center());
            if (right) {
                bonusPoints += 5;
            } else {
                ++wrongAnswers;
                if (platform->boxes.size() != boxes + 1 || platform->boxes.last().caption != QStringLiteral("WRONG!"))
                    modalTrouble << QStringLiteral("a wrong answer drew no WRONG! box");
            }
        }
        // The shipped file holds more than ten questions: every round that runs out asks ten.
        if (!closed && answers != frmPopQuiz::QuestionsPerRound)
            modalTrouble << QStringLiteral("a Pop Quiz round of %1 answers").arg(answers);
    }

    // Checks.

    // The rules that hold after every step.
    void verifyInvariants()
    {
        const GameState &g = state();
        QVERIFY2(modalTrouble.isEmpty(), qPrintable(modalTrouble.join(QLatin1String("; "))));
        QVERIFY(g.GameOn == 0 || g.GameOn == 1);
        QVERIFY(g.Turn.RollsLeft >= 0 && g.Turn.RollsLeft <= ShakesPerTurn);
        QCOMPARE(platform->exits, 0);
        for (std::size_t p = 0; p < g.Players.size(); ++p) {
            const PlayerRecord &player = g.Players[p];
            for (Category c : AllCategories)
                QVERIFY(player.used(c) == False || player.used(c) == True);
            QVERIFY(player.Score >= 0 && player.Score <= 32767);
            if (following && p < lastScores.size()) {
                QVERIFY2(player.Score >= lastScores[p], "a total went down");
                lastScores[p] = player.Score;
            }
        }
        for (int i = 0; i < DiceCount; ++i) {
            QVERIFY(g.Dice[std::size_t(i)].Value >= 0 && g.Dice[std::size_t(i)].Value <= 6);
            QVERIFY(g.Dice[std::size_t(i)].Held == False || g.Dice[std::size_t(i)].Held == True);
            QCOMPARE(view->Hold[std::size_t(i)]->isVisible(), g.Dice[std::size_t(i)].Held == True);
        }
        if (g.GameOn == 1) {
            QVERIFY(following);
            QCOMPARE(int(g.NumPlayers), int(turnOrder.size()));
            for (int i = 0; i < g.NumPlayers; ++i)
                QCOMPARE(nameOf(g.Players[std::size_t(i)]), rolla::testing::padded(turnOrder[i].left(NameLength)));
            QVERIFY(form->game().current() >= 0 && form->game().current() < g.NumPlayers);
            // The list offers exactly the open categories of the player whose turn it is.
            const QStringList open = openCategories(current());
            QCOMPARE(table->offered(), open);
            QCOMPARE(view->Message_Board->caption().isEmpty(), false);
        }
    }

    // The turn that follows `from` by the rules: the next player round the table, passing over full
    // cards while someone still has an open category.
    int nextPlayerAfter(int from) const
    {
        const GameState &g = state();
        int next = (from + 1) % g.NumPlayers;
        const bool anyOpen = std::any_of(g.Players.begin(), g.Players.begin() + g.NumPlayers, hasOpen);
        for (int n = 0; anyOpen && n < g.NumPlayers && !hasOpen(g.Players[std::size_t(next)]); ++n)
            next = (next + 1) % g.NumPlayers;
        return next;
    }

    void followNewGame(const QStringList &players)
    {
        if (following && !stoppedThisGame)
            ++figures.abandoned;
        following = true;
        stoppedThisGame = false;
        bookingsThisGame = 0;
        turnOrder = players;
        lastScores.assign(std::size_t(players.size()), 0);
    }

    // Actions.

    void newGame()
    {
        roster = RosterOutcome{};
        const GameState before = state();
        const int currentBefore = form->game().current();
        rolla::testing::choose(view->mnuNew);
        QVERIFY2(roster.seen, "Game, New showed no roster");
        verifyRosterOutcome(before, currentBefore);
    }

    void verifyRosterOutcome(const GameState &before, std::int16_t currentBefore)
    {
        const GameState &g = state();
        if (roster.accepted && !roster.players.isEmpty()) {
            // A fresh game in the list's order, first player up with three shakes and every row.
            QCOMPARE(g.GameOn, std::int16_t(1));
            QCOMPARE(int(g.NumPlayers), int(roster.players.size()));
            QStringList sorted = roster.players;
            std::stable_sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) {
                return QString::compare(a, b, Qt::CaseInsensitive) < 0;
            });
            QCOMPARE(roster.players, sorted);
            for (int i = 0; i < g.NumPlayers; ++i) {
                QCOMPARE(nameOf(g.Players[std::size_t(i)]), rolla::testing::padded(roster.players[i].left(NameLength)));
                QCOMPARE(int(g.Players[std::size_t(i)].Score), 0);
            }
            QCOMPARE(form->game().current(), 0);
            QCOMPARE(g.Turn.RollsLeft, std::int16_t(ShakesPerTurn));
            const QStringList every = rolla::testing::allCategories();
            QCOMPARE(table->offered(), every);
            QVERIFY(!view->Scoring->isEnabled());
            followNewGame(roster.players);
        } else {
            // Cancelled, closed, or accepted without players: nothing changes.
            QCOMPARE(g.GameOn, before.GameOn);
            QCOMPARE(g.NumPlayers, before.NumPlayers);
            QCOMPARE(form->game().current(), currentBefore);
            QCOMPARE(g.Turn.RollsLeft, before.Turn.RollsLeft);
            QCOMPARE(g.Players.size(), before.Players.size());
            for (std::size_t p = 0; p < g.Players.size(); ++p)
                QCOMPARE(g.Players[p].Score, before.Players[p].Score);
        }
    }

    // While the game pauses, the player keeps clicking: End Turn, the cup, a die, and during a
    // booking's wait now and then Game, New.
    void impatientDuringPauses(double rate, bool withNew)
    {
        newDuringWait = false;
        platform->onWait = [this, rate, withNew] {
            if (!chance(rate))
                return;
            ++figures.impatient;
            switch (below(withNew ? 4 : 3)) {
            case 0: table->pressEndTurn(); break;
            case 1: table->shake(); break;
            case 2: rolla::testing::clickThroughWindow(view->Die[std::size_t(below(DiceCount))], QPoint(16, 16)); break;
            default:
                if (chance(0.2)) {
                    const RosterOutcome kept = roster;
                    roster = RosterOutcome{};
                    rolla::testing::choose(view->mnuNew);
                    waitRoster = roster;
                    roster = kept;
                    newDuringWait = true;
                }
                break;
            }
        };
    }

    void shake()
    {
        const GameState before = state();
        const bool sound = view->mnuSound->Checked();
        const qsizetype sounds = platform->sounds.size();
        const qsizetype boxes = platform->boxes.size();
        const int toggles = figures.impatient;
        impatientDuringPauses(0.002, false);
        clockOn();
        table->shake();
        platform->onWait = nullptr;
        const GameState &g = state();
        if (before.GameOn == 0) {
            // Between games the cup only jokes.
            ++figures.jokes;
            QCOMPARE(platform->boxes.size(), boxes + 1);
            QCOMPARE(g.Turn.RollsLeft, before.Turn.RollsLeft);
            for (int i = 0; i < DiceCount; ++i)
                QCOMPARE(g.Dice[std::size_t(i)].Value, before.Dice[std::size_t(i)].Value);
            QCOMPARE(platform->sounds.size(), sounds);
            return;
        }
        if (before.Turn.RollsLeft == 0) {
            QCOMPARE(g.Turn.RollsLeft, std::int16_t(0));
            QCOMPARE(platform->sounds.size(), sounds);
            return;
        }
        ++figures.shakes;
        QCOMPARE(g.Turn.RollsLeft, std::int16_t(before.Turn.RollsLeft - 1));
        QCOMPARE(platform->sounds.size(), sounds + (sound ? 1 : 0));
        QVERIFY(view->Scoring->isEnabled());
        QCOMPARE(view->Rolls->caption(), QStringLiteral("Rolls Left: %1").arg(g.Turn.RollsLeft));
        for (int i = 0; i < DiceCount; ++i) {
            QVERIFY(g.Dice[std::size_t(i)].Value >= 1 && g.Dice[std::size_t(i)].Value <= 6);
            // A held die keeps its face from the second shake on; the turn's first shake lets
            // the holds go.
            const bool firstShake = before.Turn.RollsLeft == ShakesPerTurn;
            if (figures.impatient == toggles && before.Dice[std::size_t(i)].Held == True && !firstShake)
                QCOMPARE(g.Dice[std::size_t(i)].Value, before.Dice[std::size_t(i)].Value);
            if (figures.impatient == toggles && firstShake)
                QCOMPARE(g.Dice[std::size_t(i)].Held, False);
        }
    }

    // Holds the dice showing the most common face, frees the others: a player going for a kind.
    void holdForAKind()
    {
        std::array<int, 7> counts{};
        for (const DieRecord &die : state().Dice)
            ++counts[std::size_t(die.Value)];
        const int best = int(std::max_element(counts.begin() + 1, counts.end()) - counts.begin());
        for (int i = 0; i < DiceCount; ++i) {
            const bool wanted = state().Dice[std::size_t(i)].Value == best;
            if ((state().Dice[std::size_t(i)].Held == True) != wanted)
                toggleHold(i);
        }
    }

    void toggleHold(int i)
    {
        const std::int16_t held = state().Dice[std::size_t(i)].Held;
        rolla::testing::clickThroughWindow(view->Die[std::size_t(i)], QPoint(16, 16));
        QCOMPARE(state().Dice[std::size_t(i)].Held, std::int16_t(~held));
        QCOMPARE(view->Message_Board->caption(), QStringLiteral("The dice like being touched by your soft hands..."));
    }

    void book(const QString &category)
    {
        const GameState before = state();
        const int player = form->game().current();
        const bool wasOn = before.GameOn == 1;
        const qsizetype boxes = platform->boxes.size();
        const int stopJokes = form->StopJokeCount;
        Category chosen;
        QVERIFY(categoryFromText(category.toStdU16String(), chosen));
        QVERIFY2(table->choose(category), qPrintable(category));
        bonusPoints = 0;
        wrongAnswers = 0;
        bonusShown = false;
        roster = RosterOutcome{};
        std::array<int, DiceCount> dice{};
        for (int i = 0; i < DiceCount; ++i)
            dice[std::size_t(i)] = before.Dice[std::size_t(i)].Value;
        impatientDuringPauses(0.3, true);
        table->pressEndTurn();
        platform->onWait = nullptr;
        ++figures.bookings;
        ++bookingsThisGame;

        const GameState &g = state();
        const bool bonus = chosen == Category::WakADie || chosen == Category::PopQuiz;
        QCOMPARE(bonusShown, bonus);
        if (newDuringWait && waitRoster.accepted && !waitRoster.players.isEmpty()) {
            // A new game accepted during the wait replaced this one, and its first turn stands.
            QVERIFY(waitRoster.seen);
            ++figures.replacedDuringWait;
            roster = waitRoster;
            verifyRosterOutcome(before, std::int16_t(player));
            return;
        }
        // One booking: the booking player's record changes in this one row at most, by the rules.
        const Booked expected = bookingOf(chosen, dice, bonusPoints);
        std::vector<PlayerRecord> booked = before.Players;
        PlayerRecord &record = booked[std::size_t(player)];
        record.Score = std::int16_t(std::min(32767, record.Score + expected.points));
        if (expected.used)
            record.used(chosen) = True;
        const auto end = booked.begin() + before.NumPlayers;
        const bool allFull = std::none_of(booked.begin(), end, hasOpen);
        // The quiz's wrong answers each drew a box; otherwise only the winner may speak.
        const qsizetype spoken = platform->boxes.size() - boxes - wrongAnswers;
        if (!allFull || !roster.seen) {
            QCOMPARE(g.Players.size(), booked.size());
            for (std::size_t p = 0; p < g.Players.size(); ++p) {
                QCOMPARE(g.Players[p].Score, booked[p].Score);
                for (Category c : AllCategories)
                    QCOMPARE(g.Players[p].used(c), booked[p].used(c));
            }
        }
        if (!allFull) {
            QVERIFY(!roster.seen);
            QCOMPARE(spoken, qsizetype(0));
            QCOMPARE(int(form->game().current()), nextPlayerAfter(player));
            QCOMPARE(g.Turn.RollsLeft, std::int16_t(ShakesPerTurn));
            QVERIFY(!view->Scoring->isEnabled());
            QCOMPARE(view->ScrBoard->caption(), QString::number(current().Score));
            QCOMPARE(nameOf(current()), view->Message_Board->caption());
            for (const DieRecord &die : g.Dice)
                QCOMPARE(die.Held, False);
            QVERIFY2(bookingsThisGame < BookingsPerGameLimit, "a game stopped making progress");
            return;
        }

        // The last booking: the first of the highest totals is announced by name.
        const auto winner = std::max_element(
            booked.begin(), end, [](const PlayerRecord &a, const PlayerRecord &b) { return a.Score < b.Score; });
        const QString announced = QString::fromStdU16String(winner->trimmedName())
            + QStringLiteral(" wins! Haha, sweet victory!");
        bool found = false;
        for (qsizetype i = boxes; i < platform->boxes.size(); ++i)
            found = found
                || (platform->boxes[i].text == announced
                    && platform->boxes[i].caption == QStringLiteral("We have a wiener! Uh, winner!"));
        QVERIFY2(found, qPrintable(announced));
        following = false;
        if (wasOn) {
            QCOMPARE(spoken, qsizetype(1));
            QCOMPARE(g.GameOn, std::int16_t(0));
            QCOMPARE(view->Scoring->count(), 0);
            ++figures.completed;
            return;
        }
        // Stopped before its last booking: the winner's Stop then finds no game and jokes, and the
        // last joke starts Game, New from inside the booking.
        QVERIFY(spoken >= 2);
        QCOMPARE(roster.seen, stopJokes == ui::LastJokeStep);
        if (!roster.seen) {
            QCOMPARE(g.GameOn, std::int16_t(0));
            QCOMPARE(view->Scoring->count(), 0);
            return;
        }
        ++figures.gamesStartedByAJoke;
        if (roster.accepted && !roster.players.isEmpty()) {
            verifyRosterOutcome(before, form->game().current());
        } else {
            QCOMPARE(g.GameOn, std::int16_t(0));
        }
    }

    void endTurnWithNothingChosen()
    {
        if (!view->Scoring->Text().isEmpty())
            return;
        const GameState before = state();
        const int player = form->game().current();
        table->pressEndTurn();
        QCOMPARE(platform->boxes.last().text, QStringLiteral("Pick a scoring criteria, stupid!"));
        QCOMPARE(form->game().current(), player);
        for (std::size_t p = 0; p < state().Players.size(); ++p)
            QCOMPARE(state().Players[p].Score, before.Players[p].Score);
    }

    // One turn of the running game: a target row, one to three shakes with holds, the booking.
    void playTurn()
    {
        const QStringList open = table->offered();
        QVERIFY(!open.isEmpty());
        const QString target = open[below(int(open.size()))];
        const bool goingForAKind = target.contains(QLatin1String("Kind")) || target == QLatin1String("Full House")
            || target == QLatin1String("Rolla");
        const int shakes = below(3) + 1;
        for (int s = 0; s < shakes && state().GameOn == 1; ++s) {
            if (s > 0) {
                if (goingForAKind && chance(0.8))
                    holdForAKind();
                else if (chance(0.3))
                    toggleHold(below(DiceCount));
            }
            shake();
            verifyInvariants();
            if (QTest::currentTestFailed())
                return;
            sideTrip(0.01);
            if (QTest::currentTestFailed() || state().GameOn != 1 || !following)
                return;
        }
        if (chance(0.02)) {
            endTurnWithNothingChosen();
            verifyInvariants();
            if (QTest::currentTestFailed())
                return;
        }
        // A side trip may have started a new game, whose first turn needs its shake.
        if (!view->Scoring->isEnabled()) {
            shake();
            if (QTest::currentTestFailed())
                return;
        }
        const QStringList nowOpen = table->offered();
        book(nowOpen.contains(target) && chance(0.9) ? target : nowOpen[below(int(nowOpen.size()))]);
    }

    // Now and then, something beside the game.
    void sideTrip(double rate)
    {
        if (!chance(rate))
            return;
        ++figures.events;
        switch (below(9)) {
        case 0: {
            const bool was = view->mnuSound->Checked();
            rolla::testing::choose(view->mnuSound);
            QCOMPARE(view->mnuSound->Checked(), !was);
            break;
        }
        case 1: rolla::testing::choose(view->About); break;
        case 2: {
            const qsizetype boxes = platform->boxes.size();
            rolla::testing::choose(view->mnuExit);
            QCOMPARE(platform->boxes.size(), boxes + 1);
            QCOMPARE(platform->boxes.last().text, QStringLiteral("Go now?"));
            break;
        }
        case 3: {
            ++figures.closeBoxes;
            const qsizetype boxes = platform->boxes.size();
            view->close();
            QVERIFY(view->isVisible());
            QCOMPARE(platform->boxes.size(), boxes + 1);
            QCOMPARE(platform->boxes.last().text, QStringLiteral("Go now?"));
            break;
        }
        case 4: view->IntroTimer->tick(); break;
        case 5:
            if (state().GameOn == 1 && chance(0.2)) {
                rolla::testing::choose(view->mnuStop);
                QCOMPARE(state().GameOn, std::int16_t(0));
                stoppedThisGame = true;
                ++figures.abandoned;
            }
            break;
        case 6:
            if (state().GameOn == 0 || chance(0.2)) {
                const qsizetype boxes = platform->boxes.size();
                const GameState before = state();
                const int currentBefore = form->game().current();
                const int stopJokes = form->StopJokeCount;
                roster = RosterOutcome{};
                rolla::testing::choose(view->mnuStop);
                if (before.GameOn == 0) {
                    ++figures.jokes;
                    QVERIFY(platform->boxes.size() > boxes);
                    QCOMPARE(form->StopJokeCount, std::min(stopJokes + 1, ui::LastJokeStep));
                    // The last joke starts Game, New itself.
                    QCOMPARE(roster.seen, stopJokes == ui::LastJokeStep);
                    if (roster.seen)
                        verifyRosterOutcome(before, currentBefore);
                } else {
                    stoppedThisGame = true;
                    ++figures.abandoned;
                }
            }
            break;
        default: newGame(); break;
        }
    }

public:
    // QtTest ends a test function after five minutes; a long soak gets ten seconds a game.
    static void initMain()
    {
        if (!qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT")) {
            const qint64 ms = std::clamp<qint64>(qint64(gamesToPlay()) * 10000, 300000, INT_MAX);
            qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number(ms));
        }
    }

private slots:
    void initTestCase()
    {
        rolla::testing::prepareApplication();
        connect(&modalWatch, &QTimer::timeout, this, [this] {
            if (inModal)
                return;
            QPointer<QDialog> dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            inModal = true;
            workModal(dialog);
            if (dialog && dialog->isVisible()) {
                modalTrouble << QStringLiteral("%1 stayed up").arg(dialog->objectName());
                dialog->hide();
            }
            inModal = false;
        });
        modalWatch.setInterval(0);
    }

    void init()
    {
        QVERIFY(openTable());
        QVERIFY(fixture->addShippedQuestions());
        modalWatch.start();
    }

    void cleanup()
    {
        modalWatch.stop();
        closeTable();
    }

    void aSeededRandomPlayerPlaysManyGamesWithoutBreakingARule()
    {
        const int games = gamesToPlay();
        const auto seed = std::uint32_t(environmentNumber("ROLLA_SOAK_SEED", int(DefaultSeed)));
        rng.seed(seed);
        qInfo("seed %u, %d games to their winner", seed, games);
        QElapsedTimer timer;
        timer.start();

        while (figures.completed < games) {
            ++figures.events;
            if (state().GameOn == 1 && following) {
                playTurn();
                if (!QTest::currentTestFailed())
                    sideTrip(0.03);
            } else if (view->Scoring->isEnabled() && view->Scoring->count() > 0 && chance(0.5)) {
                // Stopped after a shake: one more booking is still possible.
                const QStringList open = table->offered();
                book(open[below(int(open.size()))]);
            } else {
                switch (below(8)) {
                case 0: shake(); break;
                case 1: toggleHold(below(DiceCount)); break;
                case 2: sideTrip(1.0); break;
                default: newGame(); break;
                }
            }
            if (!QTest::currentTestFailed())
                verifyInvariants();
            if (QTest::currentTestFailed()) {
                qInfo("failed with seed %u after %d games, %d events", seed, figures.completed, figures.events);
                return;
            }
        }
        qInfo("%d games to the winner and %d abandoned in %lld ms: %d events, %d shakes, %d bookings, "
              "%d Wak-A-Die, %d Pop Quiz, %d roster visits, %d jokes, %d impatient clicks, %d close boxes, "
              "%d games replaced during a booking's wait, "
              "%d games started by the last Stop joke inside a booking",
              figures.completed, figures.abandoned, timer.elapsed(), figures.events, figures.shakes, figures.bookings,
              figures.wakADie, figures.popQuiz, figures.rosterVisits, figures.jokes, figures.impatient,
              figures.closeBoxes, figures.replacedDuringWait, figures.gamesStartedByAJoke);
    }

    // The winner's Stop of a game that was already stopped finds no game and jokes; its last joke
    // starts Game, New. The change of turn that announced the winner must then leave the new first
    // turn's list alone.
    void aGameStartedByTheLastStopJokeAfterAStoppedGamesLastBookingOffersEachRowOnce()
    {
        modalWatch.stop();
        // Nine jokes of Stop between games: the next one is the last, which starts Game, New.
        for (int n = 0; n < ui::LastJokeStep; ++n)
            rolla::testing::choose(view->mnuStop);
        QCOMPARE(form->StopJokeCount, ui::LastJokeStep);
        table->startGame({QStringLiteral("Ann")});
        for (Category c : AllCategories)
            state().Players[0].used(c) = c == Category::Chance ? False : True;
        form->NextPlayer();
        table->shake();
        // Stopped after the shake: the one booking left completes the card.
        rolla::testing::choose(view->mnuStop);
        QCOMPARE(state().GameOn, std::int16_t(0));
        bool rosterShown = false;
        rolla::testing::onNextModal([&](QDialog *shown) {
            rosterShown = true;
            auto *dialog = qobject_cast<ui::WhosPlayingView *>(shown);
            QVERIFY(dialog);
            Table::type(dialog, QStringLiteral("Bob"));
            QTest::mouseClick(dialog->AddPlayer, Qt::LeftButton);
            QTest::mouseClick(dialog->Accept, Qt::LeftButton);
        });
        const qsizetype boxes = platform->boxes.size();
        table->book(QStringLiteral("Chance"));
        QVERIFY(rosterShown);
        QVERIFY(platform->boxes.size() > boxes);
        QCOMPARE(platform->boxes[boxes].text, QStringLiteral("Ann wins! Haha, sweet victory!"));
        QCOMPARE(state().GameOn, std::int16_t(1));
        QCOMPARE(nameOf(state().Players[0]), rolla::testing::padded(QStringLiteral("Bob")));
        QCOMPARE(form->game().current(), 0);
        QCOMPARE(view->Message_Board->caption(), rolla::testing::padded(QStringLiteral("Bob")));
        // The new game listed its own first turn; the change of turn that announced the winner
        // must not list its rows a second time.
        QCOMPARE(table->offered(), rolla::testing::allCategories());
    }
};

QTEST_MAIN(SoakTest)
#include "tst_soak.moc"
