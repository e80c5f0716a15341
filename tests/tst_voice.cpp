// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

// The game's voice: the joke ladders, the idle message board, the sound switch, leaving and About.

#include "rules/GameState.h"
#include "windows/MainForm.h"
#include "support/GuiTest.h"
#include "windows/frmWhosPlaying.h"
#include "support/GameTable.h"
#include "scripted/ScriptedPlatform.h"
#include "support/Table.h"
#include "views/AboutForm.h"
#include "views/MainFormView.h"
#include "views/MessageBoard.h"
#include "views/controls/Controls.h"

#include <QDialog>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

using namespace rolla;
using rolla::testing::ScriptedPlatform;
using rolla::testing::ShownBox;
using rolla::testing::Table;

namespace {
// Captions and texts in the order the boxes appear, not one entry per press. Twelve boxes belong
// to ten presses: the first nine presses bring up entries 0 to 10, so some of them show more than
// one box, and the tenth brings up entry 11. The first three presses show one box each, which is
// why other tests may use entries 1 and 2 as the second and third press.
const QList<QPair<QString, QString>> StopSteps = {
    {"Idiot.", "U can't stop a game if u don't start one. Stupid user."},
    {"Buttmunch.", "No, really, U can't stop a game if u don't start one."},
    {"Stupid pain in the pancreas...",
     "Let me attempt to get this through your thick skull: YOU CAN'T STOP DOING SOMETHING BEFORE YOU START!!!"},
    {"&$#^%$-up, Donkey-^$&#*!", "So now you laugh? That's it, I'm not talking to you any more."},
    {"", "Excuse me, operating system, please tell that ugly person at the terminal that I'm not talking to him."},
    {"Windows 95 system error", "He's not talking to you."},
    {"Uh-oh, he's pissed!", "Okay, I TRIED to be nice!!! That's it! Your getting a virus now!!!"},
    {"Fatal system error! Fire the proton torpedos!",
     "It was found that you have the NYB virus. Unfortunately, there's nothing we can do about it because your "
     "system is getting mad and could care less that it's sick. Oh well, as long as we got the $80 you paid for "
     "this program... :)"},
    {"What do you want NOW?", "YOU HAVE A VIRUS! WHAT MORE DO YOU WANT?!?!?"},
    {"Go away.", "Leave me alone."},
    {"Are you hard of hearing?", "I said LEAVE ME ALONE!"},
    {"Need assistance?", "I'm going to help you now."},
};

// Ten entries, one for each click. The last one repeats on every further click, and the click
// counter stops at 9, the index of that entry.
const QList<QPair<QString, QString>> ShakerSteps = {
    {"Cheater.", "No practice rolls allowed!"},
    {"Ignoramus.", "What did I just tell you?"},
    {"Stupid pain in the gall bladder...", "I'm getting pissed now..."},
    {"WILL YOU STOP?!?!?!?", "DON'T TOUCH ME!"},
    {"Hey, not here, not now...", "I said don't touch. Besides, what would your spouse/girlfriend/clendar girl say?"},
    {"Ugh...", "Stay away! Or else I'll post this on the internet for everyone to see!"},
    {"Well, since you came this far...",
     "Ok, so you don't listen. But since you took the time to click this, I'll give you a secret code if you keep "
     "clicking..."},
    {"Almost there...", "Just 2 more clicks!"},
    {"Yes! You're gonna cheat!", "Next click..."},
    {"Yes mother...", "Yeah, right. If I let you cheat, I have to let everyone else cheat. Now, is that fair?"},
};

// Reduces the recorded boxes to caption and text so that they compare directly with the ladders.
// The flags are dropped here, so a test that cares about them checks them separately. Passing a
// count taken earlier as from leaves only the boxes shown since then; if from equals the size, the
// result is empty.
QList<QPair<QString, QString>> shown(const QList<ShownBox> &boxes, qsizetype from = 0)
{
    QList<QPair<QString, QString>> out;
    for (qsizetype i = from; i < boxes.size(); ++i)
        out.append({boxes[i].caption, boxes[i].text});
    return out;
}
} // namespace

// Drives the real window with menu choices, clicks and hand-made timer ticks, then reads the
// outcome from the view, the form's joke counters, the game state and what the scripted platform
// recorded: boxes, sounds, random draws and exits. The table is opened and closed around each
// test, so counters and boxes start fresh. A dialog handler has to be set before the action that
// opens the dialog, because that action does not return until the dialog is gone. QObject stays
// the first base, as moc requires.
class VoiceTest : public QObject, rolla::testing::TableTest {
    Q_OBJECT

    void stop() { rolla::testing::choose(view->mnuStop); }
    void clickShaker() { rolla::testing::clickThroughWindow(view->Shaker, QPoint(140, 200)); }
    // A Game, New that the player cancels, from inside the roster dialog.
    void cancelNextNewGame()
    {
        // Set this up before the press that opens the roster; it answers one dialog only, so a
        // test that opens the roster twice needs it twice.
        rolla::testing::onNextModal([](QDialog *dialog) {
            QTest::mouseClick(qobject_cast<ui::WhosPlayingView *>(dialog)->Cancel, Qt::LeftButton);
        });
    }
    // A Game, New where Ann is seated and accepted.
    void acceptAnnInNextNewGame()
    {
        // The name has to be typed before AddPlayer is clicked, and the player added before
        // Accept, since Accept starts the game with whoever is seated.
        rolla::testing::onNextModal([](QDialog *dialog) {
            auto *roster = qobject_cast<ui::WhosPlayingView *>(dialog);
            Table::type(roster, QStringLiteral("Ann"));
            QTest::mouseClick(roster->AddPlayer, Qt::LeftButton);
            QTest::mouseClick(roster->Accept, Qt::LeftButton);
        });
    }

private slots:
    void initTestCase() { rolla::testing::prepareApplication(); }

    // Qt Test runs this before every test function and every data row, so each row of the tables
    // below also gets its own table. When the check fails, the test body is not run.
    void init() { QVERIFY(openTable()); }

    // Runs after a failed test as well, so a table left in the middle of a game does not reach the
    // next test.
    void cleanup() { closeTable(); }

    void stopWithoutAGameClimbsItsLadder()
    {
        // Nine presses must give eleven boxes, everything but the last entry. Comparing whole
        // lists checks number, order and wording at once.
        for (int press = 0; press < 9; ++press)
            stop();
        QCOMPARE(shown(platform->boxes), StopSteps.mid(0, StopSteps.size() - 1));
        for (const ShownBox &box : platform->boxes)
            QCOMPARE(box.flags, 64);
        QCOMPARE(form->StopJokeCount, 9);
        // The tenth and every later press shows the last step and opens a new game each time.
        for (int press = 0; press < 2; ++press) {
            // Marks where this press begins, so that the comparison below sees only its own box.
            // The expected list has one element, so a second box would fail as well.
            const qsizetype before = platform->boxes.size();
            bool rosterShown = false;
            rolla::testing::onNextModal([&](QDialog *dialog) {
                rosterShown = true;
                QTest::mouseClick(qobject_cast<ui::WhosPlayingView *>(dialog)->Cancel, Qt::LeftButton);
            });
            stop();
            QCOMPARE(shown(platform->boxes, before), StopSteps.mid(StopSteps.size() - 1));
            QVERIFY(rosterShown);
            // The counter stays at 9 instead of growing, and that is what makes every later press
            // repeat the last step.
            QCOMPARE(form->StopJokeCount, 9);
        }
        // Both rosters were cancelled, so the offered games never began.
        QCOMPARE(state().GameOn, std::int16_t(0));
    }

    void theLastStopStepStartsAGameThatKeepsRunning()
    {
        for (int press = 0; press < 9; ++press)
            stop();
        acceptAnnInNextNewGame();
        stop();
        QCOMPARE(platform->boxes.last().text, QStringLiteral("I'm going to help you now."));
        QCOMPARE(state().GameOn, std::int16_t(1));
        QCOMPARE(view->Message_Board->caption(), rolla::testing::padded(QStringLiteral("Ann")));
        // Taken after the tenth press, so the shake below has to add nothing to it. A shaker joke
        // would raise the count by one.
        const qsizetype boxes = platform->boxes.size();
        clickShaker();
        QCOMPARE(state().Turn.RollsLeft, std::int16_t(2)); // it shakes, no joke
        QCOMPARE(platform->boxes.size(), boxes);
        QCOMPARE(form->StopJokeCount, 9);
    }

    void stopDuringAGameEndsItSilentlyAndLeavesTheLadder()
    {
        stop();
        // Switches the game on directly, without a roster, so no dialog has to be answered.
        state().GameOn = 1;
        stop();
        QCOMPARE(state().GameOn, std::int16_t(0));
        QCOMPARE(platform->boxes.size(), 1);
        // Still 1 from the first press: ending a game is not a step. The next press without a game
        // therefore continues with entry 1 instead of starting over or skipping one.
        QCOMPARE(form->StopJokeCount, 1);
        stop();
        QCOMPARE(platform->boxes.last().caption, StopSteps[1].first);
    }

    void theShakerWithoutAGameClimbsItsOwnLadder()
    {
        // Two clicks more than the ladder has entries: clicks 1 to 10 walk through it, clicks 11
        // and 12 repeat the last entry.
        for (int click = 0; click < 12; ++click)
            clickShaker();
        QList<QPair<QString, QString>> expected = ShakerSteps;
        expected << ShakerSteps.last() << ShakerSteps.last();
        QCOMPARE(shown(platform->boxes), expected);
        QCOMPARE(form->ShakerJokeCount, 9);
        // A refused shake must have no side effects: no sound, no random number drawn, the opening
        // text still on the board and every die still at 0.
        QCOMPARE(platform->sounds.size(), 0);
        QCOMPARE(platform->randomDraws, 0);
        QCOMPARE(view->Message_Board->caption(), QStringLiteral("Rolla: A game made and tested by zorbix."));
        for (const DieRecord &die : state().Dice)
            QCOMPARE(die.Value, std::int16_t(0));
    }

    void theTwoLaddersAdvanceIndependently()
    {
        stop();
        stop();
        clickShaker();
        stop();
        clickShaker();
        QCOMPARE(form->StopJokeCount, 3);
        QCOMPARE(form->ShakerJokeCount, 2);
        // Boxes 0 and 1 come from the two stops, 2 from the shaker, 3 from the third stop and 4
        // from the second shaker click. Each ladder picks up at its own position despite the
        // clicks between.
        QCOMPARE(platform->boxes[2].caption, ShakerSteps[0].first);
        QCOMPARE(platform->boxes[3].caption, StopSteps[2].first);
        QCOMPARE(platform->boxes[4].caption, ShakerSteps[1].first);
    }

    void aShakerClickDuringAGameNeverMovesItsLadder()
    {
        state().GameOn = 1;
        for (int click = 0; click < 4; ++click) // the fourth finds no shakes left
            clickShaker();
        // Even the click with no shakes left counts as part of the game, so it neither shows a box
        // nor moves the counter.
        QCOMPARE(form->ShakerJokeCount, 0);
        QCOMPARE(platform->boxes.size(), 0);
    }

    // The rows cover both ends of the cycle. Step 16 changes nothing on the board, so ticks 15 and
    // 16 show the same text. Tick 17 is step 1 again, and tick 30 is step 14, since 30 - 16 = 14.
    void theBoardCyclesSixteenStepsBeforeTheFirstGame_data()
    {
        QTest::addColumn<int>("ticks");
        QTest::addColumn<QString>("text");
        QTest::newRow("1") << 1 << ui::introTitleLine();
        QTest::newRow("2") << 2 << "Rolla was made in three days.";
        QTest::newRow("7") << 7 << "Try pressing the Stop button...";
        QTest::newRow("14") << 14 << "Rolla Distributed on finer BBS' and WWW sites.";
        QTest::newRow("15") << 15 << "Okay, I'm gonna restart this now...";
        QTest::newRow("16 keeps the last") << 16 << "Okay, I'm gonna restart this now...";
        QTest::newRow("17 starts again") << 17 << ui::introTitleLine();
        QTest::newRow("30") << 30 << "Rolla Distributed on finer BBS' and WWW sites.";
    }

    void theBoardCyclesSixteenStepsBeforeTheFirstGame()
    {
        QFETCH(int, ticks);
        QFETCH(QString, text);
        // Ticks are fired by hand, so the test does not wait for the timer's real interval.
        for (int t = 0; t < ticks; ++t)
            view->IntroTimer->tick();
        QCOMPARE(view->Message_Board->caption(), text);
    }

    void theTitleLineNamesTheGameTheYearAndItsMaker()
    {
        const QString line = ui::introTitleLine();
        QVERIFY(line.startsWith(QStringLiteral("Rolla")));
        // Accepts any year from 1900 to 2099 standing as a word of its own, so the test holds when
        // the year in the line changes.
        QVERIFY(line.contains(QRegularExpression(QStringLiteral("\\b(19|20)\\d\\d\\b"))));
        QVERIFY(line.contains(QStringLiteral("zorbix")));
    }

    void aHoldRemarkStaysOnlyUntilTheNextTick()
    {
        view->IntroTimer->tick();
        rolla::testing::clickThroughWindow(view->Die[0], QPoint(10, 10));
        // The remark replaces the title line but uses up no step: the next tick shows step 2, not
        // step 3.
        QCOMPARE(view->Message_Board->caption(), QStringLiteral("The dice like being touched by your soft hands..."));
        view->IntroTimer->tick();
        QCOMPARE(view->Message_Board->caption(), QStringLiteral("Rolla was made in three days."));
    }

    void aCancelledNewGameLeavesTheCycleRunningWhereItWas()
    {
        for (int t = 0; t < 3; ++t)
            view->IntroTimer->tick();
        cancelNextNewGame();
        rolla::testing::choose(view->mnuNew);
        QVERIFY(view->IntroTimer->isEnabled());
        view->IntroTimer->tick();
        // The fourth step, straight after the three ticks above. Opening and cancelling the roster
        // neither restarted the cycle nor skipped a step.
        QCOMPARE(view->Message_Board->caption(), QStringLiteral("Kipo"));
    }

    void onceAGameHasStartedNoTickChangesTheBoard()
    {
        view->IntroTimer->tick();
        acceptAnnInNextNewGame();
        rolla::testing::choose(view->mnuNew);
        QVERIFY(!view->IntroTimer->isEnabled());
        const QString board = view->Message_Board->caption();
        // The timer is already off, so this calls the tick directly to show that the board is left
        // alone even if one still arrives.
        view->IntroTimer->tick();
        QCOMPARE(view->Message_Board->caption(), board);
        stop(); // the game ends; the board stays quiet
        view->IntroTimer->tick();
        QCOMPARE(view->Message_Board->caption(), board);
        QVERIFY(!view->IntroTimer->isEnabled());
    }

    void theSoundSwitchTogglesItsMark()
    {
        QVERIFY(view->mnuSound->Checked());
        rolla::testing::choose(view->mnuSound);
        QVERIFY(!view->mnuSound->Checked());
        rolla::testing::choose(view->mnuSound);
        QVERIFY(view->mnuSound->Checked());
        // Calls the handler without the menu: the handler itself flips the mark, from on to off
        // here.
        form->mnuSound_Click();
        QVERIFY(!view->mnuSound->Checked());
    }

    // Both ways out, the menu and closing the window, are crossed with both answers; 7 is no and 6
    // is yes.
    void leavingAsksFirst_data()
    {
        QTest::addColumn<bool>("byClosing");
        QTest::addColumn<int>("answer");
        QTest::newRow("exit, no") << false << 7;
        QTest::newRow("exit, yes") << false << 6;
        QTest::newRow("close, no") << true << 7;
        QTest::newRow("close, yes") << true << 6;
    }

    void leavingAsksFirst()
    {
        QFETCH(bool, byClosing);
        QFETCH(int, answer);
        // Puts a game in progress with values that can be recognised, so that the no rows can show
        // that asking disturbed nothing.
        state().GameOn = 1;
        state().Turn.RollsLeft = 2;
        view->Message_Board->setCaption(QStringLiteral("Ann"));
        // The answer must be queued before leaving is tried, because the question is asked during
        // that call.
        platform->answers = {answer};
        if (byClosing)
            view->close();
        else
            rolla::testing::choose(view->mnuExit);
        QCOMPARE(platform->boxes.size(), 1);
        QCOMPARE(platform->boxes[0].text, QStringLiteral("Go now?"));
        QCOMPARE(platform->boxes[0].caption, QStringLiteral("Leaving so soon?"));
        QCOMPARE(platform->boxes[0].flags, 36);
        // The platform counts the exit instead of ending the process, so the test can go on after
        // a yes.
        QCOMPARE(platform->exits, answer == 6 ? 1 : 0);
        if (answer == 7) {
            QVERIFY(view->isVisible());
            QCOMPARE(state().GameOn, std::int16_t(1));
            QCOMPARE(state().Turn.RollsLeft, std::int16_t(2));
            QCOMPARE(view->Message_Board->caption(), QStringLiteral("Ann"));
        }
    }

    void aboutOpensAtTheScreenCornerAndKewlHidesIt()
    {
        ui::AboutForm *seen = nullptr;
        QPoint corner;
        rolla::testing::onNextModal([&](QDialog *dialog) {
            seen = qobject_cast<ui::AboutForm *>(dialog);
            // Read while the dialog is still open, before the click hides it.
            corner = dialog->frameGeometry().topLeft();
            QTest::mouseClick(seen->Command1, Qt::LeftButton);
        });
        rolla::testing::choose(view->About);
        QVERIFY(seen);
        QCOMPARE(corner, view->screen()->geometry().topLeft());
        // Kewl hides the window without destroying it, so seen can still be used for the checks
        // that follow.
        QVERIFY(seen->isHidden());
        QCOMPARE(seen->windowTitle(), QStringLiteral("About Rolla"));
        QCOMPARE(seen->size(), QSize(266, 372));
        // The drawing spans x 96 to 192 and y -8 to 74, so the die at 136, 8 lies entirely inside
        // it. Only the stacking order decides whether the die can be seen.
        QCOMPARE(seen->Image1->geometry(), QRect(96, -8, 97, 83)); // its top is cut off
        QCOMPARE(seen->Image2->geometry(), QRect(136, 8, 17, 17));
        {
            // The die is drawn over the computer's screen, not hidden under the drawing: the
            // window shows the die's own pixels where it sits.
            const QImage window = seen->grab().toImage();
            const QImage die = seen->Image2->grab().toImage();
            // Grabbed images are measured in device pixels while the die's position is in logical
            // ones, so the offset is scaled. At a ratio of 2 the die starts at pixel 272, 16 of
            // the window image.
            const qreal ratio = window.devicePixelRatio();
            int same = 0;
            for (int y = 0; y < die.height(); ++y)
                for (int x = 0; x < die.width(); ++x)
                    same += window.pixel(QPoint(136 * ratio + x, 8 * ratio + y)) == die.pixel(x, y);
            QCOMPARE(same, die.width() * die.height());
        }
        QCOMPARE(seen->Label2->caption(), QStringLiteral("Version 1.0"));
        QCOMPARE(seen->Label3->caption(), QStringLiteral("Nothing more to say..."));
        QCOMPARE(seen->Command1->text(), QStringLiteral("&Kewl"));

        // Shown again: the same window with the same content.
        ui::AboutForm *again = nullptr;
        rolla::testing::onNextModal([&](QDialog *dialog) {
            again = qobject_cast<ui::AboutForm *>(dialog);
            // Focus must already be on the button when the window is shown again, as the Return
            // key below is sent to the dialog and not to the button.
            QCOMPARE(dialog->focusWidget(), again->Command1);
            QTest::keyClick(dialog, Qt::Key_Return); // Enter clicks Kewl, the one focusable control
        });
        rolla::testing::choose(view->About);
        // Pointer equality shows that the hidden window is reused rather than built anew.
        QCOMPARE(again, seen);
        QVERIFY(again->isHidden());

        // Esc puts it away too, and its one focusable control tells a screen reader what it says,
        // the version included.
        rolla::testing::onNextModal([&](QDialog *dialog) {
            const QString told = again->Command1->accessibleDescription();
            QVERIFY2(told.contains(QStringLiteral("Version 1.0")), qPrintable(told));
            QVERIFY(told.contains(again->Label6->caption()));
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        rolla::testing::choose(view->About);
        QVERIFY(seen->isHidden());
    }

    void aboutClosedByItsCloseBoxIsCreatedAfresh()
    {
        // A QPointer turns null when its object is destroyed, which a plain pointer would not
        // show.
        QPointer<QDialog> first;
        rolla::testing::onNextModal([&](QDialog *dialog) {
            first = dialog;
            dialog->close();
        });
        rolla::testing::choose(view->About);
        // Deferred deletions wait for the event loop, so they are delivered here by hand;
        // otherwise the closed dialog could still exist at the next check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(first.isNull());
        QDialog *second = nullptr;
        rolla::testing::onNextModal([&](QDialog *dialog) {
            second = dialog;
            // Hides instead of closing, so the dialog still exists when it is cast below.
            dialog->hide();
        });
        rolla::testing::choose(view->About);
        QVERIFY(second);
        QVERIFY(qobject_cast<ui::AboutForm *>(second));
    }
};

// Supplies main and the application object. The moc output is included after it because a class
// with Q_OBJECT declared in a source file needs its generated code in the same file.
QTEST_MAIN(VoiceTest)
#include "tst_voice.moc"
