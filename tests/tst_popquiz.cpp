// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

// The Pop Quiz bonus round: its window, the question file read once a run, rounds of up to ten
// questions and the points for right answers, on its own and booked from the game table.

#include "rules/GameState.h"
#include "windows/frmPopQuiz.h"
#include "windows/MainForm.h"
#include "support/FileFaults.h"
#include "support/GuiTest.h"
#include "support/GameTable.h"
#include "scripted/ScriptedPlatform.h"
#include "views/Fonts.h"
#include "views/MainFormView.h"
#include "views/Pictures.h"
#include "views/Twips.h"
#include "views/controls/Controls.h"

#include <QFontMetrics>
#include <QDialog>
#include <QFile>
#include <QKeySequence>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <optional>

using namespace rolla;
using rolla::testing::duringNextModal;
using rolla::testing::GameUnderWay;
using rolla::testing::ScriptedPlatform;
using rolla::testing::ShownBox;

namespace {

// A number r for which floor(n x r) is `value`.
double drawing(int value, int n) { return (value + 0.5) / n; }

// Question n reads "Question n", its answers "Answer n.1" to "Answer n.3", and its right answer is
// n % 3; every line ends with CR LF.
QByteArray numberedQuestions(int count)
{
    // Each question takes five lines: the text, three answers and the number of the right button.
    // Question 4 therefore ends with "1" (4 % 3) and question 12 with "0". A count of 0 gives an
    // empty file.
    QByteArray bytes;
    for (int n = 1; n <= count; ++n) {
        const QByteArray number = QByteArray::number(n);
        bytes += "Question " + number + "\r\n";
        for (int a = 1; a <= 3; ++a)
            bytes += "Answer " + number + '.' + QByteArray::number(a) + "\r\n";
        bytes += QByteArray::number(n % 3) + "\r\n";
    }
    return bytes;
}

// The right button for a numbered question on show, as a player who studied would know it.
int rightAnswerTo(const QString &question) { return question.section(QLatin1Char(' '), 1).toInt() % 3; }

// The name is relative, so the file lands in the current directory, and Truncate replaces whatever
// an earlier call left there. The bytes are flushed when the QFile goes out of scope, before the
// caller loads the quiz. A failed check leaves only this helper, not the test that called it.
void writeQuestionFile(const QByteArray &bytes)
{
    QFile file(QStringLiteral("Questions.Txt"));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

void clickAnswer(ui::PopQuizView &quiz, int index)
{
    rolla::testing::clickThroughWindow(quiz.Answer[index], quiz.Answer[index]->rect().center());
}

// Answers with `pick` until the round ends; returns the number of answers it took.
int answerUntilTheRoundEnds(ui::PopQuizView &quiz, QDialog *dialog, const std::function<int()> &pick)
{
    // The cap of 30 keeps a round that never closes from hanging the run: the count comes back as
    // 30 and the caller's comparison fails. `pick` is called afresh before each click, so it can
    // look at the question then on show.
    int answers = 0;
    while (dialog->isVisible() && answers < 30) {
        clickAnswer(quiz, pick());
        ++answers;
    }
    return answers;
}

} // namespace

// Most tests write a question file, call load() and then play rounds through playRound(). The
// booking tests at the end skip load() and let the game table bring up its own quiz.
class PopQuizTest : public QObject {
    Q_OBJECT

    std::unique_ptr<rolla::testing::ScratchFolder> folder;
    // Holds the scripted random numbers and time of day, and records the seeds and message boxes
    // that the tests check.
    std::unique_ptr<ScriptedPlatform> platform;
    std::unique_ptr<GameState> gameState; // fresh for every test
    GameState &state() const { return *gameState; }
    std::unique_ptr<QWidget> owner;
    std::unique_ptr<frmPopQuiz> popQuiz;
    // Points into popQuiz and is set by load(), so it may be used only between load() and
    // cleanup().
    ui::PopQuizView *form = nullptr; // the quiz's window
    // Filled by the callback that load() hands to the quiz, one entry for each right answer. In
    // the booking tests the points go to the table's player scores instead.
    QList<int> awards;

    // Loads the window, reading the file as it stands.
    void load()
    {
        // Loading already reads the file, reseeds and draws the first question, so the file, the
        // time of day and any scripted random number must be in place before this call.
        popQuiz = std::make_unique<frmPopQuiz>(
            platform->platform(), state(), [this](int points) { awards.append(points); }, owner.get());
        form = &popQuiz->view();
    }

    // Plays one round shown modally: `steps` run inside it.
    void playRound(std::function<void(QDialog *)> steps)
    {
        // The steps have to be registered before showModal(), which does not return until the
        // window closes; they must therefore end the round or close the dialog. The flag catches
        // the case where the modal window never came up and the checks inside the steps were
        // silently passed over.
        bool ran = false;
        duringNextModal(std::move(steps), &ran);
        form->showModal();
        QVERIFY(ran);
    }

    // A round answered with `pick`; returns its length.
    int roundAnswering(const std::function<int()> &pick)
    {
        // Capturing locals by reference is sound here because playRound() returns only after the
        // steps have run.
        int length = 0;
        playRound([&](QDialog *dialog) { length = answerUntilTheRoundEnds(*form, dialog, pick); });
        return length;
    }

    QStringList onShow() const
    {
        return {form->lblQuestion->caption(), form->Answer[0]->caption(), form->Answer[1]->caption(),
                form->Answer[2]->caption()};
    }

    // Picks boxes by caption, so a message about the question file is not mistaken for one about a
    // wrong answer.
    QList<ShownBox> wrongBoxes() const
    {
        QList<ShownBox> wrong;
        for (const ShownBox &box : platform->boxes)
            if (box.caption == QStringLiteral("WRONG!"))
                wrong.append(box);
        return wrong;
    }

private slots:
    void initTestCase() { rolla::testing::prepareApplication(); }

    // Runs before each test function, and once per data row. A failed check here makes Qt Test
    // skip the test itself.
    void init()
    {
        gameState = std::make_unique<GameState>();
        folder = std::make_unique<rolla::testing::ScratchFolder>();
        QVERIFY(folder->isValid());
        platform = std::make_unique<ScriptedPlatform>();
        owner = rolla::testing::cornerOwnerWindow();
        QVERIFY(owner);
        awards.clear();
    }

    // The quiz goes first because it was built with references to the platform and the game state
    // and with the owner window. The game state is left standing until init() replaces it, by
    // which time no quiz refers to it.
    void cleanup()
    {
        popQuiz.reset();
        owner.reset();
        platform.reset();
        folder.reset();
    }

    void windowHasItsTitleFrameGroundAndNoIcon()
    {
        writeQuestionFile(numberedQuestions(3));
        load();
        QCOMPARE(form->windowTitle(), QStringLiteral("Pop Quiz - Did u study?"));
        QCOMPARE(form->size(), QSize(437, 269));
        // Equal minimum and maximum sizes mean the player cannot resize the window.
        QCOMPARE(form->minimumSize(), form->maximumSize());
        // With neither a system menu nor a close button, the window offers the player no way out
        // but answering; closing by the platform is tested separately further down.
        const Qt::WindowFlags flags = form->windowFlags();
        QVERIFY(flags & Qt::WindowTitleHint);
        QVERIFY(!(flags & Qt::WindowSystemMenuHint));
        QVERIFY(!(flags & Qt::WindowCloseButtonHint));
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(form->autoFillBackground());
        QCOMPARE(form->palette().color(QPalette::Window), QColor(128, 0, 0));
        // Not even the icon of the window it opens over.
        QVERIFY(form->windowIcon().isNull());
        // windowHandle() is null until the native window has been created, so its icon can be
        // checked only after showing.
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QVERIFY(form->windowHandle()->icon().isNull());
    }

    void windowOpensCentred()
    {
        writeQuestionFile(numberedQuestions(3));
        load();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        // Centring is measured on the whole screen, not on the area left free by panels, and on
        // the frame including its title bar. One pixel of slack allows for halving an odd
        // difference.
        const QRect screen = form->screen()->geometry();
        const QRect frame = form->frameGeometry();
        QVERIFY(qAbs(frame.left() - (screen.width() - frame.width()) / 2) <= 1);
        QVERIFY(qAbs(frame.top() - (screen.height() - frame.height()) / 2) <= 1);
    }

    void controlsSitAtTheirRectangles_data()
    {
        // Rectangles are x, y, width and height in twips, 1440 to the inch. At 96 pixels an inch
        // that is 15 to a pixel, so the 480 twip picture is 32 pixels square. The answers step
        // down by 600 twips and are 495 high, leaving a gap of 105.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("twips");
        QTest::newRow("lblQuestion") << "lblQuestion" << QRect(120, 120, 6375, 975);
        QTest::newRow("Image1") << "Image1" << QRect(3120, 1320, 480, 480);
        QTest::newRow("Answer0") << "Answer0" << QRect(1920, 2160, 3015, 495);
        QTest::newRow("Answer1") << "Answer1" << QRect(1920, 2760, 3015, 495);
        QTest::newRow("Answer2") << "Answer2" << QRect(1920, 3360, 3015, 495);
    }

    void controlsSitAtTheirRectangles()
    {
        QFETCH(QString, name);
        QFETCH(QRect, twips);
        writeQuestionFile(numberedQuestions(3));
        load();
        // Looks the control up by its object name, so the names in the rows must match those the
        // view gives its widgets.
        auto *control = form->findChild<QWidget *>(name);
        QVERIFY(control);
        QCOMPARE(control->geometry(), ui::twipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
    }

    void questionLabelIsBigWhiteOnBlackCentredSunkenAndWraps()
    {
        writeQuestionFile(numberedQuestions(3));
        load();
        ui::Label *label = form->lblQuestion;
        QCOMPARE(label->palette().color(QPalette::Window), QColor(Qt::black));
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::white));
        QVERIFY(label->autoFillBackground());
        QCOMPARE(label->font(), ui::bigFont());
        QCOMPARE(label->alignment(), Qt::AlignHCenter | Qt::AlignTop);
        QCOMPARE(label->frameShape(), QFrame::Panel);
        QCOMPARE(label->frameShadow(), QFrame::Sunken);
        QVERIFY(label->wordWrap());
        QCOMPARE(label->textFormat(), Qt::PlainText);
    }

    void aQuestionOfMoreLinesThanFitShowsItsFirstLineWhole()
    {
        // The label is drawn from its top: the first line of a long question sits where a
        // one-line question does, and only lines past the label's foot are lost.
        writeQuestionFile(numberedQuestions(3));
        load();
        ui::Label *label = form->lblQuestion;
        // Returns the top strip of the drawn label, one text line high. Font metrics are in
        // logical pixels and the grabbed image in device pixels, hence the scaling; without it a
        // high-density screen would give only part of the line.
        auto topLine = [label](const QString &text) {
            label->setCaption(text);
            const QImage shown = label->grab().toImage();
            const int lineHeight = int(QFontMetrics(label->font()).height() * shown.devicePixelRatio());
            return shown.copy(0, 0, shown.width(), lineHeight);
        };
        // Each line is centred across the label by itself, so the lines below do not shift the
        // first one sideways. Centring the block vertically would move it up and make the two
        // strips differ.
        const QImage alone = topLine(QStringLiteral("Which one?"));
        const QImage first = topLine(QStringLiteral("Which one?\nThe second line\nThe third line"));
        QCOMPARE(first, alone);
    }

    void questionMarkPictureSitsUnderTheQuestion()
    {
        writeQuestionFile(numberedQuestions(3));
        load();
        // 32 pixels is the picture box's 480 twips at 15 to a pixel, so the drawing fills the box
        // without scaling.
        QCOMPARE(form->Image1->picture().toImage(),
                 ui::Pictures::svg(QStringLiteral("question"), QSize(32, 32)).toImage());
    }

    void answersTabInOrderAndTheFocusStartsOnTheFirst()
    {
        writeQuestionFile(numberedQuestions(3));
        load();
        QCOMPARE(form->Answer[0]->nextInFocusChain(), form->Answer[1]);
        QCOMPARE(form->Answer[1]->nextInFocusChain(), form->Answer[2]);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(form->Answer[i]->objectName(), QStringLiteral("Answer%1").arg(i));
        QCOMPARE(form->lblQuestion->focusPolicy(), Qt::NoFocus);
        QCOMPARE(form->Image1->focusPolicy(), Qt::NoFocus);
        // The starting focus is checked inside a shown round. The answers that follow are there to
        // close the window, so that showModal() can return.
        playRound([&](QDialog *dialog) {
            QCOMPARE(form->focusWidget(), form->Answer[0]);
            answerUntilTheRoundEnds(*form, dialog, [] { return 0; });
        });
    }

    void loadingReadsTheFileAndPutsUpTheFirstQuestion()
    {
        writeQuestionFile(numberedQuestions(12));
        // The scripted number is 4.5 / 12 = 0.375, and 0.375 x 12 = 4.5 rounds down to index 4,
        // which is "Question 5" because the list counts from 0. It is queued ahead of load(),
        // which makes the draw.
        platform->randoms.push_back(drawing(4, 12));
        load();
        QCOMPARE(popQuiz->QuestionCount, 12);
        for (int n = 0; n < 12; ++n) {
            const QuestionRecord &q = state().Questions[n];
            QCOMPARE(QString::fromStdU16String(q.Question), QStringLiteral("Question %1").arg(n + 1));
            QCOMPARE(QString::fromStdU16String(q.Answer3), QStringLiteral("Answer %1.3").arg(n + 1));
            QCOMPARE(q.Correct, std::int16_t((n + 1) % 3));
        }
        // The entry just past the last question stays blank, so nothing was read beyond the
        // twelve.
        QVERIFY(state().Questions[12].Question.empty());
        QCOMPARE(popQuiz->CurrentQuestion, std::int16_t(4));
        // The question on show counts as asked, so the counter stands at 1 before any answer is
        // given.
        QCOMPARE(popQuiz->QuestionsAsked, std::int16_t(1));
        QCOMPARE(onShow(), (QStringList{"Question 5", "Answer 5.1", "Answer 5.2", "Answer 5.3"}));
        QCOMPARE(platform->seeds.size(), 1);
        // Loading prepares the window but does not show it; that is left to showModal().
        QVERIFY(form->isHidden());
        QVERIFY(platform->boxes.isEmpty());
    }

    void aRoundAsksTenQuestionsOrAsManyAsTheFileHolds_data()
    {
        QTest::addColumn<int>("questions");
        QTest::addColumn<int>("length");
        // The length is the smaller of 10 and the number of questions, except that an empty file
        // gives a full round of 10 blank questions rather than none.
        QTest::newRow("30 questions") << 30 << 10;
        QTest::newRow("11 questions") << 11 << 10;
        QTest::newRow("10 questions") << 10 << 10;
        QTest::newRow("9 questions") << 9 << 9;
        QTest::newRow("4 questions") << 4 << 4;
        QTest::newRow("1 question") << 1 << 1;
        QTest::newRow("an empty file") << 0 << 10;
    }

    void aRoundAsksTenQuestionsOrAsManyAsTheFileHolds()
    {
        QFETCH(int, questions);
        QFETCH(int, length);
        writeQuestionFile(numberedQuestions(questions));
        load();
        // Three rounds in a row show that the counter starts over each time. The index is noted
        // before each click, so the question left over from loading or from the round before is
        // covered too.
        QList<int> drawn;
        for (int round = 0; round < 3; ++round) {
            const int answers = roundAnswering([&] {
                drawn.append(popQuiz->CurrentQuestion);
                return 0;
            });
            QCOMPARE(answers, length);
            QCOMPARE(popQuiz->QuestionsAsked, std::int16_t(1));
        }
        // The bound is at least 1 because an empty file still uses entry 0, the only index allowed
        // there.
        for (int index : drawn)
            QVERIFY(index >= 0 && index < std::max(questions, 1));
    }

    void drawsReachEveryQuestionOfTheFile_data()
    {
        QTest::addColumn<int>("questions");
        QTest::addColumn<double>("r");
        QTest::addColumn<int>("index");
        // The index is r times the number of questions, rounded down: 0.99999 x 30 = 29.9997 gives
        // 29. With 105 in the file the factor is the capped count, so 0.99999 x 101 = 100.99899
        // gives 100.
        QTest::newRow("30: the first") << 30 << 0.0 << 0;
        QTest::newRow("30: the last") << 30 << 0.99999 << 29;
        QTest::newRow("4: the last") << 4 << 0.99999 << 3;
        QTest::newRow("105 in the file: only the first 101 count") << 105 << 0.99999 << 100;
        QTest::newRow("an empty file: entry 0") << 0 << 0.99999 << 0;
    }

    void drawsReachEveryQuestionOfTheFile()
    {
        QFETCH(int, questions);
        QFETCH(double, r);
        QFETCH(int, index);
        writeQuestionFile(numberedQuestions(questions));
        load();
        QCOMPARE(popQuiz->QuestionCount, std::min(questions, 101));
        // Queued after loading, which has made its own draw, so this number goes to the draw that
        // follows the first click.
        platform->randoms.push_back(r);
        playRound([&](QDialog *dialog) {
            clickAnswer(*form, 0);
            QCOMPARE(popQuiz->CurrentQuestion, std::int16_t(index));
            const QString expected = questions ? QStringLiteral("Question %1").arg(index + 1) : QString();
            QCOMPARE(form->lblQuestion->caption(), expected);
            answerUntilTheRoundEnds(*form, dialog, [] { return 0; });
        });
    }

    void theNextRoundOpensWithTheQuestionDrawnAtTheEndOfTheLast()
    {
        writeQuestionFile(numberedQuestions(30));
        load();
        QStringList drawnAtTheEnd;
        playRound([&](QDialog *dialog) {
            // Nine answers leave the tenth question on show. The scripted number is queued only
            // now, or an earlier draw would have used it up: 22.5 / 30 = 0.75 leads to index 22,
            // "Question 23".
            for (int n = 1; n < 10; ++n)
                clickAnswer(*form, 0);
            QVERIFY(dialog->isVisible());
            platform->randoms.push_back(drawing(22, 30));
            clickAnswer(*form, 0);
            // The tenth answer closes the window and yet draws once more; that question waits in
            // the hidden window for the next round.
            QVERIFY(!dialog->isVisible());
            drawnAtTheEnd = onShow();
        });
        QCOMPARE(drawnAtTheEnd, (QStringList{"Question 23", "Answer 23.1", "Answer 23.2", "Answer 23.3"}));
        playRound([&](QDialog *dialog) {
            QCOMPARE(onShow(), drawnAtTheEnd);
            QCOMPARE(popQuiz->QuestionsAsked, std::int16_t(1));
            // The waiting question counts as the first of the new round, which is still ten long.
            QCOMPARE(answerUntilTheRoundEnds(*form, dialog, [] { return 0; }), 10);
        });
    }

    void theRightAnswerLineDecidesWhichButtonScores_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("right"); // -1: no button is right
        // Halves go to the even neighbour, so 1.5 becomes 2 but 0.5 becomes 0. An empty line
        // counts as 0 and makes the first button right. A number outside 0 to 2, or one beyond the
        // 32767 that 16 bits hold, leaves every button wrong.
        QTest::newRow("0") << QByteArray("0") << 0;
        QTest::newRow("1") << QByteArray("1") << 1;
        QTest::newRow("2 with blanks around it") << QByteArray("  2  ") << 2;
        QTest::newRow("1.5 rounds to 2") << QByteArray("1.5") << 2;
        QTest::newRow("0.5 rounds to 0") << QByteArray("0.5") << 0;
        QTest::newRow("no number counts as 0") << QByteArray("") << 0;
        QTest::newRow("3 is no button") << QByteArray("3") << -1;
        QTest::newRow("-1 is no button") << QByteArray("-1") << -1;
        QTest::newRow("too large for 16 bits") << QByteArray("70000") << -1;
    }

    void theRightAnswerLineDecidesWhichButtonScores()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, right);
        writeQuestionFile("Which one?\r\nThis\r\nThat\r\nThe other\r\n" + line + "\r\n");
        load();
        // The one question comes up again each round, so all three buttons are tried against the
        // same line. Awards and boxes pile up over the rounds, so each round is compared with the
        // counts taken before it.
        for (int button = 0; button < 3; ++button) {
            const int awardsBefore = int(awards.size());
            const int boxesBefore = int(platform->boxes.size());
            // One question in the file: every answer ends the round.
            QCOMPARE(roundAnswering([button] { return button; }), 1);
            if (button == right) {
                QCOMPARE(awards.mid(awardsBefore), QList<int>{5});
                QCOMPARE(platform->boxes.size(), boxesBefore);
            } else {
                QCOMPARE(awards.size(), awardsBefore);
                QCOMPARE(platform->boxes.size(), boxesBefore + 1);
                const ShownBox &box = platform->boxes.last();
                QCOMPARE(box.text, QStringLiteral("Sorry, U are WRONG!"));
                QCOMPARE(box.caption, QStringLiteral("WRONG!"));
                QCOMPARE(box.flags, 64);
            }
        }
    }

    void textsWithCommasQuotesAndBlanksAreShownExactly()
    {
        // Each line is taken whole: commas and quotes do not split it, and blanks at either end
        // stay. The single byte E9 must come out as U+00E9, so the file is read as one byte per
        // character, not as UTF-8.
        writeQuestionFile("He said, \"Shake it, baby!\" and left. Who?\r\n"
                          "\"Ann\", of course\r\n"
                          "  Bob, with blanks  \r\n"
                          "Caf\xE9 owner, 100,000 dice\r\n"
                          "1\r\n");
        load();
        QCOMPARE(onShow(),
                 (QStringList{QStringLiteral("He said, \"Shake it, baby!\" and left. Who?"),
                              QStringLiteral("\"Ann\", of course"), QStringLiteral("  Bob, with blanks  "),
                              QStringLiteral("Caf\u00E9 owner, 100,000 dice")}));
    }

    void markupAndAmpersandsInTheFileAreShownAsWrittenNotObeyed()
    {
        const QString question = QStringLiteral("<img src=\"die.png\"> <b>Who</b> shakes &amp; why?");
        const QStringList answers{QStringLiteral("Salt & pepper"), QStringLiteral("<i>Nobody</i>"),
                                  QStringLiteral("&&Both&")};
        writeQuestionFile((QStringList{question} + answers).join(QStringLiteral("\r\n")).toLatin1() + "\r\n1\r\n");
        load();
        QCOMPARE(onShow(), QStringList{question} + answers);
        // A label left to guess its format would take this text for rich text and try to load the
        // image; as plain text it keeps the tags visible.
        QCOMPARE(form->lblQuestion->textFormat(), Qt::PlainText);
        QCOMPARE(form->lblQuestion->text(), question);
        // A button treats a single ampersand as the mark of an access key, so the view must double
        // each one. "&&Both&" becomes "&&&&Both&&", and turning each pair back into one gives the
        // file's text again.
        for (int i = 0; i < 3; ++i) {
            const QString shown = form->Answer[i]->text();
            // No access key, and every ampersand drawn as one.
            QVERIFY2(QKeySequence::mnemonic(shown).isEmpty(), qPrintable(shown));
            QCOMPARE(QString(shown).replace(QStringLiteral("&&"), QStringLiteral("&")), answers[i]);
        }
    }

    void aMissingOrUnreadableFileGivesOneMessageAndBlankRoundsOfTen_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("message");
        QTest::newRow("missing") << "missing" << true;
        QTest::newRow("unreadable") << "unreadable" << true;
        QTest::newRow("opens but fails to read") << "failing" << true;
        QTest::newRow("breaks off after two whole questions") << "torn after two" << true;
        QTest::newRow("breaks off inside the third question") << "torn inside the third" << true;
        QTest::newRow("empty") << "empty" << false;
    }

    void aMissingOrUnreadableFileGivesOneMessageAndBlankRoundsOfTen()
    {
        QFETCH(QString, kind);
        QFETCH(bool, message);
        // Declared outside the branches so that the fault stays in force during load(). The kind
        // "missing" matches no branch, which leaves the folder without a file.
        std::optional<rolla::testing::FailingReads> failing;
        if (kind == QStringLiteral("unreadable")) {
            // A folder of that name cannot be opened as a file.
            QVERIFY(QDir().mkdir(QStringLiteral("Questions.Txt")));
        } else if (kind == QStringLiteral("failing")) {
            // Reading the start of a process's own memory fails with an input/output error.
            if (!QFile::exists(QStringLiteral("/proc/self/mem")))
                QSKIP("needs /proc/self/mem");
            // The link lets the file open normally, so only the later read fails; this is a
            // different path from the folder above, where opening itself fails.
            QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), QStringLiteral("Questions.Txt")));
        } else if (kind.startsWith(QStringLiteral("torn"))) {
            // A read that fails part-way through a real file, after whole questions were read.
            if (!rolla::testing::fileFaultsLoaded())
                QSKIP("needs the file-fault library (run through CTest)");
            const QByteArray questions = numberedQuestions(5);
            writeQuestionFile(questions);
            // Questions 1 and 2 take 51 bytes each, so the read breaks off at byte 102, between
            // two questions, or at 109, seven bytes into the text of the third. In both cases the
            // two whole questions already read must be dropped as well.
            const qsizetype twoQuestions = numberedQuestions(2).size();
            failing.emplace(QStringLiteral("Questions.Txt"),
                            kind == QStringLiteral("torn after two") ? twoQuestions : twoQuestions + 7, 1, 16);
        } else if (kind == QStringLiteral("empty"))
            writeQuestionFile(QByteArray());
        load();
        // Makes sure the fault really struck, since otherwise these rows would not be testing a
        // broken read.
        if (failing)
            QVERIFY(failing->failures() > 0);
        failing.reset();
        QCOMPARE(popQuiz->QuestionCount, 0);
        if (message) {
            QCOMPARE(platform->boxes.size(), 1);
            QCOMPARE(platform->boxes[0].text, missingQuestionsText());
            QVERIFY(platform->boxes[0].text.contains(QStringLiteral("Questions.Txt")));
            QCOMPARE(platform->boxes[0].caption, missingQuestionsCaption());
            QCOMPARE(platform->boxes[0].flags, 48);
        } else {
            QVERIFY(platform->boxes.isEmpty());
        }
        QCOMPARE(onShow(), (QStringList{QString(), QString(), QString(), QString()}));
        const qsizetype boxesAfterLoad = platform->boxes.size();
        // Blank entries have 0 as their right answer, so the first button scores each time: two
        // rounds of ten give twenty awards of 5. Playing them brings up no further message.
        for (int round = 0; round < 2; ++round)
            QCOMPARE(roundAnswering([] { return 0; }), 10);
        QCOMPARE(awards, QList<int>(20, 5));
        QCOMPARE(platform->boxes.size(), boxesAfterLoad);
    }

    void theFileIsReadOnlyOnceARun()
    {
        writeQuestionFile("Old question\r\nA\r\nB\r\nC\r\n2\r\n");
        load();
        roundAnswering([] { return 2; });
        // A second read would give five questions here and a message after the removal below. The
        // round stays one question long and keeps the old text, so the quiz works from what it
        // read at loading.
        writeQuestionFile(numberedQuestions(5));
        roundAnswering([] { return 2; });
        QVERIFY(QFile::remove(QStringLiteral("Questions.Txt")));
        QCOMPARE(roundAnswering([] { return 2; }), 1);
        QCOMPARE(popQuiz->QuestionCount, 1);
        QCOMPARE(form->lblQuestion->caption(), QStringLiteral("Old question"));
        QCOMPARE(awards, (QList<int>{5, 5, 5}));
        QVERIFY(platform->boxes.isEmpty());
    }

    void everyDrawFollowsAReseedFromTheTimeOfDay()
    {
        writeQuestionFile(numberedQuestions(30));
        // Set before load(), which reseeds for its own draw; the first seed recorded is therefore
        // this one.
        platform->timeOfDayNow = 100.5f;
        load();
        QCOMPARE(platform->seeds, QList<float>{100.5f});
        playRound([&](QDialog *dialog) {
            platform->timeOfDayNow = 200.25f;
            clickAnswer(*form, 0);
            QCOMPARE(platform->seeds, (QList<float>{100.5f, 200.25f}));

            // Two draws at the same time of day pick the same question, whatever came in between.
            platform->timeOfDayNow = 43210.5f;
            clickAnswer(*form, 0);
            const std::int16_t first = popQuiz->CurrentQuestion;
            // Moves the generator on by seven numbers. Only a reseed just before the next draw can
            // bring back the same question after that.
            for (int n = 0; n < 7; ++n)
                platform->platform().random.next();
            // Taken after the seven extra numbers, so the difference below counts the quiz's own
            // draw alone: one number for each question.
            const int draws = platform->randomDraws;
            clickAnswer(*form, 0);
            QCOMPARE(popQuiz->CurrentQuestion, first);
            QCOMPARE(platform->randomDraws - draws, 1);
            // One seed from loading and one from each of the three clicks; the numbers taken
            // directly did not reseed.
            QCOMPARE(platform->seeds.size(), 4);
            answerUntilTheRoundEnds(*form, dialog, [] { return 0; });
        });
    }

    void closedByThePlatformTheRoundEndsAndTheNextOpensWithTheUnansweredQuestion()
    {
        writeQuestionFile(numberedQuestions(30));
        load();
        QStringList unanswered;
        playRound([&](QDialog *dialog) {
            for (int n = 0; n < 3; ++n)
                clickAnswer(*form, rightAnswerTo(form->lblQuestion->caption()));
            // Three answers are in, so this is the fourth question. Closing now makes no new draw,
            // and the same question must still be there when the next round opens.
            unanswered = onShow();
            dialog->close();
            QVERIFY(!dialog->isVisible());
        });
        QCOMPARE(awards, (QList<int>{5, 5, 5}));
        playRound([&](QDialog *dialog) {
            QCOMPARE(onShow(), unanswered);
            // The closed round's count is not carried over: the next one takes ten answers, not
            // the seven that were left.
            QCOMPARE(answerUntilTheRoundEnds(*form, dialog, [] { return 0; }), 10);
        });
    }

    // Booked from the game table.

    void threeRightAndSevenWrongRaiseOnlyTheCurrentPlayersTotalByFifteen()
    {
        // The file has to be there before the booking, because the table's quiz reads it when it
        // is loaded.
        writeQuestionFile(numberedQuestions(12));
        GameUnderWay table(*platform);
        table.form.game().setCurrent(1);
        table.book(QStringLiteral("Pop Quiz"), [&](QDialog *dialog) {
            ui::PopQuizView &quiz = table.form.popQuiz().view();
            QCOMPARE(dialog, &quiz);
            for (int n = 0; n < 10; ++n) {
                QVERIFY(dialog->isVisible());
                const int right = rightAnswerTo(quiz.lblQuestion->caption());
                // The first three answers are right. After that 1 or 2 is added to the right
                // button, modulo 3, which never lands on it again: with right = 2 and n = 3 the
                // sum is 4, so button 1 is clicked.
                clickAnswer(quiz, n < 3 ? right : (right + 1 + n % 2) % 3);
            }
        });
        // The booking player goes from 3 to 18 with three times 5 points, while the other player's
        // 7 stays as it was.
        QCOMPARE(table.state.Players[1].Score, std::int16_t(18));
        QCOMPARE(table.state.Players[0].Score, std::int16_t(7));
        QCOMPARE(platform->boxes.size(), 7);
        for (const ShownBox &box : platform->boxes) {
            QCOMPARE(box.text, QStringLiteral("Sorry, U are WRONG!"));
            QCOMPARE(box.caption, QStringLiteral("WRONG!"));
            QCOMPARE(box.flags, 64);
        }
        QCOMPARE(table.state.Players[1].PopQuizUsed, True);
        QCOMPARE(table.state.Players[0].PopQuizUsed, False);
        // The new total is on show during the wait, while the turn still belongs to the player who
        // earned it; only then does play pass on.
        QCOMPARE(table.shownDuringWait, QStringLiteral("18"));
        QCOMPARE(table.form.game().current(), 0);
    }

    void aLaterBookingFindsTheWindowLoadedWithItsNextQuestion()
    {
        writeQuestionFile(numberedQuestions(30));
        GameUnderWay table(*platform);
        QStringList drawnAtTheEnd;
        table.book(QStringLiteral("Pop Quiz"), [&](QDialog *dialog) {
            ui::PopQuizView &quiz = table.form.popQuiz().view();
            answerUntilTheRoundEnds(quiz, dialog, [] { return 0; });
            drawnAtTheEnd = QStringList{quiz.lblQuestion->caption(), quiz.Answer[0]->caption()};
        });
        frmPopQuiz *first = table.form.loadedPopQuiz();
        // The shorter file is bait: if the second booking loaded the quiz again, its round would
        // be two questions long and its count 2.
        writeQuestionFile(numberedQuestions(2));
        table.book(QStringLiteral("Pop Quiz"), [&](QDialog *dialog) {
            ui::PopQuizView &quiz = table.form.popQuiz().view();
            QCOMPARE((QStringList{quiz.lblQuestion->caption(), quiz.Answer[0]->caption()}), drawnAtTheEnd);
            QCOMPARE(answerUntilTheRoundEnds(quiz, dialog, [] { return 0; }), 10);
        });
        // The same object serves both bookings, which is why the question drawn at the end of the
        // first is still waiting. The second booking falls to player 1, as the turn had passed.
        QCOMPARE(table.form.loadedPopQuiz(), first);
        QCOMPARE(first->QuestionCount, 30);
        QCOMPARE(table.state.Players[1].PopQuizUsed, True);
    }

    void aMissingFileStillGivesARoundAndTheTurnPasses()
    {
        GameUnderWay table(*platform);
        table.book(QStringLiteral("Pop Quiz"), [&](QDialog *dialog) {
            // The message has already been shown by the time the round opens, and the count at the
            // end shows that the round adds no other.
            QCOMPARE(platform->boxes.size(), 1);
            QCOMPARE(platform->boxes[0].flags, 48);
            QCOMPARE(answerUntilTheRoundEnds(table.form.popQuiz().view(), dialog, [] { return 0; }), 10);
        });
        // The 7 points the player started with plus ten times 5, because the first button is right
        // for every blank question.
        QCOMPARE(table.state.Players[0].Score, std::int16_t(57));
        QCOMPARE(table.state.Players[0].PopQuizUsed, True);
        QCOMPARE(table.form.game().current(), 1);
        QCOMPARE(platform->boxes.size(), 1);
    }

    void closedByThePlatformMidRoundTheBookingGoesOn()
    {
        writeQuestionFile(numberedQuestions(30));
        GameUnderWay table(*platform);
        table.book(QStringLiteral("Pop Quiz"), [&](QDialog *dialog) {
            ui::PopQuizView &quiz = table.form.popQuiz().view();
            for (int n = 0; n < 2; ++n)
                clickAnswer(quiz, rightAnswerTo(quiz.lblQuestion->caption()));
            // Closing early keeps the points already won, 7 + 2 x 5 = 17, and does not count the
            // open question as wrong. The booking is still used up and the turn passes.
            dialog->close();
        });
        QCOMPARE(table.state.Players[0].Score, std::int16_t(17));
        QCOMPARE(table.state.Players[0].PopQuizUsed, True);
        QCOMPARE(table.shownDuringWait, QStringLiteral("17"));
        QCOMPARE(table.form.game().current(), 1);
        QVERIFY(wrongBoxes().isEmpty());
    }
};

// Supplies main(), which runs the private slots as tests. The moc output is included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(PopQuizTest)
#include "tst_popquiz.moc"
