// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

// The roster dialog: its layout and starting state, the two sorted lists, the buttons and keys that
// move names between them, accepting and cancelling, and its life as the new-game command uses it.

#include "rules/GameState.h"
#include "windows/MainForm.h"
#include "windows/frmWhosPlaying.h"
#include "support/GuiTest.h"
#include "support/GameTable.h"
#include "support/Table.h"
#include "support/RosterFixture.h"
#include "scripted/ScriptedPlatform.h"
#include "support/TestFiles.h"
#include "views/MainFormView.h"
#include "views/Pictures.h"
#include "views/Twips.h"
#include "views/controls/Controls.h"
#include "views/controls/Lists.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <bit>

using namespace rolla;
using rolla::testing::entries;
using rolla::testing::padded;
using rolla::testing::playerFile;
using rolla::testing::ScriptedPlatform;
using rolla::testing::writePlayerFile;

namespace {

// Gives the stored name exactly as the record holds it, padding included, so callers compare it
// with padded(...) and not with the bare name.
QString nameOf(const PlayerRecord &record) { return QString::fromStdU16String(record.Name); }

} // namespace

// Qt Test runs the private slots one by one, with init() before and cleanup() after each test, and
// a slot ending in _data supplies the rows for the test of the same name. Files and game state
// that the dialog should find at its start are set up before open(). After that the tests drive
// real widgets with mouse and key events, then read back the lists, the game state and the player
// file. The public helpers of the fixture work on whatever `dialog` points at, so tests that
// create the dialog another way set that pointer first.
class RosterTest : public QObject, rolla::testing::RosterFixture {
    Q_OBJECT

    QLineEdit *field() const { return dialog->AvailablePlayers->lineEdit(); }

    // Sends a real press and release to the button, so the test passes through the widget's own
    // event handling, and the focus can move as it does for a user.
    void click(QPushButton *button) { QTest::mouseClick(button, Qt::LeftButton); }

    // Opens the drop-down with F4 and clicks the entry.
    void choose(int index)
    {
        // The field is clicked first so that the combo box has the focus when F4 arrives. `index`
        // counts in the sorted order shown in the list, not in the order of the file or of adding.
        QTest::mouseClick(field(), Qt::LeftButton);
        QTest::keyClick(dialog->AvailablePlayers, Qt::Key_F4);
        QAbstractItemView *list = dialog->AvailablePlayers->view();
        QVERIFY(list->isVisible());
        // visualRect() answers in the coordinates of the viewport, which is why the mouse events
        // below go to the viewport and not to the view itself.
        const QRect place = list->visualRect(list->model()->index(index, 0));
        QTest::mouseMove(list->viewport(), place.center());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());
        QVERIFY(!list->isVisible());
    }

    void selectInGame(int row)
    {
        // `row` is the place in the sorted game list. After adding Zed and then Ann, row 0 is Ann.
        ui::ListBox *list = dialog->CurrentPlayers;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }

    // Typing replaces whatever the field held. Mind the names: AddNewPlayer is the button that
    // adds to the known players, while AddPlayer, used in addToGame(), seats someone in the game.
    void addKnown(const QString &name)
    {
        type(name);
        click(dialog->AddNewPlayer);
    }

    // Seats a typed name without making it a known player. The name stays in the field afterwards,
    // so a following click on either add button uses it again.
    void addToGame(const QString &name)
    {
        type(name);
        click(dialog->AddPlayer);
    }

    // A game of two with scores and a booked category, standing for a game in progress.
    void setRunningGame()
    {
        // Three records for two players follows the shape that accepting leaves behind: one record
        // per player and a blank one at the end. Call this before open() or before accepting,
        // since it overwrites the state directly.
        GameState &g = state();
        g.Players.assign(3, PlayerRecord{});
        g.Players[0].setName(u"Old");
        g.Players[0].Score = 42;
        g.Players[0].ChanceUsed = True;
        g.Players[1].setName(u"Timer");
        g.NumPlayers = 2;
        g.GameOn = 1;
    }

    // The counterpart of setRunningGame(): it expects the very values set there, with names in
    // their padded form. A value changed in one of the two has to be changed in the other.
    void verifyRunningGameUntouched()
    {
        const GameState &g = state();
        QCOMPARE(g.Players.size(), std::size_t(3));
        QCOMPARE(nameOf(g.Players[0]), padded(QStringLiteral("Old")));
        QCOMPARE(g.Players[0].Score, std::int16_t(42));
        QCOMPARE(g.Players[0].ChanceUsed, True);
        QCOMPARE(nameOf(g.Players[1]), padded(QStringLiteral("Timer")));
        QCOMPARE(g.NumPlayers, std::int16_t(2));
        QCOMPARE(g.GameOn, std::int16_t(1));
    }

private slots:
    // Runs once, ahead of all the tests, while init() runs anew for each of them.
    void initTestCase() { rolla::testing::prepareApplication(); }

    // If the fixture cannot be opened, the failed check in init() keeps Qt Test from running the
    // test function on a half-built setup.
    void init() { QVERIFY(openFixture()); }

    void cleanup() { closeFixture(); }

    // Layout and starting state.

    void windowHasItsTitleFrameIconAndClientArea()
    {
        QVERIFY(open());
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Rolla: Who's gonna play?"));
        // QWidget::size() leaves out the title bar and borders, so this is the client area,
        // whatever frame the window system draws.
        QCOMPARE(dialog->size(), QSize(364, 197));
        const Qt::WindowFlags flags = dialog->windowFlags();
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(flags & Qt::WindowSystemMenuHint);
        // Equal minimum and maximum sizes would fix the window's size. The window has to stay
        // resizable, and resizingTheWindowMovesNoControl() depends on that.
        QVERIFY(dialog->minimumSize() != dialog->maximumSize());
        // Icons have no useful equality of their own, so both are drawn at the same size and
        // compared pixel by pixel.
        QCOMPARE(dialog->windowIcon().pixmap(32, 32).toImage(), ui::Pictures::playerIcon().pixmap(32, 32).toImage());
    }

    void windowOpensCentredOnTheScreen()
    {
        QVERIFY(open());
        const QRect screen = dialog->screen()->geometry();
        // The whole frame is centred, title bar included, so frameGeometry() is used and not
        // geometry().
        const QRect frame = dialog->frameGeometry();
        // One pixel of tolerance covers the halving of an odd remainder: a frame 364 wide on a
        // screen 801 wide leaves 437, and half of that is 218 in whole numbers but 218.5 exactly.
        QVERIFY(qAbs(frame.left() - (screen.width() - frame.width()) / 2) <= 1);
        QVERIFY(qAbs(frame.top() - (screen.height() - frame.height()) / 2) <= 1);
    }

    void controlsSitAtTheirRectanglesWithTheirTexts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("twips");
        QTest::addColumn<QString>("text");
        // The name serves twice, as the tag of the row and as the object name by which the test
        // finds the control. Renaming a control in the view therefore means changing its row here.
        auto row = [](const char *name, int l, int t, int w, int h, const QString &text) {
            QTest::newRow(name) << QString::fromLatin1(name) << QRect(l, t, w, h) << text;
        };
        // The rectangles are in twips, given as left, top, width and height. The 480 by 480 of
        // Image1 is the same square that arrowPointsAtTheGameListAtItsOwnSize() expects as 32 by
        // 32 pixels, which makes 15 twips to a pixel.
        row("AvailablePlayers", 120, 240, 2535, 315, QStringLiteral("Available Players"));
        row("AddPlayer", 2880, 120, 2535, 375, QStringLiteral("&Add to game"));
        row("AddNewPlayer", 2880, 480, 2535, 375, QStringLiteral("Add &Player"));
        row("DelPlayer", 2880, 960, 2535, 375, QStringLiteral("&Delete Player"));
        row("Label2", 360, 720, 1935, 255, QStringLiteral("Player List:"));
        row("CurrentPlayers", 120, 960, 2535, 1425, QString());
        row("Image1", 2760, 1560, 480, 480, QString());
        row("Cancel", 3240, 2400, 2175, 495,
            QStringLiteral("&Oh, sorry, we don't want to start a new game after all..."));
        row("Accept", 240, 2520, 2175, 375, QStringLiteral("Accecpt Player &List"));
    }

    void controlsSitAtTheirRectanglesWithTheirTexts()
    {
        QFETCH(QString, name);
        QFETCH(QRect, twips);
        QFETCH(QString, text);
        QVERIFY(open());
        // The lookup goes by object name, so a control without one, or with another one, fails
        // here before its place is compared.
        auto *control = dialog->findChild<QWidget *>(name);
        QVERIFY(control);
        // The expected rectangle goes through ui::twipsRect(), so the table can stay in twips and
        // the rounding to pixels is left to that one function.
        QCOMPARE(control->geometry(), ui::twipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
        // The way to read the text depends on the kind of control. One that matches none of the
        // three casts has only its rectangle checked, and the text in its row goes unused.
        if (auto *button = qobject_cast<QPushButton *>(control))
            QCOMPARE(button->text(), text);
        else if (auto *label = qobject_cast<QLabel *>(control))
            QCOMPARE(label->text(), text);
        else if (auto *box = qobject_cast<ui::ComboBox *>(control))
            QCOMPARE(box->Text(), text);
    }

    void playerListCaptionIsCentred()
    {
        QVERIFY(open());
        // The alignment is compared as a whole, so an extra flag such as vertical centring fails
        // the test too.
        QCOMPARE(dialog->Label2->alignment(), Qt::AlignHCenter | Qt::AlignTop);
        QCOMPARE(dialog->Label2->frameShape(), QFrame::NoFrame);
    }

    void playingCaptionIsOneLeftAlignedLineAsLargeAsItsText()
    {
        QVERIFY(open());
        ui::Label *label = dialog->Label1;
        QCOMPARE(label->text(), QStringLiteral("These people are playing."));
        // Only the top left corner comes from the twips. The size has to follow the text and font,
        // which the comparison with sizeHint() below checks.
        QCOMPARE(label->pos(), ui::twipsRect(3360, 1680, 1830, 195).topLeft());
        QVERIFY(label->alignment() & Qt::AlignLeft);
        QVERIFY(!label->wordWrap());
        QCOMPARE(label->size(), label->sizeHint());
        // One line of text high, not two.
        QVERIFY(label->height() >= label->fontMetrics().height());
        // Together with the lower bound this pins a single line without naming a pixel height,
        // which would differ from font to font.
        QVERIFY(label->height() < 2 * label->fontMetrics().lineSpacing());
    }

    void arrowPointsAtTheGameListAtItsOwnSize()
    {
        QVERIFY(open());
        const QPixmap arrow = dialog->Image1->picture();
        // The size is taken in device independent pixels, so the check also holds on a screen with
        // a scale factor, where the pixmap has more real pixels than 32 by 32.
        QCOMPARE(arrow.deviceIndependentSize().toSize(), QSize(32, 32));
        QCOMPARE(arrow.toImage(), ui::Pictures::svg(QStringLiteral("arrow"), QSize(32, 32)).toImage());
        QCOMPARE(dialog->Image1->size(), QSize(32, 32));
        // Left of the arrow is the game list it points at.
        QVERIFY(dialog->Image1->geometry().left() > dialog->CurrentPlayers->geometry().right());
    }

    // No player file is written here, so this also shows that a missing file means empty lists and
    // no message box.
    void listsStartEmptyAndTheFocusInTheField()
    {
        QVERIFY(open());
        QCOMPARE(dialog->AvailablePlayers->ListCount(), 0);
        QCOMPARE(dialog->AvailablePlayers->ListIndex(), -1);
        QCOMPARE(dialog->CurrentPlayers->ListCount(), 0);
        QCOMPARE(dialog->CurrentPlayers->ListIndex(), -1);
        // This starting text is ordinary content of the field and not a greyed hint: the add
        // buttons take it as a name, as addButtonsOnAFreshDialogAddAvailablePlayers() shows.
        QCOMPARE(dialog->AvailablePlayers->Text(), QStringLiteral("Available Players"));
        QVERIFY(dialog->AvailablePlayers->isEditable());
        // The combo box itself counts as the focus widget, not the line edit inside it, so the
        // tests send their keys to the combo box.
        QCOMPARE(QApplication::focusWidget(), dialog->AvailablePlayers);
        QVERIFY(platform->boxes.isEmpty());
    }

    void tabOrderRunsFromTheFieldToAccept()
    {
        QVERIFY(open());
        // The field stands at both ends of the list, so the walk also proves that Tab on the last
        // control wraps round to the first.
        const QList<QWidget *> expected{dialog->AvailablePlayers, dialog->AddPlayer,      dialog->AddNewPlayer,
                                        dialog->DelPlayer,        dialog->CurrentPlayers, dialog->AddComputer,
                                        dialog->Cancel,           dialog->Accept,         dialog->AvailablePlayers};
        for (qsizetype i = 1; i < expected.size(); ++i) {
            // The focus is checked before each Tab, so a wrong order stops at the first control
            // that is out of place. Nine entries make eight Tabs, and the last entry is checked
            // after the loop.
            QCOMPARE(QApplication::focusWidget(), expected[i - 1]);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(QApplication::focusWidget(), expected.last());
    }

    void resizingTheWindowMovesNoControl()
    {
        QVERIFY(open());
        QList<QRect> before;
        // Only direct children are compared, as their geometry is relative to the dialog. The
        // inner parts of a control belong to that control and move with it.
        for (QWidget *w : dialog->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            before << w->geometry();
        dialog->resize(600, 420);
        QCOMPARE(dialog->size(), QSize(600, 420));
        QList<QRect> after;
        for (QWidget *w : dialog->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            after << w->geometry();
        QCOMPARE(after, before);
    }

    // Keys of the window.

    void escClicksCancelWhereverTheFocusIs_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::newRow("field") << "AvailablePlayers";
        QTest::newRow("game list") << "CurrentPlayers";
        QTest::newRow("accept button") << "Accept";
    }

    void escClicksCancelWhereverTheFocusIs()
    {
        QFETCH(QString, focus);
        // A running game and a newly seated name are both present, so cancelling has something to
        // discard and something to leave alone.
        setRunningGame();
        QVERIFY(open());
        addToGame(QStringLiteral("Ann"));
        auto *target = dialog->findChild<QWidget *>(focus);
        target->setFocus(Qt::TabFocusReason);
        // Qt's QDialog closes on Esc by itself. The spy on Cancel proves that the key goes through
        // the button and its handler, and does so exactly once.
        QSignalSpy cancelled(dialog->Cancel, &ui::Button::Click);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(cancelled.size(), 1);
        QVERIFY(dialog->isHidden());
        verifyRunningGameUntouched();
    }

    void enterInTheFieldOrTheListClicksNoButton_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::newRow("field") << "AvailablePlayers";
        QTest::newRow("game list") << "CurrentPlayers";
    }

    void enterInTheFieldOrTheListClicksNoButton()
    {
        QFETCH(QString, focus);
        QVERIFY(open());
        type(QStringLiteral("Ann"));
        dialog->findChild<QWidget *>(focus)->setFocus(Qt::TabFocusReason);
        QList<QSignalSpy *> spies;
        // A push button in a QDialog is autoDefault unless told otherwise, and Return would then
        // click one even with the focus elsewhere. Both properties have to be off on each button,
        // a later one included.
        for (QPushButton *b : dialog->findChildren<QPushButton *>()) {
            QVERIFY(!b->isDefault());
            QVERIFY(!b->autoDefault());
            // QSignalSpy cannot be copied, so the list holds pointers and qDeleteAll() below frees
            // them.
            spies << new QSignalSpy(b, &QPushButton::clicked);
        }
        // Return on the main keyboard and Enter on the keypad are different keys in Qt, so both
        // are tried.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
        for (QSignalSpy *spy : spies)
            QCOMPARE(spy->size(), 0);
        qDeleteAll(spies);
        QVERIFY(dialog->isVisible());
        QCOMPARE(state().GameOn, std::int16_t(0));
        // Nor does the field take the typed name as an entry.
        QCOMPARE(dialog->AvailablePlayers->ListCount(), 0);
        // An editable QComboBox by default inserts its text as a new item on Return. The typed
        // name has to stay in the field alone, since becoming a known player is the business of a
        // button.
        QCOMPARE(dialog->AvailablePlayers->Text(), QStringLiteral("Ann"));
    }

    // With autoDefault off, as the test before this one demands, QPushButton does not by itself
    // promise a click on Return. This pins that a focused button still answers to it. The name
    // seated is the untouched starting text of the field.
    void enterClicksTheButtonThatHasTheFocus()
    {
        QVERIFY(open());
        QTest::keyClick(dialog->AvailablePlayers, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), dialog->AddPlayer);
        QTest::keyClick(dialog->AddPlayer, Qt::Key_Return);
        QCOMPARE(entries(dialog->CurrentPlayers), QStringList{QStringLiteral("Available Players")});
    }

    // The sorted lists.

    void bothListsSortWithLetterCaseIgnoredKeepingEqualNamesInTheOrderAdded_data()
    {
        // Sorting and the check for duplicates treat letter case differently: "bob" and "Bob" are
        // equal for the order but count as two names, so both can stand in a list.
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QStringList>("sorted");
        QTest::newRow("letter case ignored") << QStringList{"Zed", "amy", "Bob"} << QStringList{"amy", "Bob", "Zed"};
        // Al goes ahead of bob, then Bob and BOB each go behind the names they equal. An insertion
        // ahead of equal names would give BOB, Bob, bob.
        QTest::newRow("equal names keep their order")
            << QStringList{"bob", "Al", "Bob", "BOB"} << QStringList{"Al", "bob", "Bob", "BOB"};
        QTest::newRow("equal names the other way") << QStringList{"BOB", "bob"} << QStringList{"BOB", "bob"};
        QTest::newRow("shorter name first")
            << QStringList{"Annabel", "ann", "Ann"} << QStringList{"ann", "Ann", "Annabel"};
        // The underscore decides which way case is ignored. Its code is 95, which is below "b" at
        // 98 but above "B" at 66, so "_x" comes ahead of "bo" only when letters are compared in
        // lower case.
        QTest::newRow("digits and punctuation before letters")
            << QStringList{"bo", "_x", "1x", " z"} << QStringList{" z", "1x", "_x", "bo"};
        // Plain character codes place é, at 233, after z, at 122. With case ignored É and é are
        // equal, so the second letter decides and "éa" precedes "Émile" although it was added
        // later.
        QTest::newRow("accented letters after z")
            << QStringList{QStringLiteral("Émile"), "Zed", "adam", QStringLiteral("éa")}
            << QStringList{"adam", "Zed", QStringLiteral("éa"), QStringLiteral("Émile")};
    }

    void bothListsSortWithLetterCaseIgnoredKeepingEqualNamesInTheOrderAdded()
    {
        QFETCH(QStringList, added);
        QFETCH(QStringList, sorted);
        QVERIFY(open());
        // Adding to the known players leaves the text in the field, so one typing feeds both
        // buttons and the two lists get the same names in the same order.
        for (const QString &name : added) {
            type(name);
            click(dialog->AddNewPlayer);
            click(dialog->AddPlayer);
        }
        QCOMPARE(entries(dialog->AvailablePlayers), sorted);
        QCOMPARE(entries(dialog->CurrentPlayers), sorted);
    }

    void namesReadFromTheFileTakeTheirSortedPlaces()
    {
        // The player file holds one name a line, ended by CR LF. It has to be written before
        // open(), because the dialog reads it when it loads.
        writePlayerFile("Zed\r\namy\r\nBob\r\nbob\r\n");
        QVERIFY(open());
        QCOMPARE(entries(dialog->AvailablePlayers), (QStringList{"amy", "Bob", "bob", "Zed"}));
        QCOMPARE(dialog->AvailablePlayers->Text(), QStringLiteral("Available Players"));
        // Filling the list must select nothing, or Delete Player would remove a name nobody
        // picked.
        QCOMPARE(dialog->AvailablePlayers->ListIndex(), -1);
    }

    void addingTheFirstEntryKeepsTheFieldText()
    {
        QVERIFY(open());
        type(QStringLiteral("Ann"));
        // A plain QComboBox makes the first item put into an empty list its current one and shows
        // it in the field. Adding straight to the control pins that this one does neither.
        dialog->AvailablePlayers->AddItem(QStringLiteral("Zed"));
        QCOMPARE(dialog->AvailablePlayers->Text(), QStringLiteral("Ann"));
        QCOMPARE(dialog->AvailablePlayers->ListIndex(), -1);
        click(dialog->AddNewPlayer);
        QCOMPARE(entries(dialog->AvailablePlayers), (QStringList{"Ann", "Zed"}));
        QCOMPARE(dialog->AvailablePlayers->Text(), QStringLiteral("Ann"));
    }

    // Qt gives an editable combo box a completer by default. With one, typing "Ann" could be
    // filled up to "Annabel", and the wrong name would join the game.
    void typingIsNeverCompletedFromTheEntries()
    {
        writePlayerFile("Annabel\r\n");
        QVERIFY(open());
        QVERIFY(!dialog->AvailablePlayers->completer());
        type(QStringLiteral("Ann"));
        QCOMPARE(field()->text(), QStringLiteral("Ann"));
        QVERIFY(!field()->hasSelectedText());
        click(dialog->AddPlayer);
        QCOMPARE(entries(dialog->CurrentPlayers), QStringList{"Ann"});
    }

    // Typed characters are judged one at a time: the refused one is dropped and the rest still
    // arrive, so "AΩb" ends as "Ab". Pasted text is taken or refused as a whole, as the next test
    // shows.
    void fieldRefusesCharactersThePlayerFileCannotHold_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("code page letters") << QStringLiteral("Zoë €uro") << QStringLiteral("Zoë €uro");
        QTest::newRow("greek letter") << QStringLiteral("AΩb") << QStringLiteral("Ab");
        // This character takes two UTF-16 units. Neither half may be left behind in the field.
        QTest::newRow("emoji") << QStringLiteral("A😀b") << QStringLiteral("Ab");
        QTest::newRow("cjk") << QStringLiteral("名A") << QStringLiteral("A");
    }

    void fieldRefusesCharactersThePlayerFileCannotHold()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QVERIFY(open());
        type(typed);
        QCOMPARE(dialog->AvailablePlayers->Text(), shown);
    }

    void pastingTextThePlayerFileCannotHoldChangesNothing_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("shown");
        // The paste lands behind the "Ann" typed before it, hence "AnnZoé". In the refused rows
        // the field keeps its "Ann".
        QTest::newRow("code page text") << QStringLiteral("Zoé") << QStringLiteral("AnnZoé");
        QTest::newRow("greek text") << QStringLiteral("Ωmega") << QStringLiteral("Ann");
        // A line end in a name would split it over two lines of the player file.
        QTest::newRow("line feed") << QStringLiteral("Bo\nb") << QStringLiteral("Ann");
        QTest::newRow("carriage return") << QStringLiteral("Bo\rb") << QStringLiteral("Ann");
        // Even a line end at the very end, as comes with a line copied from a text file, has the
        // whole paste refused and not trimmed.
        QTest::newRow("CR LF at the end") << QStringLiteral("Bob\r\n") << QStringLiteral("Ann");
    }

    void pastingTextThePlayerFileCannotHoldChangesNothing()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, shown);
        QVERIFY(open());
        type(QStringLiteral("Ann"));
        QApplication::clipboard()->setText(pasted);
        // Some platforms offer no working clipboard to a test. Reading the text back finds that
        // out, and the test is skipped there and not failed.
        if (QApplication::clipboard()->text() != pasted)
            QSKIP("no clipboard on this platform");
        QTest::keyClick(dialog->AvailablePlayers, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(dialog->AvailablePlayers->Text(), shown);
    }

    // The selected known player.

    void choosingFromTheDropDownSelectsTheEntry()
    {
        writePlayerFile("Ann\r\nBob\r\nCid\r\n");
        QVERIFY(open());
        choose(1);
        QCOMPARE(dialog->AvailablePlayers->ListIndex(), 1);
        QCOMPARE(dialog->AvailablePlayers->Text(), QStringLiteral("Bob"));
    }

    void theArrowKeysInTheFieldChooseAnEntry()
    {
        writePlayerFile("Ann\r\nBob\r\nCid\r\n");
        QVERIFY(open());
        // With nothing selected the index is -1, so the first Down arrives at entry 0 and the
        // second at entry 1.
        QTest::keyClick(dialog->AvailablePlayers, Qt::Key_Down);
        QCOMPARE(dialog->AvailablePlayers->ListIndex(), 0);
        QCOMPARE(dialog->AvailablePlayers->Text(), QStringLiteral("Ann"));
        QTest::keyClick(dialog->AvailablePlayers, Qt::Key_Down);
        QCOMPARE(dialog->AvailablePlayers->ListIndex(), 1);
        QCOMPARE(dialog->AvailablePlayers->Text(), QStringLiteral("Bob"));
    }

    void typingAwayFromTheChosenEntryLeavesNoneSelected_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");
        QTest::newRow("letter added") << "x"
                                      << "Bobx";
        // In the key strings \b stands for Backspace. Here "Bob" becomes "Bo" and then "Bob"
        // again: the text equals the entry once more, yet the selection does not come back.
        QTest::newRow("letter taken and typed again") << "\bb"
                                                      << "Bob";
        // The text ends as the name of another entry, and that entry is not selected either. Only
        // picking from the list selects.
        QTest::newRow("other name") << "\b\b\bCid"
                                    << "Cid";
    }

    void typingAwayFromTheChosenEntryLeavesNoneSelected()
    {
        QFETCH(QString, keys);
        QFETCH(QString, text);
        writePlayerFile("Ann\r\nBob\r\nCid\r\n");
        QVERIFY(open());
        choose(1);
        // End puts the cursor behind the text and drops any selection, so that the first key edits
        // "Bob" at its end and does not replace it whole.
        QTest::keyClick(dialog->AvailablePlayers, Qt::Key_End);
        for (QChar c : keys) {
            if (c == QLatin1Char('\b'))
                QTest::keyClick(dialog->AvailablePlayers, Qt::Key_Backspace);
            else
                QTest::keyClick(dialog->AvailablePlayers, c.toLatin1());
        }
        QCOMPARE(dialog->AvailablePlayers->Text(), text);
        QCOMPARE(dialog->AvailablePlayers->ListIndex(), -1);
    }

    // Selection follows the act of choosing and not the text, so Delete Player cannot remove a
    // known player whose name was merely typed.
    void typingAnEntryLetterForLetterDoesNotSelectIt()
    {
        writePlayerFile("Ann\r\nBob\r\n");
        QVERIFY(open());
        type(QStringLiteral("Bob"));
        QCOMPARE(dialog->AvailablePlayers->ListIndex(), -1);
        // Nor does leaving the field: Delete Player finds nothing selected.
        click(dialog->DelPlayer);
        QCOMPARE(entries(dialog->AvailablePlayers), (QStringList{"Ann", "Bob"}));
        // Return is tried as well, since a QComboBox may look up the typed text among its items at
        // that key.
        QTest::keyClick(dialog->AvailablePlayers, Qt::Key_Return);
        QCOMPARE(dialog->AvailablePlayers->ListIndex(), -1);
    }

    // Add Player.

    void addPlayerAddsTheFieldTextToTheKnownPlayersOnce()
    {
        QVERIFY(open());
        addKnown(QStringLiteral("Bob"));
        // The second click finds the same text still in the field and must not add it twice. "bob"
        // below is a new name, because the check for duplicates heeds letter case.
        click(dialog->AddNewPlayer);
        QCOMPARE(entries(dialog->AvailablePlayers), QStringList{"Bob"});
        QCOMPARE(dialog->AvailablePlayers->Text(), QStringLiteral("Bob"));
        addKnown(QStringLiteral("bob"));
        QCOMPARE(entries(dialog->AvailablePlayers), (QStringList{"Bob", "bob"}));
        QVERIFY(entries(dialog->CurrentPlayers).isEmpty());
        // A name that is known already is no error that stops the user: no message box appears,
        // and only the spoken announcement mentions it.
        QVERIFY(platform->boxes.isEmpty());
    }

    void addButtonsDoNothingWithAnEmptyField()
    {
        QVERIFY(open());
        // The field does not start empty, so its starting text has to be cleared before the empty
        // case can be tried.
        type(QString());
        QCOMPARE(dialog->AvailablePlayers->Text(), QString());
        click(dialog->AddNewPlayer);
        click(dialog->AddPlayer);
        QCOMPARE(dialog->AvailablePlayers->ListCount(), 0);
        QCOMPARE(dialog->CurrentPlayers->ListCount(), 0);
        QVERIFY(platform->boxes.isEmpty());
    }

    void addButtonsOnAFreshDialogAddAvailablePlayers()
    {
        QVERIFY(open());
        click(dialog->AddPlayer);
        click(dialog->AddNewPlayer);
        QCOMPARE(entries(dialog->CurrentPlayers), QStringList{"Available Players"});
        QCOMPARE(entries(dialog->AvailablePlayers), QStringList{"Available Players"});
    }

    // Add to game.

    void addToGameAddsTheFieldTextOnceWithLetterCaseSignificant()
    {
        QVERIFY(open());
        addToGame(QStringLiteral("Bob"));
        // The same name is offered again and ignored. As with the known players, letter case makes
        // a different name.
        click(dialog->AddPlayer);
        QCOMPARE(entries(dialog->CurrentPlayers), QStringList{"Bob"});
        addToGame(QStringLiteral("bob"));
        QCOMPARE(entries(dialog->CurrentPlayers), (QStringList{"Bob", "bob"}));
        // A typed name joins the game without becoming a known player.
        QCOMPARE(dialog->AvailablePlayers->ListCount(), 0);
        QVERIFY(platform->boxes.isEmpty());
    }

    void addToGameTakesTheChosenKnownPlayer()
    {
        writePlayerFile("Ann\r\nBob\r\n");
        QVERIFY(open());
        // Choosing puts the entry's text into the field, and that text is what joins the game. The
        // known player stays in the other list.
        choose(1);
        click(dialog->AddPlayer);
        QCOMPARE(entries(dialog->CurrentPlayers), QStringList{"Bob"});
        QCOMPARE(entries(dialog->AvailablePlayers), (QStringList{"Ann", "Bob"}));
    }

    // Delete Player.

    void deletePlayerRemovesTheChosenKnownPlayerButNotFromTheGame()
    {
        writePlayerFile("Ann\r\nBob\r\nCid\r\n");
        QVERIFY(open());
        choose(1);
        // Bob is seated before he is deleted from the known players. The lists are independent, so
        // the deletion leaves his seat alone.
        click(dialog->AddPlayer);
        click(dialog->DelPlayer);
        QCOMPARE(entries(dialog->AvailablePlayers), (QStringList{"Ann", "Cid"}));
        QCOMPARE(entries(dialog->CurrentPlayers), QStringList{"Bob"});
        // The name stays in the field though its entry is gone, so a player deleted by mistake can
        // be put back with Add Player.
        QCOMPARE(dialog->AvailablePlayers->Text(), QStringLiteral("Bob"));
        QCOMPARE(dialog->AvailablePlayers->ListIndex(), -1);
        // Nothing is selected any more, so a second press deletes nothing.
        click(dialog->DelPlayer);
        QCOMPARE(entries(dialog->AvailablePlayers), (QStringList{"Ann", "Cid"}));
        QVERIFY(platform->boxes.isEmpty());
        // And the arrow keys start again from the top, as in a fresh dialog.
        QTest::keyClick(dialog->AvailablePlayers, Qt::Key_Down);
        QCOMPARE(dialog->AvailablePlayers->ListIndex(), 0);
        QCOMPARE(dialog->AvailablePlayers->Text(), QStringLiteral("Ann"));
    }

    void deletePlayerWithNothingChosenDoesNothing()
    {
        writePlayerFile("Ann\r\nBob\r\n");
        QVERIFY(open());
        click(dialog->DelPlayer);
        QCOMPARE(entries(dialog->AvailablePlayers), (QStringList{"Ann", "Bob"}));
        QCOMPARE(dialog->AvailablePlayers->Text(), QStringLiteral("Available Players"));
        QVERIFY(platform->boxes.isEmpty());
    }

    // Traced through the list: Ann is chosen, typed over with Zed and removed, which leaves Bob
    // and Cid. Entry 1 is then Cid, and after its deletion entry 0 is Bob. At each removal the
    // field has to keep its text, while a plain QComboBox would show a neighbouring item or
    // nothing.
    void removingAnEntryKeepsTheFieldText()
    {
        writePlayerFile("Ann\r\nBob\r\nCid\r\n");
        QVERIFY(open());
        choose(0);
        type(QStringLiteral("Zed"));
        dialog->AvailablePlayers->RemoveItem(0);
        QCOMPARE(dialog->AvailablePlayers->Text(), QStringLiteral("Zed"));
        choose(1);
        click(dialog->DelPlayer);
        QCOMPARE(dialog->AvailablePlayers->Text(), QStringLiteral("Cid"));
        QCOMPARE(entries(dialog->AvailablePlayers), QStringList{"Bob"});
        // The last one goes too and the field still shows what it showed.
        choose(0);
        click(dialog->DelPlayer);
        QCOMPARE(dialog->AvailablePlayers->ListCount(), 0);
        QCOMPARE(dialog->AvailablePlayers->Text(), QStringLiteral("Bob"));
    }

    void aDeletedKnownPlayerLeavesTheFileOnlyAtTheNextSave()
    {
        writePlayerFile("Ann\r\nBob\r\n");
        QVERIFY(open());
        choose(1);
        click(dialog->DelPlayer);
        // Cancel hides the dialog without saving, so the file still lists Bob while the loaded
        // dialog has already dropped him.
        click(dialog->Cancel);
        QCOMPARE(playerFile(), QByteArray("Ann\r\nBob\r\n"));
        // The same dialog is shown again, still without Bob. Accept saves the known players even
        // though nobody is seated.
        dialog->show();
        click(dialog->Accept);
        QCOMPARE(playerFile(), QByteArray("Ann\r\n"));
    }

    // The known players are the game state's; the list draws them in its own order.
    void theKnownPlayersLiveInTheGameState()
    {
        // Duplicates in the file are kept as they are. Only the button refuses a name that is
        // known already, so both Bobs survive loading.
        writePlayerFile("Zed\r\namy\r\nBob\r\nBob\r\n");
        QVERIFY(open());
        const auto known = [this] {
            QStringList names;
            for (const std::u16string &name : state().KnownPlayers)
                names << QString::fromStdU16String(name);
            return names;
        };
        QCOMPARE(known(), (QStringList{"amy", "Bob", "Bob", "Zed"}));
        addKnown(QStringLiteral("Ann"));
        addKnown(QStringLiteral("amy")); // known already
        QCOMPARE(known(), (QStringList{"amy", "Ann", "Bob", "Bob", "Zed"}));
        // Entry 2 is the first of two equal names. Deleting has to take one entry by its place;
        // removing by name could take both Bobs.
        choose(2);
        click(dialog->DelPlayer);
        QCOMPARE(known(), (QStringList{"amy", "Ann", "Bob", "Zed"}));
        // The list on screen and the names in the game state have to agree in content and order,
        // because the index of the chosen entry counts in both.
        QCOMPARE(entries(dialog->AvailablePlayers), known());
        click(dialog->Accept);
        QCOMPARE(playerFile(), QByteArray("amy\r\nAnn\r\nBob\r\nZed\r\n"));
    }

    // The Delete key in the game list.

    void deleteKeyRemovesTheSelectedGameEntryWhateverModifierIsHeld_data()
    {
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::newRow("plain") << Qt::KeyboardModifiers{};
        QTest::newRow("shift") << Qt::KeyboardModifiers{Qt::ShiftModifier};
        QTest::newRow("ctrl") << Qt::KeyboardModifiers{Qt::ControlModifier};
        QTest::newRow("alt") << Qt::KeyboardModifiers{Qt::AltModifier};
        // A Delete key on the keypad arrives with this modifier, so it has to work like the plain
        // key.
        QTest::newRow("keypad") << Qt::KeyboardModifiers{Qt::KeypadModifier};
    }

    void deleteKeyRemovesTheSelectedGameEntryWhateverModifierIsHeld()
    {
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QVERIFY(open());
        for (const char *name : {"Ann", "Bob", "Cid"})
            addToGame(QString::fromLatin1(name));
        // Row 1 of Ann, Bob and Cid is Bob.
        selectInGame(1);
        QCOMPARE(dialog->CurrentPlayers->ListIndex(), 1);
        QTest::keyClick(dialog->CurrentPlayers, Qt::Key_Delete, modifiers);
        QCOMPARE(entries(dialog->CurrentPlayers), (QStringList{"Ann", "Cid"}));
        // The selection must not slide on to Cid, or holding the key down would empty the list.
        QCOMPARE(dialog->CurrentPlayers->ListIndex(), -1);
        // The second Delete finds nothing selected.
        QTest::keyClick(dialog->CurrentPlayers, Qt::Key_Delete, modifiers);
        QCOMPARE(entries(dialog->CurrentPlayers), (QStringList{"Ann", "Cid"}));
        QCOMPARE(entries(dialog->AvailablePlayers), QStringList{});
    }

    void deleteKeyWithNothingSelectedOrAnEmptyListDoesNothing()
    {
        QVERIFY(open());
        // Focus reached by Tab does not select a row as a click would. That keeps Delete without
        // effect, first in the empty list and later with two names in it.
        dialog->CurrentPlayers->setFocus(Qt::TabFocusReason);
        QTest::keyClick(dialog->CurrentPlayers, Qt::Key_Delete);
        QCOMPARE(dialog->CurrentPlayers->ListCount(), 0);
        addToGame(QStringLiteral("Ann"));
        addToGame(QStringLiteral("Bob"));
        dialog->CurrentPlayers->setFocus(Qt::TabFocusReason);
        QTest::keyClick(dialog->CurrentPlayers, Qt::Key_Delete);
        QCOMPARE(entries(dialog->CurrentPlayers), (QStringList{"Ann", "Bob"}));
        QVERIFY(platform->boxes.isEmpty());
    }

    void otherKeysInTheGameListRemoveNothingButStillMoveTheSelection()
    {
        QVERIFY(open());
        for (const char *name : {"Ann", "Bob", "Cid"})
            addToGame(QString::fromLatin1(name));
        selectInGame(0);
        for (Qt::Key key : {Qt::Key_Backspace, Qt::Key_Insert, Qt::Key_X, Qt::Key_Space})
            QTest::keyClick(dialog->CurrentPlayers, key);
        QCOMPARE(dialog->CurrentPlayers->ListCount(), 3);
        // The keys above may have moved the selection, so row 0 is selected afresh. Down then
        // leads to Bob, and Delete removes him.
        selectInGame(0);
        QTest::keyClick(dialog->CurrentPlayers, Qt::Key_Down);
        QCOMPARE(dialog->CurrentPlayers->ListIndex(), 1);
        QTest::keyClick(dialog->CurrentPlayers, Qt::Key_Delete);
        QCOMPARE(entries(dialog->CurrentPlayers), (QStringList{"Ann", "Cid"}));
    }

    // Each row gives the key and modifiers to send, then the key code and shift state expected in
    // the report. The shift state has one bit for each modifier held, so Ctrl and Alt together
    // give 6.
    void everyKeyInTheGameListIsReportedWithItsClassicCode_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("keyCode");
        QTest::addColumn<int>("shift");
        QTest::newRow("delete") << int(Qt::Key_Delete) << Qt::KeyboardModifiers{} << 46 << 0;
        QTest::newRow("shift delete") << int(Qt::Key_Delete) << Qt::KeyboardModifiers{Qt::ShiftModifier} << 46 << 1;
        QTest::newRow("ctrl alt delete") << int(Qt::Key_Delete)
                                         << Qt::KeyboardModifiers{Qt::ControlModifier | Qt::AltModifier} << 46 << 6;
        // A letter is reported by the code of its capital, 66 for B, even when Shift is not held.
        QTest::newRow("letter") << int(Qt::Key_B) << Qt::KeyboardModifiers{} << 66 << 0;
        QTest::newRow("digit") << int(Qt::Key_7) << Qt::KeyboardModifiers{} << 55 << 0;
        QTest::newRow("down") << int(Qt::Key_Down) << Qt::KeyboardModifiers{} << 40 << 0;
        QTest::newRow("insert") << int(Qt::Key_Insert) << Qt::KeyboardModifiers{} << 45 << 0;
        QTest::newRow("backspace") << int(Qt::Key_Backspace) << Qt::KeyboardModifiers{} << 8 << 0;
        QTest::newRow("f2") << int(Qt::Key_F2) << Qt::KeyboardModifiers{} << 113 << 0;
        // A key without a code of its own is still reported, with code 0, and is not swallowed.
        QTest::newRow("no classic key") << int(Qt::Key_Launch0) << Qt::KeyboardModifiers{} << 0 << 0;
    }

    void everyKeyInTheGameListIsReportedWithItsClassicCode()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, keyCode);
        QFETCH(int, shift);
        QVERIFY(open());
        // Argument 0 of the signal is the key code and argument 1 the shift state.
        QSignalSpy keys(dialog->CurrentPlayers, &ui::ListBox::KeyDown);
        QTest::keyPress(dialog->CurrentPlayers, Qt::Key(key), modifiers);
        QTest::keyRelease(dialog->CurrentPlayers, Qt::Key(key), modifiers);
        // Each modifier key held reports itself first: Shift 16, Ctrl 17, Alt 18.
        QCOMPARE(keys.size(), 1 + std::popcount(unsigned(shift)));
        // The reports ahead of the last one belong to the modifier keys. Their order among
        // themselves is left open. For shift state 6 there are two of them, so three reports in
        // all.
        for (qsizetype i = 0; i + 1 < keys.size(); ++i)
            QVERIFY(QList<int>({16, 17, 18}).contains(keys.at(i).at(0).toInt()));
        QCOMPARE(keys.last().at(0).toInt(), keyCode);
        QCOMPARE(keys.last().at(1).toInt(), shift);
    }

    // Accept.

    void acceptingOnePlayerSetsUpTheGameAndWritesTheFile()
    {
        QVERIFY(open());
        type(QStringLiteral("Ann"));
        click(dialog->AddNewPlayer);
        click(dialog->AddPlayer);
        click(dialog->Accept);
        const GameState &g = state();
        QCOMPARE(g.NumPlayers, std::int16_t(1));
        QCOMPARE(g.GameOn, std::int16_t(1));
        // One player makes two records: the array holds a blank record behind the last player, and
        // NumPlayers counts only those who play.
        QCOMPARE(g.Players.size(), std::size_t(2));
        QCOMPARE(nameOf(g.Players[0]), padded(QStringLiteral("Ann")));
        QCOMPARE(nameOf(g.Players[1]), padded(QString()));
        QCOMPARE(playerFile(), QByteArray("Ann\r\n"));
        QVERIFY(dialog->isHidden());
        QVERIFY(platform->boxes.isEmpty());
    }

    void acceptingReplacesTheRecordsOfAnEarlierGameInTurnOrder()
    {
        setRunningGame();
        // These leftovers lie in records that the new game uses again. If accepting only renamed
        // the records, the score of 77 or the used category would carry over.
        state().Players[1].Score = 77;
        state().Players[2].FoursUsed = True;
        QVERIFY(open());
        for (const char *name : {"Zed", "amy", "Bob"})
            addToGame(QString::fromLatin1(name));
        click(dialog->Accept);
        const GameState &g = state();
        QCOMPARE(g.NumPlayers, std::int16_t(3));
        QCOMPARE(g.GameOn, std::int16_t(1));
        QCOMPARE(g.Players.size(), std::size_t(4));
        // The turn order is the sorted order of the game list and not the order of adding. The
        // empty name at the end stands for the blank fourth record.
        const QStringList order{"amy", "Bob", "Zed", ""};
        for (int i = 0; i < 4; ++i) {
            const PlayerRecord &p = g.Players[std::size_t(i)];
            QCOMPARE(nameOf(p), padded(order[i]));
            QCOMPARE(p.Score, std::int16_t(0));
            // Going through AllCategories keeps the check complete when a category is added there.
            for (Category c : AllCategories)
                QCOMPARE(p.used(c), False);
        }
        // Typed names joined the game; only known players reach the file, here none.
        QCOMPARE(playerFile(), QByteArray());
    }

    // The result of showModal() tells the caller whether a game was set up. Accept hides the
    // dialog in both rows, so hiding alone does not say it.
    void acceptingIsAnAcceptedEndOfTheModalShowingOnlyWithPlayers_data()
    {
        QTest::addColumn<QStringList>("players");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("one player") << QStringList{"Ann"} << true;
        QTest::newRow("no players") << QStringList{} << false;
    }

    void acceptingIsAnAcceptedEndOfTheModalShowingOnlyWithPlayers()
    {
        QFETCH(QStringList, players);
        QFETCH(bool, accepted);
        roster = std::make_unique<frmWhosPlaying>(platform->platform(), state(), table.get());
        dialog = &roster->view();
        // showModal() does not return until the dialog is hidden, so the clicks have to be
        // registered beforehand and run while it is showing.
        rolla::testing::onNextModal([&](QDialog *) {
            for (const QString &name : players)
                addToGame(name);
            click(dialog->Accept);
        });
        QCOMPARE(dialog->showModal(), accepted);
        QVERIFY(dialog->isHidden());
    }

    void acceptingNoPlayersOnlySavesTheFileAndHides()
    {
        // With nobody seated, Accept still saves the known players but must not start an empty
        // game over the running one.
        setRunningGame();
        writePlayerFile("Old\r\n");
        QVERIFY(open());
        addKnown(QStringLiteral("Ann"));
        click(dialog->Accept);
        verifyRunningGameUntouched();
        QCOMPARE(playerFile(), QByteArray("Ann\r\nOld\r\n"));
        QVERIFY(dialog->isHidden());
    }

    void anEmptyKnownListIsSavedAsAZeroByteFile()
    {
        QVERIFY(open());
        click(dialog->Accept);
        // The file's existence is checked apart from its contents, since empty contents alone
        // would not tell an empty file from a missing one.
        QVERIFY(QFile::exists(QStringLiteral("Rolla.DAT")));
        QCOMPARE(playerFile(), QByteArray());
    }

    void aLongNameStaysWholeInTheListsAndTheFileButIsCutInTheRecord()
    {
        // The name is 95 + 6 = 101 characters, one more than a record holds. The record ends with
        // "12345" and loses the 6, while the lists and the file keep all 101.
        const QString name = QString(95, QLatin1Char('x')) + QStringLiteral("123456");
        QVERIFY(open());
        type(name);
        click(dialog->AddNewPlayer);
        click(dialog->AddPlayer);
        QCOMPARE(entries(dialog->AvailablePlayers), QStringList{name});
        QCOMPARE(entries(dialog->CurrentPlayers), QStringList{name});
        click(dialog->Accept);
        QCOMPARE(nameOf(state().Players[0]), name.left(100));
        QCOMPARE(playerFile(), name.toLatin1() + "\r\n");
    }

    // Cancel.

    void cancelChangesNothingWritesNothingAndRaisesTheTable()
    {
        setRunningGame();
        QVERIFY(open());
        // Cancel does not take Ann out of the dialog's lists. What it must leave alone is the
        // running game and the file, which does not exist and must not be created.
        addKnown(QStringLiteral("Ann"));
        click(dialog->AddPlayer);
        click(dialog->Cancel);
        QVERIFY(dialog->isHidden());
        verifyRunningGameUntouched();
        QVERIFY(!QFile::exists(QStringLiteral("Rolla.DAT")));
        QVERIFY(QTest::qWaitForWindowActive(table.get()));
        QVERIFY(platform->boxes.isEmpty());
    }

    void cancelBringsTheTableToTheFrontWhateverWindowWasActive()
    {
        // Closing the roster does not by itself give the table the focus back when another window
        // was active meanwhile; Cancel puts the player back at the table.
        QVERIFY(open());
        QWidget other;
        other.resize(100, 100);
        other.show();
        other.activateWindow();
        // Waiting until the other window is really active makes sure that the table has lost the
        // focus before Cancel is clicked. Otherwise the last check could pass without Cancel doing
        // anything.
        QVERIFY(QTest::qWaitForWindowActive(&other));
        click(dialog->Cancel);
        QVERIFY(QTest::qWaitForWindowActive(table.get()));
    }

    void cancelEndsTheModalShowingAsNotAccepted()
    {
        roster = std::make_unique<frmWhosPlaying>(platform->platform(), state(), table.get());
        dialog = &roster->view();
        rolla::testing::onNextModal([&](QDialog *) {
            // A seated player must not turn a cancelled showing into an accepted one.
            addToGame(QStringLiteral("Ann"));
            click(dialog->Cancel);
        });
        QVERIFY(!dialog->showModal());
    }

    // The close box.

    void theCloseBoxSavesTheKnownPlayersAndEndsTheShowingUnaccepted()
    {
        roster = std::make_unique<frmWhosPlaying>(platform->platform(), state(), table.get());
        dialog = &roster->view();
        rolla::testing::onNextModal([&](QDialog *) {
            addKnown(QStringLiteral("Ann"));
            click(dialog->AddPlayer);
            // close() takes the path of the window's close box. Unlike Cancel it saves the known
            // players and unloads the dialog, and unlike Accept it starts no game, although Ann is
            // seated.
            dialog->close();
        });
        QVERIFY(!dialog->showModal());
        QVERIFY(dialog->isUnloaded());
        QCOMPARE(playerFile(), QByteArray("Ann\r\n"));
        QCOMPARE(state().GameOn, std::int16_t(0));
        QCOMPARE(state().NumPlayers, std::int16_t(0));
    }

    // Life in the game: created at the first new game, hidden and shown again, re-created after the
    // close box.

    void theDialogIsLoadedAtTheFirstNewGameAndKeepsItsContentsAfterwards()
    {
        MainForm form(platform->platform(), state());
        form.show();
        QVERIFY(!form.loadedWhosPlaying());
        // The file is written after the main form exists but before the first new game. Finding
        // Ann in the list later proves that the file is read when the dialog loads.
        writePlayerFile("Ann\r\n");
        // A QPointer turns null when its object is destroyed, so `first` also tells whether the
        // dialog still lives.
        QPointer<ui::WhosPlayingView> first;
        QStringList known;
        QString text;
        rolla::testing::onNextModal([&](QDialog *shown) {
            // The fixture's `dialog` is pointed at the window that the form created, so that
            // addKnown(), click() and entries() work on it.
            first = dialog = qobject_cast<ui::WhosPlayingView *>(shown);
            known = entries(dialog->AvailablePlayers);
            text = dialog->AvailablePlayers->Text();
            addKnown(QStringLiteral("Zed"));
            click(dialog->AddPlayer);
            click(dialog->Cancel);
        });
        rolla::testing::choose(form.view().mnuNew);
        QVERIFY(first);
        QCOMPARE(rolla::testing::windowOf(form.loadedWhosPlaying()), first.data());
        QCOMPARE(known, QStringList{"Ann"});
        QCOMPARE(text, QStringLiteral("Available Players"));
        // The file is not read again while the dialog stays loaded.
        writePlayerFile("Other\r\n");
        QDialog *again = nullptr;
        // The start value of -1 cannot be mistaken for a real count. If the code for the showing
        // did not run, the comparison with 0 fails.
        int gameEntries = -1;
        rolla::testing::onNextModal([&](QDialog *shown) {
            again = shown;
            known = entries(dialog->AvailablePlayers);
            text = dialog->AvailablePlayers->Text();
            gameEntries = dialog->CurrentPlayers->ListCount();
            click(dialog->Cancel);
        });
        rolla::testing::choose(form.view().mnuNew);
        QCOMPARE(again, first.data());
        QCOMPARE(known, (QStringList{"Ann", "Zed"}));
        QCOMPARE(text, QStringLiteral("Zed"));
        // Zed was seated in the first showing, yet the game list is empty in the second. The known
        // players and the field text last from one showing to the next, but the seats do not.
        QCOMPARE(gameEntries, 0);
        QCOMPARE(state().GameOn, std::int16_t(0));
    }

    void afterItsCloseBoxTheNextNewGameLoadsTheDialogAfreshFromTheFile()
    {
        MainForm form(platform->platform(), state());
        form.show();
        QPointer<ui::WhosPlayingView> first;
        rolla::testing::onNextModal([&](QDialog *shown) {
            first = dialog = qobject_cast<ui::WhosPlayingView *>(shown);
            addKnown(QStringLiteral("Ann"));
            click(dialog->AddPlayer);
            dialog->close();
        });
        rolla::testing::choose(form.view().mnuNew);
        QCOMPARE(playerFile(), QByteArray("Ann\r\n"));
        QCOMPARE(state().GameOn, std::int16_t(0));
        QVERIFY(!form.loadedWhosPlaying());
        // A QObject released with deleteLater() goes only when its deferred delete event is
        // handled. Sending those events here makes the check on `first` below independent of the
        // event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!first);
        // The names stand out of order and differ from the saved ones, so the sorted Ann and Bob
        // below can only come from a fresh reading of this file.
        writePlayerFile("Bob\r\nAnn\r\n");
        QStringList known;
        QString text;
        int gameEntries = -1;
        QWidget *focus = nullptr;
        rolla::testing::onNextModal([&](QDialog *shown) {
            dialog = qobject_cast<ui::WhosPlayingView *>(shown);
            known = entries(dialog->AvailablePlayers);
            text = dialog->AvailablePlayers->Text();
            gameEntries = dialog->CurrentPlayers->ListCount();
            // The dialog's own focusWidget() names the child that has its focus, whether or not
            // the window system has made the window active.
            focus = dialog->focusWidget();
            click(dialog->Cancel);
        });
        rolla::testing::choose(form.view().mnuNew);
        QVERIFY(dialog);
        QCOMPARE(rolla::testing::windowOf(form.loadedWhosPlaying()), dialog.data());
        QCOMPARE(known, (QStringList{"Ann", "Bob"}));
        QCOMPARE(text, QStringLiteral("Available Players"));
        QCOMPARE(gameEntries, 0);
        QCOMPARE(focus, dialog->AvailablePlayers);
    }

    // What a screen reader hears.

    void theButtonsSayWhatTheyDid()
    {
        QVERIFY(open());
        QStringList said;
        connect(dialog->Voice, &ui::Announcer::said, this, [&](const QString &text) { said << text; });
        // Eight presses follow and each has to be announced once. Bob is typed but not chosen, so
        // the first Delete Player only asks for a pick; choosing itself says nothing. The count
        // changes from "1 player" to "2 players", so singular and plural are both covered.
        type(QString());
        click(dialog->AddPlayer);
        addKnown(QStringLiteral("Ann"));
        click(dialog->AddNewPlayer);
        click(dialog->AddPlayer);
        click(dialog->AddPlayer);
        type(QStringLiteral("Bob"));
        click(dialog->AddPlayer);
        click(dialog->DelPlayer);
        choose(0);
        click(dialog->DelPlayer);
        QCOMPARE(said,
                 (QStringList{
                     QStringLiteral("Type a name first."), QStringLiteral("Ann added to the known players."),
                     QStringLiteral("Ann is already a known player."), QStringLiteral("Ann joins the game. 1 player."),
                     QStringLiteral("Ann is already in the game."), QStringLiteral("Bob joins the game. 2 players."),
                     QStringLiteral("Pick a known player from the list first."),
                     QStringLiteral("Ann deleted from the known players.")}));
        // Moving in the seated list says the player and the place; Delete says who left.
        said.clear();
        // Ann was deleted from the known players above but still has her seat, so the list is Ann,
        // Bob. Taking the focus says nothing; Home, Down and Delete give one sentence each.
        dialog->CurrentPlayers->setFocus();
        QTest::keyClick(dialog->CurrentPlayers, Qt::Key_Home);
        QTest::keyClick(dialog->CurrentPlayers, Qt::Key_Down);
        QTest::keyClick(dialog->CurrentPlayers, Qt::Key_Delete);
        QCOMPARE(said,
                 (QStringList{QStringLiteral("Ann, 1 of 2"), QStringLiteral("Bob, 2 of 2"),
                              QStringLiteral("Bob leaves the game. 1 player.")}));
    }

    void theNameFieldIsSelectedWhenItTakesTheFocusOrANameIsTakenFromIt()
    {
        QVERIFY(open());
        addKnown(QStringLiteral("Ann"));
        // A name picked by keys from the drop-down and seated by its access key: the next name
        // typed replaces it.
        QLineEdit *text = field();
        text->setFocus();
        QTest::keyClick(dialog->AvailablePlayers, Qt::Key_Down, Qt::AltModifier);
        // The drop-down may need the event loop to appear and to vanish, so these checks retry and
        // do not look just once.
        QTRY_VERIFY(dialog->AvailablePlayers->view()->isVisible());
        QTest::keyClick(dialog->AvailablePlayers->view(), Qt::Key_Up);
        QTest::keyClick(dialog->AvailablePlayers->view(), Qt::Key_Return);
        QTRY_VERIFY(!dialog->AvailablePlayers->view()->isVisible());
        QCOMPARE(text->text(), QStringLiteral("Ann"));
        // Access keys work only in the active window, and the closed drop-down need not have given
        // activation back yet.
        dialog->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), dialog.data());
        // Alt+A is the access key in the caption "&Add to game". It seats Ann without taking the
        // focus from the field, which is the case in which the text has to be selected anew.
        QTest::keyClick(dialog.data(), Qt::Key_A, Qt::AltModifier);
        QTRY_COMPARE(dialog->CurrentPlayers->ListCount(), 1);
        QCOMPARE(text->selectedText(), QStringLiteral("Ann"));
        // Nothing clears the field first. Were "Ann" not selected, the typed keys would be added
        // to it and not replace it.
        rolla::testing::typeKeys(dialog->AvailablePlayers, QStringLiteral("Bob"));
        QCOMPARE(text->text(), QStringLiteral("Bob"));
        // Coming back to the field, by Shift+Tab or by the mouse, selects it too.
        QTest::keyClick(text, Qt::Key_Tab);
        QVERIFY(!text->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QTRY_COMPARE(text->selectedText(), QStringLiteral("Bob"));
        // The focus is moved away first, so the click counts as coming back to the field. A click
        // in a line edit normally just places the cursor, so the selection has to outlast the
        // mouse press.
        dialog->DelPlayer->setFocus();
        QTest::mouseClick(text, Qt::LeftButton);
        QTRY_COMPARE(text->selectedText(), QStringLiteral("Bob"));
    }
};

// Supplies main() with a QApplication and runs the slots. The class is declared in a source file
// and not in a header, so the output of moc has to be included after it.
QTEST_MAIN(RosterTest)
#include "tst_roster.moc"
