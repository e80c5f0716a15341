// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

// The life of a game through the real main window: Game, New with the roster dialog, the turn
// passing from player to player, Stop, and the end of the game with its winner.

#include "rules/GameState.h"
#include "windows/MainForm.h"
#include "windows/frmWhosPlaying.h"
#include "support/GuiTest.h"
#include "support/GameTable.h"
#include "scripted/ScriptedPlatform.h"
#include "support/Table.h"
#include "views/MainFormView.h"
#include "views/controls/Controls.h"
#include "views/controls/Lists.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace rolla;
using rolla::testing::allCategories;
using rolla::testing::padded;
using rolla::testing::ScriptedPlatform;
using rolla::testing::Table;

namespace {

// Closes the whole card by setting the flags directly and leaves Score alone, so a test can set up
// the end of a game without playing it and choose the totals itself.
void useEveryCategory(PlayerRecord &player)
{
    for (Category c : AllCategories)
        player.used(c) = True;
}

// What the table shows and the game state holds, to compare before and after.
struct Snapshot {
    std::int16_t currentPlayer = 0;
    std::int16_t numPlayers = 0;
    std::int16_t gameOn = 0;
    std::int16_t rollsLeft = 0;
    QList<int> scores;
    // Holds one entry per category for each record, record after record, so a flag that changes
    // for another player shows up too.
    QList<int> usedFlags;
    // Holds two entries per die, its value and then its held flag: die 1 fills places 2 and 3.
    QList<int> dice;
    QList<bool> holdsShown;
    QStringList scoring;
    QString scoringText;
    bool scoringEnabled = false;
    QString board;
    QString score;
    QString rolls;

    // The defaulted comparison takes in every member, so a field added here is compared without
    // further work, but snapshot() has to fill it or both sides just hold its default.
    bool operator==(const Snapshot &) const = default;
};

} // namespace

// QObject has to stay the first base, as moc requires. TableTest supplies the open table that the
// tests reach through form, view, table, platform and state().
class GameCycleTest : public QObject, rolla::testing::TableTest {
    Q_OBJECT

    Snapshot snapshot() const
    {
        const GameState &g = state();
        Snapshot s;
        s.currentPlayer = form->game().current();
        s.numPlayers = g.NumPlayers;
        s.gameOn = g.GameOn;
        s.rollsLeft = g.Turn.RollsLeft;
        // Walks all the records and not just the first NumPlayers, because there can be one more
        // record than there are players; a stray write to that one is caught as well.
        for (const PlayerRecord &p : g.Players) {
            s.scores << p.Score;
            for (Category c : AllCategories)
                s.usedFlags << p.used(c);
        }
        for (int i = 0; i < DiceCount; ++i) {
            s.dice << g.Dice[i].Value << g.Dice[i].Held;
            // isVisible() is true only while the window around the mark is shown too, so snapshots
            // are comparable only if the main window is shown for both.
            s.holdsShown << view->Hold[i]->isVisible();
        }
        for (int i = 0; i < view->Scoring->count(); ++i)
            s.scoring << view->Scoring->itemText(i);
        s.scoringText = view->Scoring->Text();
        s.scoringEnabled = view->Scoring->isEnabled();
        s.board = view->Message_Board->caption();
        s.score = view->ScrBoard->caption();
        s.rolls = view->Rolls->caption();
        return s;
    }

    QStringList scoringEntries() const { return table->offered(); }
    // Static because it needs nothing but the dialog it types into; the neighbouring helpers go
    // through the open table.
    static void type(ui::WhosPlayingView *dialog, const QString &text) { Table::type(dialog, text); }
    void newGame(const std::function<void(ui::WhosPlayingView *)> &inDialog) { table->newGame(inDialog); }
    void startGame(const QStringList &names) { table->startGame(names); }
    void shake() { table->shake(); }
    void book(const QString &category) { table->book(category); }
    // A failed QVERIFY in a helper returns from the helper only. The test is marked as failed, but
    // its body runs on with no category chosen.
    void chooseCategory(const QString &category) { QVERIFY(table->choose(category)); }

    // Holds only between the start of a game and its first shake, since a shake enables the list
    // and uses up one of the three rolls. Takes the name without padding and pads it itself, as
    // the board shows padded names.
    void verifyFreshFirstTurn(const QString &firstName)
    {
        QCOMPARE(form->game().current(), 0);
        QCOMPARE(view->ScrBoard->caption(), QStringLiteral("0"));
        QCOMPARE(view->Message_Board->caption(), padded(firstName));
        QCOMPARE(scoringEntries(), allCategories());
        QVERIFY(!view->Scoring->isEnabled());
        QCOMPARE(state().Turn.RollsLeft, std::int16_t(3));
        for (int i = 0; i < DiceCount; ++i) {
            QCOMPARE(state().Dice[i].Held, False);
            // isHidden() asks for the mark's own state, so this does not pass merely because the
            // window around it is not shown.
            QVERIFY(view->Hold[i]->isHidden());
        }
        QVERIFY(!view->IntroTimer->isEnabled());
    }

private slots:
    void initTestCase() { rolla::testing::prepareApplication(); }

    // Runs before each test and each data row, so no game carries over from one to the next. If
    // the table fails to open, Qt Test skips the test function itself.
    void init() { QVERIFY(openTable()); }

    void cleanup() { closeTable(); }

    void onePlayerTakesEveryTurnUntilTheLastCategoryIsUsed()
    {
        startGame({QStringLiteral("Ann")});
        QCOMPARE(state().NumPlayers, std::int16_t(1));
        QCOMPARE(state().GameOn, std::int16_t(1));
        verifyFreshFirstTurn(QStringLiteral("Ann"));

        shake();
        QVERIFY(view->Scoring->isEnabled());
        book(QStringLiteral("Chance"));
        // The shake names no dice, so the expected total is added up from the dice on the table:
        // Chance scores the sum of all five.
        int total = 0;
        for (const DieRecord &die : state().Dice)
            total += die.Value;
        QCOMPARE(state().Players[0].ChanceUsed, True);
        QCOMPARE(state().Players[0].Score, std::int16_t(total));
        QCOMPARE(form->game().current(), 0);
        QCOMPARE(view->ScrBoard->caption(), QString::number(total));
        QVERIFY(!scoringEntries().contains(QStringLiteral("Chance")));
        QCOMPARE(scoringEntries().size(), 12);

        // The other twelve, one change of turn each; the game ends at the last one.
        for (int n = 0; n < CategoryCount - 1; ++n) {
            // Checked before each change of turn, so a winner announced while a category is still
            // open fails here and not only in the count after the loop.
            QVERIFY(platform->boxes.isEmpty());
            // The loop takes the first twelve entries of AllCategories, which fills the card only
            // if Chance, booked above, is the last entry.
            state().Players[0].used(AllCategories[n]) = True;
            form->NextPlayer();
            // With one player the turn comes back to player 0 each time, the final change of turn
            // included.
            QCOMPARE(form->game().current(), 0);
            QCOMPARE(view->Message_Board->caption(), padded(QStringLiteral("Ann")));
        }
        QCOMPARE(platform->boxes.size(), 1);
        QCOMPARE(platform->boxes.first().text, QStringLiteral("Ann wins! Haha, sweet victory!"));
        QCOMPARE(state().GameOn, std::int16_t(0));
        QCOMPARE(view->Scoring->count(), 0);
        QVERIFY(!view->Scoring->isEnabled());
    }

    void threePlayersTakeTheirTurnsInAlphabeticalOrder()
    {
        startGame({QStringLiteral("Cid"), QStringLiteral("Ann"), QStringLiteral("Bob")});
        QCOMPARE(state().NumPlayers, std::int16_t(3));
        // Names are stored padded, so the expected name has to be padded before the two can be
        // equal.
        QCOMPARE(QString::fromStdU16String(state().Players[0].Name), padded(QStringLiteral("Ann")));
        QCOMPARE(QString::fromStdU16String(state().Players[1].Name), padded(QStringLiteral("Bob")));
        QCOMPARE(QString::fromStdU16String(state().Players[2].Name), padded(QStringLiteral("Cid")));
        verifyFreshFirstTurn(QStringLiteral("Ann"));

        shake();
        book(QStringLiteral("Chance"));
        // Kept for the end of the test, where the board must show this total again once the turn
        // has come round to Ann.
        const std::int16_t annScore = state().Players[0].Score;
        QCOMPARE(form->game().current(), 1);
        QCOMPARE(view->Message_Board->caption(), padded(QStringLiteral("Bob")));
        QCOMPARE(view->ScrBoard->caption(), QStringLiteral("0"));
        QCOMPARE(scoringEntries(), allCategories());
        QCOMPARE(state().Turn.RollsLeft, std::int16_t(3));

        // Bob is up after Ann's booking, so four changes of turn give Cid, Ann, Bob and Cid. They
        // pass the end of the row once and stop at player 2, from where one more leads back to
        // Ann.
        const QStringList order{"Cid", "Ann", "Bob", "Cid"};
        for (const QString &next : order) {
            form->NextPlayer();
            QCOMPARE(view->Message_Board->caption(), padded(next));
        }
        QCOMPARE(form->game().current(), 2);
        form->NextPlayer();
        QCOMPARE(form->game().current(), 0);
        QCOMPARE(view->ScrBoard->caption(), QString::number(annScore));
        QVERIFY(!scoringEntries().contains(QStringLiteral("Chance")));
        QVERIFY(platform->boxes.isEmpty());
    }

    void theWinnerIsAnnouncedAfterTheLastPlayersLastBookingWithTheFirstPlayerUp()
    {
        startGame({QStringLiteral("Ann"), QStringLiteral("Bob"), QStringLiteral("Cid")});
        for (PlayerRecord &p : state().Players)
            useEveryCategory(p);
        state().Players[1].Score = 30;
        // With the last player up, NextPlayer has to go round to player 0 before it finds every
        // card full.
        form->game().setCurrent(2);
        QString boardDuringTheBox;
        // Reads the board while the box is up. A look after NextPlayer returns could not tell
        // whether the turn moved before or after the announcement.
        platform->onBox = [&](const rolla::testing::ShownBox &) { boardDuringTheBox = view->Message_Board->caption(); };
        form->NextPlayer();
        QCOMPARE(platform->boxes.size(), 1);
        QCOMPARE(boardDuringTheBox, padded(QStringLiteral("Ann")));
        QCOMPARE(platform->boxes.first().text, QStringLiteral("Bob wins! Haha, sweet victory!"));
        // The score shown is that of Ann, who is up, and not the winner's 30.
        QCOMPARE(view->ScrBoard->caption(), QStringLiteral("0"));
        QCOMPARE(view->Scoring->count(), 0);
        QVERIFY(!view->Scoring->isEnabled());
        QCOMPARE(state().GameOn, std::int16_t(0));
        QVERIFY(!view->IntroTimer->isEnabled());
    }

    void theHighestTotalWinsAndTheFirstOfEqualTotals_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<int>>("scores");
        // True calls CheckForWinner alone; false reaches it through a change of turn.
        QTest::addColumn<bool>("direct");
        QTest::addColumn<QString>("winner");
        const QStringList two{"Ann", "Bob"};
        // The totals differ in their number of digits: compared as text, 95 would beat 123 and Ann
        // would win.
        QTest::newRow("95 and 123") << two << QList<int>{95, 123} << false << "Bob";
        QTest::newRow("123 and 95") << two << QList<int>{123, 95} << false << "Ann";
        QTest::newRow("150 and 150") << two << QList<int>{150, 150} << false << "Ann";
        QTest::newRow("nothing scored") << two << QList<int>{0, 0} << false << "Ann";
        // Bob and Cid tie at 99 behind Ann's 10. The first of the best must win, which is neither
        // the first player nor the last of the equals.
        QTest::newRow("equal best behind the first")
            << QStringList{"Ann", "Bob", "Cid"} << QList<int>{10, 99, 99} << false << "Bob";
        QTest::newRow("the test on its own") << two << QList<int>{95, 123} << true << "Bob";
        // The padding after the name must not reach the box, while the blank inside the name must
        // stay.
        QTest::newRow("a name with blanks inside") << QStringList{"Mary Ann"} << QList<int>{7} << true << "Mary Ann";
    }

    void theHighestTotalWinsAndTheFirstOfEqualTotals()
    {
        QFETCH(QStringList, names);
        QFETCH(QList<int>, scores);
        QFETCH(bool, direct);
        QFETCH(QString, winner);
        // A game sorts its players by name, so each row lists its names in alphabetical order;
        // otherwise scores[i] would go to the wrong player.
        startGame(names);
        for (qsizetype i = 0; i < scores.size(); ++i) {
            // Closes the cards of the real players only. With two names there is a third record
            // whose categories stay open, and it must not keep the game going.
            useEveryCategory(state().Players[std::size_t(i)]);
            state().Players[std::size_t(i)].Score = std::int16_t(scores[i]);
        }
        form->game().setCurrent(int(names.size() - 1));
        if (direct)
            form->CheckForWinner();
        else
            form->NextPlayer();
        QCOMPARE(platform->boxes.size(), 1);
        const rolla::testing::ShownBox &box = platform->boxes.first();
        QCOMPARE(box.text, winner + QStringLiteral(" wins! Haha, sweet victory!"));
        QCOMPARE(box.caption, QStringLiteral("We have a wiener! Uh, winner!"));
        QCOMPARE(box.flags, 16);
        QCOMPARE(state().GameOn, std::int16_t(0));
        // The records stay until the next game.
        QCOMPARE(state().Players[0].Score, std::int16_t(scores[0]));
    }

    void theGameGoesOnWhileAnyCategoryIsOpen_data()
    {
        QTest::addColumn<int>("player");
        QTest::addColumn<int>("category");
        QTest::addColumn<int>("flag");
        QTest::newRow("first player's first") << 0 << 0 << 0;
        // Player 1 and the last category are the very end of the search, so a search that stops
        // one short would announce a winner here.
        QTest::newRow("last player's last") << 1 << CategoryCount - 1 << 0;
        // Only the value True counts as used. A flag of 1 is not True, so the game must go on.
        QTest::newRow("a flag neither used nor open") << 1 << 5 << 1;
    }

    void theGameGoesOnWhileAnyCategoryIsOpen()
    {
        QFETCH(int, player);
        QFETCH(int, category);
        QFETCH(int, flag);
        startGame({QStringLiteral("Ann"), QStringLiteral("Bob")});
        for (PlayerRecord &p : state().Players)
            useEveryCategory(p);
        // Overwrites a single flag after all were set, so this one entry alone decides whether the
        // game is over.
        state().Players[std::size_t(player)].used(AllCategories[category]) = std::int16_t(flag);
        form->CheckForWinner();
        QVERIFY(platform->boxes.isEmpty());
        QCOMPARE(state().GameOn, std::int16_t(1));
    }

    void aPlayerWithAFullCardIsPassedOverAndTheGameStillEnds()
    {
        startGame({QStringLiteral("Ann"), QStringLiteral("Bob"), QStringLiteral("Cid")});
        GameState &g = state();
        for (PlayerRecord &p : g.Players)
            useEveryCategory(p);
        // Bob and Cid keep one open category each and Ann none, so two bookings are left and Ann
        // must not get a turn between them.
        g.Players[1].ChanceUsed = False;
        g.Players[2].ChanceUsed = False;
        form->game().setCurrent(2);
        // Cid's turn passes; Ann has nothing left to book, so Bob is up.
        form->NextPlayer();
        QCOMPARE(form->game().current(), 1);
        QCOMPARE(view->Message_Board->caption(), padded(QStringLiteral("Bob")));
        QCOMPARE(scoringEntries(), QStringList{"Chance"});

        shake();
        book(QStringLiteral("Chance"));
        QCOMPARE(g.Players[1].ChanceUsed, True);
        QCOMPARE(form->game().current(), 2);
        QCOMPARE(scoringEntries(), QStringList{"Chance"});
        QVERIFY(platform->boxes.isEmpty());

        shake();
        book(QStringLiteral("Chance"));
        QCOMPARE(platform->boxes.size(), 1);
        // The dice of both shakes are left to chance, so either Bob or Cid may win; only the end
        // of the sentence is certain.
        QVERIFY(platform->boxes.first().text.endsWith(QStringLiteral(" wins! Haha, sweet victory!")));
        QCOMPARE(g.GameOn, std::int16_t(0));
        QCOMPARE(view->Scoring->count(), 0);
        QVERIFY(!view->Scoring->isEnabled());
    }

    void everyShowingOfTheRosterTakesTypingInTheNameField()
    {
        // Typed at once, with no click, replacing the field's text.
        const QStringList names{QStringLiteral("Ann"), QStringLiteral("Bob"), QStringLiteral("Cid")};
        for (const QString &name : names) {
            QStringList listed;
            // The function runs while the dialog is open and has to close it. The list is copied
            // before Cancel, and each showing must list its own name alone, with nothing left from
            // the one before.
            newGame([&](ui::WhosPlayingView *dialog) {
                // The keys go to the control that takes the focus when the window is shown.
                QTest::keyClicks(dialog->focusWidget(), name);
                QTest::mouseClick(dialog->AddPlayer, Qt::LeftButton);
                for (int i = 0; i < dialog->CurrentPlayers->ListCount(); ++i)
                    listed << dialog->CurrentPlayers->List(i);
                QTest::mouseClick(dialog->Cancel, Qt::LeftButton);
            });
            QCOMPARE(listed, QStringList{name});
        }
    }

    void newWhileAGameRunsChangesNothingUnlessAcceptedWithPlayers_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::newRow("cancel") << "cancel";
        QTest::newRow("esc") << "esc";
        QTest::newRow("accept with nobody") << "accept";
        QTest::newRow("close box") << "close";
    }

    void newWhileAGameRunsChangesNothingUnlessAcceptedWithPlayers()
    {
        QFETCH(QString, ending);
        startGame({QStringLiteral("Ann"), QStringLiteral("Bob")});
        shake();
        book(QStringLiteral("Chance"));
        shake();
        // Holds a die, so the snapshot covers a turn in progress: Ann has booked, and Bob has
        // shaken once and has a mark showing.
        rolla::testing::clickThroughWindow(view->Die[1], QPoint(16, 16));
        const Snapshot before = snapshot();
        QCOMPARE(before.currentPlayer, std::int16_t(1));
        newGame([&](ui::WhosPlayingView *dialog) {
            // Zed is added before every ending, so a roster that reached the game without being
            // accepted would change the snapshot.
            type(dialog, QStringLiteral("Zed"));
            QTest::mouseClick(dialog->AddPlayer, Qt::LeftButton);
            if (ending == QLatin1String("cancel")) {
                QTest::mouseClick(dialog->Cancel, Qt::LeftButton);
            } else if (ending == QLatin1String("esc")) {
                QTest::keyClick(dialog->AvailablePlayers, Qt::Key_Escape);
            } else if (ending == QLatin1String("accept")) {
                // Zed is selected and deleted again, so Accept is pressed with an empty list. The
                // click goes to the viewport, because visualItemRect gives its place in viewport
                // coordinates.
                ui::ListBox *list = dialog->CurrentPlayers;
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
                QTest::keyClick(list, Qt::Key_Delete);
                QTest::mouseClick(dialog->Accept, Qt::LeftButton);
            } else {
                dialog->close();
            }
        });
        QCOMPARE(snapshot(), before);
        QVERIFY(platform->boxes.isEmpty());
        // The game goes on: the current player can still shake.
        shake();
        // Bob had 2 rolls left after his first shake, so 1 is left now; a turn that had been
        // started afresh would show 2.
        QCOMPARE(state().Turn.RollsLeft, std::int16_t(before.rollsLeft - 1));
    }

    void newAcceptedWhileAGameRunsReplacesItWithAFreshGame()
    {
        startGame({QStringLiteral("Ann"), QStringLiteral("Bob")});
        shake();
        book(QStringLiteral("Chance"));
        shake();
        // A held die and a chosen but unbooked category are the leftovers that the new game has to
        // clear away.
        rolla::testing::clickThroughWindow(view->Die[3], QPoint(16, 16));
        chooseCategory(QStringLiteral("Fives"));
        startGame({QStringLiteral("Dee"), QStringLiteral("Cid")});
        QCOMPARE(state().NumPlayers, std::int16_t(2));
        QCOMPARE(state().GameOn, std::int16_t(1));
        // Two players, three records: the loop below checks the extra one too.
        QCOMPARE(state().Players.size(), std::size_t(3));
        for (const PlayerRecord &p : state().Players) {
            QCOMPARE(p.Score, std::int16_t(0));
            for (Category c : AllCategories)
                QCOMPARE(p.used(c), False);
        }
        verifyFreshFirstTurn(QStringLiteral("Cid"));
        // The category chosen in the old game is offered again, neither missing nor listed twice.
        QCOMPARE(scoringEntries().count(QStringLiteral("Fives")), 1);
        shake();
        QVERIFY(view->Scoring->isEnabled());
    }

    void newAcceptedDuringAShakeEndsTheShakeAndKeepsItsOwnFirstTurn()
    {
        // The interrupted shake must stop where it is: going on would count a shake against the
        // new game's first turn and put its own words on the board.
        startGame({QStringLiteral("Ann")});
        const QString rollsBefore = view->Rolls->caption();
        int waits = 0;
        // Starts Bob's game from inside the shake, at its third wait. The count moves past 3, so
        // waits that follow cannot start another game. With fewer than three waits Bob's game
        // would never start, and the check of the board would fail.
        platform->onWait = [&] {
            if (++waits == 3)
                startGame({QStringLiteral("Bob")});
        };
        shake();
        platform->onWait = nullptr;
        QCOMPARE(state().NumPlayers, std::int16_t(1));
        verifyFreshFirstTurn(QStringLiteral("Bob"));
        QCOMPARE(view->Rolls->caption(), rollsBefore); // no shake was counted
    }

    void stopMidTurnChangesNothingButGameOn()
    {
        startGame({QStringLiteral("Ann"), QStringLiteral("Bob")});
        shake();
        rolla::testing::clickThroughWindow(view->Die[0], QPoint(16, 16));
        shake();
        chooseCategory(QStringLiteral("Full House"));
        // The expected picture is the present one with gameOn alone changed, so anything else that
        // Stop touches makes the comparison fail.
        Snapshot expected = snapshot();
        expected.gameOn = 0;
        rolla::testing::choose(view->mnuStop);
        QCOMPARE(snapshot(), expected);
        // Stopping a running game must not count as a joke.
        QCOMPARE(form->StopJokeCount, 0);
        QVERIFY(platform->boxes.isEmpty());
        // Two of the three rolls are used, and Stop gives none of them back.
        QCOMPARE(state().Turn.RollsLeft, std::int16_t(1));
        QVERIFY(view->Hold[0]->isVisible());

        // A new game after that starts clean.
        startGame({QStringLiteral("Ann"), QStringLiteral("Bob")});
        verifyFreshFirstTurn(QStringLiteral("Ann"));
        QCOMPARE(scoringEntries().count(QStringLiteral("Full House")), 1);
        shake();
        QVERIFY(view->Scoring->isEnabled());
        QCOMPARE(state().Turn.RollsLeft, std::int16_t(2));
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(GameCycleTest)
#include "tst_gamecycle.moc"
