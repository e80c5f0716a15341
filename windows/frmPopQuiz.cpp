// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/frmPopQuiz.h"

#include "storage/DeviceByteSource.h"
#include "rules/GameState.h"
#include "platform/Platform.h"
#include "rules/QuestionFile.h"
#include "views/PopQuizView.h"
#include "views/controls/Controls.h"

#include <QFile>
#include <algorithm>

namespace rolla {

namespace {
constexpr int Points = 5;

QString qs(const std::u16string &text) { return QString::fromStdU16String(text); }
} // namespace

QString missingQuestionsText()
{
    return QStringLiteral("Somebody ate the quiz questions! I can't find Questions.Txt anywhere, so "
                          "this quiz is blank. Go on, guess...");
}

QString missingQuestionsCaption() { return QStringLiteral("Pop Quiz"); }

frmPopQuiz::frmPopQuiz(const Platform &platform, GameState &state, std::function<void(int)> award, QWidget *parent)
    : m_platform(platform), m_state(state), m_award(std::move(award)), m_view(new ui::PopQuizView(parent))
{
    for (int i = 0; i < int(m_view->Answer.size()); ++i)
        connect(m_view->Answer[i], &ui::Button::Click, this, [this, i] { Answer_Click(std::int16_t(i)); });
    m_view->onClosed = [this] { closedEarly(); };
    Form_Load();
}

bool frmPopQuiz::showModal() { return m_view->showModal(); }

frmPopQuiz::~frmPopQuiz() { delete m_view.data(); }

bool frmPopQuiz::isUnloaded() const
{
    // The view of an unloaded window deletes itself once its showing has ended.
    return !m_view || m_view->isUnloaded();
}

void frmPopQuiz::Form_Load()
{
    m_view->centreOnScreen();
    readQuestions();
    NextQuestion();
}

void frmPopQuiz::readQuestions()
{
    // The window stays loaded for the rest of the run, so this is the run's only reading.
    QuestionFileContents contents;
    QFile file(QStringLiteral("Questions.Txt"));
    bool readable = openForReading(file);
    if (readable) {
        DeviceByteSource source(file);
        contents = readQuestionFile(source);
        readable = !source.failed();
    }
    if (!readable) {
        // A file that broke off part-way counts as missing: a blank quiz rather than a torn one.
        // Every entry is then empty with Correct 0, so the first button is right and a round still
        // lasts ten answers.
        contents.questions.clear();
        m_platform.messages.show(missingQuestionsText(), missingQuestionsCaption(),
                                 MsgBoxFlags::OkOnly + MsgBoxFlags::Exclamation);
    }
    std::copy(contents.questions.begin(), contents.questions.end(), m_state.Questions.begin());
    QuestionCount = int(contents.questions.size());
}

void frmPopQuiz::NextQuestion()
{
    m_platform.randomize();
    if (QuestionsAsked == QuestionsPerRound || QuestionsAsked == QuestionCount) {
        QuestionsAsked = 0;
        // Ends the modal showing; the steps below still run and put up the question the next
        // round opens with.
        m_view->hideAccepted();
    }
    // floor(n x r) is below n for r under 1; the clamp only guards the table's end.
    CurrentQuestion = std::int16_t(std::min(m_platform.randomBelow(QuestionCount), QuestionTableSize - 1));
    const QuestionRecord &question = m_state.Questions[CurrentQuestion];
    ui::PopQuizView &v = *m_view;
    v.lblQuestion->setCaption(qs(question.Question));
    v.Answer[0]->setPlainCaption(qs(question.Answer1));
    v.Answer[1]->setPlainCaption(qs(question.Answer2));
    v.Answer[2]->setPlainCaption(qs(question.Answer3));
    v.sayQuestion(); // the next round's first question waits for the window to show
    ++QuestionsAsked;
}

void frmPopQuiz::Answer_Click(std::int16_t Index)
{
    // A Correct outside 0 to 2 matches no button: every answer to that question is wrong.
    if (Index == m_state.Questions[CurrentQuestion].Correct)
        m_award(Points);
    else
        m_platform.messages.show(QStringLiteral("Sorry, U are WRONG!"), QStringLiteral("WRONG!"),
                                 MsgBoxFlags::OkOnly + MsgBoxFlags::Information);
    NextQuestion();
}

void frmPopQuiz::closedEarly()
{
    // The round ends early and its points stand. The question on show was never answered, so it
    // opens the next round as that round's first, and the next round has its full length.
    QuestionsAsked = 1;
    m_view->hide();
}

} // namespace rolla
