// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

// Files no player should have and the game still copes with: a 200 MB player file and question file,
// a line of ten million characters, NUL and high bytes, lone CR and lone LF line ends, a folder, an
// unreadable file, a named pipe, a socket, a link to /dev/zero or a 2 GB sparse file in the place
// of a file, and saves of the player file that fail at every step. Each case ends with a game that
// still works, and no case loses a name.

#include "rules/AnsiCodec.h"
#include "storage/DeviceByteSource.h"
#include "rules/GameState.h"
#include "windows/frmPopQuiz.h"
#include "windows/MainForm.h"
#include "rules/PlayerFile.h"
#include "storage/PlayerStore.h"
#include "windows/frmWhosPlaying.h"
#include "support/GameTable.h"
#include "support/FileFaults.h"
#include "support/GuiTest.h"
#include "support/RosterFixture.h"
#include "scripted/ScriptedPlatform.h"
#include "support/SmallDisk.h"
#include "support/SpecialFiles.h"
#include "support/Table.h"
#include "support/TestFiles.h"
#include "support/Unprivileged.h"
#include "views/MainFormView.h"
#include "views/controls/Controls.h"
#include "views/controls/Lists.h"

#include <QAbstractItemView>
#include <QCryptographicHash>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTest>

#include <algorithm>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

using namespace rolla;
using rolla::testing::ActingAsNobody;
using rolla::testing::BoundSocket;
using rolla::testing::entries;
using rolla::testing::fileBytes;
using rolla::testing::ScriptedPlatform;
using rolla::testing::ShownBox;
using rolla::testing::Table;
using rolla::testing::WatchedPipe;
using rolla::testing::writeFile;

namespace {

const QString QuizFileName = QStringLiteral("Questions.Txt");
constexpr qint64 MiB = 1024 * 1024;
constexpr int HugeMiB = 200;
// What "reads only what it keeps" allows a load or save to add to the peak of the resident set.
constexpr qint64 MemoryBoundKiB = 64 * 1024;
constexpr qsizetype TenMillion = 10 * 1000 * 1000;

// A figure of this process from /proc/self/status, in KiB; -1 where there is none.
qint64 statusKiB(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').first().toLongLong();
    return -1;
}

// Starts a new peak of the resident set (Linux keeps one per process otherwise).
bool resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

struct Cost {
    qint64 ms = 0;
    qint64 peakGrowthKiB = -1; // -1 when the peak could not be measured from this step's start
};

// The time a step takes, and how far the resident set's peak rose above what it was before.
Cost measure(const std::function<void()> &step)
{
    const bool fresh = resetPeak();
    const qint64 before = statusKiB("VmRSS");
    QElapsedTimer timer;
    timer.start();
    step();
    Cost cost;
    cost.ms = timer.elapsed();
    const qint64 peak = statusKiB("VmHWM");
    if (fresh && before >= 0 && peak >= 0)
        cost.peakGrowthKiB = std::max<qint64>(0, peak - before);
    return cost;
}

void report(const char *what, const Cost &small, const Cost &huge)
{
    qInfo("%s: small file %lld ms, peak +%lld KiB; %d MiB file %lld ms, peak +%lld KiB", what, small.ms,
          small.peakGrowthKiB, HugeMiB, huge.ms, huge.peakGrowthKiB);
}

void verifyWithinMemoryBound(const Cost &cost)
{
    if (cost.peakGrowthKiB < 0) {
        qInfo("the resident set's peak cannot be reset here: memory not checked");
        return;
    }
    QVERIFY2(cost.peakGrowthKiB < MemoryBoundKiB, qPrintable(QString::number(cost.peakGrowthKiB)));
}

QString playerName(int n) { return QStringLiteral("Player %1").arg(n, 7, 10, QLatin1Char('0')); }

// 1 MiB: the 65536 lines "Player 0000000" to "Player 0065535", each 16 bytes with its CR LF.
QByteArray playerBlock()
{
    QByteArray block;
    block.reserve(MiB);
    for (int n = 0; n < 65536; ++n)
        block += playerName(n).toLatin1() + "\r\n";
    return block;
}

QByteArray questionText(int n, int right)
{
    return "Question " + QByteArray::number(n) + "\r\nAnswer one\r\nAnswer two\r\nAnswer three\r\n"
        + QByteArray::number(right) + "\r\n";
}

// About 1 MiB of whole questions: "Question n" with n from 0, its right answer n % 3.
QByteArray questionBlock(qint64 size = MiB)
{
    QByteArray block;
    for (int n = 0; block.size() < size; ++n)
        block += questionText(n, n % 3);
    return block;
}

bool writeRepeated(const QString &name, const QByteArray &block, int times)
{
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    for (int i = 0; i < times; ++i)
        if (file.write(block) != block.size())
            return false;
    return true;
}

QByteArray hashOfFile(const QString &name)
{
    QFile file(name);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    return file.open(QIODevice::ReadOnly) && hash.addData(&file) ? hash.result() : QByteArray();
}

// The non-empty lines of bytes, split at CR, CR LF or LF.
QList<QByteArray> linesOf(QByteArray bytes)
{
    bytes.replace("\r\n", "\n").replace('\r', '\n');
    QList<QByteArray> lines;
    for (const QByteArray &line : bytes.split('\n'))
        if (!line.isEmpty())
            lines << line;
    return lines;
}

// How many of `expected` (counted with repeats) are missing from `actual`.
int missingLines(const QList<QByteArray> &expected, const QList<QByteArray> &actual)
{
    QHash<QByteArray, int> left;
    left.reserve(actual.size());
    for (const QByteArray &line : actual)
        ++left[line];
    int missing = 0;
    for (const QByteArray &line : expected) {
        int &count = left[line];
        if (count-- <= 0)
            ++missing;
    }
    return missing;
}

QString decoded(const QByteArray &bytes) { return QString::fromStdU16String(decodeAnsi(bytes.toStdString())); }

bool isNotSavedBox(const ShownBox &box, SaveProblem why)
{
    return box.text == rolla::testing::notSavedBoxText(why) && box.caption == QStringLiteral("Rolla")
        && box.flags == 48;
}

bool isHeyBox(const ShownBox &box) { return box.caption == QStringLiteral("Hey!") && box.flags == 48; }

constexpr qint64 TwoGiB = qint64(2) * 1024 * MiB;

// Something put in the place of a game file for a test, and kept there while it lives.
struct InPlace {
    std::unique_ptr<WatchedPipe> pipe;
    std::unique_ptr<BoundSocket> socket;
    // What the file's place holds, as rolla::testing::kindOf names it.
    QString kind;

    // "pipe", "pipe with lines" (a pipe that hands `lines` to whoever opens it), "socket",
    // "link to /dev/zero", "2 GB sparse file", "folder", "file" (holding `lines`), "link to a
    // file" or "missing", at `name`. False when it could not be made.
    bool make(const QString &what, const QString &name, const QByteArray &lines)
    {
        if (what == QLatin1String("pipe") || what == QLatin1String("pipe with lines")) {
            pipe = std::make_unique<WatchedPipe>(name, what == QLatin1String("pipe") ? QByteArray() : lines);
            kind = QStringLiteral("pipe");
            return pipe->isReady();
        }
        if (what == QLatin1String("socket")) {
            socket = std::make_unique<BoundSocket>(name);
            kind = QStringLiteral("socket");
            return socket->isReady();
        }
        if (what.startsWith(QLatin1String("link to "))) {
            kind = QStringLiteral("link");
            if (what == QLatin1String("link to /dev/zero"))
                return QFile::link(QStringLiteral("/dev/zero"), name);
            return writeFile(name + QStringLiteral(".real"), lines)
                && QFile::link(name + QStringLiteral(".real"), name);
        }
        if (what == QLatin1String("2 GB sparse file")) {
            kind = QStringLiteral("file");
            return rolla::testing::makeSparseFile(name, TwoGiB);
        }
        if (what == QLatin1String("folder")) {
            kind = QStringLiteral("folder");
            return QDir::current().mkdir(name);
        }
        if (what == QLatin1String("file")) {
            kind = QStringLiteral("file");
            return writeFile(name, lines);
        }
        kind = QStringLiteral("none");
        return what == QLatin1String("missing");
    }
    // Nobody held a pipe open for reading.
    bool pipeUnopened() const { return !pipe || pipe->openings() == 0; }
};

} // namespace

class HostileTest : public QObject, rolla::testing::TableTest {
    Q_OBJECT

    struct RosterVisit {
        QStringList known;
        QList<ShownBox> boxesAtLoad;
        bool shown = false;
    };

    // Game, New: notes what the roster dialog lists and said while loading, seats `players` and
    // accepts.
    RosterVisit startGameNoting(const QStringList &players)
    {
        RosterVisit visit;
        table->newGame([&](ui::WhosPlayingView *dialog) {
            visit.shown = true;
            visit.known = entries(dialog->AvailablePlayers);
            visit.boxesAtLoad = platform->boxes;
            for (const QString &name : players) {
                Table::type(dialog, name);
                QTest::mouseClick(dialog->AddPlayer, Qt::LeftButton);
            }
            QTest::mouseClick(dialog->Accept, Qt::LeftButton);
        });
        return visit;
    }

    // One turn of the running game: a shake to 1 2 3 4 5, booked as Chance for 15.
    void bookATurn()
    {
        QCOMPARE(state().GameOn, std::int16_t(1));
        const int player = form->game().current();
        const int before = state().Players[std::size_t(player)].Score;
        table->shakeTo({1, 2, 3, 4, 5});
        QVERIFY(view->Scoring->isEnabled());
        table->book(QStringLiteral("Chance"));
        QCOMPARE(int(state().Players[std::size_t(player)].Score), before + 15);
        QCOMPARE(state().Players[std::size_t(player)].ChanceUsed, True);
        QCOMPARE(state().Turn.RollsLeft, std::int16_t(3));
        QVERIFY(!table->offered().contains(QStringLiteral("Chance")) || form->game().current() != player);
    }

    // A turn of the running game booked as Pop Quiz, answering `pick` until the round ends. Returns
    // the number of answers the round took.
    int bookAQuizTurn(const std::function<int()> &pick)
    {
        const int player = form->game().current();
        int answers = 0;
        bool shown = false;
        table->shake();
        rolla::testing::onNextModal([&](QDialog *dialog) {
            shown = true;
            auto *quiz = qobject_cast<ui::PopQuizView *>(dialog);
            while (quiz && dialog->isVisible() && answers < 30) {
                ui::Button *answer = quiz->Answer[std::size_t(pick())];
                rolla::testing::clickThroughWindow(answer, answer->rect().center());
                ++answers;
            }
            if (dialog->isVisible())
                dialog->hide();
        });
        table->book(QStringLiteral("Pop Quiz"));
        [&] {
            QVERIFY(shown);
            QCOMPARE(state().Players[std::size_t(player)].PopQuizUsed, True);
            QCOMPARE(state().Turn.RollsLeft, std::int16_t(3));
        }();
        return answers;
    }

    // Lets a process acting as someone else read and write in the scratch folder.
    void openFolderToEveryone()
    {
        QVERIFY(QFile::setPermissions(fixture->folder.path(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                          | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
                                          | QFile::ExeOther));
    }

private slots:
    void initTestCase() { rolla::testing::prepareApplication(); }

    void init() { QVERIFY(openTable()); }

    void cleanup() { closeTable(); }

    // Huge files.

    void aHugePlayerFileLoadsTheFirstHundredNamesReadingLittleMoreAndTheSaveKeepsEveryOtherLine()
    {
        const QByteArray block = playerBlock();
        QCOMPARE(block.size(), MiB);
        QStringList firstHundred;
        for (int n = 0; n < 100; ++n)
            firstHundred << playerName(n);

        // The same first 105 lines in a small file, for comparison.
        QVERIFY(writeFile(PlayerFileName, block.left(105 * 16)));
        std::unique_ptr<frmWhosPlaying> small;
        const Cost smallLoad = measure(
            [&] { small = std::make_unique<frmWhosPlaying>(platform->platform(), state(), view); });
        QCOMPARE(entries(small->view().AvailablePlayers), firstHundred);
        small.reset();
        platform->boxes.clear();

        QVERIFY(writeRepeated(PlayerFileName, block, HugeMiB));
        const Cost hugeLoad = measure([&] { form->whosPlaying(); });
        report("loading Rolla.DAT", smallLoad, hugeLoad);
        verifyWithinMemoryBound(hugeLoad);
        QCOMPARE(platform->boxes.size(), 1);
        QVERIFY(isHeyBox(platform->boxes.first()));

        Cost save;
        const RosterVisit visit = [&] {
            RosterVisit v;
            table->newGame([&](ui::WhosPlayingView *dialog) {
                v.known = entries(dialog->AvailablePlayers);
                Table::type(dialog, QStringLiteral("Zed"));
                QTest::mouseClick(dialog->AddNewPlayer, Qt::LeftButton);
                QTest::mouseClick(dialog->AddPlayer, Qt::LeftButton);
                save = measure([&] { QTest::mouseClick(dialog->Accept, Qt::LeftButton); });
            });
            return v;
        }();
        qInfo("saving the list over the %d MiB file: %lld ms, peak +%lld KiB", HugeMiB, save.ms, save.peakGrowthKiB);
        verifyWithinMemoryBound(save);
        QCOMPARE(visit.known, firstHundred);
        QCOMPARE(platform->boxes.size(), 1);

        // The file is now the list, then every line from the 101st on, byte for byte.
        QByteArray list;
        for (const QString &name : firstHundred + QStringList{QStringLiteral("Zed")})
            list += name.toLatin1() + "\r\n";
        QCryptographicHash expected(QCryptographicHash::Sha1);
        expected.addData(list);
        expected.addData(QByteArrayView(block).sliced(100 * 16));
        for (int i = 1; i < HugeMiB; ++i)
            expected.addData(block);
        QCOMPARE(QFileInfo(PlayerFileName).size(), list.size() + HugeMiB * MiB - 100 * 16);
        QCOMPARE(hashOfFile(PlayerFileName), expected.result());
        QCOMPARE(QDir::current().entryList(QDir::Files | QDir::Hidden), QStringList{PlayerFileName});

        bookATurn();
    }

    void aHugeQuestionFileGivesTheFirst101Questions()
    {
        const QByteArray block = questionBlock();
        QVERIFY(writeFile(QuizFileName, block.left(block.indexOf("Question 110\r\n"))));
        std::unique_ptr<frmPopQuiz> quiz;
        const auto load = [&] {
            quiz = std::make_unique<frmPopQuiz>(
                platform->platform(), state(), [](int) {}, view);
        };
        const Cost small = measure(load);
        QCOMPARE(quiz->QuestionCount, 101);
        quiz.reset();

        QVERIFY(writeRepeated(QuizFileName, block, HugeMiB));
        const Cost huge = measure(load);
        report("loading Questions.Txt", small, huge);
        verifyWithinMemoryBound(huge);
        QCOMPARE(quiz->QuestionCount, 101);
        for (int n = 0; n < QuestionTableSize; ++n) {
            const QuestionRecord &question = state().Questions[std::size_t(n)];
            QCOMPARE(QString::fromStdU16String(question.Question), QStringLiteral("Question %1").arg(n));
            QCOMPARE(QString::fromStdU16String(question.Answer3), QStringLiteral("Answer three"));
            QCOMPARE(int(question.Correct), n % 3);
        }
        QVERIFY(platform->boxes.isEmpty());
        quiz.reset();

        startGameNoting({QStringLiteral("Ann")});
        const auto rightAnswer = [&] {
            const QString shown = form->popQuiz().view().lblQuestion->caption();
            return shown.section(QLatin1Char(' '), 1).toInt() % 3;
        };
        QCOMPARE(bookAQuizTurn(rightAnswer), 10);
        QCOMPARE(int(state().Players[0].Score), 50);
        QVERIFY(platform->boxes.isEmpty());
        bookATurn();
    }

    // One line of ten million characters.

    void aTenMillionCharacterLineIsANameAsLongAsTheFieldHoldsDrawnShortAndWrittenBackSo()
    {
        // A line of ten million characters is no name: it is taken as the name of its first 32767,
        // the most the roster's field holds, and written back so.
        const QByteArray longLine(TenMillion, 'x');
        const QByteArray longName = longLine.left(qsizetype(NameCap));
        QCOMPARE(longName.size(), 32767);
        QVERIFY(writeFile(PlayerFileName, "Ann\r\n" + longLine + "\r\nBob\r\n"));
        QElapsedTimer timer;
        timer.start();
        ui::WhosPlayingView &dialog = form->whosPlaying().view();
        const qint64 loadMs = timer.elapsed();
        ui::ComboBox *box = dialog.AvailablePlayers;
        QCOMPARE(box->ListCount(), 3);
        QCOMPARE(box->List(2).size(), longName.size());
        QVERIFY(platform->boxes.isEmpty());

        // The lists draw such a name from its start, elided, and never measure the whole of it.
        const auto *drawn = qobject_cast<const QStyledItemDelegate *>(box->itemDelegate());
        QVERIFY(drawn);
        const QString picture = drawn->displayText(box->List(2), QLocale());
        QVERIFY(picture.size() < 2000);
        QVERIFY(QString(longName).startsWith(picture.chopped(1)));
        QCOMPARE(picture.back(), QChar(0x2026));
        QCOMPARE(drawn->displayText(QStringLiteral("Ann"), QLocale()), QStringLiteral("Ann"));
        const auto *drawnInGame = qobject_cast<const QStyledItemDelegate *>(dialog.CurrentPlayers->itemDelegate());
        QVERIFY(drawnInGame);
        QCOMPARE(drawnInGame->displayText(box->List(2), QLocale()), picture);

        qint64 popupMs = 0, chooseMs = 0;
        table->newGame([&](ui::WhosPlayingView *shown) {
            timer.restart();
            box->showPopup();
            box->view()->window()->grab();
            popupMs = timer.elapsed();
            box->hidePopup();
            timer.restart();
            for (int i = 0; i < 3; ++i)
                QTest::keyClick(box->lineEdit(), Qt::Key_Down);
            shown->grab();
            chooseMs = timer.elapsed();
            // The field holds what a line edit holds, 32767 characters, the whole entry.
            QCOMPARE(box->Text(), QString(longName));
            QCOMPARE(box->ListIndex(), 2);
            QTest::mouseClick(shown->AddPlayer, Qt::LeftButton);
            QCOMPARE(shown->CurrentPlayers->ListCount(), 1);
            QTest::mouseClick(shown->Accept, Qt::LeftButton);
        });
        qInfo("a ten-million-character name: loading %lld ms, drop-down %lld ms, choosing %lld ms", loadMs, popupMs,
              chooseMs);
        QCOMPARE(state().NumPlayers, std::int16_t(1));
        QCOMPARE(QString::fromStdU16String(state().Players[0].Name), QString(longName.left(NameLength)));
        QCOMPARE(fileBytes(PlayerFileName), "Ann\r\nBob\r\n" + longName + "\r\n");
        QCOMPARE(box->List(2).size(), longName.size());
        bookATurn();
    }

    void aTenMillionCharacterQuestionIsShownAndTheRoundGoesOn_data()
    {
        QTest::addColumn<int>("line"); // the long one of the question's five
        QTest::newRow("the question") << 0;
        QTest::newRow("the second answer, on the right button") << 2;
    }

    void aTenMillionCharacterQuestionIsShownAndTheRoundGoesOn()
    {
        QFETCH(int, line);
        const QByteArray longText(TenMillion, 'q');
        QByteArrayList lines{"Why?", "Yes", "No", "Maybe", "1"};
        lines[line] = longText;
        QVERIFY(writeFile(QuizFileName, lines.join("\r\n") + "\r\n"));
        startGameNoting({QStringLiteral("Ann")});
        QElapsedTimer timer;
        timer.start();
        form->popQuiz();
        const qint64 loadMs = timer.elapsed();
        QCOMPARE(form->popQuiz().QuestionCount, 1);
        // Held and shown up to the line cap: more than the label or the button has room for.
        const QString held(longText.left(qsizetype(LineReader::DefaultLineCap)));
        const ui::PopQuizView &shown = form->popQuiz().view();
        QCOMPARE(line == 0 ? shown.lblQuestion->caption() : shown.Answer[1]->caption(), held);
        qint64 paintMs = 0;
        table->shake();
        rolla::testing::onNextModal([&](QDialog *dialog) {
            timer.restart();
            dialog->grab();
            paintMs = timer.elapsed();
            auto *quiz = qobject_cast<ui::PopQuizView *>(dialog);
            QVERIFY(quiz);
            rolla::testing::clickThroughWindow(quiz->Answer[1], quiz->Answer[1]->rect().center());
        });
        table->book(QStringLiteral("Pop Quiz"));
        qInfo("a ten-million-character line %d: loading %lld ms, drawing %lld ms", line, loadMs, paintMs);
        QCOMPARE(int(state().Players[0].Score), 5);
        QCOMPARE(state().Players[0].PopQuizUsed, True);
        bookATurn();
    }

    void aCaptionOfTenMillionCharactersIsLaidOutOnlyAsFarAsItCanShow_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("the question's label") << QStringLiteral("label");
        QTest::newRow("an answer button") << QStringLiteral("button");
    }

    void aCaptionOfTenMillionCharactersIsLaidOutOnlyAsFarAsItCanShow()
    {
        // What a control lays out and paints is bounded by its size: a caption of ten million
        // characters costs what its first few hundred do, and looks the same.
        QFETCH(QString, control);
        ui::PopQuizView &quiz = form->popQuiz().view();
        ui::Label *label = quiz.lblQuestion;
        ui::Button *button = quiz.Answer[1];
        const auto setCaption = [&](const QString &text) {
            if (control == QLatin1String("label"))
                label->setCaption(text);
            else
                button->setPlainCaption(text);
        };
        const auto laidOut = [&] { return control == QLatin1String("label") ? label->text() : button->text(); };
        QWidget *drawn = control == QLatin1String("label") ? static_cast<QWidget *>(label) : button;
        // Words of a few letters, so the label wraps them onto every line it has.
        QString words;
        for (int i = 0; words.size() < TenMillion; ++i)
            words += QStringLiteral("word%1 ").arg(i % 10);

        setCaption(words);
        QCOMPARE(control == QLatin1String("label") ? label->caption().size() : button->caption().size(), words.size());
        const QString shown = laidOut();
        const qsizetype most = qsizetype(drawn->width() + 1)
            * (drawn->height() / drawn->fontMetrics().lineSpacing() + 1);
        QVERIFY2(shown.size() <= most, qPrintable(QString::number(shown.size())));
        QVERIFY(words.startsWith(shown));
        QElapsedTimer timer;
        timer.start();
        const QImage longPicture = drawn->grab().toImage();
        const qint64 longMs = timer.elapsed();

        setCaption(shown);
        QString shownWhole = shown;
        // The label leaves out blanks at the end of a caption.
        while (control == QLatin1String("label") && shownWhole.endsWith(QLatin1Char(' ')))
            shownWhole.chop(1);
        QCOMPARE(laidOut(), shownWhole);
        timer.restart();
        const QImage shortPicture = drawn->grab().toImage();
        const qint64 shortMs = timer.elapsed();
        QCOMPARE(longPicture, shortPicture);
        qInfo("drawing the %s: %lld ms with ten million characters, %lld ms with the %lld it can show",
              qPrintable(control), longMs, shortMs, qlonglong(shown.size()));

        // A short caption is shown whole.
        setCaption(QStringLiteral("Maybe"));
        QCOMPARE(laidOut(), QStringLiteral("Maybe"));
    }

    void aNameWithMarkupIsListedShownAndAnnouncedAsWritten()
    {
        const QString name = QStringLiteral("<b>Ann</b> & <i>co</i>");
        table->newGame([&](ui::WhosPlayingView *dialog) {
            Table::type(dialog, name);
            QTest::mouseClick(dialog->AddNewPlayer, Qt::LeftButton);
            QTest::mouseClick(dialog->AddPlayer, Qt::LeftButton);
            QTest::mouseClick(dialog->Accept, Qt::LeftButton);
        });
        QCOMPARE(entries(form->whosPlaying().view().AvailablePlayers), QStringList{name});
        QCOMPARE(view->Message_Board->textFormat(), Qt::PlainText);
        QCOMPARE(view->Message_Board->text(), name);
        QCOMPARE(fileBytes(PlayerFileName), name.toLatin1() + "\r\n");
        // Every row but Chance used: the next booking ends the game and names the winner.
        PlayerRecord &player = state().Players[0];
        for (const Category c : AllCategories)
            if (c != Category::Chance)
                player.used(c) = True;
        table->shakeTo({1, 2, 3, 4, 5});
        table->book(QStringLiteral("Chance"));
        QCOMPARE(platform->boxes.size(), 1);
        QCOMPARE(platform->boxes.first().text, name + QStringLiteral(" wins! Haha, sweet victory!"));
        QCOMPARE(state().GameOn, std::int16_t(0));
    }

    // Odd bytes and line ends.

    void oddBytesAndLineEndsInThePlayerFileGiveTheirNamesAndSaveBackInTheGamesForm_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("hey");
        QTest::addColumn<QByteArray>("saved");

        const QString nul(QChar(0));
        QTest::newRow("NUL bytes") << QByteArray("Bob\r\nA\0nn\r\n\0\r\n", 14)
                                   << QStringList{nul, "A" + nul + "nn", QStringLiteral("Bob")} << false
                                   << QByteArray("\0\r\nA\0nn\r\nBob\r\n", 14);
        QByteArray high;
        for (int b = 0x80; b <= 0xFF; ++b)
            high += char(b);
        QTest::newRow("bytes 0x80 to 0xFF")
            << high + "\r\nAnn\r\n"
            << QStringList{QStringLiteral("Ann"), decoded(high)} << false << "Ann\r\n" + high + "\r\n";
        QTest::newRow("CR only") << QByteArray("Cid\rAnn\rBob") << QStringList{"Ann", "Bob", "Cid"} << false
                                 << QByteArray("Ann\r\nBob\r\nCid\r\n");
        QTest::newRow("LF only") << QByteArray("Cid\nAnn\n\nBob\n") << QStringList{"", "Ann", "Bob", "Cid"} << false
                                 << QByteArray("Ann\r\nBob\r\nCid\r\n");

        // Past the hundredth line the same line ends are carried over, each line then ended by CR LF.
        QByteArray hundred;
        QStringList hundredNames;
        for (int n = 0; n < 100; ++n) {
            hundred += playerName(n).toLatin1() + (n % 2 ? "\r" : "\n");
            hundredNames << playerName(n);
        }
        QByteArray hundredSaved;
        for (const QString &name : hundredNames)
            hundredSaved += name.toLatin1() + "\r\n";
        QTest::newRow("CR and LF only past the hundredth")
            << hundred + "Past\rMore\n\nLast" << hundredNames << true << hundredSaved + "Past\r\nMore\r\nLast\r\n";
        QTest::newRow("NUL and high bytes past the hundredth") << hundred + QByteArray("\0\r\n", 3)
                + high << hundredNames << true << hundredSaved + QByteArray("\0\r\n", 3) + high + "\r\n";
    }

    void oddBytesAndLineEndsInThePlayerFileGiveTheirNamesAndSaveBackInTheGamesForm()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, names);
        QFETCH(bool, hey);
        QFETCH(QByteArray, saved);
        QVERIFY(writeFile(PlayerFileName, bytes));
        const RosterVisit visit = startGameNoting({QStringLiteral("Dee")});
        QVERIFY(visit.shown);
        QCOMPARE(visit.known, names);
        QCOMPARE(visit.boxesAtLoad.size(), hey ? 1 : 0);
        if (hey)
            QVERIFY(isHeyBox(visit.boxesAtLoad.first()));
        QCOMPARE(platform->boxes.size(), visit.boxesAtLoad.size());
        QCOMPARE(fileBytes(PlayerFileName), saved);
        bookATurn();
    }

    void oddBytesAndLineEndsInTheQuestionFileAreReadAsWritten_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<int>("right");

        const QString nul(QChar(0));
        QTest::newRow("NUL bytes") << QByteArray("Q\0?\r\nA\0\r\n\0\r\nC\r\n1\r\n", 19) << 1
                                   << QStringList{"Q" + nul + "?", "A" + nul, nul, QStringLiteral("C")} << 1;
        QByteArray high;
        for (int b = 0x80; b <= 0xFF; ++b)
            high += char(b);
        QTest::newRow("bytes 0x80 to 0xFF") << high + "\r\n" + high.left(10) + "\r\nB\r\nC\r\n2" << 1
                                            << QStringList{decoded(high), decoded(high.left(10)), "B", "C"} << 2;
        QTest::newRow("a right answer of high bytes")
            << "Q\r\nA\r\nB\r\nC\r\n" + high << 1 << QStringList{"Q", "A", "B", "C"} << 0;
        QTest::newRow("CR only") << QByteArray("Q1\rA\rB\rC\r0\rQ2\rA\rB\rC\r2\r") << 2
                                 << QStringList{"Q1", "A", "B", "C"} << 0;
        QTest::newRow("LF only") << QByteArray("Q1\nA\nB\nC\n1\nQ2\nA\nB\nC\n2") << 2
                                 << QStringList{"Q1", "A", "B", "C"} << 1;
    }

    void oddBytesAndLineEndsInTheQuestionFileAreReadAsWritten()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, count);
        QFETCH(QStringList, first);
        QFETCH(int, right);
        QVERIFY(writeFile(QuizFileName, bytes));
        startGameNoting({QStringLiteral("Ann")});
        const frmPopQuiz &quiz = form->popQuiz();
        QCOMPARE(quiz.QuestionCount, count);
        const QuestionRecord &question = state().Questions[0];
        const auto text = [](const std::u16string &t) { return QString::fromStdU16String(t); };
        QCOMPARE((QStringList{text(question.Question), text(question.Answer1), text(question.Answer2),
                              text(question.Answer3)}),
                 first);
        QCOMPARE(int(question.Correct), right);
        QVERIFY(platform->boxes.isEmpty());
        // A round asks as many questions as the file holds; the turn goes on.
        QCOMPARE(bookAQuizTurn([] { return 0; }), count);
        bookATurn();
    }

    // Something else in the place of a file.

    void aFolderOrAnUnreadableFileInThePlaceOfAFileStillGivesAGame_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("unreadable");
        QTest::newRow("Rolla.DAT a folder") << PlayerFileName << false;
        QTest::newRow("Rolla.DAT unreadable") << PlayerFileName << true;
        QTest::newRow("Questions.Txt a folder") << QuizFileName << false;
        QTest::newRow("Questions.Txt unreadable") << QuizFileName << true;
    }

    void aFolderOrAnUnreadableFileInThePlaceOfAFileStillGivesAGame()
    {
        QFETCH(QString, name);
        QFETCH(bool, unreadable);
        const QByteArray kept = name == PlayerFileName ? QByteArray("Ann\r\nBob\r\n")
                                                       : questionText(1, 1) + questionText(2, 2);
        if (unreadable) {
            QVERIFY(writeFile(name, kept));
            QVERIFY(QFile::setPermissions(name, QFile::Permissions()));
            openFolderToEveryone();
        } else {
            QVERIFY(QDir::current().mkdir(name));
        }
        {
            std::optional<ActingAsNobody> guard;
            if (unreadable) {
                guard.emplace();
                if (!guard->isOk())
                    QSKIP("this process reads every file and cannot act as anyone else");
                QFile probe(name);
                if (probe.open(QIODevice::ReadOnly))
                    QSKIP("the file system lets this process read a file without read permission");
            }

            const RosterVisit visit = startGameNoting({QStringLiteral("Cid")});
            QVERIFY(visit.shown);
            QCOMPARE(state().GameOn, std::int16_t(1));
            if (name == PlayerFileName) {
                // Nothing is listed and nothing said; the save will not throw away what it could
                // not read, so the player hears that the list was not saved.
                QCOMPARE(visit.known, QStringList());
                QVERIFY(visit.boxesAtLoad.isEmpty());
                QCOMPARE(platform->boxes.size(), 1);
                QVERIFY(isNotSavedBox(platform->boxes.first(),
                                      unreadable ? SaveProblem::NoPermission : SaveProblem::FolderInPlace));
                bookATurn();
            } else {
                QVERIFY(platform->boxes.isEmpty());
                // The blank quiz: one message, then ten questions whose first answer is right.
                QCOMPARE(bookAQuizTurn([] { return 0; }), 10);
                QCOMPARE(platform->boxes.size(), 1);
                QCOMPARE(platform->boxes.first().text, missingQuestionsText());
                QCOMPARE(platform->boxes.first().caption, missingQuestionsCaption());
                QCOMPARE(int(state().Players[0].Score), 50);
                bookATurn();
                QCOMPARE(platform->boxes.size(), 1);
            }
        }
        if (unreadable) {
            QVERIFY(QFile::setPermissions(name, QFile::ReadOwner | QFile::WriteOwner));
            QCOMPARE(fileBytes(name), kept);
        } else {
            QVERIFY(QFileInfo(name).isDir());
        }
    }

    // Pipes, sockets, devices and sparse files in the place of a file.

    void onlyARegularFileIsOpenedForReadingAndNothingWaits_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<bool>("opens");
        QTest::newRow("a file") << QStringLiteral("file") << true;
        QTest::newRow("a link to a file") << QStringLiteral("link to a file") << true;
        QTest::newRow("nothing") << QStringLiteral("missing") << false;
        QTest::newRow("a folder") << QStringLiteral("folder") << false;
        QTest::newRow("a named pipe nobody writes to") << QStringLiteral("pipe") << false;
        QTest::newRow("a named pipe with lines to give") << QStringLiteral("pipe with lines") << false;
        QTest::newRow("a socket") << QStringLiteral("socket") << false;
        QTest::newRow("a link to /dev/zero") << QStringLiteral("link to /dev/zero") << false;
    }

    void onlyARegularFileIsOpenedForReadingAndNothingWaits()
    {
        QFETCH(QString, what);
        QFETCH(bool, opens);
        const QByteArray lines("Ann\r\nBob\r\n");
        const QString name = QStringLiteral("Probe.Txt");
        InPlace thing;
        QVERIFY(thing.make(what, name, lines));
        QFile file(name);
        QCOMPARE(openForReading(file), opens);
        QCOMPARE(file.isOpen(), opens);
        if (opens)
            QCOMPARE(file.readAll(), lines);
        // Closing it leaves no descriptor on it, not even a hold on its name.
        file.close();
        if (QFileInfo::exists(name))
            QVERIFY(!rolla::testing::descriptorOpenOn(name));
        // A pipe is not even opened: opening it would wait for a writer.
        QVERIFY(thing.pipeUnopened());
        QCOMPARE(rolla::testing::kindOf(name), thing.kind);
    }

    void aPipeOrADeviceAsThePlayerFileListsNobodyAndTheGameGoesOn_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("a named pipe nobody writes to") << QStringLiteral("pipe");
        QTest::newRow("a named pipe with names to give") << QStringLiteral("pipe with lines");
        QTest::newRow("a socket") << QStringLiteral("socket");
        QTest::newRow("a link to /dev/zero") << QStringLiteral("link to /dev/zero");
    }

    void aPipeOrADeviceAsThePlayerFileListsNobodyAndTheGameGoesOn()
    {
        QFETCH(QString, what);
        InPlace thing;
        QVERIFY(thing.make(what, PlayerFileName, "Ann\r\nBob\r\n"));
        RosterVisit visit;
        const Cost cost = measure([&] { visit = startGameNoting({QStringLiteral("Cid")}); });
        qInfo("Game, New and accept over %s: %lld ms, peak +%lld KiB", qPrintable(what), cost.ms, cost.peakGrowthKiB);
        verifyWithinMemoryBound(cost);
        QVERIFY(visit.shown);
        // The file that cannot be read: nobody listed, nothing said at the load, and the save
        // will not put a list in the place of what it could not read.
        QCOMPARE(visit.known, QStringList());
        QVERIFY(visit.boxesAtLoad.isEmpty());
        QCOMPARE(platform->boxes.size(), 1);
        QVERIFY(isNotSavedBox(platform->boxes.first(), SaveProblem::NotAFile));
        QCOMPARE(state().NumPlayers, std::int16_t(1));
        QCOMPARE(QString::fromStdU16String(state().Players[0].Name).trimmed(), QStringLiteral("Cid"));
        bookATurn();
        QVERIFY(thing.pipeUnopened());
        QCOMPARE(rolla::testing::kindOf(PlayerFileName), thing.kind);
    }

    void aSparseTwoGigabytePlayerFileIsOneNameAsLongAsTheFieldHoldsAndTheGameGoesOn()
    {
        // 2 GB of NULs and no line end: one line, read up to the field's 32767 bytes, the rest
        // passed over at the load and at the save, in memory that does not grow with it.
        if (!rolla::testing::makeSparseFile(PlayerFileName, TwoGiB))
            QSKIP("this file system cannot hold a sparse file");
        RosterVisit visit;
        const Cost cost = measure([&] { visit = startGameNoting({QStringLiteral("Cid")}); });
        qInfo("Game, New and accept over a 2 GB sparse Rolla.DAT: %lld ms, peak +%lld KiB", cost.ms,
              cost.peakGrowthKiB);
        verifyWithinMemoryBound(cost);
        const QString nuls(qsizetype(NameCap), QChar(0));
        QCOMPARE(visit.known, QStringList{nuls});
        QVERIFY(visit.boxesAtLoad.isEmpty());
        QVERIFY(platform->boxes.isEmpty());
        QCOMPARE(state().NumPlayers, std::int16_t(1));
        QCOMPARE(QString::fromStdU16String(state().Players[0].Name).trimmed(), QStringLiteral("Cid"));
        // Written back as the name it was taken for.
        QCOMPARE(QFileInfo(PlayerFileName).size(), qint64(NameCap) + 2);
        QCOMPARE(fileBytes(PlayerFileName), QByteArray(qsizetype(NameCap), '\0') + "\r\n");
        bookATurn();
    }

    // The bytes this process has had from read() and its kin so far (/proc/self/io); -1 where
    // the system does not say.
    static qint64 bytesRead()
    {
        QFile io(QStringLiteral("/proc/self/io"));
        if (!io.open(QIODevice::ReadOnly | QIODevice::Text))
            return -1;
        for (const QByteArray &line : io.readAll().split('\n'))
            if (line.startsWith("rchar:"))
                return line.mid(6).trimmed().toLongLong();
        return -1;
    }

    // `head`, then `hole` bytes that take no room, then `tail`; false when the file system gives
    // the hole room after all.
    static bool writeWithHole(const QString &name, const QByteArray &head, qint64 hole, const QByteArray &tail)
    {
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(head) != head.size()
            || !file.seek(head.size() + hole)
            || (tail.isEmpty() ? !file.resize(head.size() + hole) : file.write(tail) != tail.size()))
            return false;
        file.close();
        struct stat st {};
        return ::stat(QFile::encodeName(name).constData(), &st) == 0 && qint64(st.st_blocks) * 512 < 16 * MiB;
    }

    void twentyGigabytesOfHolesCostTheTableOnlyTheBytesOfTheirData_data()
    {
        QTest::addColumn<bool>("quiz");
        QTest::newRow("Rolla.DAT, through Game, New and the accept") << false;
        QTest::newRow("Questions.Txt, through a Pop Quiz turn") << true;
    }

    void twentyGigabytesOfHolesCostTheTableOnlyTheBytesOfTheirData()
    {
        // The holes are passed over, not read: what the windows read is the file's data, a few
        // bytes, not 20 GB of NULs. Told by the bytes this process read, not by a time.
        QFETCH(bool, quiz);
        constexpr qint64 TwentyGiB = qint64(20) * 1024 * MiB;
        const bool made = quiz ? writeWithHole(QuizFileName, questionText(1, 1), TwentyGiB, {})
                               : writeWithHole(PlayerFileName, "Ann\r\n", TwentyGiB, "\r\nZed\r\n");
        if (!made)
            QSKIP("this file system cannot hold a sparse file");
        if (bytesRead() < 0)
            QSKIP("this system does not count the bytes a process reads");
        const qint64 before = bytesRead();
        RosterVisit visit;
        int answers = 0;
        if (quiz) {
            startGameNoting({QStringLiteral("Cid")});
            answers = bookAQuizTurn([] { return 1; });
        } else {
            visit = startGameNoting({QStringLiteral("Cid")});
        }
        const qint64 read = bytesRead() - before;
        qInfo("%s over a 20 GiB sparse file: %lld bytes read", quiz ? "a Pop Quiz turn" : "Game, New and accept", read);
        QVERIFY2(read < 16 * MiB, qPrintable(QString::number(read)));
        if (quiz) {
            // The whole question before the hole is read; a turn asks as many as were read.
            QVERIFY(form->popQuiz().QuestionCount >= 1);
            QCOMPARE(answers, std::min(10, int(form->popQuiz().QuestionCount)));
        } else {
            // The line of the hole is one name as long as the field holds, as a read of every NUL
            // would make it, and the names on either side of the hole stay.
            const QString nuls(qsizetype(NameCap), QChar(0));
            QCOMPARE(visit.known, (QStringList{nuls, QStringLiteral("Ann"), QStringLiteral("Zed")}));
            QCOMPARE(fileBytes(PlayerFileName), QByteArray(qsizetype(NameCap), '\0') + "\r\nAnn\r\nZed\r\n");
        }
        QVERIFY(platform->boxes.isEmpty());
        bookATurn();
    }

    void aPipeADeviceOrASparseFileAsTheQuestionFileStillGivesAQuizTurn_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<bool>("told"); // the player hears that the quiz has no questions
        QTest::newRow("a named pipe nobody writes to") << QStringLiteral("pipe") << true;
        QTest::newRow("a named pipe with questions to give") << QStringLiteral("pipe with lines") << true;
        QTest::newRow("a socket") << QStringLiteral("socket") << true;
        QTest::newRow("a link to /dev/zero") << QStringLiteral("link to /dev/zero") << true;
        // Readable: one line of 2 GB of NULs and no whole question, a file with no questions.
        QTest::newRow("a 2 GB sparse file") << QStringLiteral("2 GB sparse file") << false;
    }

    void aPipeADeviceOrASparseFileAsTheQuestionFileStillGivesAQuizTurn()
    {
        QFETCH(QString, what);
        QFETCH(bool, told);
        InPlace thing;
        if (!thing.make(what, QuizFileName, questionText(1, 1) + questionText(2, 2)))
            QSKIP("this file system cannot hold what the test needs in the file's place");
        startGameNoting({QStringLiteral("Ann")});
        QVERIFY(platform->boxes.isEmpty());
        int answers = 0;
        // End Turn on Pop Quiz: the first quiz of the run reads the file.
        const Cost cost = measure([&] { answers = bookAQuizTurn([] { return 0; }); });
        qInfo("a Pop Quiz turn over %s: %lld ms, peak +%lld KiB", qPrintable(what), cost.ms, cost.peakGrowthKiB);
        verifyWithinMemoryBound(cost);
        // The blank quiz: ten questions whose first answer is right.
        QCOMPARE(form->popQuiz().QuestionCount, 0);
        QCOMPARE(answers, 10);
        QCOMPARE(int(state().Players[0].Score), 50);
        QCOMPARE(platform->boxes.size(), told ? 1 : 0);
        if (told) {
            QCOMPARE(platform->boxes.first().text, missingQuestionsText());
            QCOMPARE(platform->boxes.first().caption, missingQuestionsCaption());
        }
        bookATurn();
        QCOMPARE(platform->boxes.size(), told ? 1 : 0);
        QVERIFY(thing.pipeUnopened());
        QCOMPARE(rolla::testing::kindOf(QuizFileName), thing.kind);
    }

    // A pipe or a device put in the file's place between the game's look at the name and its open
    // (the look sees the real file), or once the game holds the name: nothing waits, the pipe is
    // not even opened, so a writer blocked in its own open of it stays blocked, and no descriptor
    // on either is left open. Swapped in after the look, the file counts as missing; the quiz,
    // once it holds the name, reads the file it held.
    void somethingSwappedInAfterTheLookIsNeverOpenedAndNothingWaits_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("what");
        QTest::addColumn<bool>("held"); // swapped in once the game holds the name, not after the look
        for (const bool held : {false, true}) {
            const char *when = held ? ", once held" : ", after the look";
            QTest::addRow("Rolla.DAT, a pipe%s", when) << PlayerFileName << QStringLiteral("pipe") << held;
            QTest::addRow("Rolla.DAT, a link to /dev/zero%s", when)
                << PlayerFileName << QStringLiteral("link to /dev/zero") << held;
            QTest::addRow("Questions.Txt, a pipe%s", when) << QuizFileName << QStringLiteral("pipe") << held;
            QTest::addRow("Questions.Txt, a link to /dev/zero%s", when)
                << QuizFileName << QStringLiteral("link to /dev/zero") << held;
        }
    }

    void somethingSwappedInAfterTheLookIsNeverOpenedAndNothingWaits()
    {
        QFETCH(QString, file);
        QFETCH(QString, what);
        QFETCH(bool, held);
        if (!rolla::testing::fileFaultsLoaded())
            QSKIP("needs the file-fault library (run through CTest)");
        const bool quiz = file == QuizFileName;
        QVERIFY(writeFile(file, quiz ? questionText(1, 1) + questionText(2, 2) : QByteArray("Ann\r\nBob\r\n")));
        const QString swapped = file + QStringLiteral(".swapped");
        std::unique_ptr<rolla::testing::BlockedWriter> writer;
        if (what == QLatin1String("pipe")) {
            writer = std::make_unique<rolla::testing::BlockedWriter>(swapped);
            QVERIFY(writer->isReady());
        } else {
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), swapped));
        }
        const QString thing = what == QLatin1String("pipe") ? file : QStringLiteral("/dev/zero");
        rolla::testing::SwapAfterLook swap(file, swapped, held);
        RosterVisit visit = startGameNoting({QStringLiteral("Cid")});
        QVERIFY(visit.shown);
        QCOMPARE(state().NumPlayers, std::int16_t(1));
        if (quiz) {
            // The blank quiz asks ten; the file held, its two questions.
            QCOMPARE(bookAQuizTurn([] { return 0; }), held ? 2 : 10);
            QCOMPARE(form->popQuiz().QuestionCount, held ? 2 : 0);
            if (!held)
                QCOMPARE(platform->boxes.last().text, missingQuestionsText());
        } else {
            // Once held by the save's lock, the name may be read again: either way, no pipe.
            if (!held)
                QCOMPARE(visit.known, QStringList());
            QVERIFY(visit.boxesAtLoad.isEmpty());
        }
        QCOMPARE(swap.swaps(), 1);
        if (writer) {
            writer->movedTo(file);
            QVERIFY2(!writer->released(), "the pipe was opened for reading");
        }
        QVERIFY(!rolla::testing::descriptorOpenOn(thing));
        bookATurn();
    }

    // Saves that fail.

    void aSaveMeetingAFullDiskAtEveryPointKeepsTheOldFileTellsThePlayerAndLosesNoName()
    {
        // A hundred names, then some 200 KiB past them (four pieces of the save's writes) with every
        // kind of line end and a blank line now and then, on a real disk with room for the new file
        // to break off at every page in turn.
        rolla::testing::SmallDisk disk;
        if (!disk.isReady())
            QSKIP(qPrintable(QStringLiteral("no small disk of our own: %1").arg(disk.whyNot())));
        QVERIFY(QDir::setCurrent(disk.folder()));
        QByteArray old;
        for (int n = 0; n < 100; ++n)
            old += playerName(n).toLatin1() + "\r\n";
        for (int n = 0; old.size() < 200 * 1024; ++n) {
            old += "Past " + QByteArray::number(n);
            old += n % 3 == 0 ? "\r\n" : n % 3 == 1 ? "\n" : "\r";
            if (n % 10 == 0)
                old += "\r\n";
        }
        QList<QByteArray> expected = linesOf(old);
        expected << "Newcomer";

        const auto saveWithRoomFor = [&](qint64 free) {
            std::unique_ptr<frmWhosPlaying> dialog;
            [&] {
                QVERIFY(disk.release());
                QVERIFY(writeFile(PlayerFileName, old));
                platform->boxes.clear();
                dialog = std::make_unique<frmWhosPlaying>(platform->platform(), state(), view);
                ui::WhosPlayingView &shown = dialog->view();
                shown.show();
                QCOMPARE(platform->boxes.size(), 1);
                Table::type(&shown, QStringLiteral("Newcomer"));
                QTest::mouseClick(shown.AddNewPlayer, Qt::LeftButton);
                QVERIFY(disk.fill());
                QVERIFY(disk.release(free));
                QTest::mouseClick(shown.Accept, Qt::LeftButton);
            }();
            return dialog;
        };

        int tried = 0;
        int lost = 0;
        const qint64 page = 4096;
        for (qint64 free = 0; free < old.size(); free += page) {
            std::unique_ptr<frmWhosPlaying> dialog = saveWithRoomFor(free);
            const QString where = QStringLiteral("%1 bytes free").arg(free);
            ++tried;
            QVERIFY2(platform->boxes.size() == 2 && isNotSavedBox(platform->boxes.last(), SaveProblem::NoSpace),
                     qPrintable(where));
            QVERIFY2(fileBytes(PlayerFileName) == old, qPrintable(where));
            QCOMPARE(QDir::current().entryList(QDir::Files | QDir::Hidden), QStringList{PlayerFileName});
            // The list still holds the names: with room again, the next save writes every one.
            QVERIFY(disk.release());
            dialog->view().show();
            QTest::mouseClick(dialog->view().Accept, Qt::LeftButton);
            QCOMPARE(platform->boxes.size(), 2);
            lost += missingLines(expected, linesOf(fileBytes(PlayerFileName)));
        }
        qInfo("full-disk save failures tried: %d, names lost: %d", tried, lost);
        QVERIFY(tried >= 50);
        QCOMPARE(lost, 0);

        startGameNoting({QStringLiteral("Newcomer")});
        bookATurn();
    }
};

ROLLA_TEST_MAIN_WITH_SMALL_DISK(HostileTest)
#include "tst_hostile.moc"
