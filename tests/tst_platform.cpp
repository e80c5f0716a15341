// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

// The platform layer's Qt side: waits that keep the window alive and end on time, message boxes,
// sound that stays quiet without a file, and the random generator.

#include "platform/Pause.h"
#include "platform/QtPlatform.h"
#include "platform/WindowSystem.h"
#include "rules/GameState.h"
#include "windows/MainForm.h"
#include "support/GameTable.h"
#include "support/GuiTest.h"
#include "scripted/ScriptedPlatform.h"
#include "views/MainFormView.h"
#include "views/controls/Controls.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <bit>
#include <thread>

using namespace rolla;

namespace {

// Whether this process has mapped a shared library whose file name contains the text given.
bool mapped(const QByteArray &library)
{
    // Linux lists here the mappings of this process with the path of the file behind each, so a
    // substring search finds a library by part of its name. If the list can't be opened the answer
    // is false, the same as for a library that is not loaded.
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

} // namespace

// The tests share one QtPlatform and reach its clock, events, messages, sound and random generator
// through platform(). Tests that must control time make a ScriptedPlatform of their own, whose
// clock they can move by hand. A test with a _data() function runs once for each row added there,
// and fetches the columns by name.
class PlatformTest : public QObject {
    Q_OBJECT

    QtPlatform qt{{QStringLiteral(ROLLA_SOUND_BUILD_DIR)}};

private slots:
    void initTestCase() { rolla::testing::prepareApplication(); }

    void thePlatformIsXcbWhereAnXServerIsAndThePlayersOwnChoiceWins_data()
    {
        QTest::addColumn<QByteArray>("players");
        QTest::addColumn<QByteArray>("x11");
        QTest::addColumn<QByteArray>("wayland");
        QTest::addColumn<QString>("chosen");
        // A null value is a variable that is not set; an empty one counts as not set either.
        const QByteArray unset;
        // A semicolon list names platform plugins that Qt tries in order: xcb first, wayland if
        // xcb can't start.
        QTest::newRow("Wayland desktop with XWayland")
            << unset << QByteArray(":0") << QByteArray("wayland-0") << "xcb;wayland";
        QTest::newRow("Wayland desktop without X") << unset << unset << QByteArray("wayland-0") << "wayland";
        QTest::newRow("empty DISPLAY") << unset << QByteArray("") << QByteArray("wayland-0") << "wayland";
        QTest::newRow("X11 desktop: Qt's own choice") << unset << QByteArray(":0") << unset << "";
        QTest::newRow("no display at all") << unset << unset << unset << "";
        // Both displays are there, which in the first row gives "xcb;wayland". The player's own
        // value is all that differs, and it stops the game from choosing.
        QTest::newRow("player's wayland") << QByteArray("wayland") << QByteArray(":0") << QByteArray("wayland-0") << "";
        QTest::newRow("player's offscreen") << QByteArray("offscreen") << unset << unset << "";
        QTest::newRow("empty QT_QPA_PLATFORM")
            << QByteArray("") << QByteArray(":0") << QByteArray("wayland-0") << "xcb;wayland";
    }

    void thePlatformIsXcbWhereAnXServerIsAndThePlayersOwnChoiceWins()
    {
        QFETCH(QByteArray, players);
        QFETCH(QByteArray, x11);
        QFETCH(QByteArray, wayland);
        QFETCH(QString, chosen);
        // constData() of a null QByteArray points to an empty string and is not a null pointer.
        // Null is therefore turned into nullptr here, as getenv() answers for a variable that is
        // not set; without this the unset rows would test the same thing as the empty ones.
        auto value = [](const QByteArray &v) { return v.isNull() ? nullptr : v.constData(); };
        QCOMPARE(QString::fromStdString(rolla::chosenPlatform(value(players), value(x11), value(wayland))), chosen);
    }

    void pauseNeverEndsBeforeItsDeadlineAndKeepsHandlingEvents_data()
    {
        QTest::addColumn<float>("seconds");
        QTest::newRow("a shake's step") << 0.002f;
        // 0.4 ms is finer than the whole milliseconds Qt's timers count in, so a wait rounded down
        // to them would be no wait at all and end before its deadline.
        QTest::newRow("under a millisecond") << 0.0004f;
        QTest::newRow("a tenth") << 0.1f;
    }

    void pauseNeverEndsBeforeItsDeadlineAndKeepsHandlingEvents()
    {
        QFETCH(float, seconds);
        bool handled = false;
        // A zero timer is due the next time events are processed, so even the shortest row has an
        // event waiting when the pause begins.
        QTimer::singleShot(0, [&] { handled = true; });
        Clock &clock = qt.platform().clock;
        const double start = clock.monotonic();
        Pause(qt.platform(), seconds);
        // The clock is read outside the call, so overhead can only lengthen the time measured.
        // There is no tolerance below the deadline and no limit above it, since a busy machine may
        // wake late. The float is widened because 0.1f is slightly more than 0.1.
        QVERIFY(clock.monotonic() - start >= double(seconds));
        QVERIFY(handled);
    }

    void pauseOfNothingReturnsAtOnce()
    {
        testing::ScriptedPlatform scripted;
        Pause(scripted.platform(), 0.0f);
        // Pause must return before it asks for any wait: even a wait of no length would go through
        // the event pump and could run other handlers.
        QCOMPARE(scripted.waits, 0);
    }

    void pauseIgnoresTheTimeOfDayPassingMidnight()
    {
        // Waits run on the monotonic clock: a time of day that restarts at zero changes nothing.
        testing::ScriptedPlatform scripted;
        scripted.timeOfDayNow = 86399.999f;
        // The day has 86400 seconds, and the time of day drops to zero while the wait runs. A
        // deadline of time of day plus 2 would lie near 86402, which the restarted value could not
        // reach, so the pause would have to wait again. A single wait shows that it did not look
        // there.
        scripted.onWait = [&] { scripted.timeOfDayNow = 0.0f; };
        Pause(scripted.platform(), 2.0f);
        QCOMPARE(scripted.waits, 1);
    }

    void aShortWaitSleepsOnlyWhatHandlingItsEventsLeftOfIt_data()
    {
        QTest::addColumn<double>("wait");
        QTest::addColumn<double>("handling"); // what handling the pending event takes
        QTest::newRow("a shake's step, nothing to handle") << 0.002 << 0.0;
        // 2 ms less 0.5 ms of handling leaves 1.5 ms to sleep.
        QTest::newRow("a quarter of it handling") << 0.002 << 0.0005;
        QTest::newRow("nearly all of it handling") << 0.002 << 0.0019;
        // The 2 ms deadline passes while the event is being handled, so nothing is left to sleep
        // and the wait lasts the 3 ms of the handling.
        QTest::newRow("handling past its end") << 0.002 << 0.003;
        QTest::newRow("under a millisecond") << 0.0004 << 0.0001;
        QTest::newRow("just under the short bound") << 0.0049 << 0.002;
    }

    void aShortWaitSleepsOnlyWhatHandlingItsEventsLeftOfIt()
    {
        // The game's own event pump on the scripted clock, which moves only as the pending event is
        // handled and as the pump sleeps.
        QFETCH(double, wait);
        QFETCH(double, handling);
        testing::ScriptedPlatform scripted;
        QtEventPump pump(scripted.platform().clock);
        bool handled = false;
        // The event is pending before the wait starts. Adding to the scripted time stands for the
        // time its handler takes, which the pump has to notice by reading the clock again before
        // it sleeps.
        QTimer::singleShot(0, [&] {
            handled = true;
            scripted.now += handling;
        });
        const double start = scripted.now;
        pump.waitUntil(start + wait);
        QVERIFY(handled);
        double slept = 0;
        // A negative entry counts as no sleep, to match the expected value, which is cut off at
        // zero in the same way.
        for (double s : scripted.sleeps)
            slept += std::max(s, 0.0);
        // What is left must be slept in one piece and not in slices. No sleep at all is allowed,
        // as the row that runs past its end needs none.
        QCOMPARE_LE(scripted.sleeps.size(), 1);
        QVERIFY2(qAbs(slept - std::max(wait - handling, 0.0)) < 1e-9, qPrintable(QString::number(slept)));
        // The wait lasts the longer of the two times, not their sum: 2 ms with 1.9 ms of handling
        // lasts 2 ms, with 3 ms of handling 3 ms. The tolerance covers the rounding of double
        // sums.
        QVERIFY2(qAbs(scripted.now - start - std::max(wait, handling)) < 1e-9,
                 qPrintable(QString::number(scripted.now - start)));
    }

    void aShakeLastsItsStepsHoweverLongPaintingThemTakes_data()
    {
        QTest::addColumn<double>("handling"); // of each step's events
        QTest::addColumn<double>("step");     // what each step then lasts
        QTest::newRow("nothing to handle") << 0.0 << 0.002;
        QTest::newRow("half a step") << 0.001 << 0.002;
        QTest::newRow("most of a step") << 0.0018 << 0.002;
        // A step can't be shorter than the handling of its own events, so here the 500 steps take
        // 1.5 s instead of 1 s.
        QTest::newRow("longer than a step") << 0.003 << 0.003;
    }

    void aShakeLastsItsStepsHoweverLongPaintingThemTakes()
    {
        // The game's waits spent in its own event pump, on a scripted clock that handling the
        // events of each step moves on.
        QFETCH(double, handling);
        QFETCH(double, step);
        testing::GameTable fixture;
        QVERIFY(fixture.isReady());
        fixture.table.startGame({QStringLiteral("Ann"), QStringLiteral("Bob")});
        // Two scripted platforms take part. The fixture's serves the game and counts its waits;
        // this one lends its clock to the pump in which those waits are spent.
        testing::ScriptedPlatform time;
        QtEventPump pump(time.platform().clock);
        fixture.platform.useRealWaits(time.platform().clock, pump);
        // Events handled while the shake runs take their time; the click that starts it, the
        // test's own, takes none.
        int handled = 0;
        QTimer cost;
        // With no interval the timer is due each time events are processed, which gives one
        // handling for each step. The comparison of handled with steps rests on that.
        cost.setInterval(0);
        QObject::connect(&cost, &QTimer::timeout, [&] {
            if (!fixture.form.game().busy())
                return;
            ++handled;
            time.now += handling;
        });
        cost.start();
        const double start = time.now;
        // Starting the game may have waited too, so the shake's steps are counted as a difference.
        const int waitsBefore = fixture.platform.waits;
        fixture.table.shake();
        const double took = time.now - start;
        cost.stop();
        const int steps = fixture.platform.waits - waitsBefore;
        QCOMPARE(steps, 500);
        QCOMPARE(handled, steps);
        // 500 steps of 2 ms make 1 s. The tolerance is wider than for a single wait because the
        // rounding of 500 additions piles up.
        QVERIFY2(qAbs(took - steps * step) < 1e-6, qPrintable(QStringLiteral("%1 s").arg(took)));
    }

    void aClickDuringTheWaitAfterABookingIsHandledAtOnce()
    {
        // The two seconds after a booking are spent in the game's own event pump on the real
        // clock. A click that comes in the middle of them (from another thread, as the window
        // system's would) must be handled while the wait still runs, not when it ends.
        testing::GameTable fixture;
        QVERIFY(fixture.isReady());
        fixture.table.startGame({QStringLiteral("Ann"), QStringLiteral("Bob")});
        fixture.table.shakeTo({1, 2, 3, 4, 5});
        Clock &clock = qt.platform().clock;
        // Switched on after the shake, so that only the booking takes real time.
        fixture.platform.useRealWaits(clock, qt.platform().events);

        ui::PictureBox *die = fixture.view.Die[0];
        bool booking = false;
        bool handledDuringBooking = false;
        double handledAt = 0;
        std::int16_t heldThen = 0;
        // Connected after the game's own handler, so it runs after it.
        QObject::connect(die, &ui::PictureBox::Click, die, [&] {
            handledAt = clock.monotonic();
            handledDuringBooking = booking;
            heldThen = fixture.state.Dice[0].Held;
        });
        // These two are shared with the other thread and so are atomic. The plain variables above
        // are touched on the main thread alone, where the die lives and its Click is handled.
        std::atomic<double> postedAt{0};
        std::atomic<bool> go{false};
        std::thread player([&] {
            // The thread waits for the signal, so that its 300 ms count from the booking and not
            // from its own start.
            while (!go)
                std::this_thread::yield();
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            const QPointF at(die->width() / 2.0, die->height() / 2.0);
            postedAt = clock.monotonic();
            // postEvent() may be called from any thread and takes ownership of the event; the main
            // thread delivers it when it next handles events. sendEvent() would run the handler on
            // this thread instead. The release reports no button as still down, since it names the
            // one just let go.
            for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
                QCoreApplication::postEvent(
                    die,
                    new QMouseEvent(type, at, die->mapToGlobal(at), Qt::LeftButton,
                                    type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier));
        });
        QVERIFY(fixture.table.choose(QStringLiteral("Chance")));
        // pressEndTurn() returns when the wait after the booking is over. While this flag is set,
        // a click can be handled only from inside that call.
        booking = true;
        const double start = clock.monotonic();
        go = true;
        fixture.table.pressEndTurn();
        booking = false;
        const double end = clock.monotonic();
        // Joined before the checks: a failing check returns from the test at once, and the thread
        // uses the test's locals by reference.
        player.join();

        QVERIFY(end - start >= 2.0);
        // 1 + 2 + 3 + 4 + 5 = 15. Holding a die during the wait does not change what was booked.
        QCOMPARE(int(fixture.state.Players[0].Score), 15);
        QVERIFY2(handledAt > 0, "the click was never handled");
        QVERIFY(handledDuringBooking);
        const double latencyMs = (handledAt - postedAt) * 1000.0;
        qInfo("a click 300 ms into the wait after a booking was handled after %.2f ms", latencyMs);
        // Far above what a wait handling its events ever takes, far below the rest of the wait.
        QVERIFY2(latencyMs < 250.0, qPrintable(QString::number(latencyMs)));
        QCOMPARE(heldThen, True);
    }

    void messageBoxesShowTheirFlagsAndReturnTheButton_data()
    {
        // The low three bits of the flags choose the buttons, 0 for OK and 4 for Yes and No, and
        // the bits above them the icon: 36 is 32, the question mark, plus 4. The results are the
        // numbers of the Windows message box: 1 for OK, 6 for Yes, 7 for No.
        QTest::addColumn<int>("flags");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("result");
        QTest::newRow("OK, no icon, no caption")
            << 0 << QString() << int(QMessageBox::NoIcon) << int(QMessageBox::Ok) << "Rolla" << 1;
        QTest::newRow("stop sign") << 16 << "W" << int(QMessageBox::Critical) << int(QMessageBox::Ok) << "W" << 1;
        QTest::newRow("exclamation") << 48 << "Hey!" << int(QMessageBox::Warning) << int(QMessageBox::Ok) << "Hey!"
                                     << 1;
        QTest::newRow("information") << 64 << "WRONG!" << int(QMessageBox::Information) << int(QMessageBox::Ok)
                                     << "WRONG!" << 1;
        QTest::newRow("yes") << 36 << "Leaving" << int(QMessageBox::Question) << int(QMessageBox::Yes) << "Leaving"
                             << 6;
        QTest::newRow("no") << 36 << "Leaving" << int(QMessageBox::Question) << int(QMessageBox::No) << "Leaving" << 7;
    }

    void messageBoxesShowTheirFlagsAndReturnTheButton()
    {
        QFETCH(int, flags);
        QFETCH(QString, caption);
        QFETCH(int, icon);
        QFETCH(int, button);
        QFETCH(QString, title);
        QFETCH(int, result);
        QString seenTitle, seenText;
        // No icon has the value -1, so a handler that never ran can't pass for the row that
        // expects NoIcon, which is 0.
        int seenIcon = -1;
        // Set up before show(), which does not return until a button is pressed. A failing check
        // in here leaves just the lambda, so what was seen is stored and compared after the box
        // has closed.
        rolla::testing::onNextModal([&](QDialog *dialog) {
            auto *box = qobject_cast<QMessageBox *>(dialog);
            QVERIFY(box);
            seenTitle = box->windowTitle();
            seenText = box->text();
            seenIcon = box->icon();
            // 36 & 7 is 4, so two buttons; 16, 48 and 64 leave 0, so OK alone.
            const bool yesNo = (flags & 7) == 4;
            QCOMPARE(box->buttons().size(), yesNo ? 2 : 1);
            box->button(QMessageBox::StandardButton(button))->click();
        });
        QCOMPARE(qt.platform().messages.show(QStringLiteral("Go now?"), caption, flags), result);
        QCOMPARE(seenTitle, title);
        QCOMPARE(seenText, QStringLiteral("Go now?"));
        QCOMPARE(seenIcon, icon);
    }

    void aMessageBoxShowsMarkupAsWritten()
    {
        // A winner's name comes from a player: its tags and ampersands are shown, not obeyed.
        const QString text = QStringLiteral("<b>Ann</b> & <i>co</i> <img src=\"x.png\"> wins! Haha, sweet victory!");
        QString shown;
        // AutoText is Qt's default, under which text with tags like these is taken for rich text.
        // PlainText has to be set by the game.
        Qt::TextFormat format = Qt::AutoText;
        rolla::testing::onNextModal([&](QDialog *dialog) {
            auto *box = qobject_cast<QMessageBox *>(dialog);
            QVERIFY(box);
            // The name is one that Qt gives the label inside its box. If Qt renamed it, the check
            // below would fail instead of passing unseen.
            const auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
            QVERIFY(label);
            shown = label->text();
            format = label->textFormat();
            box->button(QMessageBox::Ok)->click();
        });
        QCOMPARE(qt.platform().messages.show(text, QString(), 64), 1);
        QCOMPARE(shown, text);
        QCOMPARE(format, Qt::PlainText);
    }

    void aMissingSoundFileIsSkippedQuietly()
    {
        QTemporaryDir dir;
        // In an empty working directory the bare file name can't find a sound by chance.
        QVERIFY(QDir::setCurrent(dir.path()));
        QVERIFY(!qt.platform().sound.play(QStringLiteral("Rolla.wav"), 1));
    }

#ifndef Q_OS_WIN
    void theSoundBackEndOpensOnlyWhenFirstNeeded()
    {
#ifndef Q_OS_LINUX
        QSKIP("reads the process's mappings from /proc");
#endif
        // The mappings belong to the whole process, so a sound object of its own is not enough:
        // the first check holds only while no earlier test has loaded the back end.
        QtSound sound({QStringLiteral(ROLLA_SOUND_BUILD_DIR)});
        QVERIFY(!mapped("libQt6Multimedia"));
        QTemporaryDir dir;
        QVERIFY(QDir::setCurrent(dir.path()));
        QVERIFY(!sound.play(QStringLiteral("Rolla.wav"), 1)); // no file: nothing opened
        QVERIFY(!mapped("libQt6Multimedia"));
        // Loading the module brings in Qt Multimedia as well, which is why both names must now be
        // mapped.
        QVERIFY(sound.openBackEnd());
        QVERIFY(mapped("librolla_sound"));
        QVERIFY(mapped("libQt6Multimedia"));
    }

    void withoutTheBackEndTheGamePlaysSilently()
    {
        QTemporaryDir empty;
        QtSound sound({empty.path()});
        // Must be announced before the message comes. The test fails if the warning never appears.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral(
                                 "^Rolla: no sound module \\(rolla_sound\\) in .*; playing without sound$")));
        // A full path to a wave file, so that the silence comes from the absent module and not
        // from the file name.
        const QString wave = QStringLiteral(ROLLA_SOURCE_DIR "/assets/Rolla.wav");
        QVERIFY(!sound.play(wave, 1));
        QVERIFY(!sound.play(wave, 1)); // told once, not at every shake
        QVERIFY(!sound.openBackEnd());
    }

#endif
    void theGeneratorIsUniformOnZeroToOneAndRepeatsForASeed()
    {
        Random &random = qt.platform().random;
        random.seed(1234.5f);
        QList<double> first;
        for (int i = 0; i < 1000; ++i) {
            const double r = random.next();
            // 1.0 must stay out: the floor of n times r would then be n, one past the last valid
            // number.
            QVERIFY(r >= 0.0 && r < 1.0);
            first << r;
        }
        // Seeding again has to restart the sequence, whatever the 1000 draws before it left
        // behind.
        random.seed(1234.5f);
        for (int i = 0; i < 1000; ++i)
            QCOMPARE(random.next(), first[i]);
    }

    void theGeneratorDrawsWhatQtsSeededGeneratorDraws_data()
    {
        QTest::addColumn<float>("seed");
        QTest::newRow("midnight") << 0.0f;
        QTest::newRow("a morning") << 31415.92f;
        QTest::newRow("the last second") << 86399.99f;
        QTest::newRow("a negative seed") << -1.5f;
    }

    void theGeneratorDrawsWhatQtsSeededGeneratorDraws()
    {
        // The plain generator the game and its tools share stands in for Qt's: the same seed gives
        // the same numbers, so seeded runs and screenshots come out as they did.
        QFETCH(float, seed);
        // The 32 bits of the float are the seed, not its value. A conversion by value would make
        // 31415.92 the same as 31415 and has no place for -1.5.
        QRandomGenerator qtGenerator(std::bit_cast<quint32>(seed));
        Random &random = qt.platform().random;
        random.seed(seed);
        // Qt's seeded generator is a Mersenne Twister with a state of 624 words. 2000 draws go
        // through it more than three times, so the step that renews the state is compared too.
        for (int i = 0; i < 2000; ++i)
            QCOMPARE(random.next(), qtGenerator.generateDouble());
    }

    void aRandomIntegerIsFloorOfNTimesR_data()
    {
        QTest::addColumn<double>("r");
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("expected");
        QTest::newRow("zero") << 0.0 << 6 << 0;
        // 6 times 0.9999999 is just under 6, and its floor is 5, the highest result for n = 6.
        QTest::newRow("just below one") << 0.9999999 << 6 << 5;
        QTest::newRow("a third of four") << 1.0 / 3 << 4 << 1;
        QTest::newRow("half of two") << 0.5 << 2 << 1;
        // The result 0 is not below 0. A caller with nothing to draw from must check n before
        // using the number as an index.
        QTest::newRow("nothing to draw from") << 0.7 << 0 << 0;
    }

    void aRandomIntegerIsFloorOfNTimesR()
    {
        QFETCH(double, r);
        QFETCH(int, n);
        QFETCH(int, expected);
        testing::ScriptedPlatform scripted;
        scripted.randoms = {r};
        QCOMPARE(scripted.platform().randomBelow(n), expected);
    }
};

// QTEST_MAIN makes the QApplication that widgets need and runs the private slots in the order they
// are declared. The include below it holds the moc code for the Q_OBJECT class in this source.
QTEST_MAIN(PlatformTest)
#include "tst_platform.moc"
