#include "bonus/frmPopQuiz.h"

#include "formats/DeviceByteSource.h"
#include "app/GameState.h"
#include "app/Platform.h"
#include "bonus/QuestionFile.h"
#include "ui/Fonts.h"
#include "ui/Pictures.h"
#include "ui/controls/Controls.h"

#include <QFile>
#include <algorithm>

namespace rolla {

namespace {
constexpr int Points = 5;

struct Rect {
    int left, top, width, height;
};
constexpr std::array<Rect, 3> AnswerRects = {{
    {1920, 2160, 3015, 495}, {1920, 2760, 3015, 495}, {1920, 3360, 3015, 495},
}};

QString qs(const std::u16string &text) { return QString::fromStdU16String(text); }
} // namespace

QString missingQuestionsText()
{
    return QStringLiteral("Somebody ate the quiz questions! I can't find Questions.Txt anywhere, so "
                          "this quiz is blank. Go on, guess...");
}

QString missingQuestionsCaption()
{
    return QStringLiteral("Pop Quiz");
}

frmPopQuiz::frmPopQuiz(const Platform &platform, std::function<void(int)> award, QWidget *parent)
    : ui::Form(parent, Frame::NoControlBox, QStringLiteral("Pop Quiz - Did u study?"), 6555, 4035),
      m_platform(platform), m_award(std::move(award))
{
    setObjectName(QStringLiteral("frmPopQuiz"));
    // A null icon of its own: without one, Qt would hand down the icon of the window it opens over.
    setWindowIcon(QIcon());
    ui::setGround(this, QColor(128, 0, 0));

    lblQuestion = new ui::Label(this);
    lblQuestion->setObjectName(QStringLiteral("lblQuestion"));
    // Its name is the question on show; the answer buttons are named by their answers.
    lblQuestion->setAccessibleDescription(QStringLiteral("Question"));
    ui::place(lblQuestion, 120, 120, 6375, 975);
    lblQuestion->setColours(Qt::black, Qt::white);
    lblQuestion->setFont(ui::bigFont());
    lblQuestion->setSunken();
    lblQuestion->setWordWrap(true);

    Image1 = new ui::Image(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    ui::place(Image1, 3120, 1320, 480, 480);
    Image1->setAccessibleName(QStringLiteral("Question mark"));
    Image1->setPicture(ui::Pictures::svg(QStringLiteral("question"), QSize(32, 32)));

    for (int i = 0; i < int(Answer.size()); ++i) {
        const Rect &r = AnswerRects[i];
        auto *button = new ui::Button(QStringLiteral("Answer %1").arg(i + 1), this);
        button->setObjectName(QStringLiteral("Answer%1").arg(i));
        button->setAccessibleDescription(QStringLiteral("Answer %1 of 3").arg(i + 1));
        ui::place(button, r.left, r.top, r.width, r.height);
        connect(button, &ui::Button::Click, this, [this, i] { Answer_Click(std::int16_t(i)); });
        Answer[i] = button;
    }
    setTabOrder(Answer[0], Answer[1]);
    setTabOrder(Answer[1], Answer[2]);
    Answer[0]->setFocus();

    Form_Load();
}

void frmPopQuiz::Form_Load()
{
    centreOnScreen();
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
    GameState &g = game();
    std::copy(contents.questions.begin(), contents.questions.end(), g.Questions.begin());
    QuestionCount = int(contents.questions.size());
}

void frmPopQuiz::NextQuestion()
{
    m_platform.randomize();
    if (QuestionsAsked == QuestionsPerRound || QuestionsAsked == QuestionCount) {
        QuestionsAsked = 0;
        // Ends the modal showing; the steps below still run and put up the question the next
        // round opens with.
        hideAccepted();
    }
    // floor(n x r) is below n for r under 1; the clamp only guards the table's end.
    CurrentQuestion = std::int16_t(
        std::min(m_platform.randomBelow(QuestionCount), QuestionTableSize - 1));
    const QuestionRecord &question = game().Questions[CurrentQuestion];
    lblQuestion->setCaption(qs(question.Question));
    Answer[0]->setCaption(qs(question.Answer1));
    Answer[1]->setCaption(qs(question.Answer2));
    Answer[2]->setCaption(qs(question.Answer3));
    ++QuestionsAsked;
}

void frmPopQuiz::Answer_Click(std::int16_t Index)
{
    // A Correct outside 0 to 2 matches no button: every answer to that question is wrong.
    if (Index == game().Questions[CurrentQuestion].Correct)
        m_award(Points);
    else
        m_platform.messages.show(QStringLiteral("Sorry, U are WRONG!"), QStringLiteral("WRONG!"),
                                 MsgBoxFlags::OkOnly + MsgBoxFlags::Information);
    NextQuestion();
}

void frmPopQuiz::closedWithoutCloseBox()
{
    // The round ends early and its points stand. The question on show was never answered, so it
    // opens the next round as that round's first, and the next round has its full length.
    QuestionsAsked = 1;
    hide();
}

} // namespace rolla
