// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The game table's window: it draws the game (rules/Game) and hands it the player's input, and it
// runs what a turn shows around the rules: the shake's animation and sound, the bonus rounds, the
// two seconds after a booking, the winner's box, the jokes. The controls are ui::MainFormView's.
//
// Waiting while events are handled. Three waits let the player's events run inside a handler: the
// 2 ms pauses of a shake's animation, the bonus rounds' modal windows (shown from End Turn), and the
// two seconds after a booking; the winner's box and the roster are modal too. Inside the pauses and
// the two seconds, every handler of the window may run: holds toggle, the menus work (Stop, and New,
// which may start a new game, directly or through the last Stop joke), the score card opens; the
// shaker and End Turn are refused while the game is busy(). Every such wait goes through
// sameGameAfter(), which says whether a new game replaced the one the handler was playing, and the
// handler then leaves the new game alone.

#include "rules/Game.h"
#include "rules/GameState.h"
#include "rules/Strategy.h"
#include "windows/ScoreCard.h"
#include "rules/Scores.h"
#include "storage/ScoreStore.h"
#include "views/BestTotalsView.h"
#include "views/controls/Form.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace rolla {

struct Platform;
class frmWhosPlaying;
class frmWakDice;
class frmPopQuiz;

namespace ui {
class MainFormView;
class AboutForm;
class HowToPlayForm;
} // namespace ui

// The coach's advice to the player whose turn it is: the best play now (shake, the dice to hold,
// or the row to book) with the points it is expected to bring from here, the bonus rounds at
// `figures`; a line for the message board and the screen reader.
QString coachAdvice(const Strategy &strategy, const Game &game, BonusPoints figures);

class MainForm : public QObject {
    Q_OBJECT
public:
    // The game runs on `state`, which outlives the window.
    MainForm(const Platform &platform, GameState &state);
    ~MainForm() override;

    ui::MainFormView &view() { return *m_view; }
    void show();

    // Public operations of the window.
    void NextPlayer();
    void CheckForWinner();

    // Event handlers, named after the control and the event.
    void Form_Load();
    void Form_Unload(std::int16_t &Cancel);
    void Shaker_Click();
    void Die_Click(std::int16_t Index);
    void EndIt_Click();
    void IntroTimer_Timer();
    void mnuNew_Click();
    void mnuStop_Click();
    void mnuExit_Click();
    void mnuSound_Click();
    void mnuAgain_Click();
    void mnuScoreCard_Click();
    void mnuBestTotals_Click();
    void mnuCoach_Click();
    void mnuHowToPlay_Click();
    void About_Click();

    // The game on the table: whose turn it is, the dice, the bookings.
    Game &game() { return m_game; }
    const Game &game() const { return m_game; }

    int StopJokeCount = 0;
    int ShakerJokeCount = 0;
    std::int16_t IntroCount = 0;

    // The secondary windows, created at first use.
    frmWhosPlaying &whosPlaying();
    frmWakDice &wakDice();
    frmPopQuiz &popQuiz();
    ui::AboutForm &aboutForm();
    ui::HowToPlayForm &howToPlay();
    frmWhosPlaying *loadedWhosPlaying() const;
    frmWakDice *loadedWakDice() const;
    frmPopQuiz *loadedPopQuiz() const;
    // The engine's table, made at its first use (a computer seat, the coach); null before.
    const Strategy *loadedStrategy() const { return m_strategy.get(); }
    // How a computer's pauses last, in seconds: between its steps, and between two holds.
    static constexpr float ComputerThinks = 0.8f;
    static constexpr float ComputerHolds = 0.35f;

    // The score card, once Info, Score Card has opened it; else null.
    ui::ScoreCardView *loadedScoreCard() const { return m_card.loaded(); }
    // The best totals, once a game's end or Info, Best Totals has shown them; else null.
    ui::BestTotalsView *loadedBestTotals() const { return m_best.data(); }
    // The scores file of the game's folder.
    ScoreStore &scores() { return m_scores; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void connectEvents();
    // Puts the score card back as the player left it at the last run.
    void restoreChoices();
    void keepChoices();
    // A game played to its end goes into the best totals and the records, which then show.
    void recordFinishedGame();
    void showBestTotals(const std::vector<GameResult> &results, const BestPlaces &places, const QString &trouble);
    // Whether Play Again may start a game now: after a game, while none runs.
    void offerPlayAgain();
    void startGame();
    void listOpenCategories();
    // Tells a screen reader whose turn it is and that player's total, as the boards show them.
    void sayWhoseTurn();
    // Tells a screen reader the row picked in Scoring Options and what it would bring now.
    void sayPickedRow(int index);
    void shakeDice();
    void flickerDice();
    void toggleDie(int index);
    // Books `category` for the player whose turn it is, as End Turn does with the list's row.
    void bookRow(Category category);
    // Plays the turn of the computer whose turn it is, on the table: shakes, holds, the row picked
    // in the list, End Turn. It stops where the game stops or a new game replaces it.
    void playComputerTurn();
    // Starts the computer's turn from the event loop, once the turn that called it has unwound.
    void scheduleComputerTurn();
    bool computerPause(float seconds);
    // True while the seat whose turn it is belongs to a computer: the person's shaker, holds and
    // End Turn are refused for it.
    bool computerSeat() const;
    const Strategy &strategy();
    // What the bonus rounds are worth to the player whose turn it is: that player's own rounds
    // this run, else everybody's rounds this run, else the engine's figure.
    BonusPoints bonusFigures() const;
    void noteRound(Category row, int points);
    LevelPlayer &seatPlayer(int seat);
    void addToCurrentPlayer(int points);
    void refreshCard();
    // The table's keys that are its window's own, for the score card to take as well.
    void lendKeysTo(ui::ScoreCardView &card);
    void drawClearedTurn();
    // Runs `wait` (a pause, a modal window) and says whether the same game is still on afterwards:
    // false when a new game was started meanwhile, which has prepared its own first turn.
    template <typename Wait>
    bool sameGameAfter(Wait &&wait)
    {
        const unsigned serial = m_game.serial();
        wait();
        return serial == m_game.serial();
    }
    bool pause(float seconds);

    const Platform &m_platform;
    GameState &m_state;
    Game m_game;
    std::unique_ptr<ui::MainFormView> m_view;
    ui::FormSlot<frmWhosPlaying> m_whosPlaying;
    ui::FormSlot<frmWakDice> m_wakDice;
    ui::FormSlot<frmPopQuiz> m_popQuiz;
    ui::FormSlot<ui::AboutForm> m_about;
    ui::FormSlot<ui::HowToPlayForm> m_howToPlay;
    ScoreCard m_card;
    ScoreStore m_scores;
    QPointer<ui::BestTotalsView> m_best;
    // The whole names of the players seated last, as the roster's list had them.
    QStringList m_seated;
    // Which of them are computer players, and at which level, in the same order.
    std::vector<std::optional<Level>> m_seatedComputers;
    // Set once a game has ended with its winner, until the next one starts.
    bool m_over = false;
    // What the game says once it is over: who won, and how to play again.
    QString m_overText;
    // Set while the program ends: the windows closing then are no choice of the player's.
    bool m_leaving = false;
    // The card's place as the settings kept it, read once at start-up; the card's return waits
    // for the table's frame only when the card was open.
    std::optional<CardPlace> m_keptCard;
    // How often the card's return has waited for the table's frame.
    int m_frameWaits = 0;
    std::unique_ptr<Strategy> m_strategy;
    std::vector<std::unique_ptr<LevelPlayer>> m_seatPlayers;
    unsigned m_turnSerial = 0;
    // The bonus rounds played this run: per player name and per round, their points and count.
    struct Rounds {
        double points = 0;
        int count = 0;
    };
    std::map<std::pair<std::u16string, Category>, Rounds> m_rounds;
    bool m_computerPlaying = false;
    // What sayPickedRow said last, so a row picked twice over (highlighted, then chosen) is said once.
    QString m_spokenRow;
};

} // namespace rolla
