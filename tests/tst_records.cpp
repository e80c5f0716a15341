// What the game remembers, through the real windows: a whole game's totals in the best totals and
// both players' records, after a restart too; Play Again with the same players; the score card's
// place kept between runs; and hostile settings and scores files.

#include "rules/Scores.h"
#include "storage/PlayerSettings.h"
#include "storage/ScoreStore.h"
#include "support/GameTable.h"
#include "support/GuiTest.h"
#include "support/SpecialFiles.h"
#include "support/Table.h"
#include "support/TestFiles.h"
#include "views/controls/Controls.h"
#include "views/BestTotalsView.h"
#include "views/MainFormView.h"
#include "views/ScoreCardView.h"
#include "views/WhosPlayingView.h"
#include "views/controls/Lists.h"
#include "windows/MainForm.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QScreen>
#include <QSignalSpy>
#include <QAbstractItemView>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QWindow>

using namespace rolla;
using rolla::testing::padded;

namespace {

QByteArray contents(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

// A cell without an item becomes an empty string instead of being left out, so every value keeps
// its column's place in the list.
QStringList row(const QTableWidget *table, int r)
{
    QStringList cells;
    for (int c = 0; c < table->columnCount(); ++c)
        cells << (table->item(r, c) ? table->item(r, c)->text() : QString());
    return cells;
}

// The records table's row of `name`, or nothing.
QStringList recordOf(const QTableWidget *records, const QString &name)
{
    // Names are compared exactly, capitals included, so "Cid" and "cid" find different rows. If
    // there is no such row the list is empty, and the callers' value(1) then gives an empty
    // string, which fails the comparison without an index out of range.
    for (int r = 0; r < records->rowCount(); ++r)
        if (records->item(r, 0)->text() == name)
            return row(records, r);
    return {};
}

// Rolla.Scores as the game wrote it, read back by the game's reader.
ScoresRead scoresOnDisk()
{
    // Goes through `contents`, so the bytes are fetched anew at each call and show what was last
    // saved, not what a window still holds in memory.
    return readScores(contents(ScoresFileName).toStdString());
}

// A scores file with two good entries, then a line of garbage.
const QByteArray DamagedScores = "Rolla scores 1\r\nbest\tperson\t200\t2026-01-02\t3\tZed\r\n"
                                 "\x01garbage\xff\r\nrecord\tperson\t4\t2\t200\t600\tZed\r\n";

} // namespace

// Tests the windows by clicks, keys and menu choices, then checks both what they show and what is
// on disk. The table is opened anew for every test and closed after it. Restart puts a second main
// window over the same folder, so whatever it shows of earlier games must have come from the
// files. QObject has to stay the first base, as moc requires.
class RecordsTest : public QObject, rolla::testing::TableTest {
    Q_OBJECT

    // Plays a whole game of Ann and Bob through the table: every row booked with five sixes, the
    // bonus rounds with Ann hitting two dice and answering two questions right, Bob none and one.
    // Ann ends on 165, Bob on 150.
    void playWholeGame()
    {
        // A failed check in here returns only from this helper. The calling test is marked as
        // failed but goes on with its next line.
        table->startGame({QStringLiteral("Ann"), QStringLiteral("Bob")});
        // The limit of 26 turns keeps a game that never ends from hanging the test; the check of
        // GameOn after the loop then reports it.
        for (int turn = 0; turn < 26 && state().GameOn != 0; ++turn) {
            const QStringList offered = table->offered();
            QVERIFY(!offered.isEmpty());
            const QString category = offered.first();
            // Whose turn it is must be read before booking, since the booking can pass the turn to
            // the other player.
            const bool ann = form->game().current() == 0;
            // The two bonus categories are played out after the shake and before the booking.
            // Their results differ between the players, which is what sets the final totals apart.
            if (category == QStringLiteral("Wak-A-Die")) {
                table->shake();
                rolla::testing::playNextWakADie(ann ? 2 : 0);
            } else if (category == QStringLiteral("Pop Quiz")) {
                table->shake();
                rolla::testing::playNextPopQuiz(ann ? 2 : 1);
            } else {
                table->shakeTo({6, 6, 6, 6, 6});
            }
            table->book(category);
        }
        // The totals are checked here because the callers compare the windows and the scores file
        // with these same numbers.
        QCOMPARE(state().GameOn, std::int16_t(0));
        QCOMPARE(int(state().Players[0].Score), 165);
        QCOMPARE(int(state().Players[1].Score), 150);
    }

    // The best totals and records of this game as the window shows them, `marked` saying whether
    // the entries of the game just played are set apart.
    void verifyAnnAndBob(ui::BestTotalsView *best, bool marked)
    {
        // Checked first because everything below goes through the pointer. A caller may hand over
        // null when the window was never made.
        QVERIFY(best);
        QVERIFY(best->isVisible());
        QCOMPARE(best->People->rowCount(), 2);
        // An entry of the game just played has "new" after its place, as in "1 new". After a
        // restart the same entry shows a plain "1".
        const QString first = marked ? QStringLiteral("1 new") : QStringLiteral("1");
        const QString second = marked ? QStringLiteral("2 new") : QStringLiteral("2");
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        QCOMPARE(row(best->People, 0), (QStringList{first, "165", "Ann", today, "2"}));
        QCOMPARE(row(best->People, 1), (QStringList{second, "150", "Bob", today, "2"}));
        QVERIFY(best->Computers->isHidden()); // no computer player has played
        // The cells after the name are games played, games won, best total and average. After a
        // single game the last two are the same number, the average with one decimal: 165 and
        // 165.0.
        QCOMPARE(recordOf(best->Records, "Ann"), (QStringList{"Ann", "1", "1", "165", "165.0"}));
        QCOMPARE(recordOf(best->Records, "Bob"), (QStringList{"Bob", "1", "0", "150", "150.0"}));
    }

    // A second window set over the same folder, as the next start of the game.
    struct Restart {
        // The scripted platform is shared with the first window, so its boxes, answers and exits
        // run on across the restart. The game state is new.
        explicit Restart(rolla::testing::ScriptedPlatform &platform) : form(platform.platform(), state)
        {
            form.show();
        }
        // Must stay declared before `form`: members are made in this order, and the form is handed
        // the state when it is made. They go in the reverse order, so the state also outlasts the
        // form.
        GameState state;
        MainForm form;
    };

private slots:
    void initTestCase() { rolla::testing::prepareApplication(); }

    // Runs before each test. If a check fails here, Qt Test leaves out the test function itself,
    // so no test runs on a table that didn't open.
    void init()
    {
        QVERIFY(openTable());
        // The folder is reached through the fixture, so this has to come after openTable.
        QVERIFY(fixture->folder.write(QStringLiteral("Questions.Txt"), rolla::testing::ThreeQuestions));
    }

    void cleanup() { closeTable(); }

    void aWholeGameGoesIntoTheBestTotalsAndBothRecordsAlsoAfterARestart()
    {
        // Nothing is read before it is wanted.
        QVERIFY(!form->loadedBestTotals());
        // The loaded... functions give null until their window has been made; they don't make it.
        QVERIFY(!form->loadedWhosPlaying());
        // Set up before the game, because a spy records only the signals sent after it is made.
        QSignalSpy said(view->Voice, &ui::Announcer::said);
        playWholeGame();
        QCOMPARE(platform->boxes.last().text, QStringLiteral("Ann wins! Haha, sweet victory!"));

        // The table shows the next player, as the layout has it; the rest says the game is over.
        QCOMPARE(view->Message_Board->caption(), padded(QStringLiteral("Ann")));
        const QString over = QStringLiteral("Game over: Ann wins with 165 points. F5 plays again with the same "
                                            "players; Game, New picks new ones.");
        // Each record of the spy is one signal's list of arguments, so this is the text of the
        // latest announcement. The best totals show the same sentence as their heading.
        QCOMPARE(said.last().first().toString(), over);
        ui::BestTotalsView *best = form->loadedBestTotals();
        // The window came up by itself at the end of the game; nobody chose it from the menu.
        verifyAnnAndBob(best, true);
        QCOMPARE(best->Heading->text(), over);
        QVERIFY(best->Trouble->isHidden());
        QVERIFY(view->mnuAgain->action()->isEnabled());
        // The table keeps the keys: Play Again is one key away.
        QVERIFY(!best->isActiveWindow());

        // The first window is still open, so this shows that the result is saved when the game
        // ends and not only on leaving.
        const ScoresRead disk = scoresOnDisk();
        QVERIFY(!disk.damaged);
        QCOMPARE(disk.book.people.size(), std::size_t(2));
        // tallyOf gives a pointer that may be null, so it is tested before `won` is read.
        QVERIFY(disk.book.tallyOf("Ann") && disk.book.tallyOf("Ann")->won == 1);

        // The next start finds it all in the folder, from Info, Best Totals.
        Restart next(*platform);
        QVERIFY(QTest::qWaitForWindowExposed(&next.form.view()));
        // Nothing has been loaded in the new window yet, so the rows checked below are read from
        // the folder when the menu entry is chosen.
        QVERIFY(!next.form.loadedBestTotals());
        rolla::testing::choose(next.form.view().mnuBestTotals);
        verifyAnnAndBob(next.form.loadedBestTotals(), false);
        // No game has been played in this window, so there is no result to put in the heading.
        QVERIFY(next.form.loadedBestTotals()->Heading->isHidden());
    }

    void recordsAreKeptUnderTheRostersWholeNameAndForEveryKnownName()
    {
        const QString longName = QString(120, QLatin1Char('L'));
        // The function passed to newGame works on the roster dialog: it types names and clicks the
        // buttons, and ends the dialog with Accept.
        table->newGame([&](ui::WhosPlayingView *dialog) {
            // AddNewPlayer only makes a name known to the roster. Neither Cid is given a seat,
            // which is why the game below has one player.
            for (const QString &name : {QStringLiteral("Cid"), QStringLiteral("cid")}) {
                rolla::testing::Table::type(dialog, name);
                QTest::mouseClick(dialog->AddNewPlayer, Qt::LeftButton);
            }
            // The long name goes the other way: AddPlayer seats it without making it known. It
            // must still get a record, because it has played.
            rolla::testing::Table::type(dialog, longName);
            QTest::mouseClick(dialog->AddPlayer, Qt::LeftButton);
            QTest::mouseClick(dialog->Accept, Qt::LeftButton);
        });
        QCOMPARE(form->game().playerCount(), 1);
        // Each turn books the first category still offered, so the categories run out and the game
        // ends. The two bonus rounds are played with no hits and no right answers, since only the
        // names matter here.
        while (state().GameOn != 0) {
            const QString category = table->offered().first();
            table->shakeTo({6, 6, 6, 6, 6});
            if (category == QStringLiteral("Wak-A-Die"))
                rolla::testing::playNextWakADie(0);
            else if (category == QStringLiteral("Pop Quiz"))
                rolla::testing::playNextPopQuiz(0);
            table->book(category);
        }
        ui::BestTotalsView *best = form->loadedBestTotals();
        QVERIFY(best);
        // The whole name, not the game record's first 100 characters.
        QCOMPARE(best->People->item(0, 2)->text(), longName);
        QCOMPARE(recordOf(best->Records, longName).value(1), QStringLiteral("1"));
        // Known players who never played have a record of nothing; Cid and cid are two.
        QCOMPARE(recordOf(best->Records, "Cid"), (QStringList{"Cid", "0", "0", "-", "-"}));
        QCOMPARE(recordOf(best->Records, "cid"), (QStringList{"cid", "0", "0", "-", "-"}));
        // The scores file must hold all 120 characters too. A shortened name would not be found
        // under this key.
        QVERIFY(scoresOnDisk().book.tallyOf(longName.toStdString()));
    }

    void aDeletedPlayersRecordIsKept()
    {
        // Ann is both made known and seated, so she has an entry in the roster as well as a record
        // once the game is over.
        table->newGame([&](ui::WhosPlayingView *dialog) {
            rolla::testing::Table::type(dialog, QStringLiteral("Ann"));
            QTest::mouseClick(dialog->AddNewPlayer, Qt::LeftButton);
            QTest::mouseClick(dialog->AddPlayer, Qt::LeftButton);
            QTest::mouseClick(dialog->Accept, Qt::LeftButton);
        });
        while (state().GameOn != 0) {
            const QString category = table->offered().first();
            table->shakeTo({6, 6, 6, 6, 6});
            if (category == QStringLiteral("Wak-A-Die"))
                rolla::testing::playNextWakADie(0);
            else if (category == QStringLiteral("Pop Quiz"))
                rolla::testing::playNextPopQuiz(0);
            table->book(category);
        }
        // Ann is forgotten by the roster, through its drop-down and Delete Player, and saved so.
        table->newGame([&](ui::WhosPlayingView *dialog) {
            QTest::mouseClick(dialog->AvailablePlayers->lineEdit(), Qt::LeftButton);
            // F4 opens a combo box's drop-down list, so the name is picked as a player would pick
            // it.
            QTest::keyClick(dialog->AvailablePlayers, Qt::Key_F4);
            QAbstractItemView *list = dialog->AvailablePlayers->view();
            QVERIFY(list->isVisible());
            // Row 0 is Ann, the only known player. visualRect counts from the viewport's corner,
            // so the click has to go to the viewport and not to the list itself.
            const QRect place = list->visualRect(list->model()->index(0, 0));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());
            QTest::mouseClick(dialog->DelPlayer, Qt::LeftButton);
            QTest::mouseClick(dialog->Accept, Qt::LeftButton);
        });
        QCOMPARE(contents(PlayerFileName), QByteArray());
        Restart next(*platform);
        rolla::testing::choose(next.form.view().mnuBestTotals);
        ui::BestTotalsView *best = next.form.loadedBestTotals();
        QVERIFY(best);
        // The roster no longer knows Ann, so this row can only come from the scores file.
        QCOMPARE(recordOf(best->Records, "Ann").value(1), QStringLiteral("1"));
        QCOMPARE(best->People->item(0, 2)->text(), QStringLiteral("Ann"));
    }

    void aStoppedGameCountsForNobody()
    {
        table->startGame({QStringLiteral("Ann")});
        table->shakeTo({6, 6, 6, 6, 6});
        table->book(QStringLiteral("Sixes"));
        rolla::testing::choose(view->mnuStop);
        // Stopping must neither bring up the best totals nor write a scores file. Both are checked
        // before the menu opens the window below.
        QVERIFY(!form->loadedBestTotals());
        QVERIFY(!QFile::exists(ScoresFileName));
        rolla::testing::choose(view->mnuBestTotals);
        QCOMPARE(form->loadedBestTotals()->People->rowCount(), 0);
    }

    void playAgainSeatsTheSamePlayersAndSavesThePlayerFileAsAcceptDoes()
    {
        // Ann is a known player, Bob only seated.
        table->newGame([&](ui::WhosPlayingView *dialog) {
            rolla::testing::Table::type(dialog, QStringLiteral("Ann"));
            QTest::mouseClick(dialog->AddNewPlayer, Qt::LeftButton);
            QTest::mouseClick(dialog->AddPlayer, Qt::LeftButton);
            rolla::testing::Table::type(dialog, QStringLiteral("Bob"));
            QTest::mouseClick(dialog->AddPlayer, Qt::LeftButton);
            QTest::mouseClick(dialog->Accept, Qt::LeftButton);
        });
        // F5 does nothing while a game runs.
        QVERIFY(!view->mnuAgain->action()->isEnabled());
        // The key reaches the menu's shortcut only in an active window. Without this wait F5 could
        // be lost, and the checks below would pass for the wrong reason.
        QVERIFY(QTest::qWaitForWindowActive(view));
        QTest::keyClick(view, Qt::Key_F5);
        QTest::qWait(20); // a menu entry's click runs queued
        QCOMPARE(form->game().current(), 0);
        // The serial goes up with each game started, so 1 means that F5 didn't start a second
        // game.
        QCOMPARE(form->game().serial(), 1u);
        rolla::testing::choose(view->mnuStop);
        QVERIFY(view->mnuAgain->action()->isEnabled());
        // The file was already written by the dialog's Accept. With it removed, its presence
        // further down proves that Play Again wrote it.
        QVERIFY(QFile::remove(PlayerFileName));

        // Kept to compare at the end: an unchanged number of boxes means that nothing was asked or
        // told on the way.
        const qsizetype modals = platform->boxes.size();
        QVERIFY(QTest::qWaitForWindowActive(view));
        QTest::keyClick(view, Qt::Key_F5);
        // The menu entry's click runs queued, so the new game begins a little after the key press
        // and has to be waited for.
        QVERIFY(QTest::qWaitFor([&] { return form->game().serial() == 2u; }));
        QCOMPARE(state().GameOn, std::int16_t(1));
        QCOMPARE(form->game().playerCount(), 2);
        QCOMPARE(QString::fromStdU16String(state().Players[0].trimmedName()), QStringLiteral("Ann"));
        QCOMPARE(QString::fromStdU16String(state().Players[1].trimmedName()), QStringLiteral("Bob"));
        QCOMPARE(int(state().Players[0].Score), 0);
        QCOMPARE(view->ScrBoard->caption(), QStringLiteral("0"));
        // Every category is open again, so no booking of the stopped game is carried over.
        QCOMPARE(table->offered(), rolla::testing::allCategories());
        // The known players saved as the roster's accept saves them; no dialog came up.
        QCOMPARE(contents(PlayerFileName), QByteArray("Ann\r\n"));
        QCOMPARE(platform->boxes.size(), modals);
        QVERIFY(!view->mnuAgain->action()->isEnabled());
    }

    void theScoreCardIsBackWhereItStoodAfterARestart()
    {
        // No settings file exists at the start, so the one found after leaving was written by this
        // run.
        QVERIFY(!QFile::exists(PlayerSettings::path()));
        rolla::testing::choose(view->mnuScoreCard);
        ui::ScoreCardView *card = form->loadedScoreCard();
        QVERIFY(card && QTest::qWaitForWindowExposed(card));
        const QRect screen = card->screen()->availableGeometry();
        // A few pixels in from the corner of the usable screen area, different across and down, so
        // that swapped coordinates would show.
        const QPoint spot = screen.topLeft() + QPoint(13, 17);
        card->move(spot);
        // Under a window manager the move lands a moment later.
        QTRY_COMPARE(card->frameGeometry().topLeft(), spot);
        // Leaving keeps where it stands.
        platform->answers.push_back(6);
        // Leaving asks first and takes the answer queued just above. The scripted platform only
        // counts the exit, so the test and its windows live on.
        rolla::testing::choose(view->mnuExit);
        QCOMPARE(platform->exits, 1);
        QVERIFY(QFile::exists(PlayerSettings::path()));
        // The settings lie in the test's own folder, so the choices of whoever runs the test are
        // neither read nor changed.
        QVERIFY(PlayerSettings::path().startsWith(fixture->folder.configPath()));
        QVERIFY(contents(PlayerSettings::path()).contains("[ScoreCard]"));
        {
            Restart next(*platform);
            // The card opens by itself, because it was open when the game was left; no menu entry
            // is chosen here.
            QVERIFY(QTest::qWaitFor([&] { return next.form.loadedScoreCard(); }));
            ui::ScoreCardView *again = next.form.loadedScoreCard();
            QVERIFY(again->isVisible());
            QTRY_COMPARE(again->frameGeometry().topLeft(), card->frameGeometry().topLeft());
            // Put away: the next start has it closed.
            QTest::keyClick(again, Qt::Key_Escape);
            // The block ends here and takes the window with it, so the next Restart begins with
            // only what was saved.
            QVERIFY(again->isHidden());
        }
        {
            Restart next(*platform);
            QVERIFY(QTest::qWaitForWindowExposed(&next.form.view()));
            // That a window doesn't come up can only be checked after giving it time to, so the
            // event loop runs for a moment first.
            QTest::qWait(50);
            QVERIFY(!next.form.loadedScoreCard());
        }
        // The sound switch is on at every start, whatever was chosen before.
        rolla::testing::choose(view->mnuSound);
        QVERIFY(!view->mnuSound->Checked());
        Restart next(*platform);
        // The first window's sound switch is off at this point, yet the new window starts with it
        // on, so the switch is not among the things kept.
        QVERIFY(next.form.view().mnuSound->Checked());
    }

    // Each row changes one of the two kept values and leaves the other as it really is, so either
    // difference alone must be enough to set the old place aside.
    void aCardKeptOnAnotherScreenIsPlacedAsAtItsFirstShowing_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("scale");
        const QRect real = QGuiApplication::primaryScreen()->geometry();
        // Left, top, width and height with blanks between, the form in which the settings file
        // keeps a screen.
        const QString realRect = QStringLiteral("%1 %2 %3 %4").arg(real.x()).arg(real.y()).arg(real.width()).arg(real.height());
        QTest::newRow("another screen size") << QStringLiteral("0 0 640 480") << QString::number(QGuiApplication::primaryScreen()->devicePixelRatio());
        QTest::newRow("another scale") << realRect << QStringLiteral("3");
    }

    void aCardKeptOnAnotherScreenIsPlacedAsAtItsFirstShowing()
    {
        QFETCH(QString, screen);
        QFETCH(QString, scale);
        // The file is written before the game has saved any settings, so its folder may not exist
        // yet.
        QVERIFY(QDir().mkpath(QFileInfo(PlayerSettings::path()).path()));
        // The card is marked as open with its corner at 5, 7. It must still open, but not there,
        // because the screen or the scale no longer matches.
        const QByteArray ini = "[ScoreCard]\nopen=true\nframe=5 7 300 400\nscreen=" + screen.toLatin1()
                               + "\nscale=" + scale.toLatin1() + "\n";
        QVERIFY(rolla::testing::writeFile(PlayerSettings::path(), ini));
        Restart next(*platform);
        QVERIFY(QTest::qWaitFor([&] { return next.form.loadedScoreCard(); }));
        ui::ScoreCardView *card = next.form.loadedScoreCard();
        QVERIFY(card->isVisible());
        // Beside the table, by the rule of its first showing.
        ui::MainFormView &nextTable = next.form.view();
        // The expected place is worked out anew at each try from the frames as they are then,
        // since a window manager may still be moving or framing the windows.
        QTRY_COMPARE(card->frameGeometry().topLeft(),
                     ui::besidePosition(nextTable.frameGeometry(), card->frameGeometry().size(),
                                        card->screen()->availableGeometry()));
    }

    void hostileSettingsLetTheGameStartAtOnce_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a pipe") << QStringLiteral("pipe");
        QTest::newRow("2 GB sparse") << QStringLiteral("sparse");
        QTest::newRow("garbage") << QStringLiteral("garbage");
        QTest::newRow("a folder") << QStringLiteral("folder");
    }

    void hostileSettingsLetTheGameStartAtOnce()
    {
        QFETCH(QString, kind);
        const QString path = PlayerSettings::path();
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        // Declared out here so that the pipe outlives the restarted window and its openings can be
        // counted afterwards.
        std::unique_ptr<rolla::testing::WatchedPipe> pipe;
        const QByteArray garbage = QByteArray("\xff\xfe[ScoreCard\nopen=\x01true\nframe=a b c\n\0\0", 32)
                                   + QByteArray(4000, '=');
        if (kind == QStringLiteral("pipe")) {
            pipe = std::make_unique<rolla::testing::WatchedPipe>(path);
            QVERIFY(pipe->isReady());
        } else if (kind == QStringLiteral("sparse")) {
            // Two gigabytes by size, with next to nothing on disk. qint64 is needed because 2 <<
            // 30 doesn't fit a 32-bit int. Where such a file can't be made, the row is skipped.
            if (!rolla::testing::makeSparseFile(path, qint64(2) << 30))
                QSKIP("no sparse file here");
        } else if (kind == QStringLiteral("garbage")) {
            QVERIFY(rolla::testing::writeFile(path, garbage));
        } else {
            QVERIFY(QDir().mkpath(path));
        }
        // Started before the window is made, because the settings are read during the start and a
        // blocking read would hold it up there.
        QElapsedTimer clock;
        clock.start();
        {
            Restart next(*platform);
            QVERIFY(QTest::qWaitForWindowExposed(&next.form.view()));
            QTest::qWait(20);
            QVERIFY(!next.form.loadedScoreCard());
            // Opening and closing the card keeps nothing in a file the game may not read.
            rolla::testing::choose(next.form.view().mnuScoreCard);
            // Closing the card is what would make the game save its place, so the file is put to
            // the test for writing as well as for reading.
            QTest::keyClick(next.form.loadedScoreCard(), Qt::Key_Escape);
        }
        QVERIFY2(clock.elapsed() < 20000, "the start waited on the settings file");
        // Not one opening is allowed: opening a pipe with nobody at the other end can block for
        // good.
        if (pipe)
            QCOMPARE(pipe->openings(), 0);
        // The size must be unchanged, so the file was neither cut nor written anew.
        if (kind == QStringLiteral("sparse"))
            QCOMPARE(QFileInfo(path).size(), qint64(2) << 30);
        if (kind == QStringLiteral("folder"))
            QVERIFY(QFileInfo(path).isDir());
        if (kind == QStringLiteral("garbage")) {
            // Small enough for QSettings: read as no choice, and written over with the real ones.
            QVERIFY(contents(path).contains("open=false"));
        } else {
            // The thing at the path must still be of the kind put there. The sparse file counts as
            // a plain "file".
            QCOMPARE(rolla::testing::kindOf(path), kind == QStringLiteral("pipe")     ? QStringLiteral("pipe")
                                                   : kind == QStringLiteral("folder") ? QStringLiteral("folder")
                                                                                      : QStringLiteral("file"));
        }
    }

    void hostileScoresFilesAreRefusedOrKeptAsideAndNothingIsLost_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("garbage among good entries") << QStringLiteral("garbage");
        QTest::newRow("2 GB sparse") << QStringLiteral("sparse");
        QTest::newRow("a pipe") << QStringLiteral("pipe");
        QTest::newRow("a folder") << QStringLiteral("folder");
    }

    void hostileScoresFilesAreRefusedOrKeptAsideAndNothingIsLost()
    {
        QFETCH(QString, kind);
        std::unique_ptr<rolla::testing::WatchedPipe> pipe;
        // All four kinds are put in place before the scores are first wanted, since the window
        // reads them only when it is asked for.
        if (kind == QStringLiteral("garbage")) {
            QVERIFY(fixture->folder.write(ScoresFileName, DamagedScores));
        } else if (kind == QStringLiteral("sparse")) {
            if (!rolla::testing::makeSparseFile(ScoresFileName, qint64(2) << 30))
                QSKIP("no sparse file here");
        } else if (kind == QStringLiteral("pipe")) {
            pipe = std::make_unique<rolla::testing::WatchedPipe>(ScoresFileName);
            QVERIFY(pipe->isReady());
        } else {
            QVERIFY(QDir().mkdir(ScoresFileName));
        }
        // The best totals come up at once, with a clear word about the file.
        QElapsedTimer clock;
        clock.start();
        // The first reading of the scores happens inside this call, so the clock around it
        // measures how a bad file is met.
        rolla::testing::choose(view->mnuBestTotals);
        QVERIFY2(clock.elapsed() < 10000, "the best totals waited on the scores file");
        ui::BestTotalsView *best = form->loadedBestTotals();
        QVERIFY(best);
        QVERIFY(best->Trouble->isVisible());
        QVERIFY2(best->Trouble->text().contains(ScoresFileName), qPrintable(best->Trouble->text()));
        // From the garbage file Zed's entry of 200 is still shown; the other three kinds yield no
        // entries.
        QCOMPARE(best->People->rowCount(), kind == QStringLiteral("garbage") ? 1 : 0);

        // The end of this game makes the program save, which is when a bad file is moved aside or
        // left alone.
        playWholeGame();
        // The garbage and the sparse file are plain files and get moved aside to make room for a
        // new one. The pipe and the folder stay where they are, and the result is not saved.
        const bool keptAside = kind == QStringLiteral("garbage") || kind == QStringLiteral("sparse");
        if (keptAside) {
            const QString aside = ScoresFileName + QStringLiteral(".damaged");
            // The damaged file is kept byte for byte, so nothing in it is lost, not even the part
            // that couldn't be read.
            if (kind == QStringLiteral("garbage"))
                QCOMPARE(contents(aside), DamagedScores);
            else
                QCOMPARE(QFileInfo(aside).size(), qint64(2) << 30);
            const ScoresRead disk = scoresOnDisk();
            QVERIFY(!disk.damaged);
            // Zed's old entry and the two new ones make 3. From the sparse file nothing is carried
            // over, so only Ann and Bob are there.
            QCOMPARE(disk.book.people.size(), std::size_t(kind == QStringLiteral("garbage") ? 3 : 2));
            if (kind == QStringLiteral("garbage")) {
                // The entries are ordered by total, so Zed with 200 stays ahead of Ann's 165 and
                // Bob's 150.
                QCOMPARE(disk.book.people[0].name, std::string("Zed"));
                // Zed's record stands after the garbage line in DamagedScores, so finding his 4
                // games shows that reading goes on past a bad line.
                QVERIFY(disk.book.tallyOf("Zed") && disk.book.tallyOf("Zed")->played == 4);
            }
            // The same window as before the game, whose message must now name the place where the
            // old file went.
            QVERIFY2(best->Trouble->text().contains(aside), qPrintable(best->Trouble->text()));
        } else {
            // Left as it is, and the player told the result waits.
            QCOMPARE(rolla::testing::kindOf(ScoresFileName), kind);
            QVERIFY2(best->Trouble->text().contains(QStringLiteral("could not be saved")),
                     qPrintable(best->Trouble->text()));
            // Counts over the whole test: the pipe was opened neither when the totals were shown
            // nor when the result was to be saved.
            if (pipe)
                QCOMPARE(pipe->openings(), 0);
        }
        // Shown either way.
        QCOMPARE(recordOf(best->Records, "Ann").value(1), QStringLiteral("1"));
    }
};

// The tests show real windows and send them keys and clicks, so this main function has to create a
// full application object.
QTEST_MAIN(RecordsTest)
#include "tst_records.moc"
