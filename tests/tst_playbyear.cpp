// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

// Playing without a pointer: the keys, and the roles, states and actions assistive tools use, read
// through Qt's accessibility interfaces. The events themselves reach only a real bridge, so the
// AT-SPI test (tests/atspi) checks those; here the announcer's own record shows what was said.

#include "rules/GameState.h"
#include "windows/frmPopQuiz.h"
#include "windows/MainForm.h"
#include "windows/frmWhosPlaying.h"
#include "support/GameTable.h"
#include "support/GuiTest.h"
#include "views/MainFormView.h"
#include "views/PopQuizView.h"
#include "views/WhosPlayingView.h"
#include "views/controls/Controls.h"
#include "views/controls/Lists.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QTest>

using namespace rolla;

namespace {

// Everything the game has said to a screen reader since the test began or last cleared it.
QStringList said;

QStringList announcements() { return said; }

// Qt owns and caches the interface, so callers must not delete it. It is null for an object that
// has no accessible face.
QAccessibleInterface *faceOf(QObject *object) { return QAccessible::queryAccessibleInterface(object); }

// A failing check here returns from act() but not from the test that called it: the failure is
// recorded and the caller goes on.
void act(QObject *object, const QString &action)
{
    QAccessibleInterface *face = faceOf(object);
    QVERIFY(face && face->actionInterface());
    // doAction() returns nothing, so a name the object does not offer could otherwise pass without
    // a trace.
    QVERIFY2(face->actionInterface()->actionNames().contains(action), qPrintable(action));
    face->actionInterface()->doAction(action);
}

// The Scoring list's entry of that text, as assistive tools reach it.
QAccessibleInterface *scoringEntry(ui::DropDownList *list, const QString &text)
{
    // Child 0 of the drop-down list is the list of its entries. Asking for it has an effect: the
    // first request builds that list.
    QAccessibleInterface *entries = faceOf(list)->child(0);
    if (!entries)
        return nullptr;
    for (int i = 0; i < entries->childCount(); ++i)
        if (QAccessibleInterface *entry = entries->child(i); entry && entry->text(QAccessible::Name) == text)
            return entry;
    // Null is also the answer for a row that is no longer offered, such as one already booked.
    return nullptr;
}

QStringList selectedEntries(ui::DropDownList *list)
{
    QStringList selected;
    // If there is no list the loop does not run, and the answer is the same as when nothing is
    // selected.
    QAccessibleInterface *entries = faceOf(list)->child(0);
    for (int i = 0; entries && i < entries->childCount(); ++i)
        if (QAccessibleInterface *entry = entries->child(i); entry && entry->state().selected)
            selected << entry->text(QAccessible::Name);
    return selected;
}

} // namespace

// The table base supplies the open game: table to play it, view for its widgets, form, platform
// and state(). init() opens a new table for each test and collects what its announcer says; the
// tests then act by click, key or accessible action and compare the state, the captions and the
// words said. QObject must stay the first base, as moc demands.
class PlayByEarTest : public QObject, rolla::testing::TableTest {
    Q_OBJECT

    // Holds or frees die `i` the way the row names: a click, a key, or the Toggle action.
    void toggleDie(const QString &how, int i)
    {
        // Dice are counted from 0 and keys from 1, so die 0 answers to the key 1. The keys are
        // sent to the window and not to a die, so that Qt finds the receiver by shortcut or focus
        // as it does for a player.
        if (how == QLatin1String("click"))
            rolla::testing::clickThroughWindow(view->Die[i], QPoint(16, 16));
        else if (how == QLatin1String("Toggle action"))
            act(view->Die[i], QAccessibleActionInterface::toggleAction());
        else if (how == QLatin1String("digit"))
            QTest::keyClick(view->windowHandle(), Qt::Key(Qt::Key_1 + i));
        else if (how == QLatin1String("keypad digit"))
            QTest::keyClick(view->windowHandle(), Qt::Key(Qt::Key_1 + i), Qt::KeypadModifier);
        else if (how == QLatin1String("Space on the die") || how == QLatin1String("Enter on the die")) {
            // Space and Enter act on the die that has the focus, while the digits need none.
            view->Die[i]->setFocus();
            QTest::keyClick(view->windowHandle(),
                            how.startsWith(QLatin1String("Space")) ? Qt::Key_Space : Qt::Key_Return);
        } else
            QFAIL(qPrintable(how));
    }

    // Shakes the way the row names: Ctrl+R, or the dice cup's Press action, whose click runs once
    // the action has returned.
    void shakeBy(const QString &how)
    {
        if (how == QLatin1String("Ctrl+R")) {
            QTest::keyClick(view->windowHandle(), Qt::Key_R, Qt::ControlModifier);
            return;
        }
        act(view->Shaker, QAccessibleActionInterface::pressAction());
        // The action must return before its click has run. A shake would have added a sound and a
        // joke a box, so an unchanged sum shows that neither has happened.
        QCOMPARE(platform->sounds.size() + platform->boxes.size(), shakesAndJokesBefore);
        // A queued call travels as a MetaCall event. Sending the ones posted to the cup runs the
        // click now, without handling other events.
        QCoreApplication::sendPostedEvents(view->Shaker, QEvent::MetaCall);
    }
    // The number of sounds and boxes before the shake. The caller must set it anew before each
    // shakeBy(), or the check after the Press action compares with an old count.
    qsizetype shakesAndJokesBefore = 0;

private slots:
    void initTestCase() { rolla::testing::prepareApplication(); }

    void init()
    {
        QVERIFY(openTable());
        // The keys of the table work while its window is the active one.
        view->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(view));
        // The list is shared by the tests, so what an earlier one left is dropped. The connection
        // has to be made each time, because every test has a table, and so an announcer, of its
        // own.
        said.clear();
        connect(view->Voice, &ui::Announcer::said, this, [](const QString &text) { said << text; });
    }

    void cleanup() { closeTable(); }

    void aDieIsACheckBoxCheckedWhileHeld()
    {
        // One interface serves the whole test: state() reads the die at the moment it is asked. No
        // game has been started, and a die can be held all the same.
        QAccessibleInterface *die = faceOf(view->Die[2]);
        QCOMPARE(die->role(), QAccessible::CheckBox);
        QVERIFY(die->state().checkable);
        QVERIFY(!die->state().checked);
        toggleDie(QStringLiteral("click"), 2);
        QVERIFY(die->state().checked);
        toggleDie(QStringLiteral("click"), 2);
        QVERIFY(!die->state().checked);
    }

    void everyWayOfTogglingADieDoesWhatAClickDoes_data()
    {
        QTest::addColumn<QString>("how");
        for (const char *how :
             {"click", "Toggle action", "digit", "keypad digit", "Space on the die", "Enter on the die"})
            QTest::newRow(how) << QString::fromLatin1(how);
    }

    void everyWayOfTogglingADieDoesWhatAClickDoes()
    {
        QFETCH(QString, how);
        table->startGame({QStringLiteral("Ann")});
        table->shakeTo({5, 3, 1, 6, 2});
        for (int i = 0; i < DiceCount; ++i) {
            // Emptied for each die, so that the comparison below proves a single announcement. A
            // key handled twice would hold the die and free it again, and would show here.
            said.clear();
            toggleDie(how, i);
            QCOMPARE(state().Dice[i].Held, True);
            QVERIFY(view->Hold[i]->isVisible());
            QVERIFY(faceOf(view->Die[i])->state().checked);
            QCOMPARE(view->Message_Board->caption(),
                     QStringLiteral("The dice like being touched by your soft hands..."));
            // The die is spoken by the number on its key: die 0 is "Die 1".
            QCOMPARE(announcements(),
                     QStringList{QStringLiteral("Die %1 held. The dice like being touched "
                                                "by your soft hands...")
                                     .arg(i + 1)});
            // The same way must also undo itself. Here the last announcement is compared, since
            // the one for holding is still in the list.
            toggleDie(how, i);
            QCOMPARE(state().Dice[i].Held, False);
            QVERIFY(!view->Hold[i]->isVisible());
            QCOMPARE(announcements().last(),
                     QStringLiteral("Die %1 free. The dice like being touched by "
                                    "your soft hands...")
                         .arg(i + 1));
        }
    }

    void theDiceCupIsAButtonThatShakesWithoutWaitingForTheShake_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Ctrl+R") << "Ctrl+R";
        QTest::newRow("Press action") << "Press action";
    }

    void theDiceCupIsAButtonThatShakesWithoutWaitingForTheShake()
    {
        QFETCH(QString, how);
        QCOMPARE(faceOf(view->Shaker)->role(), QAccessible::Button);
        table->startGame({QStringLiteral("Ann")});
        platform->queueFaces({});
        // A turn has three shakes, so the rolls left go 2, 1, 0.
        for (int shake = 1; shake <= 3; ++shake) {
            shakesAndJokesBefore = platform->sounds.size() + platform->boxes.size();
            shakeBy(how);
            // Each shake plays one sound, which makes the sounds a count of the shakes that really
            // ran.
            QCOMPARE(platform->sounds.size(), qsizetype(shake));
            QCOMPARE(state().Turn.RollsLeft, std::int16_t(3 - shake));
            QCOMPARE(view->Rolls->caption(), QStringLiteral("Rolls Left: %1").arg(3 - shake));
        }
        // A fourth does nothing, as a fourth click does.
        shakesAndJokesBefore = platform->sounds.size() + platform->boxes.size();
        // No rolls are left, so the cup stays silent. It must not fall back on the jokes, which
        // are for a cup pressed without a game.
        shakeBy(how);
        QCOMPARE(platform->sounds.size(), qsizetype(3));
        QVERIFY(platform->boxes.isEmpty());
    }

    void theDiceCupJokesWithoutAGameByKeyAndActionToo_data()
    {
        // Borrows the rows of the test above, so a new way of shaking added there is tried here
        // too.
        theDiceCupIsAButtonThatShakesWithoutWaitingForTheShake_data();
    }

    void theDiceCupJokesWithoutAGameByKeyAndActionToo()
    {
        QFETCH(QString, how);
        // No game has been started, so each press brings up a box and no sound, and moves the joke
        // count on by one.
        for (int joke = 1; joke <= 2; ++joke) {
            shakesAndJokesBefore = platform->sounds.size() + platform->boxes.size();
            shakeBy(how);
            QCOMPARE(platform->boxes.size(), qsizetype(joke));
        }
        QVERIFY(platform->sounds.isEmpty());
        QCOMPARE(form->ShakerJokeCount, 2);
    }

    void theGameTellsWhatHappensAsItHappens()
    {
        table->startGame({QStringLiteral("Ann"), QStringLiteral("Bob")});
        // Comparing the whole list shows that nothing else is said, such as a line for each player
        // who joins.
        QCOMPARE(announcements(), QStringList{QStringLiteral("Ann's turn. Total: 0")});
        said.clear();
        table->shakeTo({5, 3, 1, 6, 2});
        QCOMPARE(announcements(),
                 (QStringList{QStringLiteral("Shake it, baby!"),
                              QStringLiteral("Let's see what we have here... 5, 3, 1, 6, "
                                             "2. Rolls Left: 2")}));
        // Index 1 is the second die, which shows the 3.
        toggleDie(QStringLiteral("digit"), 1);
        said.clear();
        // Four faces are enough, because the held die is not thrown: they go to the first, third,
        // fourth and fifth, and the hand reads 4, 3, 4, 4, 4.
        table->shakeTo({4, 4, 4, 4});
        QCOMPARE(announcements().last(),
                 QStringLiteral("Let's see what we have here... 4, 3 held, 4, 4, 4. Rolls Left: 1"));
        QVERIFY(table->choose(QStringLiteral("Fours")));
        // Four fours are worth 16. The row is still open at this point, hence "if booked now".
        QCOMPARE(announcements().last(), QStringLiteral("Fours: 16 points if booked now"));
        said.clear();
        table->pressEndTurn();
        // The order is part of the check: the points and the new total are told before the turn
        // passes on.
        QCOMPARE(announcements(),
                 (QStringList{QStringLiteral("Fours: 16 points. Total: 16"), QStringLiteral("Bob's turn. Total: 0")}));
    }

    void theRowPickedIsSaidWithWhatItWouldBring()
    {
        table->startGame({QStringLiteral("Ann")});
        // Listing the rows for the turn picks none.
        QCOMPARE(announcements(), QStringList{QStringLiteral("Ann's turn. Total: 0")});
        table->shakeTo({6, 6, 6, 2, 1});
        said.clear();
        view->Scoring->setFocus();
        // Arrows on the closed list.
        for (int n = 0; n < 6; ++n)
            QTest::keyClick(view->Scoring, Qt::Key_Down);
        // The six presses above went through the rows Ones to Sixes; these four go on to
        // Wak-A-Die.
        QTest::keyClick(view->Scoring, Qt::Key_Down);
        QTest::keyClick(view->Scoring, Qt::Key_Down);
        QTest::keyClick(view->Scoring, Qt::Key_Down);
        QTest::keyClick(view->Scoring, Qt::Key_Down);
        // Ten presses give ten lines, one for each row passed. For 6, 6, 6, 2, 1 Sixes counts 3 x
        // 6 = 18, while Three-Of-A-Kind counts all five dice, 6 + 6 + 6 + 2 + 1 = 21.
        QCOMPARE(announcements(),
                 (QStringList{
                     QStringLiteral("Ones: 1 point if booked now"), QStringLiteral("Twos: 2 points if booked now"),
                     QStringLiteral("Threes: 0 points if booked now"), QStringLiteral("Fours: 0 points if booked now"),
                     QStringLiteral("Fives: 0 points if booked now"), QStringLiteral("Sixes: 18 points if booked now"),
                     QStringLiteral("Three-Of-A-Kind: 21 points if booked now"),
                     QStringLiteral("Four-Of-A-Kind: nothing if booked now: the row stays open"),
                     QStringLiteral("Full House: 25 points if booked now"),
                     QStringLiteral("Wak-A-Die: bonus round if booked now")}));
        // The open list says the row under the keys, once, and choosing it says nothing more.
        said.clear();
        view->Scoring->showPopup();
        // The list may open and close a little after the call, so both are waited for while events
        // are handled.
        QTRY_VERIFY(view->Scoring->view()->isVisible());
        // The closed list stood on Wak-A-Die, so one step up is Full House.
        QTest::keyClick(view->Scoring->view(), Qt::Key_Up);
        QTest::keyClick(view->Scoring->view(), Qt::Key_Return);
        QTRY_VERIFY(!view->Scoring->view()->isVisible());
        QCOMPARE(view->Scoring->Text(), QStringLiteral("Full House"));
        QCOMPARE(announcements(), QStringList{QStringLiteral("Full House: 25 points if booked now")});
    }

    void stopSaysTheGameStopped()
    {
        table->startGame({QStringLiteral("Ann")});
        said.clear();
        rolla::testing::choose(view->mnuStop);
        // QTRY_COMPARE handles events until the list matches, which allows the menu's handler to
        // run after the choice has returned.
        QTRY_COMPARE(announcements(), QStringList{QStringLiteral("Game stopped.")});
        table->startGame({QStringLiteral("Ann")});
        // The difference from the first game: now there are dice on the table, and the message
        // says that they can still be booked.
        table->shakeTo({6, 6, 6, 2, 1});
        said.clear();
        rolla::testing::choose(view->mnuStop);
        QTRY_COMPARE(announcements(),
                     QStringList{QStringLiteral("Game stopped. The hand on the table may still be booked.")});
    }

    void afterABookingTheFocusIsWhereTheNextPlayerStarts()
    {
        table->startGame({QStringLiteral("Ann"), QStringLiteral("Bob")});
        table->shakeTo({6, 6, 6, 2, 1});
        // The focus starts in the list the row is chosen from, so the check below can't pass just
        // because it was on the die already.
        view->Scoring->setFocus();
        QVERIFY(table->choose(QStringLiteral("Sixes")));
        QTest::keyClick(view->windowHandle(), Qt::Key_N, Qt::AltModifier);
        // Players are counted from 0, so 1 is Bob. The focus is looked at once the turn has passed
        // to him.
        QTRY_COMPARE(form->game().current(), 1);
        QCOMPARE(QApplication::focusWidget(), view->Die[0]);
    }

    void aBookingTellsThePointsItGaveEvenNone_data()
    {
        // The rows book the same hand, 6, 6, 6, 2, 1, so the category alone decides what is told.
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("told");
        QTest::newRow("Sixes") << "Sixes"
                               << "Sixes: 18 points. Total: 18";
        QTest::newRow("Full House") << "Full House"
                                    << "Full House: 25 points. Total: 25";
        // Without four alike this row is not used up: it stays open and the total does not move.
        // The message has to differ from that of a row booked for 0 points, as Rolla is below.
        QTest::newRow("Four-Of-A-Kind, which stays open") << "Four-Of-A-Kind"
                                                          << "Four-Of-A-Kind stays open: no four alike. Total: 0";
        // A single point is told in the singular.
        QTest::newRow("Ones, a single one") << "Ones"
                                            << "Ones: 1 point. Total: 1";
        QTest::newRow("Rolla, used for nothing") << "Rolla"
                                                 << "Rolla: 0 points. Total: 0";
    }

    void aBookingTellsThePointsItGaveEvenNone()
    {
        QFETCH(QString, category);
        QFETCH(QString, told);
        table->startGame({QStringLiteral("Ann")});
        table->shakeTo({6, 6, 6, 2, 1});
        QVERIFY(table->choose(category));
        said.clear();
        table->pressEndTurn();
        // Alone at the table, Ann has the next turn too, so her booking is followed by her own
        // turn with the new total.
        QCOMPARE(announcements(),
                 (QStringList{told, QStringLiteral("Ann's turn. Total: %1").arg(state().Players[0].Score)}));
    }

    void theIdleBoardIsNotSpoken()
    {
        // Chatter every five seconds would cut into whatever the screen reader is reading; the
        // board stays readable as the window's status bar.
        view->IntroTimer->tick();
        // tick() runs the timer's handler at once, which spares the test the real interval.
        view->IntroTimer->tick();
        QCOMPARE(view->Message_Board->caption(), QStringLiteral("Rolla was made in three days."));
        // The caption has changed and nothing was said: text on the board is not announced merely
        // because it is there.
        QVERIFY(announcements().isEmpty());
        QAccessibleInterface *board = faceOf(view->Message_Board);
        QCOMPARE(board->role(), QAccessible::StatusBar);
        QCOMPARE(board->text(QAccessible::Name), QStringLiteral("Rolla was made in three days."));
    }

    void theAnnouncementsAreNotificationsInTheStatusBar()
    {
        QAccessibleInterface *voice = faceOf(view->Voice);
        QCOMPARE(voice->role(), QAccessible::Notification);
        // The announcer has its place in the accessible tree under the board although it is
        // hidden, so a tool can still reach it there.
        QCOMPARE(voice->parent()->object(), view->Message_Board);
        QVERIFY(!view->Voice->isVisible()); // nothing of it is drawn
    }

    void menuEntriesReturnBeforeTheWindowTheyOpen_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("modal"); // a window of the game's own, else a message box
        QTest::newRow("New") << "New" << true;
        QTest::newRow("Stop, a joke") << "Stop" << false;
        QTest::newRow("Exit") << "Exit" << false;
        QTest::newRow("About") << "About" << true;
    }

    void menuEntriesReturnBeforeTheWindowTheyOpen()
    {
        // An assistive tool's Press on the entry must get its answer while the window is up.
        QFETCH(QString, entry);
        QFETCH(bool, modal);
        // About is the last case, so an unknown row name would end up there as well.
        ui::MenuEntry *chosen = entry == QLatin1String("New") ? view->mnuNew
            : entry == QLatin1String("Stop")                  ? view->mnuStop
            : entry == QLatin1String("Exit")                  ? view->mnuExit
                                                              : view->About;
        bool opened = false;
        // Message boxes are recorded by the scripted platform and never block. A real window needs
        // someone to close it.
        if (modal)
            rolla::testing::onNextModal([&](QDialog *dialog) {
                opened = true;
                // Hiding a dialog also ends its exec() loop. Without this the call that opens the
                // window would not return.
                dialog->hide();
            });
        chosen->action()->trigger();
        // trigger() has returned, and neither a window nor a box may have come up. The handler is
        // still waiting as a queued call.
        QVERIFY(!opened);
        QVERIFY(platform->boxes.isEmpty());
        // Delivers the call queued for this entry. A window opens and is closed again inside this
        // line, so the result can be checked right after it.
        QCoreApplication::sendPostedEvents(chosen, QEvent::MetaCall);
        if (modal)
            QVERIFY(opened);
        else
            QCOMPARE(platform->boxes.size(), qsizetype(1));
    }

    void soundOnOffIsACheckableMenuItemInItsPlaceThatTellsItsMark()
    {
        QAction *sound = view->mnuSound->action();
        QAccessibleInterface *entry = faceOf(sound);
        QVERIFY(entry);
        QCOMPARE(entry->role(), QAccessible::MenuItem);
        QCOMPARE(entry->text(QAccessible::Name), QStringLiteral("Sound On/Off"));
        QVERIFY(entry->state().checkable);
        QVERIFY(entry->state().checked);
        // It has its place among the menu's entries, both ways round: a screen reader that asks
        // the entry for its index gets the one the menu gives it.
        QAccessibleInterface *menu = entry->parent();
        QCOMPARE(menu->object(), view->mnuGame);
        // The place is taken from the menu's own list of actions, so entries may be added or moved
        // without changing the test.
        const int place = int(view->mnuGame->actions().indexOf(sound));
        QCOMPARE(menu->indexOfChild(entry), place);
        QCOMPARE(menu->child(place), entry);
        act(sound, QAccessibleActionInterface::toggleAction());
        QVERIFY(entry->state().checked); // the handler has not run yet
        QCoreApplication::sendPostedEvents(view->mnuSound, QEvent::MetaCall);
        // The entry's own mark and the state told to assistive tools must change together.
        QVERIFY(!view->mnuSound->Checked());
        QVERIFY(!entry->state().checked);
        QCOMPARE(announcements(), QStringList{QStringLiteral("Sound off.")});
        // choose() has run the handler by the time it returns, so no posted events need sending
        // here.
        rolla::testing::choose(view->mnuSound);
        QVERIFY(entry->state().checked);
        QCOMPARE(announcements().last(), QStringLiteral("Sound on."));
    }

    void listsAreNamedByTheirLabelsNotByTheirEntries()
    {
        table->startGame({QStringLiteral("Ann")});
        table->shake();
        QVERIFY(table->choose(QStringLiteral("Fours")));
        QAccessibleInterface *scoring = faceOf(view->Scoring);
        // The name says what the list is and the value which entry is chosen. If the entry served
        // as the name, a player would hear "Fours" without knowing of what.
        QCOMPARE(scoring->text(QAccessible::Name), QStringLiteral("Scoring Options"));
        QCOMPARE(scoring->text(QAccessible::Value), QStringLiteral("Fours"));
        // relations() pairs each related object with its kind of relation. One label must be
        // found, the one drawn beside the list.
        const auto labels = scoring->relations(QAccessible::Label);
        QCOMPARE(labels.size(), qsizetype(1));
        QCOMPARE(labels.first().first->object(), view->Label1);

        // Qt's list views report no label, so the game's list keeps a name of its own.
        ui::WhosPlayingView &roster = form->whosPlaying().view();
        // Shown directly and not as a dialog, so the test goes on without having to close it.
        roster.show();
        // The label is tied to the list all the same, so the spoken name is an addition to that
        // tie and does not replace it.
        QCOMPARE(roster.Label2->buddy(), roster.CurrentPlayers);
        QCOMPARE(faceOf(roster.CurrentPlayers)->text(QAccessible::Name), QStringLiteral("Players in this game"));
    }

    void aScoringEntrysToggleChoosesItAndNoneIsSelectedWhileNoneIsChosen()
    {
        table->startGame({QStringLiteral("Ann")});
        table->shakeTo({1, 2, 3, 4, 5});
        QCOMPARE(view->Scoring->Text(), QString());
        // The turn's rows are listed, but being listed does not make the first of them selected.
        QCOMPARE(selectedEntries(view->Scoring), QStringList());
        QAccessibleInterface *chance = scoringEntry(view->Scoring, QStringLiteral("Chance"));
        QVERIFY(chance && chance->actionInterface());
        chance->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QCOMPARE(view->Scoring->Text(), QStringLiteral("Chance"));
        QCOMPARE(selectedEntries(view->Scoring), QStringList{QStringLiteral("Chance")});
        // Toggled again it stays chosen, as it still says: a drop-down list always keeps one entry
        // once one is chosen.
        chance->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QCOMPARE(view->Scoring->Text(), QStringLiteral("Chance"));
        QCOMPARE(selectedEntries(view->Scoring), QStringList{QStringLiteral("Chance")});
        // Chosen by the keys, the selection follows; Toggle on another entry chooses that one.
        QVERIFY(table->choose(QStringLiteral("Ones")));
        QCOMPARE(selectedEntries(view->Scoring), QStringList{QStringLiteral("Ones")});
        // Looked up again by its text instead of using the interface from above, then chosen in
        // place of Ones.
        scoringEntry(view->Scoring, QStringLiteral("Chance"))
            ->actionInterface()
            ->doAction(QAccessibleActionInterface::toggleAction());
        table->pressEndTurn();
        // 1 + 2 + 3 + 4 + 5 = 15 is the score of Chance. Ones would have given 1, so the row
        // chosen by Toggle is the one that was booked.
        QCOMPARE(state().Players[0].Score, std::int16_t(15));
        // The next turn's list has nothing chosen, and says so.
        QCOMPARE(view->Scoring->Text(), QString());
        QCOMPARE(selectedEntries(view->Scoring), QStringList());
        // Chance is used up, so the new turn's list no longer offers it.
        QVERIFY(!scoringEntry(view->Scoring, QStringLiteral("Chance")));
    }

    void theScoringListIsBuiltAtItsFirstUseAndAnswersTheFirstQuestion_data()
    {
        QTest::addColumn<QString>("chosen"); // the entry chosen by the keys before anyone asks
        QTest::newRow("none chosen") << QString();
        QTest::newRow("Ones chosen") << QStringLiteral("Ones");
        QTest::newRow("Chance chosen") << QStringLiteral("Chance");
    }

    void theScoringListIsBuiltAtItsFirstUseAndAnswersTheFirstQuestion()
    {
        QFETCH(QString, chosen);
        // findChild() just looks and builds nothing. It is a lambda so that each call looks again,
        // before and after the list exists.
        auto openList = [this] { return view->Scoring->findChild<QAbstractItemView *>(); };
        QVERIFY(!openList());
        table->startGame({QStringLiteral("Ann")});
        table->shakeTo({1, 2, 3, 4, 5});
        if (!chosen.isEmpty())
            QVERIFY(table->choose(chosen));
        // Starting a game, shaking and choosing a row all work without the list being built.
        QVERIFY(!openList());
        // The first question for the entries builds the list, with the chosen entry selected.
        QCOMPARE(selectedEntries(view->Scoring), chosen.isEmpty() ? QStringList() : QStringList{chosen});
        QVERIFY(openList());
        // Nothing is booked in the first turn, so the thirteen rows are all offered.
        QCOMPARE(faceOf(view->Scoring)->child(0)->childCount(), 13);
        // And it goes on following the choice and choosing by Toggle.
        scoringEntry(view->Scoring, QStringLiteral("Full House"))
            ->actionInterface()
            ->doAction(QAccessibleActionInterface::toggleAction());
        QCOMPARE(view->Scoring->Text(), QStringLiteral("Full House"));
        // The other direction: after a choice through the accessible entry, one by the keys must
        // move the selection as well.
        QVERIFY(table->choose(QStringLiteral("Fours")));
        QCOMPARE(selectedEntries(view->Scoring), QStringList{QStringLiteral("Fours")});
    }

    void theQuizSaysEachQuestionWithItsAnswersWhileItIsUp()
    {
        // The questions are added before the quiz is asked for, as its first question is put up
        // before its window is shown.
        QVERIFY(fixture->addShippedQuestions());
        ui::PopQuizView &quiz = form->popQuiz().view();
        QStringList quizSaid;
        connect(quiz.Voice, &ui::Announcer::said, this, [&](const QString &text) { quizSaid << text; });
        // Builds the expected words from the captions at the time of the call, so the same lambda
        // serves for each question without knowing which one was drawn.
        auto shown = [&] {
            return QStringLiteral("%1 Answer 1: %2. Answer 2: %3. Answer 3: %4.")
                .arg(quiz.lblQuestion->caption(), quiz.Answer[0]->caption(), quiz.Answer[1]->caption(),
                     quiz.Answer[2]->caption());
        };
        QVERIFY(quizSaid.isEmpty()); // the first question is put up while the window is hidden
        QVERIFY(fixture->showWindow(QStringLiteral("Pop Quiz")));
        // Showing the window says the question that was put up in silence, and says it once.
        QCOMPARE(quizSaid, QStringList{shown()});
        // An answer puts up the next question, which is said at once because the window is now
        // visible.
        QTest::mouseClick(quiz.Answer[1], Qt::LeftButton);
        QCOMPARE(quizSaid.size(), qsizetype(2));
        QCOMPARE(quizSaid.last(), shown());
        QCOMPARE(faceOf(quiz.Voice)->role(), QAccessible::Notification);
    }
};

// The slots run in the order declared, with init() and cleanup() around each row of a data-driven
// test, so no row sees the table of another.
QTEST_MAIN(PlayByEarTest)
#include "tst_playbyear.moc"
