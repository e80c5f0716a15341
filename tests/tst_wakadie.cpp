// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

// The Wak-A-Die bonus round: its window, the eleven ticks of a round, the dice popping up and the
// points for every hit, on its own and booked from the game table.

#include "rules/GameState.h"
#include "windows/frmWakDice.h"
#include "windows/MainForm.h"
#include "support/GuiTest.h"
#include "support/GameTable.h"
#include "scripted/ScriptedPlatform.h"
#include "views/MainFormView.h"
#include "views/Pictures.h"
#include "views/Twips.h"
#include "views/controls/Controls.h"

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

using namespace rolla;
using rolla::testing::duringNextModal;
using rolla::testing::GameUnderWay;
using rolla::testing::ScriptedPlatform;

namespace {

// A number r for which floor(n x r) is `value`.
double drawing(int value, int n) { return (value + 0.5) / n; }

// The pixel rectangle of a die whose top-left corner lies at a twip point.
QRect dieAt(int leftTwips, int topTwips) { return ui::twipsRect(leftTwips, topTwips, 510, 510); }

// Snapshot of one die as diceState takes it. The defaulted comparison lets a test hold whole
// arrays of three against each other with QCOMPARE, so a change to a die that should have stayed
// alone shows up too.
struct DieState {
    bool shown;
    QRect place;
    bool operator==(const DieState &) const = default;
};

} // namespace

// Each test drives the round by hand: scripted draws go into the platform's queue, tick() stands
// in for a second passing, and steps run inside the modal showing. Steps must end the round, by
// playing the ticks out or closing the dialog, because showModal returns when the showing is over.
class WakADieTest : public QObject {
    Q_OBJECT

    std::unique_ptr<rolla::testing::ScratchFolder> folder;
    // Source of the draws, the seeds' time of day and the beep count. The window is built on it,
    // so it has to outlive wak.
    std::unique_ptr<ScriptedPlatform> platform;
    std::unique_ptr<QWidget> owner;
    std::unique_ptr<frmWakDice> wak;
    // Borrowed from wak, which owns it; makeWindow sets it again for each test.
    ui::WakDiceView *form = nullptr; // the round's window
    // One entry per call of the award callback, so a comparison checks both the points and how
    // many times they were given.
    QList<int> awards;

    void makeWindow()
    {
        // The callback takes the place of the table's scoring and just records the points. The
        // owner window is passed as a plain pointer and stays owned by the test.
        wak = std::make_unique<frmWakDice>(
            platform->platform(), [this](int points) { awards.append(points); }, owner.get());
        form = &wak->view();
    }

    // Fires the timer's tick directly, so a round of eleven seconds takes no real waiting.
    void tick() { form->DieTimer->tick(); }

    // Queues the four draws of one tick: the die shown, the die moved and its left and top in twips.
    void scriptTick(int shown, int moved, int leftTwips, int topTwips)
    {
        // The order must match the order in which a tick draws, since each value is scaled for its
        // own range. With two dice, 0 becomes 0.25 and 1 becomes 0.75; a left of 6399 becomes
        // 6399.5 / 6400, which still floors to 6399.
        platform->randoms.push_back(drawing(shown, 2));
        platform->randoms.push_back(drawing(moved, 2));
        platform->randoms.push_back(drawing(leftTwips, 6400));
        platform->randoms.push_back(drawing(topTwips, 185));
    }

    // The point (17, 17) is the middle of the 34-pixel die, well inside its border.
    void clickDie(ui::Image *die) { rolla::testing::clickThroughWindow(die, QPoint(17, 17)); }

    std::array<DieState, 3> diceState() const
    {
        std::array<DieState, 3> state;
        // isHidden reads the die's own flag, not whether it can be seen on screen. The snapshot
        // therefore stays meaningful after a round, when the window itself is hidden.
        for (int i = 0; i < 3; ++i)
            state[i] = {!form->Die[i]->isHidden(), form->Die[i]->geometry()};
        return state;
    }

    // Plays one round shown modally: `steps` run inside it.
    void playRound(std::function<void(QDialog *)> steps)
    {
        bool ran = false;
        // The steps have to be registered before showModal, which blocks until the showing ends.
        // The flag then proves that they ran; without it a round that never reached its steps
        // would pass with no checks made.
        duringNextModal(std::move(steps), &ran);
        form->showModal();
        QVERIFY(ran);
    }

private slots:
    void initTestCase() { rolla::testing::prepareApplication(); }

    // Runs before each test function and builds everything anew, so no award, beep or die position
    // carries over. A failed QVERIFY here makes Qt Test skip the test function.
    void init()
    {
        folder = std::make_unique<rolla::testing::ScratchFolder>();
        QVERIFY(folder->isValid());
        platform = std::make_unique<ScriptedPlatform>();
        owner = rolla::testing::cornerOwnerWindow();
        QVERIFY(owner);
        awards.clear();
        makeWindow();
    }

    // Tears down in the reverse order of init: the window goes before the owner and the platform
    // it was constructed with.
    void cleanup()
    {
        wak.reset();
        owner.reset();
        platform.reset();
        folder.reset();
    }

    void windowHasItsTitleFrameGroundAndIcon()
    {
        QCOMPARE(form->windowTitle(), QStringLiteral("Wak-A-Die"));
        QCOMPARE(form->size(), QSize(438, 315));
        // Equal minimum and maximum sizes mean the player cannot resize the window.
        QCOMPARE(form->minimumSize(), form->maximumSize());
        // The title bar stays but has no system menu and no buttons, so it offers no way to leave
        // a round early. A close coming from the platform is still possible and has its own tests
        // below.
        const Qt::WindowFlags flags = form->windowFlags();
        QVERIFY(flags & Qt::WindowTitleHint);
        QVERIFY(!(flags & Qt::WindowSystemMenuHint));
        QVERIFY(!(flags & Qt::WindowCloseButtonHint));
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(form->autoFillBackground());
        QCOMPARE(form->palette().color(QPalette::Window), QColor(0, 0, 255));
        // The icon is asked for at the cursor picture's own size, so no scaling gets in the way of
        // comparing the two pixel by pixel.
        const QPixmap cursorPicture = ui::Pictures::diceCursor().pixmap();
        QCOMPARE(form->windowIcon().pixmap(cursorPicture.size()).toImage(), cursorPicture.toImage());
    }

    void windowOpensCentred()
    {
        form->show();
        // The frame's size and place are dependable once the window system has shown the window,
        // so the measuring waits for that.
        QVERIFY(QTest::qWaitForWindowExposed(form));
        const QRect screen = form->screen()->geometry();
        const QRect frame = form->frameGeometry();
        // Centring is measured on the whole frame, title bar included, against the full screen
        // with its corner taken as 0,0. One pixel of slack absorbs the rounding when an odd
        // remainder is halved.
        QVERIFY(qAbs(frame.left() - (screen.width() - frame.width()) / 2) <= 1);
        QVERIFY(qAbs(frame.top() - (screen.height() - frame.height()) / 2) <= 1);
    }

    void pointerIsACrosshairAlsoOverTheDice()
    {
        QCOMPARE(form->cursor().shape(), Qt::CrossCursor);
        // A widget without a cursor of its own reports its parent's, so this passes for inherited
        // and for set cursors and catches a die that shows a different one.
        for (ui::Image *die : form->Die)
            QCOMPARE(die->cursor().shape(), Qt::CrossCursor);
    }

    void diceStartHiddenAtTheirPlacesWithTheirFaces_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QRect>("twips");
        QTest::addColumn<int>("face");
        // Places are in twips, 15 to the pixel: 540, 3045 is pixel 36, 203, and 510 twips make the
        // 34-pixel side. The faces three and five are the ones the keys 3 and 5 name later on.
        QTest::newRow("Die(0)") << 0 << QRect(540, 3045, 510, 510) << 3;
        QTest::newRow("Die(1)") << 1 << QRect(5415, 3435, 510, 510) << 5;
        QTest::newRow("Die(2)") << 2 << QRect(3180, 1185, 510, 510) << 6;
    }

    void diceStartHiddenAtTheirPlacesWithTheirFaces()
    {
        QFETCH(int, index);
        QFETCH(QRect, twips);
        QFETCH(int, face);
        ui::Image *die = form->Die[index];
        QCOMPARE(die->objectName(), QStringLiteral("Die%1").arg(index));
        QVERIFY(die->isHidden());
        QCOMPARE(die->geometry(), ui::twipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
        QCOMPARE(die->size(), QSize(34, 34));
        QCOMPARE(die->picture().toImage(), ui::Pictures::dieFace(face).toImage());

        // A flat one-pixel black border, the face drawn at its own size inside it.
        const QImage drawn = die->grab().toImage();
        const QImage picture = die->picture().toImage();
        for (QPoint edge : {QPoint(0, 0), QPoint(33, 0), QPoint(0, 33), QPoint(33, 33), QPoint(17, 0)})
            QCOMPARE(QColor(drawn.pixel(edge)), QColor(Qt::black));
        // The picture starts one pixel in, so drawn pixel (1, 1) is picture pixel (0, 0) and (32,
        // 32) is (31, 31). Equal pixels at both ends show that the face is neither scaled nor
        // shifted.
        for (QPoint inside : {QPoint(1, 1), QPoint(5, 5), QPoint(17, 17), QPoint(32, 32)})
            QCOMPARE(drawn.pixel(inside), picture.pixel(inside - QPoint(1, 1)));
    }

    void noControlTakesTheFocus()
    {
        QCOMPARE(form->focusPolicy(), Qt::NoFocus);
        for (ui::Image *die : form->Die)
            QCOMPARE(die->focusPolicy(), Qt::NoFocus);
        // Focus is checked while the window is up, when Qt would have handed it to a willing
        // control. The eleven ticks afterwards end the round so that showModal can return.
        playRound([&](QDialog *) {
            QCOMPARE(form->focusWidget(), nullptr);
            for (int n = 0; n < 11; ++n)
                tick();
        });
    }

    // The timer must be off before the first showing, on during it, and off again as soon as the
    // eleventh tick has run, even before showModal returns. The second round proves that it is
    // started again for each showing.
    void dieTimerTicksEverySecondOnlyWhileTheWindowIsShown()
    {
        QCOMPARE(form->DieTimer->interval(), 1000);
        QVERIFY(!form->DieTimer->isEnabled());
        QCOMPARE(wak->DieTicks, std::int16_t(0));
        playRound([&](QDialog *) {
            QVERIFY(form->DieTimer->isEnabled());
            for (int n = 0; n < 11; ++n)
                tick();
            QVERIFY(!form->DieTimer->isEnabled());
        });
        QVERIFY(!form->DieTimer->isEnabled());
        playRound([&](QDialog *) {
            QVERIFY(form->DieTimer->isEnabled());
            for (int n = 0; n < 11; ++n)
                tick();
        });
        QVERIFY(!form->DieTimer->isEnabled());
    }

    void aRoundWithoutHitsEndsItsShowingOnTheEleventhTick()
    {
        bool ran = false;
        // Calls duringNextModal itself instead of playRound, because this test also checks what
        // showModal returns.
        duringNextModal(
            [&](QDialog *dialog) {
                // The counter climbs from 1 to 10 with the window still up; the eleventh tick puts
                // it back to 0 and hides the window, so 11 is never seen from outside.
                for (int n = 1; n <= 10; ++n) {
                    tick();
                    QCOMPARE(wak->DieTicks, std::int16_t(n));
                    QVERIFY(dialog->isVisible());
                }
                tick();
                QCOMPARE(wak->DieTicks, std::int16_t(0));
                QVERIFY(!dialog->isVisible());
            },
            &ran);
        QVERIFY(form->showModal());
        QVERIFY(ran);
        QVERIFY(awards.isEmpty());
        QCOMPARE(platform->beeps, 0);
    }

    void eachTickShowsOneDieAndMovesOneAlongTheTopStrip_data()
    {
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("moved");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::addColumn<QPoint>("pixels");
        // The rows take both ends of the ranges, 0 and 6399 across, 0 and 184 down. Pixels are
        // written out by hand to check the conversion on its own: 6399 / 15 is 426.6 and rounds to
        // 427, 184 / 15 is 12.27 and rounds to 12.
        QTest::newRow("first shown, first moved to the top-left corner") << 0 << 0 << 0 << 0 << QPoint(0, 0);
        QTest::newRow("second shown, second moved to the far end") << 1 << 1 << 6399 << 184 << QPoint(427, 12);
        QTest::newRow("first shown, second moved unseen") << 0 << 1 << 3200 << 92 << QPoint(213, 6);
        QTest::newRow("second shown, first moved unseen") << 1 << 0 << 15 << 30 << QPoint(1, 2);
    }

    void eachTickShowsOneDieAndMovesOneAlongTheTopStrip()
    {
        QFETCH(int, shown);
        QFETCH(int, moved);
        QFETCH(int, left);
        QFETCH(int, top);
        QFETCH(QPoint, pixels);
        playRound([&](QDialog *) {
            // Taken before the tick, so that the dice not moved can be held to their old places,
            // whichever those are.
            const std::array<DieState, 3> before = diceState();
            const int draws = platform->randomDraws;
            scriptTick(shown, moved, left, top);
            tick();
            // Exactly four draws per tick. Any more or fewer would shift the scripted values of
            // the ticks that follow.
            QCOMPARE(platform->randomDraws - draws, 4);
            for (int i = 0; i < 3; ++i) {
                // Index 2 never equals shown or moved, so the loop also checks that the third die
                // stays hidden and in place.
                QCOMPARE(!form->Die[i]->isHidden(), i == shown);
                QCOMPARE(form->Die[i]->geometry(), i == moved ? QRect(pixels, QSize(34, 34)) : before[i].place);
            }
            QCOMPARE(form->Die[moved]->geometry(), dieAt(left, top));
            // Counting starts at the number of ticks already played, here one, so that the round
            // gets eleven in all. The other tests fill up their rounds in the same way.
            for (int n = 1; n < 11; ++n)
                tick();
        });
    }

    void aDieAlreadyShowingStaysWhereItIs()
    {
        playRound([&](QDialog *) {
            scriptTick(0, 0, 600, 60);
            tick();
            const QRect place = form->Die[0]->geometry();
            // Draws the first die to be shown again while the other one is moved. Being drawn a
            // second time must neither hide the die nor shift it.
            scriptTick(0, 1, 3000, 100);
            tick();
            QVERIFY(form->Die[0]->isVisible());
            QCOMPARE(form->Die[0]->geometry(), place);
            for (int n = 2; n < 11; ++n)
                tick();
        });
    }

    void everyPlaceADieTakesLiesInTheTopStripAndDieTwoNeverShows()
    {
        // The generator's own draws over many rounds, a different time of day at every tick.
        const QRect dieTwoPlace = form->Die[2]->geometry();
        // Eight rounds give 88 ticks. Nothing is queued here, and the time of day moves on by 1.25
        // before each tick, so each tick is seeded differently.
        for (int round = 0; round < 8; ++round) {
            playRound([&](QDialog *) {
                for (int n = 0; n < 11; ++n) {
                    platform->timeOfDayNow += 1.25f;
                    tick();
                    for (int i = 0; i < 2; ++i) {
                        const QRect place = form->Die[i]->geometry();
                        // The starting places lie far below the strip, so a die still at its start
                        // would fail the bounds check and is skipped until its first move.
                        if (place.topLeft() == dieAt(540, 3045).topLeft()
                            || place.topLeft() == dieAt(5415, 3435).topLeft())
                            continue; // not moved yet
                        // The bounds are the largest draws turned into pixels: 6399 twips give 427
                        // and 184 give 12.
                        QVERIFY(place.left() >= 0 && place.left() <= ui::px(6399));
                        QVERIFY(place.top() >= 0 && place.top() <= ui::px(184));
                    }
                    QVERIFY(form->Die[2]->isHidden());
                    QCOMPARE(form->Die[2]->geometry(), dieTwoPlace);
                }
            });
        }
        // Both dice took part.
        QVERIFY(!form->Die[0]->isHidden() || !form->Die[1]->isHidden());
        // Position is the lasting proof that a die was drawn, as no starting place lies in the
        // strip and a moved die does not go back to it.
        QVERIFY(form->Die[0]->geometry() != dieAt(540, 3045));
        QVERIFY(form->Die[1]->geometry() != dieAt(5415, 3435));
    }

    void eachTickReseedsFromTheTimeOfDayBeforeItDraws()
    {
        playRound([&](QDialog *) {
            // Drops the seeds recorded so far, so that the count after tick n + 1 is n + 1: one
            // reseeding per tick, with the time just set.
            platform->seeds.clear();
            const float times[] = {100.5f, 200.25f, 300.75f};
            for (int n = 0; n < 3; ++n) {
                platform->timeOfDayNow = times[n];
                tick();
                QCOMPARE(platform->seeds.size(), n + 1);
                QCOMPARE(platform->seeds.last(), times[n]);
            }

            // Two ticks at the same time of day draw the same, whatever was drawn in between.
            auto tickAt = [&](float t) {
                // Both dice are put into the same state before each of the two ticks, so a
                // difference in the result can come from the draws alone. Pixel row 200 is outside
                // the strip, whose tops reach 12, so the moved die stands out.
                for (int i = 0; i < 2; ++i) {
                    form->Die[i]->hide();
                    form->Die[i]->move(0, 200);
                }
                platform->timeOfDayNow = t;
                tick();
                return diceState();
            };
            const std::array<DieState, 3> first = tickAt(43210.5f);
            // Seven extra draws push the generator onward. Without the reseeding inside the tick,
            // the second snapshot would come from a later part of the sequence.
            for (int n = 0; n < 7; ++n)
                platform->platform().random.next();
            QCOMPARE(tickAt(43210.5f), first);
            for (int n = 5; n < 11; ++n)
                tick();
        });
    }

    void clickingAShowingDieScoresFiveHidesItAndBeeps()
    {
        playRound([&](QDialog *) {
            // Showing and moving the same die in one tick puts it up at a known place, here pixel
            // 100, 6.
            scriptTick(1, 1, 1500, 90);
            tick();
            clickDie(form->Die[1]);
            QCOMPARE(awards, QList<int>{5});
            QVERIFY(form->Die[1]->isHidden());
            QCOMPARE(platform->beeps, 1);
            for (int n = 1; n < 11; ++n)
                tick();
        });
    }

    void aKeyHitsTheDieItNamesWhileItIsUp_data()
    {
        // Here up lists the dice to bring up, in order, and hit is the index of the die expected
        // to fall, or -1 for none. Key and modifiers travel as int and are cast back in the test.
        QTest::addColumn<QList<int>>("up");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("hit");
        const int none = Qt::NoModifier, keypad = Qt::KeypadModifier;
        QTest::newRow("3 hits the three") << QList<int>{0} << int(Qt::Key_3) << none << 0;
        QTest::newRow("5 hits the five") << QList<int>{1} << int(Qt::Key_5) << none << 1;
        QTest::newRow("keypad 5 hits the five") << QList<int>{1} << int(Qt::Key_5) << keypad << 1;
        QTest::newRow("3 and 5 tell two dice up apart") << QList<int>{0, 1} << int(Qt::Key_5) << none << 1;
        QTest::newRow("Space hits the only die up") << QList<int>{1} << int(Qt::Key_Space) << none << 1;
        QTest::newRow("Enter hits the only die up") << QList<int>{0} << int(Qt::Key_Return) << none << 0;
        // Space and Enter name no die, so they count while exactly one is up; with two up there is
        // no telling which was meant.
        QTest::newRow("Space with two dice up hits neither") << QList<int>{0, 1} << int(Qt::Key_Space) << none << -1;
        QTest::newRow("3 while only the five is up misses") << QList<int>{1} << int(Qt::Key_3) << none << -1;
        QTest::newRow("1 is no key of the round") << QList<int>{0} << int(Qt::Key_1) << none << -1;
        QTest::newRow("Ctrl+3 is no hit") << QList<int>{0} << int(Qt::Key_3) << int(Qt::ControlModifier) << -1;
    }

    void aKeyHitsTheDieItNamesWhileItIsUp()
    {
        QFETCH(QList<int>, up);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, hit);
        playRound([&](QDialog *) {
            for (int die : up) {
                // Die 0 goes to 600 twips and die 1 to 4600, pixels 40 and 307, so the two never
                // overlap.
                scriptTick(die, die, 600 + 4000 * die, 45);
                tick();
            }
            // Sent to the native window and not to a widget, so the key takes the usual route and
            // shows that the form handles it with no control in focus.
            QTest::keyClick(form->windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
            QCOMPARE(awards, hit < 0 ? QList<int>{} : QList<int>{5});
            QCOMPARE(platform->beeps, hit < 0 ? 0 : 1);
            // A die must be hidden if it was hit or was never brought up, and still showing
            // otherwise, so a hit on the wrong die fails as well.
            for (int die : {0, 1})
                QCOMPARE(form->Die[die]->isHidden(), die == hit || !up.contains(die));
            // The window still has no focus to give: it took the key itself.
            QCOMPARE(form->focusWidget(), nullptr);
            // The number of ticks already played depends on the row, so the round is run until the
            // window hides instead of by a fixed count.
            while (form->isVisible())
                tick();
        });
    }

    void aKeyHeldDownHitsOnce()
    {
        playRound([&](QDialog *) {
            scriptTick(0, 0, 600, 45);
            tick();
            // The press scores the first hit and hides the die. The key is not released until
            // after the next tick has shown the die again.
            QTest::keyPress(form->windowHandle(), Qt::Key_3);
            scriptTick(0, 1, 3000, 45);
            tick();
            // The die is up again while the key is still down: the key's repeats do not hit it.
            QKeyEvent repeat(QEvent::KeyPress, Qt::Key_3, Qt::NoModifier, QStringLiteral("3"), true);
            // The event carries the auto-repeat flag and is sent straight to the form, since it
            // has to differ from the fresh presses that QTest makes.
            QCoreApplication::sendEvent(form, &repeat);
            QTest::keyRelease(form->windowHandle(), Qt::Key_3);
            QCOMPARE(awards, QList<int>{5});
            QVERIFY(!form->Die[0]->isHidden());
            while (form->isVisible())
                tick();
        });
    }

    void theWindowSaysWhereADieComesUpOrJumpsAndWhatAHitBrought()
    {
        QStringList said;
        connect(form->Voice, &ui::Announcer::said, this, [&](const QString &text) { said << text; });
        playRound([&](QDialog *) {
            // The greeting is spoken as the window opens, before the steps begin, so it is already
            // in the list and is cleared before the ticks are followed.
            QCOMPARE(said,
                     QStringList{QStringLiteral("Wak-A-Die, eleven seconds: press 3 or 5 when that die "
                                                "is up, or Space for the only die up.")});
            said.clear();
            scriptTick(0, 0, 300, 45);
            tick();
            scriptTick(1, 1, 3000, 45);
            tick();
            // The five is already up, so showing it again says nothing. The three is up as well
            // and goes from the left part to the right, which is announced as a jump.
            scriptTick(1, 0, 6000, 45);
            tick();
            // Moved within its third, a die has not gone anywhere a player must look.
            scriptTick(0, 0, 5800, 90);
            tick();
            // A hidden die moves unseen and unsaid.
            QTest::keyClick(form->windowHandle(), Qt::Key_5);
            // The five has just been hit and is hidden, so its move to the left stays silent, and
            // the three drawn as shown was up already.
            scriptTick(0, 1, 100, 45);
            tick();
            QTest::keyClick(form->windowHandle(), Qt::Key_3);
            QCOMPARE(said,
                     (QStringList{QStringLiteral("Three up, left."), QStringLiteral("Five up, middle."),
                                  QStringLiteral("Three jumps right."), QStringLiteral("Hit! Round: 5."),
                                  QStringLiteral("Hit! Round: 10.")}));
            // Plays on to the tenth tick, which makes the scripted one after it the last of the
            // round. What the ticks between said is thrown away.
            while (wak->DieTicks < frmWakDice::TicksPerRound - 1)
                tick();
            said.clear();
            scriptTick(1, 1, 300, 45);
            tick();
            QVERIFY(!form->isVisible());
            // The last tick's moves happen on the hidden window and are not said.
            QVERIFY(said.isEmpty());
        });
        // The five the last tick left up is up from the next round's start, and said so.
        said.clear();
        playRound([&](QDialog *) {
            QCOMPARE(said,
                     QStringList{QStringLiteral("Wak-A-Die, eleven seconds: press 3 or 5 when that die "
                                                "is up, or Space for the only die up. Five up, left.")});
            while (form->isVisible())
                tick();
        });
    }

    void theKeysAreShownAlongTheBottomUnderTheStrip()
    {
        QVERIFY(!form->lblKeys->isHidden());
        QVERIFY(form->lblKeys->caption().contains(QStringLiteral("3 hits the die with three pips")));
        QVERIFY(form->rect().contains(form->lblKeys->geometry()));
        // Below anywhere a die can be: the strip's lowest top edge plus a die.
        QVERIFY(form->lblKeys->geometry().top() >= ui::twipsRect(0, 184 + 510, 1, 1).top());
        // The starting places are far below the strip, at pixel rows 79, 203 and 229, so the test
        // above does not cover them and each die is checked for itself.
        for (ui::Image *die : form->Die)
            QVERIFY(!form->lblKeys->geometry().intersects(die->geometry()));
    }

    void keysPressedAsTheRoundEndsDoNotTouchTheTableOrItsWords()
    {
        GameUnderWay table(*platform);
        ui::MainFormView &view = table.form.view();
        QStringList said;
        connect(view.Voice, &ui::Announcer::said, this, [&](const QString &text) { said << text; });
        // Adds a further row to the scoring list, so that a stray Down or Return would have
        // something to pick.
        view.Scoring->AddItem(QStringLiteral("Chance"));
        // The player's last keys of the round reach the table during the booking's wait.
        bool pressed = false;
        platform->onWait = [&] {
            // The hook may be called more than once during the wait; the flag keeps the keys to a
            // single burst and later proves that they were sent.
            if (pressed)
                return;
            pressed = true;
            // The table must be the active window before the keys go out, otherwise their having
            // no effect would prove nothing.
            view.activateWindow();
            QCoreApplication::processEvents();
            QCOMPARE(QApplication::activeWindow(), &view);
            for (Qt::Key key : {Qt::Key_1, Qt::Key_3, Qt::Key_Space, Qt::Key_Return, Qt::Key_Down})
                QTest::keyClick(view.windowHandle(), key);
        };
        table.book(QStringLiteral("Wak-A-Die"), [&](QDialog *) {
            ui::WakDiceView &round = table.form.wakDice().view();
            round.activateWindow();
            // The same four draws as in scriptTick: the first die is shown and moved to 600, 45. A
            // single hit on it with the key 3 brings five points.
            platform->randoms.push_back(drawing(0, 2));
            platform->randoms.push_back(drawing(0, 2));
            platform->randoms.push_back(drawing(600, 6400));
            platform->randoms.push_back(drawing(45, 185));
            round.DieTimer->tick();
            QTest::keyClick(round.windowHandle(), Qt::Key_3);
            for (int n = 1; n < 11; ++n)
                round.DieTimer->tick();
        });
        // The hook refers to locals of this test, while the platform lives on until cleanup, so it
        // is taken off before they go out of scope.
        platform->onWait = nullptr;
        QVERIFY(pressed);
        // The first player starts at 7, and the one hit adds 5.
        QCOMPARE(table.state.Players[0].Score, std::int16_t(12));
        QCOMPARE(table.state.Dice[0].Held, False);
        QVERIFY(view.Hold[0]->isHidden());
        // Booked from the table, the round speaks through the table's voice.
        QVERIFY(said.contains(QStringLiteral("Hit! Round: 5.")));
        // Nothing said over the round's result: no hold, no row picked.
        const qsizetype result = said.indexOf(QStringLiteral("Wak-A-Die: 5 points. Total: 12"));
        // indexOf gives -1 when the line was never said. Checking that first keeps the following
        // comparison from starting at the head of the list.
        QVERIFY(result >= 0);
        QCOMPARE(said.mid(result + 1), QStringList{QStringLiteral("Bob's turn. Total: 3")});
        QCOMPARE(table.form.game().current(), 1);
    }

    void theSameDieClickedTwiceScoresOnce()
    {
        playRound([&](QDialog *) {
            scriptTick(0, 0, 1500, 90);
            tick();
            clickDie(form->Die[0]);
            // The second click lands where the die was, now hidden, and must bring neither points
            // nor a beep.
            clickDie(form->Die[0]);
            QCOMPARE(awards, QList<int>{5});
            QCOMPARE(platform->beeps, 1);
            // Shown again by a later tick, it scores again.
            scriptTick(0, 1, 0, 0);
            tick();
            clickDie(form->Die[0]);
            QCOMPARE(awards, (QList<int>{5, 5}));
            QCOMPARE(platform->beeps, 2);
            for (int n = 2; n < 11; ++n)
                tick();
        });
    }

    void aSecondRoundAgainLastsElevenTicksAndFindsTheDiceAsTheFirstLeftThem()
    {
        playRound([&](QDialog *) {
            for (int n = 1; n < 11; ++n)
                tick();
            // The eleventh tick ends the round and still shows and moves a die.
            scriptTick(1, 0, 4500, 150);
            tick();
        });
        // The window is already hidden here, so the die's own hidden flag is read; isVisible would
        // be false for any die.
        QVERIFY(!form->Die[1]->isHidden());
        QCOMPARE(form->Die[0]->geometry(), dieAt(4500, 150));
        const std::array<DieState, 3> leftBehind = diceState();

        playRound([&](QDialog *dialog) {
            // A new showing puts the tick count back to zero but leaves the dice as they were,
            // shown or hidden, at their last places.
            QCOMPARE(diceState(), leftBehind);
            QCOMPARE(wak->DieTicks, std::int16_t(0));
            for (int n = 1; n <= 10; ++n)
                tick();
            QVERIFY(dialog->isVisible());
            tick();
        });
    }

    void closedByThePlatformTheRoundEndsAndItsPointsStand()
    {
        playRound([&](QDialog *dialog) {
            scriptTick(0, 0, 1500, 90);
            tick();
            // An unscripted tick: it may move the die, but a die that is up stays up until it is
            // hit, so the click after it still scores.
            tick();
            clickDie(form->Die[0]);
            // Closes after two ticks. The points were handed over at the hit itself, so ending
            // early takes nothing back; the count and the timer must be reset all the same.
            dialog->close();
            QVERIFY(!dialog->isVisible());
        });
        QCOMPARE(awards, QList<int>{5});
        QCOMPARE(wak->DieTicks, std::int16_t(0));
        QVERIFY(!form->DieTimer->isEnabled());

        // The next round counts its eleven ticks from the start.
        playRound([&](QDialog *dialog) {
            QVERIFY(form->DieTimer->isEnabled());
            // Had the two ticks of the closed round been kept, this one would end on its ninth
            // tick and the check for visibility would fail.
            for (int n = 1; n <= 10; ++n)
                tick();
            QVERIFY(dialog->isVisible());
            tick();
        });
    }

    // Booked from the game table.

    void bookingWakADieWithoutHitsLeavesTheTotalsAndPassesTheTurn()
    {
        // The game starts with totals of 7 and 3 and the first player to move. A round without
        // hits adds 0 but still uses up the category and passes the turn.
        GameUnderWay table(*platform);
        table.book(QStringLiteral("Wak-A-Die"), [&](QDialog *dialog) {
            QCOMPARE(dialog, rolla::testing::windowOf(table.form.loadedWakDice()));
            for (int n = 1; n <= 10; ++n)
                table.form.wakDice().view().DieTimer->tick();
            QVERIFY(dialog->isVisible());
            table.form.wakDice().view().DieTimer->tick();
        });
        QCOMPARE(table.state.Players[0].Score, std::int16_t(7));
        QCOMPARE(table.state.Players[1].Score, std::int16_t(3));
        QCOMPARE(table.state.Players[0].WakADieUsed, True);
        QCOMPARE(table.form.game().current(), 1);
        QCOMPARE(table.shownDuringWait, QStringLiteral("7"));
    }

    void fourHitsRaiseOnlyTheCurrentPlayersTotalByTwenty()
    {
        GameUnderWay table(*platform);
        table.form.game().setCurrent(1);
        table.book(QStringLiteral("Wak-A-Die"), [&](QDialog *) {
            ui::WakDiceView &round = table.form.wakDice().view();
            // Shows and moves the same die in one tick. Die 0 goes to 600 twips and die 1 to 1500,
            // pixels 40 and 100, so both can be up without overlapping.
            auto tickShowing = [&](int die) {
                platform->randoms.push_back(drawing(die, 2));
                platform->randoms.push_back(drawing(die, 2));
                platform->randoms.push_back(drawing(600 + 900 * die, 6400));
                platform->randoms.push_back(drawing(45, 185));
                round.DieTimer->tick();
            };
            tickShowing(0);
            clickDie(round.Die[0]);
            tickShowing(1);
            clickDie(round.Die[1]);
            // Two ticks without a click between them leave both dice up, so the next two hits fall
            // within the same second.
            tickShowing(0);
            tickShowing(1);
            clickDie(round.Die[0]);
            clickDie(round.Die[1]);
            for (int n = 4; n < 11; ++n)
                round.DieTimer->tick();
        });
        // Four hits of 5 on top of the second player's 3. The first player's 7 and unused category
        // show that the points go to whoever is current.
        QCOMPARE(table.state.Players[1].Score, std::int16_t(23));
        QCOMPARE(table.state.Players[0].Score, std::int16_t(7));
        QCOMPARE(platform->beeps, 4);
        QCOMPARE(table.state.Players[1].WakADieUsed, True);
        QCOMPARE(table.state.Players[0].WakADieUsed, False);
        QCOMPARE(table.shownDuringWait, QStringLiteral("23"));
        QCOMPARE(table.form.game().current(), 0);
    }

    void aLaterBookingShowsTheSameWindowForAnotherElevenTicks()
    {
        GameUnderWay table(*platform);
        auto elevenTicks = [&](QDialog *dialog) {
            for (int n = 1; n <= 10; ++n)
                table.form.wakDice().view().DieTimer->tick();
            QVERIFY(dialog->isVisible());
            table.form.wakDice().view().DieTimer->tick();
        };
        table.book(QStringLiteral("Wak-A-Die"), elevenTicks);
        frmWakDice *first = table.form.loadedWakDice();
        QCOMPARE(table.form.game().current(), 1);
        // The second player's list now holds all thirteen categories.
        table.book(QStringLiteral("Wak-A-Die"), elevenTicks);
        // The same pointer means that the table loads the round's window once and shows it again
        // for the next player.
        QCOMPARE(table.form.loadedWakDice(), first);
        QCOMPARE(table.state.Players[1].WakADieUsed, True);
    }

    void closedByThePlatformMidRoundTheBookingGoesOn()
    {
        GameUnderWay table(*platform);
        table.book(QStringLiteral("Wak-A-Die"), [&](QDialog *dialog) {
            ui::WakDiceView &round = table.form.wakDice().view();
            scriptTick(0, 0, 300, 30);
            round.DieTimer->tick();
            clickDie(round.Die[0]);
            dialog->close();
        });
        // One hit before the close: 7 + 5. The booking treats the early end like a full round, so
        // the category is used and the turn passes.
        QCOMPARE(table.state.Players[0].Score, std::int16_t(12));
        QCOMPARE(table.state.Players[0].WakADieUsed, True);
        QCOMPARE(table.form.game().current(), 1);
        QCOMPARE(table.shownDuringWait, QStringLiteral("12"));
    }
};

// Supplies main with an application object and runs the private slots as tests. The moc output is
// included after it because the class with Q_OBJECT is declared in this source file and not in a
// header.
QTEST_MAIN(WakADieTest)
#include "tst_wakadie.moc"
