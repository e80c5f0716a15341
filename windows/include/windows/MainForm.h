#pragma once

// The game table's logic: dice, shakes and holds, the booking of a turn, and the life of a game from
// Game, New to the winner. The controls are ui::MainFormView's; the decisions are here and in the
// plain rules of core/Scoring.

#include "rules/GameState.h"
#include "windows/ScoreCard.h"
#include "views/controls/Form.h"

#include <QObject>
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
    void mnuScoreCard_Click();
    void About_Click();

    std::int16_t CurrentPlayer = 0;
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

    // True while a shake animates or a booking runs: the shaker and End Turn ignore clicks then.
    bool isBusy() const { return m_shaking || m_booking; }

private:
    void connectEvents();
    void startGame();
    void clearTurn();
    void listOpenCategories();
    // Tells a screen reader whose turn it is and that player's total, as the boards show them.
    void sayWhoseTurn();
    void shakeDice();
    void flickerDice();
    void addToCurrentPlayer(int points);
    PlayerRecord *currentRecord();
    const PlayerRecord *currentRecord() const;
    void refreshCard();

    const Platform &m_platform;
    GameState &m_state;
    std::unique_ptr<ui::MainFormView> m_view;
    ui::FormSlot<frmWhosPlaying> m_whosPlaying;
    ui::FormSlot<frmWakDice> m_wakDice;
    ui::FormSlot<frmPopQuiz> m_popQuiz;
    ui::FormSlot<ui::AboutForm> m_about;
    ScoreCard m_card;
    // The row of the booking under way, from its bonus round to the end of its two-second wait.
    std::optional<Category> m_booked;
    bool m_shaking = false;
    bool m_booking = false;
    // Counts the games started, so a wait that a new game interrupted does not touch that game.
    unsigned m_gameSerial = 0;
};

} // namespace rolla
