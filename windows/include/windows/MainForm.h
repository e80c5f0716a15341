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

namespace rolla {

struct Platform;
class frmWhosPlaying;
class frmWakDice;
class frmPopQuiz;

namespace ui {
class MainFormView;
class AboutForm;
} // namespace ui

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
    frmWhosPlaying *loadedWhosPlaying() const;
    frmWakDice *loadedWakDice() const;
    frmPopQuiz *loadedPopQuiz() const;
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
    ScoreCard m_card;
    ScoreStore m_scores;
    QPointer<ui::BestTotalsView> m_best;
    // The whole names of the players seated last, as the roster's list had them.
    QStringList m_seated;
    // Set once a game has ended with its winner, until the next one starts.
    bool m_over = false;
    // What the game says once it is over: who won, and how to play again.
    QString m_overText;
    // Set while the program ends: the windows closing then are no choice of the player's.
    bool m_leaving = false;
    // How often the card's return has waited for the table's frame.
    int m_frameWaits = 0;
    // What sayPickedRow said last, so a row picked twice over (highlighted, then chosen) is said once.
    QString m_spokenRow;
};

} // namespace rolla
