// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

// Computer players and the coach at the real table: seated from the roster's level list, playing their turns on
// the table (shakes with their rattle, holds, the row in the list, End Turn, the two seconds) and
// their bonus rounds by the rounds' own rules, through to the winner's box; Stop, New and Exit in
// the middle of a computer's turn; and the player file, which never holds a computer.

#include "rules/GameState.h"
#include "rules/Scores.h"
#include "storage/ScoreStore.h"
#include "rules/Strategy.h"
#include "windows/MainForm.h"
#include "windows/frmWhosPlaying.h"
#include "support/GuiTest.h"
#include "support/GameTable.h"
#include "scripted/ScriptedPlatform.h"
#include "support/Table.h"
#include "views/BestTotalsView.h"
#include "views/MainFormView.h"
#include "views/PopQuizView.h"
#include "views/WhosPlayingView.h"
#include "views/controls/Controls.h"
#include "views/controls/Lists.h"
#include "windows/frmPopQuiz.h"

#include <QApplication>
#include <QFile>
#include <QMap>
#include <QTableWidget>
#include <QTest>

using namespace rolla;
using rolla::testing::padded;
using rolla::testing::Table;

namespace {

const QString WinnerCaption = QStringLiteral("We have a wiener! Uh, winner!");

// Picks the level's entry in the roster's level list with the keyboard.
void pickComputer(ui::WhosPlayingView *dialog, Level level)
{
    ui::DropDownList *levels = dialog->AddComputer;
    const int index = levels->findData(int(level));
    QVERIFY(index > 0);
    levels->setFocus();
    levels->setCurrentIndex(index - 1);
    QTest::keyClick(levels, Qt::Key_Down);
}

QByteArray fileBytes(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

} // namespace

class ComputerTest : public QObject, rolla::testing::TableTest {
    Q_OBJECT

    // Game, New with these people typed in and these computers picked, accepted.
    void seat(const QStringList &people, const QList<Level> &computers)
    {
        table->newGame([&](ui::WhosPlayingView *dialog) {
            for (const QString &name : people) {
                Table::type(dialog, name);
                QTest::mouseClick(dialog->AddPlayer, Qt::LeftButton);
            }
            for (Level level : computers)
                pickComputer(dialog, level);
            QTest::mouseClick(dialog->Accept, Qt::LeftButton);
        });
    }

    // The engine's table at the game's figures, made once for the coach's cases.
    static const Strategy &engine()
    {
        static const Strategy table(BonusPoints{DefaultBonusPoints, DefaultBonusPoints});
        return table;
    }

    void askCoach()
    {
        view->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(view));
        QTest::keyClick(view->windowHandle(), Qt::Key_H, Qt::ControlModifier);
    }

    static QString figure(double points) { return QString::number(points, 'f', 1); }

    int winnerBoxes() const
    {
        int n = 0;
        for (const rolla::testing::ShownBox &box : platform->boxes)
            n += box.caption == WinnerCaption ? 1 : 0;
        return n;
    }

private slots:
    void init()
    {
        QVERIFY(openTable());
        QVERIFY(fixture->addShippedQuestions());
    }
    void cleanup() { closeTable(); }

    void computersSitUnderNamesThatSayWhatTheyAreInTheAlphabetsOrder()
    {
        seat({QStringLiteral("Zed"), QStringLiteral("amy")}, {Level::Steady, Level::Beginner});
        QCOMPARE(state().NumPlayers, std::int16_t(4));
        const QStringList expected{QStringLiteral("amy"), QStringLiteral("Computer (beginner)"),
                                   QStringLiteral("Computer (steady)"), QStringLiteral("Zed")};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(QString::fromStdU16String(state().Players[std::size_t(i)].Name), padded(expected[i]));
        QVERIFY(!form->game().computerLevel(0));
        QCOMPARE(form->game().computerLevel(1), std::optional<Level>(Level::Beginner));
        QCOMPARE(form->game().computerLevel(2), std::optional<Level>(Level::Steady));
        QVERIFY(!form->game().computerLevel(3));
        // A name typed in is a person's, even when it reads like a computer's.
        seat({QStringLiteral("Computer (best)")}, {});
        QVERIFY(!form->game().computerLevel(0));
    }

    void theEnginesTableWaitsForTheFirstComputerSeat()
    {
        seat({QStringLiteral("Ann")}, {});
        QVERIFY(!form->loadedStrategy());
        seat({}, {Level::Best});
        QTRY_VERIFY(form->loadedStrategy());
    }

    void computersAloneReachTheWinnersBoxWithNothingTypedOrClicked()
    {
        QStringList boards;
        platform->onWait = [&] {
            if (boards.isEmpty() || boards.last() != view->Message_Board->caption())
                boards << view->Message_Board->caption();
        };
        seat({}, {Level::Best, Level::Beginner});
        QTRY_COMPARE_WITH_TIMEOUT(winnerBoxes(), 1, 120000);
        QCOMPARE(state().GameOn, std::int16_t(0));
        for (int p = 0; p < 2; ++p)
            for (Category c : AllCategories)
                QCOMPARE(state().Players[std::size_t(p)].used(c), True);
        // Every shake rattled, and every turn took its two seconds and its shakes' pauses.
        int shakes = 0;
        for (const rolla::testing::PlayedSound &sound : platform->sounds)
            shakes += sound.fileName == QStringLiteral("Rolla.wav") ? 1 : 0;
        QVERIFY(shakes >= 26);
        QVERIFY(platform->waitLengths.count(2.0) >= 26);
        QVERIFY(platform->waitLengths.count(double(MainForm::ComputerThinks)) >= 26);
        // The game's remarks, as for anyone.
        QVERIFY(boards.contains(QStringLiteral("Shake it, baby!")));
        QVERIFY(boards.contains(QStringLiteral("Let's see what we have here...")));
        // The rounds played themselves: eleven one-second ticks each Wak-A-Die, and every WRONG!
        // box closed by itself.
        QVERIFY(platform->waitLengths.count(1.0) >= 2 * 11);
        for (const rolla::testing::ShownBox &box : platform->boxes) {
            if (box.caption == QStringLiteral("WRONG!"))
                QCOMPARE(box.closesAfter, frmPopQuiz::WrongBoxSeconds);
            else
                QCOMPARE(box.caption, WinnerCaption);
        }
        QVERIFY(form->loadedPopQuiz() && form->loadedWakDice());
        const QString winner = QString::fromStdU16String(
            state().Players[std::size_t(form->game().winner())].trimmedName());
        QCOMPARE(platform->boxes.last().text, winner + QStringLiteral(" wins! Haha, sweet victory!"));
        // Their totals are the computers' best totals, apart from people's, and on the disk so.
        ui::BestTotalsView *best = form->loadedBestTotals();
        QVERIFY(best && best->isVisible());
        QCOMPARE(best->People->rowCount(), 0);
        QVERIFY(!best->Computers->isHidden());
        QCOMPARE(best->Computers->rowCount(), 2);
        QMap<QString, int> totals;
        for (int r = 0; r < 2; ++r)
            totals[best->Computers->item(r, 2)->text()] = best->Computers->item(r, 1)->text().toInt();
        QCOMPARE(totals.keys(),
                 (QStringList{QStringLiteral("Computer (beginner)"), QStringLiteral("Computer (best)")}));
        for (int p = 0; p < 2; ++p) {
            const PlayerRecord &player = state().Players[std::size_t(p)];
            QCOMPARE(totals.value(QString::fromStdU16String(player.trimmedName())), int(player.Score));
        }
        QFile file(ScoresFileName);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const ScoresRead disk = readScores(file.readAll().toStdString());
        QCOMPARE(disk.book.computers.size(), std::size_t(2));
        QVERIFY(disk.book.people.empty());
        QVERIFY(disk.book.tallyOf("Computer (best)", true) && !disk.book.tallyOf("Computer (best)", false));
        // Nothing plays on after the game.
        const int waits = platform->waits;
        QTest::qWait(20);
        QCOMPARE(platform->waits, waits);
    }

    void aPersonPlaysByKeysBetweenTheComputersTurns()
    {
        seat({QStringLiteral("Ann")}, {Level::Casual});
        QCOMPARE(form->game().current(), 0); // Ann before "Computer (casual)"
        view->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(view));
        int turns = 0;
        while (state().GameOn == 1 && turns < 200) {
            QTRY_VERIFY_WITH_TIMEOUT(state().GameOn == 0 || (form->game().current() == 0 && !form->game().busy()),
                                     30000);
            if (state().GameOn == 0)
                break;
            ++turns;
            QTest::keyClick(view->windowHandle(), Qt::Key_R, Qt::ControlModifier);
            QTest::keyClick(view->windowHandle(), Qt::Key_1);
            QVERIFY(state().Dice[0].Held == True);
            // The computer's turn is not the person's: the person's keys still play only Ann.
            QTest::keyClick(view->windowHandle(), Qt::Key_R, Qt::ControlModifier);
            QCOMPARE(state().Turn.RollsLeft, std::int16_t(1));
            view->Scoring->setFocus();
            QTest::keyClick(view->Scoring, Qt::Key_End);
            const QString row = view->Scoring->currentText();
            if (row == QStringLiteral("Wak-A-Die"))
                rolla::testing::playNextWakADie(2);
            else if (row == QStringLiteral("Pop Quiz"))
                rolla::testing::onNextModal([](QDialog *dialog) {
                    auto *quiz = qobject_cast<ui::PopQuizView *>(dialog);
                    QVERIFY(quiz);
                    for (int n = 0; n < frmPopQuiz::QuestionsPerRound && quiz->isVisible(); ++n)
                        QTest::keyClick(quiz->Answer[1], Qt::Key_Space);
                    QVERIFY(quiz->isHidden());
                });
            // Each booking waits its two seconds; the computer's turn may follow at once.
            const qsizetype bookings = platform->waitLengths.count(2.0);
            QTest::keyClick(view, Qt::Key_N, Qt::AltModifier);
            QTRY_VERIFY_WITH_TIMEOUT(platform->waitLengths.count(2.0) > bookings, 30000);
        }
        QTRY_COMPARE_WITH_TIMEOUT(winnerBoxes(), 1, 60000);
        // A failed "Three-Of-A-Kind", "Four-Of-A-Kind" or "Full House" keeps its row for another turn.
        QVERIFY(turns >= CategoryCount);
        for (int p = 0; p < 2; ++p)
            for (Category c : AllCategories)
                QCOMPARE(state().Players[std::size_t(p)].used(c), True);
    }

    void thePersonsInputIsRefusedDuringAComputersTurn()
    {
        bool tried = false;
        bool refused = false;
        platform->onWait = [&] {
            if (tried || form->game().shaking() || form->game().shakesLeft() != 2 || form->game().busy())
                return;
            tried = true;
            // In the computer's pause between its first and second shake: the cup, a die, End Turn.
            const std::int16_t held = state().Dice[2].Held;
            rolla::testing::clickThroughWindow(view->Shaker, QPoint(140, 200));
            rolla::testing::clickThroughWindow(view->Die[2], QPoint(16, 16));
            QTest::keyClick(view->windowHandle(), Qt::Key_R, Qt::ControlModifier);
            QTest::mouseClick(view->EndIt, Qt::LeftButton);
            refused = state().Turn.RollsLeft == 2 && state().Dice[2].Held == held && !form->game().busy()
                && platform->boxes.isEmpty() && platform->waitLengths.count(2.0) == 0;
        };
        seat({}, {Level::Beginner});
        QTRY_VERIFY_WITH_TIMEOUT(tried, 30000);
        QVERIFY(refused);
        // The computer's own booking follows: its two seconds.
        QTRY_VERIFY_WITH_TIMEOUT(platform->waitLengths.count(2.0) >= 1, 30000);
        QCOMPARE(platform->boxes.size(), 0); // End Turn said nothing: it was not the person's press
        rolla::testing::choose(view->mnuStop);
    }

    void stopDuringAComputersShakeEndsItsTurnThere()
    {
        int shakeWaits = 0;
        platform->onWait = [&] {
            if (form->game().shaking() && ++shakeWaits == 100)
                rolla::testing::choose(view->mnuStop);
        };
        seat({}, {Level::Best});
        QTRY_VERIFY_WITH_TIMEOUT(state().GameOn == 0, 30000);
        platform->onWait = nullptr;
        QTest::qWait(20);
        // The shake ran to its end and counted; nothing more: no further shake, no booking.
        QCOMPARE(platform->sounds.size(), 1);
        QCOMPARE(state().Turn.RollsLeft, std::int16_t(2));
        QCOMPARE(state().Players[0].Score, std::int16_t(0));
        for (Category c : AllCategories)
            QCOMPARE(state().Players[0].used(c), False);
        QVERIFY(!form->game().busy());
        // The person's End Turn does not book for the computer either.
        QTest::mouseClick(view->EndIt, Qt::LeftButton);
        QCOMPARE(form->game().bookable(), true);
        for (Category c : AllCategories)
            QCOMPARE(state().Players[0].used(c), False);
    }

    void newDuringAComputersTurnReplacesItsGame()
    {
        bool replaced = false;
        platform->onWait = [&] {
            if (replaced || form->game().shakesLeft() != 2 || form->game().shaking())
                return;
            replaced = true;
            seat({QStringLiteral("Ann")}, {});
        };
        seat({}, {Level::Best});
        QTRY_VERIFY_WITH_TIMEOUT(replaced, 30000);
        platform->onWait = nullptr;
        const int sounds = int(platform->sounds.size());
        QTest::qWait(20);
        // Ann's game: her turn, three shakes, every row offered, and the computer plays no more.
        QCOMPARE(state().NumPlayers, std::int16_t(1));
        QCOMPARE(view->Message_Board->caption(), padded(QStringLiteral("Ann")));
        QCOMPARE(state().Turn.RollsLeft, std::int16_t(3));
        QCOMPARE(table->offered(), rolla::testing::allCategories());
        QCOMPARE(int(platform->sounds.size()), sounds);
        QVERIFY(!form->game().computerLevel(0));
        QVERIFY(!form->game().busy());
        table->shake();
        QCOMPARE(state().Turn.RollsLeft, std::int16_t(2));
    }

    void exitDuringAComputersTurnAsksAndEndsOrGoesOn_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("exits");
        QTest::newRow("yes") << int(MsgBoxResult::Yes) << 1;
        QTest::newRow("no") << int(MsgBoxResult::No) << 0;
    }

    void exitDuringAComputersTurnAsksAndEndsOrGoesOn()
    {
        QFETCH(int, answer);
        QFETCH(int, exits);
        bool asked = false;
        platform->onWait = [&] {
            if (asked || !form->game().shaking())
                return;
            asked = true;
            platform->answers.push_back(answer);
            rolla::testing::choose(view->mnuExit);
        };
        seat({}, {Level::Steady});
        QTRY_VERIFY_WITH_TIMEOUT(asked, 30000);
        QCOMPARE(platform->exits, exits);
        QCOMPARE(platform->boxes.first().text, QStringLiteral("Go now?"));
        if (exits == 0) {
            // The computer plays on: its turn ends with a booking.
            QTRY_VERIFY_WITH_TIMEOUT(platform->waitLengths.count(2.0) >= 1, 30000);
        }
        platform->onWait = nullptr;
        rolla::testing::choose(view->mnuStop);
    }

    void thePlayerFileNeverHoldsAComputer()
    {
        // The file a game of people leaves, and the one a game with computers leaves, byte for byte.
        seat({QStringLiteral("Ann")}, {});
        rolla::testing::choose(view->mnuStop);
        table->newGame([&](ui::WhosPlayingView *dialog) {
            Table::type(dialog, QStringLiteral("Bob"));
            QTest::mouseClick(dialog->AddNewPlayer, Qt::LeftButton);
            Table::type(dialog, QStringLiteral("Ann"));
            QTest::mouseClick(dialog->AddNewPlayer, Qt::LeftButton);
            QTest::mouseClick(dialog->AddPlayer, Qt::LeftButton);
            QTest::mouseClick(dialog->Accept, Qt::LeftButton);
        });
        rolla::testing::choose(view->mnuStop);
        const QByteArray people = fileBytes(QStringLiteral("Rolla.DAT"));
        QCOMPARE(people, QByteArray("Ann\r\nBob\r\n"));
        seat({QStringLiteral("Ann")}, {Level::Best, Level::Beginner, Level::Casual});
        QCOMPARE(fileBytes(QStringLiteral("Rolla.DAT")), people);
        QCOMPARE(state().NumPlayers, std::int16_t(4));
        // Picked and removed again: still nothing in the file, and the roster's own close box
        // saves the same bytes.
        rolla::testing::choose(view->mnuStop);
        table->newGame([&](ui::WhosPlayingView *dialog) {
            pickComputer(dialog, Level::Steady);
            dialog->CurrentPlayers->setCurrentRow(0);
            QTest::keyClick(dialog->CurrentPlayers, Qt::Key_Delete);
            QCOMPARE(dialog->CurrentPlayers->ListCount(), 0);
            dialog->close();
        });
        QCOMPARE(fileBytes(QStringLiteral("Rolla.DAT")), people);
    }

    void theCoachSaysTheEnginesBestPlayForSetHands_data()
    {
        QTest::addColumn<int>("shakes");
        QTest::addColumn<QList<int>>("faces");
        QTest::newRow("three sixes, two shakes left") << 1 << QList<int>{6, 2, 6, 1, 6};
        QTest::newRow("a run, one shake left") << 2 << QList<int>{1, 2, 3, 4, 6};
        QTest::newRow("five fives, one shake left") << 2 << QList<int>{5, 5, 5, 5, 5};
        QTest::newRow("no shakes left") << 3 << QList<int>{6, 6, 5, 5, 1};
    }

    void theCoachSaysTheEnginesBestPlayForSetHands()
    {
        QFETCH(int, shakes);
        QFETCH(QList<int>, faces);
        QVERIFY(!form->loadedStrategy()); // not at start-up
        seat({QStringLiteral("Ann")}, {});
        askCoach();
        QCOMPARE(view->Message_Board->caption(),
                 QStringLiteral("Coach: shake the dice. Expected: %1 more points this game.")
                     .arg(figure(engine().expected(AllRows))));
        for (int n = 0; n < shakes; ++n)
            table->shakeTo({faces[0], faces[1], faces[2], faces[3], faces[4]});
        askCoach();
        const TurnPlan plan = engine().planTurn(AllRows);
        const Hand &dice = state().Dice;
        QString expected;
        const HoldAdvice hold = plan.bestHold(dice, ShakesPerTurn - shakes);
        if (shakes < ShakesPerTurn && !hold.bookNow) {
            QStringList held;
            for (int i = 0; i < DiceCount; ++i)
                if (hold.hold[std::size_t(i)])
                    held << QStringLiteral("die %1 (%2)").arg(i + 1).arg(faces[i]);
            QVERIFY(!held.isEmpty());
            const QString last = held.takeLast();
            const QString what = held.isEmpty() ? last
                                                : held.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
            expected = QStringLiteral("Coach: hold %1 and shake again. Expected: %2 more points this game.")
                           .arg(what, figure(hold.expected));
        } else {
            const BookingAdvice book = plan.bestBooking(dice);
            expected = QStringLiteral("Coach: book %1 for %2 points. Expected: %3 more points this game.")
                           .arg(QString::fromLatin1(categoryText(book.row).data()), figure(book.points),
                                figure(book.expected));
        }
        QCOMPARE(view->Message_Board->caption(), expected);
        QCOMPARE(view->Voice->lastSaid(), expected);
        // Asking changes nothing of the turn.
        QCOMPARE(state().Turn.RollsLeft, std::int16_t(ShakesPerTurn - shakes));
        for (int i = 0; i < DiceCount; ++i)
            QCOMPARE(state().Dice[std::size_t(i)].Held, False);
    }

    void theCoachCountsThePlayersOwnBonusRounds()
    {
        auto shakeAdvice = [&](double expected) {
            return QStringLiteral("Coach: shake the dice. Expected: %1 more points this game.").arg(figure(expected));
        };
        seat({QStringLiteral("Ann"), QStringLiteral("Bob")}, {});
        table->shake();
        rolla::testing::playNextWakADie(2);
        table->book(QStringLiteral("Wak-A-Die"));
        QCOMPARE(state().Players[0].Score, std::int16_t(10));
        // Bob has played no round: everybody's rounds this run, Ann's 10, instead of the engine's 25.
        rolla::testing::choose(view->mnuCoach);
        QCOMPARE(view->Message_Board->caption(), shakeAdvice(engine().expected(AllRows) + 10 - 25));
        table->shake();
        rolla::testing::playNextWakADie(4);
        table->book(QStringLiteral("Wak-A-Die"));
        QCOMPARE(state().Players[1].Score, std::int16_t(20));
        // A new game of the same run: Ann's own round counts, not the average of 15.
        seat({QStringLiteral("Ann"), QStringLiteral("Bob")}, {});
        askCoach();
        QCOMPARE(view->Message_Board->caption(), shakeAdvice(engine().expected(AllRows) + 10 - 25));
    }

    void theCoachAnswersWithoutATableOutsideAPersonsTurn()
    {
        askCoach();
        QCOMPARE(view->Message_Board->caption(), QStringLiteral("Coach: start a game first, then ask me."));
        QVERIFY(!form->loadedStrategy());
    }

    void aComputerRemovedFromTheListLeavesNoComputerSeat()
    {
        table->newGame([&](ui::WhosPlayingView *dialog) {
            pickComputer(dialog, Level::Best);
            dialog->CurrentPlayers->setCurrentRow(0);
            QTest::keyClick(dialog->CurrentPlayers, Qt::Key_Delete);
            // Typed back in by hand, the name is a person's.
            Table::type(dialog, QStringLiteral("Computer (best)"));
            QTest::mouseClick(dialog->AddPlayer, Qt::LeftButton);
            QTest::mouseClick(dialog->Accept, Qt::LeftButton);
        });
        QCOMPARE(state().NumPlayers, std::int16_t(1));
        QVERIFY(!form->game().computerLevel(0));
        QTest::qWait(20);
        QCOMPARE(platform->sounds.size(), 0);
    }
};

QTEST_MAIN(ComputerTest)
#include "tst_computer.moc"
