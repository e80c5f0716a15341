#pragma once

// The Pop Quiz bonus round: up to ten multiple-choice questions drawn from Questions.Txt, each right
// answer worth 5 points. The window stays loaded between rounds, with the next question on it.

#include "ui/controls/Form.h"

#include <array>
#include <cstdint>
#include <functional>

namespace rolla {

struct Platform;

namespace ui {
class Button;
class Image;
class Label;
} // namespace ui

class frmPopQuiz : public ui::Form {
    Q_OBJECT
public:
    // `award` adds points to the total of the player whose turn it is.
    frmPopQuiz(const Platform &platform, std::function<void(int)> award, QWidget *parent);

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

    ui::Label *lblQuestion = nullptr;
    ui::Image *Image1 = nullptr;
    std::array<ui::Button *, 3> Answer{};

protected:
    // Closed by the platform before the round is over: the round ends there.
    void closedWithoutCloseBox() override;

private:
    void readQuestions();

    const Platform &m_platform;
    std::function<void(int)> m_award;
};

// The one message of a run whose question file is missing or cannot be read.
QString missingQuestionsText();
QString missingQuestionsCaption();

} // namespace rolla
