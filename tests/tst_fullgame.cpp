// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

// Whole games through the real widgets: every booking from the first shake to the winner's box,
// and one booking per turn however often End Turn is pressed.

#include "rules/GameState.h"
#include "windows/frmPopQuiz.h"
#include "windows/frmWakDice.h"
#include "windows/MainForm.h"
#include "support/GuiTest.h"
#include "support/GameTable.h"
#include "scripted/ScriptedPlatform.h"
#include "support/Table.h"
#include "views/MainFormView.h"
#include "views/controls/Controls.h"

#include <QDialog>
#include <QPushButton>
#include <QTest>

using namespace rolla;
using rolla::testing::padded;
using rolla::testing::ScriptedPlatform;
using rolla::testing::Table;

namespace {

// One turn of a scripted game: what is booked, with which dice, and the total it leaves.
struct Turn {
    QString category;
    QList<int> dice; // empty for the bonus rounds
    int hits = 0;    // Wak-A-Die dice hit, or Pop Quiz answers right
    int total = 0;   // the player's total after the booking
};

} // namespace

class FullGameTest : public QObject, rolla::testing::TableTest {
    Q_OBJECT

    void playTurn(const Turn &turn)
    {
        if (turn.dice.isEmpty())
            table->shake();
        else
            table->shakeTo({turn.dice[0], turn.dice[1], turn.dice[2], turn.dice[3], turn.dice[4]});
        if (turn.category == QStringLiteral("Wak-A-Die"))
            rolla::testing::playNextWakADie(turn.hits);
        else if (turn.category == QStringLiteral("Pop Quiz"))
            rolla::testing::playNextPopQuiz(turn.hits);
        table->book(turn.category);
    }

private slots:
    void initTestCase() { rolla::testing::prepareApplication(); }

    void init()
    {
        QVERIFY(openTable());
        QVERIFY(fixture->folder.write(QStringLiteral("Questions.Txt"), rolla::testing::ThreeQuestions));
    }

    void cleanup() { closeTable(); }

    void aTwoPlayerGameRunsFromTheFirstShakeToTheWinner()
    {
        const QList<Turn> ann = {
            {"Ones", {1, 1, 1, 2, 3}, 0, 3},
            {"Twos", {2, 2, 2, 2, 1}, 0, 11},
            {"Threes", {3, 3, 3, 1, 1}, 0, 20},
            {"Fours", {4, 4, 1, 1, 1}, 0, 28},
            {"Fives", {5, 5, 5, 5, 5}, 0, 53},
            {"Sixes", {6, 6, 6, 1, 1}, 0, 71},
            {"Three-Of-A-Kind", {6, 6, 6, 2, 1}, 0, 92},
            {"Four-Of-A-Kind", {4, 4, 4, 4, 2}, 0, 110},
            {"Full House", {3, 3, 3, 2, 2}, 0, 135},
            {"Wak-A-Die", {}, 2, 145},
            {"Pop Quiz", {}, 2, 155},
            {"Rolla", {5, 5, 5, 5, 5}, 0, 155},
            {"Chance", {1, 2, 3, 4, 5}, 0, 170},
        };
        // Bob's failed tests leave two categories open for a second try, so his card takes
        // fifteen turns; once Ann's card is full, the turn passes her over.
        const QList<Turn> bob = {
            {"Ones", {1, 2, 3, 4, 5}, 0, 1},
            {"Twos", {2, 3, 4, 5, 6}, 0, 3},
            {"Threes", {1, 1, 1, 1, 1}, 0, 3},
            {"Fours", {4, 4, 4, 4, 4}, 0, 23},
            {"Fives", {5, 1, 1, 1, 1}, 0, 28},
            {"Sixes", {6, 6, 1, 1, 1}, 0, 40},
            {"Three-Of-A-Kind", {1, 2, 3, 4, 6}, 0, 40},
            {"Three-Of-A-Kind", {2, 2, 2, 5, 6}, 0, 57},
            {"Four-Of-A-Kind", {1, 2, 3, 4, 6}, 0, 57},
            {"Four-Of-A-Kind", {6, 6, 6, 6, 6}, 0, 87},
            {"Full House", {1, 1, 2, 2, 3}, 0, 87},
            {"Wak-A-Die", {}, 0, 87},
            {"Pop Quiz", {}, 3, 102},
            {"Rolla", {5, 5, 5, 5, 4}, 0, 102},
            {"Chance", {6, 6, 6, 6, 6}, 0, 132},
        };

        table->startGame({QStringLiteral("Bob"), QStringLiteral("Ann")});
        QCOMPARE(view->Message_Board->caption(), padded(QStringLiteral("Ann")));

        qsizetype nextAnn = 0, nextBob = 0;
        while (nextAnn < ann.size() || nextBob < bob.size()) {
            const bool annsTurn = form->game().current() == 0;
            QVERIFY2(annsTurn ? nextAnn < ann.size() : nextBob < bob.size(), "a full card got a turn");
            const Turn &turn = annsTurn ? ann[nextAnn++] : bob[nextBob++];
            const int player = form->game().current();
            QString shownDuringWait;
            platform->onWait = [&] { shownDuringWait = view->ScrBoard->caption(); };
            playTurn(turn);
            platform->onWait = nullptr;
            // The turn's last wait is the booking's: the new total stays up two seconds.
            QVERIFY(!platform->waitLengths.isEmpty());
            QVERIFY2(qAbs(platform->waitLengths.last() - 2.0) < 1e-6,
                     qPrintable(QString::number(platform->waitLengths.last())));
            QCOMPARE(int(state().Players[player].Score), turn.total);
            QCOMPARE(shownDuringWait, QString::number(turn.total)); // the booking player's total, for two seconds
            if (state().GameOn == 0)
                break;
            // The next player's turn is prepared.
            const PlayerRecord &next = state().Players[form->game().current()];
            QCOMPARE(view->ScrBoard->caption(), QString::number(next.Score));
            QCOMPARE(view->Message_Board->caption(),
                     next.Name == padded("Ann").toStdU16String() ? padded(QStringLiteral("Ann"))
                                                                 : padded(QStringLiteral("Bob")));
            QCOMPARE(state().Turn.RollsLeft, std::int16_t(3));
            QVERIFY(!view->Scoring->isEnabled());
        }
        QCOMPARE(nextAnn, ann.size());
        QCOMPARE(nextBob, bob.size());

        QCOMPARE(state().GameOn, std::int16_t(0));
        const rolla::testing::ShownBox &winner = platform->boxes.last();
        QCOMPARE(winner.text, QStringLiteral("Ann wins! Haha, sweet victory!"));
        QCOMPARE(winner.caption, QStringLiteral("We have a wiener! Uh, winner!"));
        QCOMPARE(winner.flags, 16);
        // Ann's one wrong quiz answer and the winner: nothing else spoke up.
        QCOMPARE(platform->boxes.size(), 2);
        QCOMPARE(platform->boxes[0].caption, QStringLiteral("WRONG!"));
        QCOMPARE(platform->beeps, 2);
        QVERIFY(table->offered().isEmpty());
        for (ui::PictureBox *die : view->Die)
            QVERIFY(die->isVisible()); // the flicker left every die shown
        // The game is over: the cup jokes again.
        table->shake();
        QCOMPARE(platform->boxes.last().caption, QStringLiteral("Cheater."));
    }

    void endTurnPressedAgainDuringTheWaitBooksOnce_data()
    {
        QTest::addColumn<bool>("byKeyboard");
        QTest::newRow("click") << false;
        QTest::newRow("Alt+N") << true;
    }

    void endTurnPressedAgainDuringTheWaitBooksOnce()
    {
        QFETCH(bool, byKeyboard);
        table->startGame({QStringLiteral("Ann"), QStringLiteral("Bob")});
        table->shakeTo({2, 3, 4, 5, 6});
        int presses = 0;
        platform->onWait = [&] {
            if (presses++ > 0)
                return;
            if (byKeyboard) {
                QTest::keyClick(view, Qt::Key_N, Qt::AltModifier);
                QTest::qWait(200); // the button's access key clicks after a short animation
            } else {
                table->pressEndTurn();
                table->shake();
            }
        };
        table->book(QStringLiteral("Chance"));
        QCOMPARE(state().Players[0].Score, std::int16_t(20));
        QCOMPARE(form->game().current(), 1); // the turn changed once
        QCOMPARE(state().Players[1].Score, std::int16_t(0));
        QCOMPARE(state().Turn.RollsLeft, std::int16_t(3));
        QVERIFY(platform->boxes.isEmpty());
    }
};

QTEST_MAIN(FullGameTest)
#include "tst_fullgame.moc"
