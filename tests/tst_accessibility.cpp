// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

// What assistive tools are told about the five windows, read through Qt's accessibility interfaces:
// a name for every control, and dice descriptions that follow the shakes and the holds.

#include "rules/GameState.h"
#include "windows/frmPopQuiz.h"
#include "windows/frmWakDice.h"
#include "windows/MainForm.h"
#include "windows/frmWhosPlaying.h"
#include "support/GameTable.h"
#include "support/GuiTest.h"
#include "views/AboutForm.h"
#include "views/MainFormView.h"
#include "views/controls/Controls.h"
#include "views/controls/Lists.h"

#include <QAccessible>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

using namespace rolla;

namespace {

// Reads the windows the way a screen reader does and checks the names, values and descriptions it
// gets. The helpers query Qt's accessible interface of an object, and collectUnnamed walks a whole
// tree of them to gather elements without a name. The data-driven tests pass a row's name to
// window(), which brings the game into that state and returns the window to inspect. The dice
// tests play shakes, holds and bookings through the table helper and compare the descriptions
// afterwards. init() opens a table for each test and cleanup() closes it, so no test relies on
// another's game.
QString nameOf(QObject *object)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(object);
    return face ? face->text(QAccessible::Name) : QString();
}

// An object without an interface gives an empty string, just as an empty value does, so a check
// against non-empty text fails instead of crashing on a null pointer.
QString valueOf(QObject *object)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(object);
    return face ? face->text(QAccessible::Value) : QString();
}

QString descriptionOf(QObject *object)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(object);
    return face ? face->text(QAccessible::Description) : QString();
}

// Every shown element under `face` that is no separator and has no name, as "class objectName".
void collectUnnamed(QAccessibleInterface *face, QStringList &unnamed)
{
    // An invisible element ends the walk for its whole subtree, so a window or menu has to be
    // shown before it is collected, or the list stays empty and the check proves nothing. The null
    // test also covers children for which Qt returns no interface.
    if (!face || face->state().invisible)
        return;
    // The corner where a table's row and column headers meet is Qt's own, and names nothing.
    const bool tableCorner = face->role() == QAccessible::Pane && face->parent()
        && face->parent()->role() == QAccessible::Table;
    if (face->role() != QAccessible::Separator && !tableCorner && face->text(QAccessible::Name).isEmpty()) {
        // Some elements, such as the cells of a table, have an interface but no QObject behind
        // them; those are reported by their role number.
        const QObject *object = face->object();
        unnamed << (object ? QLatin1String(object->metaObject()->className()) + QLatin1Char(' ') + object->objectName()
                           : QStringLiteral("role %1").arg(int(face->role())));
    }
    // The children are visited even when the element itself has no name, so one run lists all the
    // gaps in the window.
    for (int i = 0; i < face->childCount(); ++i)
        collectUnnamed(face->child(i), unnamed);
}

} // namespace

// QObject has to be the first base for moc. The view, form, table and fixture used below come from
// TableTest.
class AccessibilityTest : public QObject, rolla::testing::TableTest {
    Q_OBJECT

    QStringList diceDescriptions() const
    {
        // The texts keep the order of view->Die, so index 0 in an expected list is the die players
        // know as Die 1.
        QStringList texts;
        for (ui::PictureBox *die : view->Die)
            texts << descriptionOf(die);
        return texts;
    }

    void clickDie(int i) { rolla::testing::clickThroughWindow(view->Die[i], QPoint(16, 16)); }

    // The window of that name, loaded and shown (the secondary ones without a modal loop), in the
    // state a player meets it in.
    QWidget *window(const QString &name)
    {
        // Both "main" states end at the last line, which cuts their names down to "main"; here a
        // game is first started, shaken, and die 0 clicked so that it is held.
        if (name == QLatin1String("main during a game")) {
            table->startGame({QStringLiteral("Ann"), QStringLiteral("Bob")});
            table->shakeTo({1, 2, 3, 4, 5});
            clickDie(0);
        } else if (name == QLatin1String("roster")) {
            ui::WhosPlayingView &roster = form->whosPlaying().view();
            roster.show();
            // Each player is entered with both buttons, so the lists have entries whose names are
            // walked too.
            for (const QString &player : {QStringLiteral("Ann"), QStringLiteral("Bob")}) {
                rolla::testing::Table::type(&roster, player);
                QTest::mouseClick(roster.AddNewPlayer, Qt::LeftButton);
                QTest::mouseClick(roster.AddPlayer, Qt::LeftButton);
            }
        } else if (name == QLatin1String("score card during a game")) {
            table->startGame({QStringLiteral("Ann"), QStringLiteral("Bob")});
            table->shakeTo({6, 6, 6, 2, 1});
            // Booking ends Ann's turn, so the next shake is Bob's and the card has both a booked
            // row and previews to name.
            table->book(QStringLiteral("Sixes"));
            table->shakeTo({1, 2, 3, 4, 5}); // Bob's column previews, Ann's shows her Sixes
            // Returns here because this state's name is not the window's own name, which the last
            // line would pass on.
            return fixture->showWindow(QStringLiteral("Score Card"));
        } else if (name == QLatin1String("Wak-A-Die")) {
            ui::WakDiceView &wak = form->wakDice().view();
            wak.show();
            // The tick is fired by hand, so the test does not depend on the timer's interval.
            wak.DieTimer->tick(); // a die pops up
        }
        return fixture->showWindow(name.startsWith(QLatin1String("main")) ? QStringLiteral("main") : name);
    }

private slots:
    void initTestCase() { rolla::testing::prepareApplication(); }

    // Runs before each test and again for each data row; a failure here keeps that test from
    // running.
    void init()
    {
        QVERIFY(openTable());
        QVERIFY(fixture->addShippedQuestions());
    }

    void cleanup() { closeTable(); }

    void everyVisibleControlHasAName_data()
    {
        QTest::addColumn<QString>("name");
        // These strings are also the keys window() compares, so a renamed row must be renamed
        // there as well.
        for (const char *name : {"main before a game", "main during a game", "roster", "Wak-A-Die", "Pop Quiz", "About",
                                 "score card during a game"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void everyVisibleControlHasAName()
    {
        QFETCH(QString, name);
        QWidget *shown = window(name);
        QVERIFY(shown);
        QStringList unnamed;
        collectUnnamed(QAccessible::queryAccessibleInterface(shown), unnamed);
        QCOMPARE(unnamed, QStringList());
    }

    void everyMenuAndMenuEntryHasAName_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::newRow("Game") << "Game";
        QTest::newRow("Info") << "Info";
    }

    void everyMenuAndMenuEntryHasAName()
    {
        QFETCH(QString, menu);
        QMenu *opened = menu == QLatin1String("Game") ? view->mnuGame : view->Info;
        // popup() returns at once, where exec() would block until the menu closed. The menu has to
        // be open because collectUnnamed skips whatever is invisible.
        opened->popup(view->mapToGlobal(QPoint(0, 0)));
        QVERIFY(QTest::qWaitForWindowExposed(opened));
        QCOMPARE(nameOf(opened), menu);
        QStringList unnamed;
        collectUnnamed(QAccessible::queryAccessibleInterface(opened), unnamed);
        // Hidden before the last check, since a failing QCOMPARE returns from the method and would
        // leave the menu open.
        opened->hide();
        QCOMPARE(unnamed, QStringList());
    }

    void controlsWithoutTextHaveTheirNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("accessibleName");
        auto row = [](const char *window, const char *control, const char *accessibleName) {
            // The window is part of the row's tag because control names repeat: Image1 occurs in
            // the roster, Pop Quiz and About.
            QTest::addRow("%s %s", window, control)
                << QString::fromLatin1(window) << QString::fromLatin1(control) << QString::fromLatin1(accessibleName);
        };
        row("main before a game", "client", "Game table");
        row("main before a game", "Shaker", "Dice cup");
        row("main before a game", "Picture1", "Table above the dice cup");
        row("main before a game", "Picture2", "Table left of the dice cup");
        row("main before a game", "Scoring", "Scoring Options");
        // Object names count from 0 and spoken names from 1, so Die0 is "Die 1" and Die4 is "Die
        // 5".
        row("main before a game", "Die0", "Die 1");
        row("main before a game", "Die4", "Die 5");
        // Uses the state in which window() has clicked die 0, so the name speaks of a die that is
        // in fact held.
        row("main during a game", "Hold0", "Die 1 held");
        row("roster", "CurrentPlayers", "Players in this game");
        row("roster", "Image1", "Arrow pointing at the player list");
        row("Wak-A-Die", "Die0", "Die 1");
        row("Wak-A-Die", "Die1", "Die 2");
        row("Wak-A-Die", "Die2", "Die 3");
        row("Pop Quiz", "Image1", "Question mark");
        row("About", "Image1", "Computer");
        row("About", "Image2", "Die showing 5");
    }

    void controlsWithoutTextHaveTheirNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, control);
        QFETCH(QString, accessibleName);
        QWidget *shown = window(name);
        QVERIFY(shown);
        QObject *found = shown->findChild<QWidget *>(control);
        // Without this stop a misspelt control would reach nameOf as null and look like a control
        // with an empty name.
        QVERIFY(found);
        QCOMPARE(nameOf(found), accessibleName);
    }

    void controlsWithTextAreNamedByWhatTheyShow()
    {
        QCOMPARE(nameOf(view->EndIt), QStringLiteral("End Turn"));
        QCOMPARE(nameOf(view->Message_Board), view->Message_Board->caption());
        QCOMPARE(descriptionOf(view->Message_Board), QStringLiteral("Message board"));
        QCOMPARE(descriptionOf(view->ScrBoard), QStringLiteral("Score board"));
        table->startGame({QStringLiteral("Ann")});
        QCOMPARE(nameOf(view->ScrBoard), QStringLiteral("0"));
        // The board holds the name padded to its field; a screen reader hears just the name.
        QCOMPARE(nameOf(view->Message_Board), QStringLiteral("Ann"));
    }

    void thePopQuizReadsOutTheQuestionAndItsAnswers()
    {
        ui::PopQuizView &quiz = fixture->form.popQuiz().view();
        // Two empty strings would compare equal below, so the question must have text for the name
        // check to mean anything.
        QVERIFY(!quiz.lblQuestion->caption().isEmpty());
        QCOMPARE(nameOf(quiz.lblQuestion), quiz.lblQuestion->caption());
        QCOMPARE(descriptionOf(quiz.lblQuestion), QStringLiteral("Question"));
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(nameOf(quiz.Answer[i]), quiz.Answer[i]->caption());
            // The index counts from 0 and the description from 1: i = 0 must read "Answer 1 of 3".
            QCOMPARE(descriptionOf(quiz.Answer[i]), QStringLiteral("Answer %1 of 3").arg(i + 1));
        }
    }

    void theRosterFieldIsNamedPlayerNameAndHoldsItsTextAsItsValue()
    {
        // A screen reader says "Player name" and then what the field holds, whatever it holds.
        ui::WhosPlayingView &roster = fixture->form.whosPlaying().view();
        roster.show();
        QCOMPARE(nameOf(roster.AvailablePlayers), QStringLiteral("Player name"));
        QCOMPARE(valueOf(roster.AvailablePlayers), QStringLiteral("Available Players"));
        // Emptying the field is the case where a name taken from its text would vanish.
        rolla::testing::Table::type(&roster, QString());
        QCOMPARE(nameOf(roster.AvailablePlayers), QStringLiteral("Player name"));
        // The line edit inside the field is an object with its own interface, so its name is
        // checked separately.
        QCOMPARE(nameOf(roster.AvailablePlayers->lineEdit()), QStringLiteral("Player name"));
        rolla::testing::Table::type(&roster, QStringLiteral("Ann"));
        QCOMPARE(nameOf(roster.AvailablePlayers), QStringLiteral("Player name"));
        QCOMPARE(valueOf(roster.AvailablePlayers), QStringLiteral("Ann"));
    }

    void wakADieDiceTellTheirFaceAndPoints()
    {
        ui::WakDiceView &wak = fixture->form.wakDice().view();
        QCOMPARE(descriptionOf(wak.Die[0]), QStringLiteral("Shows 3: hit it for 5 points"));
        QCOMPARE(descriptionOf(wak.Die[1]), QStringLiteral("Shows 5: hit it for 5 points"));
        QCOMPARE(descriptionOf(wak.Die[2]), QStringLiteral("Shows 6: hit it for 5 points"));
    }

    void diceAreNotShakenYetAtTheStart()
    {
        QCOMPARE(diceDescriptions(), QStringList(5, QStringLiteral("Not shaken yet")));
    }

    void aShakeDescribesTheFacesItLeaves()
    {
        table->startGame({QStringLiteral("Ann")});
        table->shakeTo({5, 3, 1, 6, 2});
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(diceDescriptions(), (QStringList{"Shows 5", "Shows 3", "Shows 1", "Shows 6", "Shows 2"}));
    }

    void aShakeTellsEachDieOnceWhenItEnds()
    {
        // An assistive tool hears of the faces the dice came to rest on, not of the 500 faces
        // drawn on the way; during the shake the dice keep what they said before.
        table->startGame({QStringLiteral("Ann")});
        // A first shake gives the dice known faces. The second changes all five (5 to 2, 3 to 4, 1
        // to 6, 6 to 1, 2 to 3), so a description updated too early shows on whichever die it
        // happens.
        table->shakeTo({5, 3, 1, 6, 2});
        const QStringList before = diceDescriptions();
        int waits = 0;
        fixture->platform.onWait = [&] {
            ++waits;
            // A failure here returns only from the lambda; the shake runs on, but the test is
            // still recorded as failed.
            QCOMPARE(diceDescriptions(), before);
        };
        table->shakeTo({2, 4, 6, 1, 3});
        // The callback refers to local variables, so it is removed before they go out of scope and
        // before cleanup() closes the table.
        fixture->platform.onWait = nullptr;
        // The count also proves that the check inside the callback ran.
        QCOMPARE(waits, 500);
        QCOMPARE(diceDescriptions(), (QStringList{"Shows 2", "Shows 4", "Shows 6", "Shows 1", "Shows 3"}));
    }

    void clickingADieAddsHeldAndClickingAgainTakesItAway_data()
    {
        QTest::addColumn<int>("die");
        for (int i = 0; i < DiceCount; ++i)
            QTest::addRow("die %d", i + 1) << i;
    }

    void clickingADieAddsHeldAndClickingAgainTakesItAway()
    {
        QFETCH(int, die);
        table->startGame({QStringLiteral("Ann")});
        table->shakeTo({5, 3, 1, 6, 2});
        // Read before the click, so the same text serves for both states: die 1 goes from "Shows
        // 3" to "Shows 3, held" and back.
        const QString face = diceDescriptions()[die];
        clickDie(die);
        QCOMPARE(descriptionOf(view->Die[die]), face + QStringLiteral(", held"));
        clickDie(die);
        QCOMPARE(descriptionOf(view->Die[die]), face);
    }

    void aDieHeldBeforeItsFirstShakeIsNotShakenYetAndHeld()
    {
        clickDie(3);
        QCOMPARE(descriptionOf(view->Die[3]), QStringLiteral("Not shaken yet, held"));
    }

    void aHeldDieKeepsItsFaceAndHoldThroughAShake()
    {
        table->startGame({QStringLiteral("Ann")});
        table->shakeTo({5, 3, 1, 6, 2});
        clickDie(1);
        // Only four faces are given because the held die takes none: they go to dice 0, 2, 3 and
        // 4, while die 1 keeps its 3.
        table->shakeTo({4, 4, 4, 4});
        QCOMPARE(diceDescriptions(), (QStringList{"Shows 4", "Shows 3, held", "Shows 4", "Shows 4", "Shows 4"}));
    }

    void theNextTurnLetsTheHeldDiceGoInTheDescriptions()
    {
        table->startGame({QStringLiteral("Ann"), QStringLiteral("Bob")});
        table->shakeTo({5, 3, 1, 6, 2});
        clickDie(0);
        clickDie(4);
        // Booking passes the turn to Bob. The holds on dice 0 and 4 must go, but the faces stay 5,
        // 3, 1, 6, 2 until he shakes.
        table->book(QStringLiteral("Chance"));
        QCOMPARE(diceDescriptions(), (QStringList{"Shows 5", "Shows 3", "Shows 1", "Shows 6", "Shows 2"}));
    }

    void aNewGameLetsTheHeldDiceGoInTheDescriptions()
    {
        table->startGame({QStringLiteral("Ann")});
        table->shakeTo({5, 3, 1, 6, 2});
        clickDie(2);
        // Started in the middle of Ann's turn with die 2 held: the new game drops the hold and
        // keeps the old faces, and does not go back to "Not shaken yet".
        table->startGame({QStringLiteral("Bob")});
        QCOMPARE(diceDescriptions(), (QStringList{"Shows 5", "Shows 3", "Shows 1", "Shows 6", "Shows 2"}));
    }
};

QTEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
