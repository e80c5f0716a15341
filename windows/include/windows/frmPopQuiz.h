// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The Pop Quiz bonus round's logic: up to ten multiple-choice questions drawn from Questions.Txt,
// each right answer worth 5 points. The window stays loaded between rounds, with the next question
// on it. The controls are ui::PopQuizView's.

#include "views/PopQuizView.h"

#include <QObject>
#include <QPointer>
#include <cstdint>
#include <functional>

namespace rolla {

struct GameState;
struct Platform;

class frmPopQuiz : public QObject {
    Q_OBJECT
public:
    // `award` adds points to the total of the player whose turn it is; the questions go to the
    // state's table. The quiz owns its view, a window over `parent`.
    frmPopQuiz(const Platform &platform, GameState &state, std::function<void(int)> award, QWidget *parent);
    ~frmPopQuiz() override;

    ui::PopQuizView &view() const { return *m_view; }
    // Shows the window modally until the round ends.
    bool showModal();
    bool isUnloaded() const;

    // Questions in a round when the file holds at least this many.
    static constexpr std::int16_t QuestionsPerRound = 10;

    void Form_Load();
    void NextQuestion();
    void Answer_Click(std::int16_t Index);

    // Questions read from the file; the table holds them in entries 0 to QuestionCount - 1.
    int QuestionCount = 0;
    std::int16_t CurrentQuestion = 0;
    // Questions put in the round on show, counting the one on show.
    std::int16_t QuestionsAsked = 0;

private:
    void readQuestions();
    // Closed by the platform before the round is over: the round ends there.
    void closedEarly();

    const Platform &m_platform;
    GameState &m_state;
    std::function<void(int)> m_award;
    QPointer<ui::PopQuizView> m_view;
};

// The one message of a run whose question file is missing or cannot be read.
QString missingQuestionsText();
QString missingQuestionsCaption();

} // namespace rolla
