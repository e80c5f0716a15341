// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

// The score card through the real windows: opened from the Info menu and its key, beside the table,
// filled from the bookings of a whole game, previewing the hand on the table by the booking's own
// rule, and ending on the same winner as the winner's box.

#include "rules/GameState.h"
#include "windows/MainForm.h"
#include "support/GameTable.h"
#include "support/GuiTest.h"
#include "scripted/ScriptedPlatform.h"
#include "support/Table.h"
#include "views/MainFormView.h"
#include "views/ScoreCardView.h"
#include "views/WhosPlayingView.h"
#include "views/controls/Controls.h"
#include "views/controls/Lists.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QShortcut>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>
#include <map>
#include <optional>

using namespace rolla;
using rolla::testing::ScriptedPlatform;
using rolla::testing::Table;
using Look = ui::ScoreCardView::Look;

// Runs the card against scripted dice, waits and message boxes, and compares what it shows with
// the game's state and with written-out results. A test opens a fresh table in init and gives it
// back in cleanup; the card exists only after it has been asked for, so the helpers that read it
// must come after openCard or the key. Shakes and bookings go in through table, and cells, looks,
// status and standing are read back through card(). A booking runs to its end inside one call, so
// a test sees its middle only through the platform's onWait and onBox hooks.
Q_DECLARE_METATYPE(rolla::Category)

namespace {

// One turn of the scripted game: the row, the dice (none for the bonus rounds), the dice hit or
// answers right in a bonus round, and what the row shows afterwards (none: it stayed open).
struct Turn {
    Category category;
    // Empty, or exactly five values: playTurn reads indexes 0 to 4 without looking at the length.
    QList<int> dice;
    // Counts only for Wak-A-Die and Pop Quiz, at five points each: 3 hits bring 15. The other rows
    // leave it at 0.
    int hits = 0;
    // No value and 0 are different results. Zero means the row was used up for nothing and must
    // show "0"; no value means it must stay blank, and the script has to book the same row again
    // later.
    std::optional<int> brought;
};

// The size is passed along with the characters, so the conversion does not depend on a terminating
// zero.
QString text(Category c) { return QString::fromLatin1(categoryText(c).data(), qsizetype(categoryText(c).size())); }

// The card's rows follow the values of Category, which fill 0 to 12 with the total below them in
// row 13. A category put in between others moves the rows after it.
int row(Category c) { return static_cast<int>(c); }

// The names of a cell's header cells. Qt makes these afresh at each call and keeps no hold of them;
// handing each to its accessibility cache (uniqueId) lets Qt free them with the rest.
QStringList headerNames(const QList<QAccessibleInterface *> &cells)
{
    QStringList names;
    for (QAccessibleInterface *cell : cells) {
        QAccessible::uniqueId(cell);
        names << cell->text(QAccessible::Name);
    }
    return names;
}

} // namespace

// form, view, table, platform, fixture and state() are not declared here; they come from the
// TableTest base. QObject has to stay the first base, as moc requires.
class ScoreCardTest : public QObject, rolla::testing::TableTest {
    Q_OBJECT

    ui::ScoreCardView *card() const { return form->loadedScoreCard(); }

    // Needs a card that has been opened, since card() is null before. Open rows are compared with
    // QString(), which Qt holds equal to any empty text, so a missing item must answer with
    // something that is not empty or it would pass for an open row.
    QString cell(int r, int column) const
    {
        const QTableWidgetItem *item = card()->Card->item(r, column);
        return item ? item->text() : QStringLiteral("<no cell>");
    }

    // Reads the header items' full text, not what fits on the screen, so a name drawn cut short
    // still compares whole.
    QStringList columnNames() const
    {
        QStringList names;
        for (int c = 0; c < card()->Card->columnCount(); ++c)
            names << card()->Card->horizontalHeaderItem(c)->text();
        return names;
    }

    // Looks through all the players' columns, not just the current one, so a preview in the wrong
    // column changes the count. A fresh player's hand gives 13, one for each category, as rows
    // that show "open" or "bonus" are previews too.
    int previewCells() const
    {
        int count = 0;
        for (int c = 0; c < card()->Card->columnCount(); ++c)
            for (int r = 0; r < ui::ScoreCardView::RowCount; ++r)
                count += card()->lookOf(r, c) == Look::Preview ? 1 : 0;
        return count;
    }

    // Opens the card as a player does with the mouse: Info on the menu bar, then Score Card.
    void openCard()
    {
        // The click lands on the middle of the entry as the menu bar has laid it out, so the entry
        // must really be there to be hit; triggering the action would not show that.
        QMenuBar *bar = view->menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(view->Info->menuAction()).center());
        // The menu has to be on the screen before its own entry can be clicked.
        QVERIFY(QTest::qWaitForWindowExposed(view->Info));
        QTest::mouseClick(view->Info, Qt::LeftButton, {},
                          view->Info->actionGeometry(view->mnuScoreCard->action()).center());
        // card() is tested first because it is still null on the first opening.
        QVERIFY(QTest::qWaitFor([&] { return card() && card()->isVisible(); })); // the entry runs queued
        QVERIFY(QTest::qWaitForWindowExposed(card()));
    }

    void playTurn(const Turn &turn)
    {
        // A bonus round is scored by its hits, so any throw will do before it.
        if (turn.dice.isEmpty())
            table->shake();
        else
            table->shakeTo({turn.dice[0], turn.dice[1], turn.dice[2], turn.dice[3], turn.dice[4]});
        // The round's dialog opens while book() is still running, so its player has to be arranged
        // before the booking; afterwards there would be no one to answer it.
        if (turn.category == Category::WakADie)
            rolla::testing::playNextWakADie(turn.hits);
        else if (turn.category == Category::PopQuiz)
            rolla::testing::playNextPopQuiz(turn.hits);
        // Goes by the row's text, so text() must give the very name the table lists.
        table->book(text(turn.category));
    }

    // Every cell of one player's column against what that player's bookings brought.
    void compareColumn(int player, const std::map<Category, int> &booked)
    {
        for (Category c : AllCategories) {
            // Looked up with find because a booked 0 and no booking must stay apart: Ann's Full
            // House for nothing is expected as "0" and Booked, not as blank and Open.
            const auto found = booked.find(c);
            const QString expected = found == booked.end() ? QString() : QString::number(found->second);
            QCOMPARE(cell(row(c), player), expected);
            QCOMPARE(card()->lookOf(row(c), player), found == booked.end() ? Look::Open : Look::Booked);
        }
        QCOMPARE(cell(ui::ScoreCardView::TotalRow, player), QString::number(state().Players[player].Score));
    }

private slots:
    void initTestCase() { rolla::testing::prepareApplication(); }

    void init()
    {
        QVERIFY(openTable());
        // The folder belongs to the fixture, so the file can be written only once the table is
        // open. Three questions are enough for the longest quiz played here, Bob's three right
        // answers for 15.
        QVERIFY(fixture->folder.write(QStringLiteral("Questions.Txt"), rolla::testing::ThreeQuestions));
    }

    // Qt Test calls this after each test function and each of its data rows, failed ones too. The
    // check that no card exists yet, made for both rows of the first test, relies on the table
    // having been closed in between.
    void cleanup() { closeTable(); }

    void theCardOpensByItsKeyAndFromTheInfoMenuByKeys_data()
    {
        QTest::addColumn<bool>("byShortcut");
        QTest::newRow("F2") << true;
        QTest::newRow("Alt+I, S") << false;
    }

    void theCardOpensByItsKeyAndFromTheInfoMenuByKeys()
    {
        QFETCH(bool, byShortcut);
        QVERIFY(!card()); // nothing is made before it is wanted
        // Shortcuts and menu mnemonics are matched only in the active window, so the keys wait
        // until the table is that.
        view->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(view));
        if (byShortcut) {
            QTest::keyClick(view, Qt::Key_F2);
        } else {
            QTest::keyClick(view, Qt::Key_I, Qt::AltModifier);
            QVERIFY(QTest::qWaitForWindowExposed(view->Info));
            // Checks that opening by keyboard leaves an entry already picked, so that Enter or the
            // arrows would work from there.
            QCOMPARE(view->Info->activeAction(), view->mnuScoreCard->action()); // the first entry
            // Sent to the menu and not to the table: S is the entry's letter only while the menu
            // is open.
            QTest::keyClick(view->Info, Qt::Key_S);
        }
        QVERIFY(QTest::qWaitFor([&] { return card() && card()->isVisible(); })); // the entry runs queued
        QVERIFY(QTest::qWaitForWindowExposed(card()));
        QCOMPARE(card()->windowTitle(), QStringLiteral("Score Card"));
        // A modal card would block the clicks on the table behind it.
        QVERIFY(!QApplication::activeModalWidget());
    }

    void theCardIsAWindowOfTheTableThatNeverHoldsTheGameUp()
    {
        openCard();
        ui::ScoreCardView *opened = card();
        // A widget with a parent is normally drawn inside it, so being a window and having the
        // table as parent are two separate checks. The parent is what ties the card's life to the
        // table's.
        QVERIFY(opened->isWindow());
        QCOMPARE(opened->parentWidget(), static_cast<QWidget *>(view)); // owned by the table
        QCOMPARE(opened->windowModality(), Qt::NonModal);
        QVERIFY(!QApplication::activeModalWidget());
        // The table goes on taking clicks while the card is up.
        table->startGame({QStringLiteral("Ann")});
        table->shakeTo({1, 2, 3, 4, 5});
        // A first shake leaves two more, which shows that it reached the game with the card open.
        QCOMPARE(state().Turn.RollsLeft, std::int16_t(2));
        QVERIFY(opened->isVisible());

        // Closing only hides it: it comes back the same window, where the player left it.
        opened->move(opened->pos() + QPoint(-30, 40));
        // Read back rather than worked out, because the window system may place the window a
        // little differently than asked.
        const QPoint left = opened->pos();
        QVERIFY(opened->close());
        QVERIFY(opened->isHidden());
        // The same pointer shows that closing did not delete the card; its position and its
        // contents hang on that.
        QCOMPARE(card(), opened);
        openCard();
        QCOMPARE(card(), opened);
        QCOMPARE(opened->pos(), left);
        QCOMPARE(cell(row(Category::Ones), 0), QStringLiteral("1")); // and it kept up meanwhile: a preview

        // Esc puts it away too.
        opened->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(opened));
        // Esc must end like the close button does: hidden, with the same card kept for the next
        // opening.
        QTest::keyClick(opened, Qt::Key_Escape);
        QVERIFY(opened->isHidden());
        QCOMPARE(card(), opened);
    }

    void theCardOpensBesideTheTableWhereTheScreenHasRoom_data()
    {
        QTest::addColumn<bool>("tableAtRightEdge");
        QTest::newRow("room on the right") << false;
        QTest::newRow("room only on the left") << true;
    }

    void theCardOpensBesideTheTableWhereTheScreenHasRoom()
    {
        QFETCH(bool, tableAtRightEdge);
        const QRect screen = view->screen()->availableGeometry();
        // Leaves ten pixels to the right of the table, too few for the card, so it has to go to
        // the left. The 50 pixels from the top keep the check on equal tops apart from a card that
        // merely sits at the screen's edge.
        if (tableAtRightEdge)
            view->move(screen.right() - view->frameGeometry().width() - 10, screen.top() + 50);
        // Taken after the move and before the card opens, as the card is placed by where the table
        // is at that moment.
        const QRect tableFrame = view->frameGeometry();
        openCard();
        const QRect cardFrame = card()->frameGeometry();
        QVERIFY2(!cardFrame.intersects(tableFrame), "the card covers the table");
        QVERIFY(screen.contains(cardFrame));
        // QRect::right() is the last column inside the rectangle, left + width - 1. Frames that
        // touch without overlapping therefore differ by one, which is what the + 1 on either side
        // stands for.
        if (tableAtRightEdge)
            QCOMPARE(cardFrame.right() + 1, tableFrame.left());
        else
            QCOMPARE(cardFrame.left(), tableFrame.right() + 1);
        QCOMPARE(cardFrame.top(), tableFrame.top());
    }

    void theCardPlacesItselfByTheRoomOnEachSide_data()
    {
        QTest::addColumn<QRect>("owner");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QPoint>("expected");
        const QRect wide(0, 0, 1920, 1080);
        const QRect small(0, 0, 800, 800);
        const QSize card(300, 400);
        // The table ends at 651 + 618 = 1269, which is where the card begins; the top is the
        // table's own.
        QTest::newRow("right") << QRect(651, 300, 618, 469) << card << wide << QPoint(1269, 300);
        // The table ends at 1002 + 618 = 1620, and 1620 + 300 = 1920 fills the screen exactly,
        // which still counts as fitting.
        QTest::newRow("right, just fits") << QRect(1002, 300, 618, 469) << card << wide << QPoint(1620, 300);
        // One pixel further the card would end at 1921 on a screen 1920 wide, so it goes left to
        // 1003 - 300 = 703.
        QTest::newRow("left, a pixel short on the right")
            << QRect(1003, 300, 618, 469) << card << wide << QPoint(703, 300);
        // The table leaves 91 pixels on the left and 800 - 709 = 91 on the right, neither enough
        // for 300. On a draw the card goes to the right edge, 800 - 300 = 500, and covers part of
        // the table.
        QTest::newRow("neither, even: right edge") << QRect(91, 165, 618, 469) << card << small << QPoint(500, 165);
        // Here 150 pixels are free on the left and 800 - 768 = 32 on the right, so the card sits
        // against the left edge and covers less of the table.
        QTest::newRow("neither, more on the left") << QRect(150, 165, 618, 469) << card << small << QPoint(0, 165);
        // From 800 the card would reach 1200 on a screen 1080 high, so its top moves up to 1080 -
        // 400 = 680.
        QTest::newRow("moved up to stay on the screen")
            << QRect(651, 800, 618, 469) << card << wide << QPoint(1269, 680);
        // A card 900 high cannot fit in 800. Its top stays at 0 and the bottom hangs over, so the
        // title bar can still be reached.
        QTest::newRow("taller than the screen: top on it")
            << QRect(91, 165, 618, 469) << QSize(300, 900) << small << QPoint(500, 0);
        // This screen begins at x = 1920, so the room must be measured from the screen's own
        // edges: 2000 + 618 = 2618, and 2918 is still left of its end at 3200.
        QTest::newRow("second screen") << QRect(2000, 100, 618, 469) << card << QRect(1920, 0, 1280, 1024)
                                       << QPoint(2618, 100);
    }

    void theCardPlacesItselfByTheRoomOnEachSide()
    {
        QFETCH(QRect, owner);
        QFETCH(QSize, size);
        QFETCH(QRect, screen);
        QFETCH(QPoint, expected);
        // besidePosition works on plain rectangles, so screens and sizes can be tried here that
        // the running platform does not have.
        QCOMPARE(ui::besidePosition(owner, size, screen), expected);
    }

    void theCardIsATableWithRowAndColumnHeaders()
    {
        // Bob is named first and yet Ann gets column 0: the columns follow the game's turn order,
        // not the order in which the players were chosen.
        table->startGame({QStringLiteral("Bob"), QStringLiteral("Ann")});
        openCard();
        table->shakeTo({6, 6, 6, 2, 1});
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(card()->Card);
        QVERIFY(iface);
        QCOMPARE(iface->role(), QAccessible::Table);
        QAccessibleTableInterface *grid = iface->tableInterface();
        QVERIFY(grid);
        // Thirteen categories and the total below them.
        QCOMPARE(grid->rowCount(), 14);
        QCOMPARE(grid->columnCount(), 2);
        QCOMPARE(grid->columnDescription(0), QStringLiteral("Ann")); // turn order
        QCOMPARE(grid->columnDescription(1), QStringLiteral("Bob"));
        QCOMPARE(grid->rowDescription(row(Category::Sixes)), QStringLiteral("Sixes"));
        QCOMPARE(grid->rowDescription(13), QStringLiteral("Total"));

        QAccessibleInterface *sixes = grid->cellAt(row(Category::Sixes), 0);
        QVERIFY(sixes);
        QAccessibleTableCellInterface *sixesCell = sixes->tableCellInterface();
        QCOMPARE(headerNames(sixesCell->rowHeaderCells()), QStringList{QStringLiteral("Sixes")});
        QCOMPARE(headerNames(sixesCell->columnHeaderCells()), QStringList{QStringLiteral("Ann")});
        // A preview is said for what it is, not only shown in another colour, and every cell
        // with its row and its player, as a sighted player reads them off the card's edges.
        QCOMPARE(sixes->text(QAccessible::Name), QStringLiteral("Sixes, Ann: 18 points if booked now"));
        QCOMPARE(grid->cellAt(row(Category::Sixes), 1)->text(QAccessible::Name), QStringLiteral("Sixes, Bob: open"));

        table->book(QStringLiteral("Sixes"));
        // The cell is fetched again after the booking, and its name must have lost the words about
        // booking now, although the number is still 18.
        QCOMPARE(grid->cellAt(row(Category::Sixes), 0)->text(QAccessible::Name), QStringLiteral("Sixes, Ann: 18"));
        QCOMPARE(grid->cellAt(13, 0)->text(QAccessible::Name), QStringLiteral("Total, Ann: 18"));
    }

    void tabReachesEveryTableOfTheCardAndOpeningItSaysItsHeading()
    {
        table->startGame({QStringLiteral("Ann")});
        QStringList said;
        openCard();
        // Voice belongs to the card, so it can be listened to only after the first opening, whose
        // heading is missed. That is why the card is put away and opened a second time before the
        // text is compared.
        connect(card()->Voice, &ui::Announcer::said, this, [&](const QString &text) { said << text; });
        // Opened again, it says its heading again.
        QTest::keyClick(card()->windowHandle(), Qt::Key_Escape);
        openCard();
        // Compared as a whole list, so a heading said twice or another message beside it fails
        // too.
        QCOMPARE(said, QStringList{QStringLiteral("Score card. Ann's turn.")});
        // Tab leaves the card for the button that shows the keys, and then the keys themselves.
        card()->Card->setFocus();
        // A table view normally keeps Tab for moving from cell to cell. The card must have that
        // turned off, or someone using the keyboard could never get out of the table.
        QTest::keyClick(card()->Card, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), card()->ShowKeys);
        // Space presses the button that has the focus. The list of keys has to be visible before
        // Tab can reach it, as a hidden widget takes no focus.
        QTest::keyClick(card()->ShowKeys, Qt::Key_Space);
        QVERIFY(card()->Keys->isVisible());
        QTest::keyClick(card()->ShowKeys, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), card()->Keys);
        // The way back must work as well, or the list of keys would be a dead end.
        QTest::keyClick(card()->Keys, Qt::Key_Backtab);
        QTest::keyClick(card()->ShowKeys, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), card()->Card);
    }

    void eachRowNameTellsItsRuleInTheReadmesWords()
    {
        // The README's table of rows is the one players read; the card's tool tips say the same.
        QFile readme(QStringLiteral(ROLLA_SOURCE_DIR "/README.md"));
        QVERIFY(readme.open(QIODevice::ReadOnly | QIODevice::Text));
        std::map<QString, QString> words;
        // Matches a table line of exactly two cells and captures both. A cell may hold no bar, so
        // a line with three columns does not match.
        const QRegularExpression line(QStringLiteral("^\\| ([^|]+) \\| ([^|]+) \\|$"));
        // Becomes true only at a header line whose first cell is "Row", so other two-column tables
        // in the README are passed over.
        bool inTable = false;
        for (const QString &text : QString::fromUtf8(readme.readAll()).split(QLatin1Char('\n'))) {
            // The rule under the header has no space after its first bar and would not match the
            // pattern. Without this step it would count as the end of the table, and no row would
            // be read.
            if (inTable && text.startsWith(QLatin1String("|---")))
                continue;
            const QRegularExpressionMatch m = line.match(text);
            if (!m.hasMatch()) {
                inTable = false;
                continue;
            }
            if (m.captured(1) == QLatin1String("Row")) {
                inTable = true;
                continue;
            }
            if (!inTable)
                continue;
            // One line may explain several rows, their names parted by commas; each of them gets
            // the same words.
            QStringList names = m.captured(1).split(QStringLiteral(", "));
            // The README writes the six number rows as a range, which has to be spelled out to
            // give the card's row names.
            if (m.captured(1) == QLatin1String("Ones ... Sixes"))
                names = QStringList{"Ones", "Twos", "Threes", "Fours", "Fives", "Sixes"};
            for (const QString &name : names)
                words[name] = m.captured(2);
        }
        // Must come before the loop below, because words[...] adds an empty entry for a name it
        // does not know and would change the count. A name spelled differently in the README then
        // fails in the loop, where its words come out empty.
        QCOMPARE(int(words.size()), CategoryCount);

        openCard();
        QHeaderView *rows = card()->Card->verticalHeader();
        for (Category c : AllCategories) {
            const QString expected = text(c) + QStringLiteral(": ") + words[text(c)];
            QCOMPARE(card()->Card->verticalHeaderItem(row(c))->toolTip(), expected);
            // Pointed at, the row's name shows it.
            const QPoint at(rows->width() / 2, rows->sectionViewportPosition(row(c)) + 2);
            // The event goes straight to the header's viewport, so there is no waiting for the
            // mouse to rest. It carries the spot in the viewport and on the screen; two pixels
            // below the row's top edge is inside that row.
            QHelpEvent help(QEvent::ToolTip, at, rows->viewport()->mapToGlobal(at));
            QApplication::sendEvent(rows->viewport(), &help);
            QCOMPARE(QToolTip::text(), expected);
        }
        // A tool tip is shared by the whole application and would otherwise stay up into the next
        // test.
        QToolTip::hideText();
    }

    void theCardListsTheKeysOfTheGame()
    {
        openCard();
        QStringList keys;
        for (int r = 0; r < card()->Keys->rowCount(); ++r)
            keys << card()->Keys->item(r, 0)->text() + QStringLiteral(" = ") + card()->Keys->item(r, 1)->text();
        QVERIFY2(keys.contains(QStringLiteral("F2 = opens the score card")), qPrintable(keys.join('\n')));
        // The table's own keys, as the table has them.
        QCOMPARE(view->ShakeKey->key(), QKeySequence(Qt::CTRL | Qt::Key_R));
        QVERIFY(keys.contains(
            QStringLiteral("Ctrl+R = shakes the dice, as a click on the dice cup does (and jokes when no game runs)")));
        QVERIFY(keys.contains(
            QStringLiteral("1 to 5 = holds or frees die 1 to 5 (main keys or keypad), as a click on the die does")));
        QVERIFY(keys.contains(QStringLiteral("Alt+N = End Turn: books the row picked")));
        QVERIFY(keys.contains(QStringLiteral("Esc = Score Card: puts the score card away")));
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(card()->Keys);
        QCOMPARE(iface->role(), QAccessible::Table);
        QCOMPARE(iface->tableInterface()->columnDescription(0), QStringLiteral("Key"));
    }

    void aWholeGameFillsTheCardBookingByBookingAndEndsOnTheWinnersStanding()
    {
        // Fourteen turns for thirteen rows, as the failed Three-Of-A-Kind has to be booked again.
        // What they bring adds up to the 150 checked at the end: 3 + 8 + 9 + 8 + 25 + 18 + 21 + 18
        // + 0 + 15 + 10 + 0 + 15.
        const QList<Turn> ann = {
            {Category::Ones, {1, 1, 1, 2, 3}, 0, 3},
            {Category::Twos, {2, 2, 2, 2, 1}, 0, 8},
            {Category::Threes, {3, 3, 3, 1, 1}, 0, 9},
            {Category::Fours, {4, 4, 1, 1, 1}, 0, 8},
            {Category::Fives, {5, 5, 5, 5, 5}, 0, 25},
            {Category::Sixes, {6, 6, 6, 1, 1}, 0, 18},
            {Category::ThreeOfAKind, {1, 2, 3, 4, 6}, 0, std::nullopt}, // fails: stays open
            {Category::ThreeOfAKind, {6, 6, 6, 2, 1}, 0, 21},
            {Category::FourOfAKind, {4, 4, 4, 4, 2}, 0, 18},
            {Category::FullHouse, {1, 1, 2, 2, 3}, 0, 0}, // a pair: used up for nothing
            {Category::WakADie, {}, 3, 15},
            {Category::PopQuiz, {}, 2, 10},
            {Category::Rolla, {5, 5, 5, 5, 5}, 0, 0},
            {Category::Chance, {1, 2, 3, 4, 5}, 0, 15},
        };
        // Also fourteen turns, with one failed Four-Of-A-Kind, so both players finish in the same
        // round. The sum is 185: 0 + 4 + 15 + 20 + 5 + 24 + 17 + 30 + 25 + 0 + 15 + 0 + 30.
        const QList<Turn> bob = {
            {Category::Ones, {2, 3, 4, 5, 6}, 0, 0},
            {Category::Twos, {2, 2, 5, 5, 6}, 0, 4},
            {Category::Threes, {3, 3, 3, 3, 3}, 0, 15},
            {Category::Fours, {4, 4, 4, 4, 4}, 0, 20},
            {Category::Fives, {5, 1, 1, 1, 1}, 0, 5},
            {Category::Sixes, {6, 6, 6, 6, 1}, 0, 24},
            {Category::ThreeOfAKind, {2, 2, 2, 5, 6}, 0, 17},
            {Category::FourOfAKind, {1, 2, 3, 4, 6}, 0, std::nullopt},
            {Category::FourOfAKind, {6, 6, 6, 6, 6}, 0, 30},
            {Category::FullHouse, {3, 3, 3, 2, 2}, 0, 25},
            {Category::WakADie, {}, 0, 0},
            {Category::PopQuiz, {}, 3, 15},
            {Category::Rolla, {5, 5, 5, 5, 4}, 0, 0}, // not alike: used up all the same
            {Category::Chance, {6, 6, 6, 6, 6}, 0, 30},
        };

        openCard();
        QCOMPARE(card()->Status->text(), QStringLiteral("No game yet. Game, New starts one."));
        table->startGame({QStringLiteral("Bob"), QStringLiteral("Ann")});
        QCOMPARE(columnNames(), (QStringList{"Ann", "Bob"}));
        std::map<Category, int> booked[2];
        // Before any booking, the rows must be blank and open for both players and the totals
        // equal to the game's.
        compareColumn(0, booked[0]);
        compareColumn(1, booked[1]);

        // Each player's place in the script. It counts turns and not rows, so a failed booking
        // moves it on as well.
        qsizetype next[2] = {0, 0};
        while (next[0] < ann.size() || next[1] < bob.size()) {
            // Whose turn it is comes from the game, so the script takes no order of play for
            // granted.
            const int player = form->game().current();
            // Also keeps the line below from reading past the end of a list when the game gives a
            // turn too many.
            QVERIFY2(next[player] < (player == 0 ? ann : bob).size(), "a full card got a turn");
            const Turn &turn = (player == 0 ? ann : bob)[next[player]++];
            QCOMPARE(card()->currentColumn(), player);
            QCOMPARE(card()->Status->text(), columnNames()[player] + QStringLiteral("'s turn."));

            // What the two seconds after the booking show: the last wait of the turn is theirs.
            int marked = -2, current = -2;
            QString status, bookedCell;
            // Runs at the waits of the whole turn, each time writing over what the last one saw.
            // It holds references to variables of this round of the loop, so it has to be taken
            // off before they go.
            platform->onWait = [&] {
                marked = card()->markedRow();
                current = card()->currentColumn();
                status = card()->Status->text();
                bookedCell = cell(row(turn.category), player);
            };
            playTurn(turn);
            platform->onWait = nullptr;
            QCOMPARE(marked, row(turn.category));
            QCOMPARE(current, player);
            const QString name = columnNames()[player];
            if (turn.brought) {
                // Entered only when the row was used. After a failed booking the row stays out of
                // the map, and compareColumn goes on expecting it blank and open.
                booked[player][turn.category] = *turn.brought;
                QCOMPARE(bookedCell, QString::number(*turn.brought));
                // One point is said without the "s"; the two texts otherwise have to agree to the
                // letter.
                QCOMPARE(status,
                         QStringLiteral("%1 booked %2: %3 point%4.")
                             .arg(name, text(turn.category))
                             .arg(*turn.brought)
                             .arg(*turn.brought == 1 ? "" : "s"));
            } else {
                // A failed booking still marks its row during the wait, as checked above, but the
                // cell stays blank, not "0".
                QCOMPARE(bookedCell, QString());
                QCOMPARE(status,
                         QStringLiteral("%1's %2 did not count: the row stays open.").arg(name, text(turn.category)));
            }

            // After every booking the cells equal the bookings, and nothing stands out but the
            // column of the player whose turn it now is.
            compareColumn(0, booked[0]);
            compareColumn(1, booked[1]);
            QCOMPARE(card()->markedRow(), -1);
            // The next player has not shaken yet, so there is no hand to preview.
            QCOMPARE(previewCells(), 0);
            // Once the game is over no one has the turn, and the checks at the top of the loop
            // would no longer hold. If it ended too early, the two counts after the loop show it.
            if (state().GameOn == 0)
                break;
        }
        QCOMPARE(next[0], ann.size());
        QCOMPARE(next[1], bob.size());
        QCOMPARE(state().Players[0].Score, std::int16_t(150));
        QCOMPARE(state().Players[1].Score, std::int16_t(185));

        // The standing names the winner of the box, first, then the others by total.
        const rolla::testing::ShownBox &box = platform->boxes.last();
        QCOMPARE(box.caption, QStringLiteral("We have a wiener! Uh, winner!"));
        // The name is cut out of the box's own text, "Bob wins!..." up to " wins!", so the card is
        // held against the box and not against a name written here.
        const QString winner = box.text.left(box.text.indexOf(QStringLiteral(" wins!")));
        QTableWidget *standing = card()->Standing;
        QVERIFY(standing->isVisible());
        QCOMPARE(standing->rowCount(), 2);
        QCOMPARE(standing->item(0, 0)->text(), QStringLiteral("Winner"));
        QCOMPARE(standing->item(0, 1)->text(), winner);
        QCOMPARE(standing->item(0, 2)->text(), QStringLiteral("185"));
        QCOMPARE(standing->item(1, 0)->text(), QStringLiteral("2"));
        QCOMPARE(standing->item(1, 1)->text(), QStringLiteral("Ann"));
        QCOMPARE(standing->item(1, 2)->text(), QStringLiteral("150"));
        QCOMPARE(card()->Status->text(),
                 QStringLiteral("Game over: Bob wins with 185 points. F5 plays again with "
                                "the same players; Game, New picks new ones."));
        // With the game over, no column may stand out as having the turn.
        QCOMPARE(card()->currentColumn(), -1);
    }

    void theStandingShowsWithTheWinnersBoxNotBefore()
    {
        table->startGame({QStringLiteral("Ann")});
        openCard();
        // Twelve rows booked by hand; the game's own booking of the last one ends it.
        for (Category c : AllCategories)
            if (c != Category::Chance)
                state().Players[0].used(c) = True;
        QStringList standingDuringBox;
        // Called while the winner's box is up, inside book(). This is the only moment at which the
        // card can be seen together with the box.
        platform->onBox = [&](const rolla::testing::ShownBox &) {
            // If the standing is hidden the list stays empty, and the comparison below fails
            // instead of reading cells that may not be there.
            if (card()->Standing->isVisible())
                standingDuringBox << card()->Standing->item(0, 0)->text() << card()->Standing->item(0, 1)->text();
        };
        table->shakeTo({6, 6, 6, 6, 6});
        // The two seconds after the last booking show the booking, not yet who won.
        bool standingDuringWait = false;
        // Set only after the shake, so it sees just the waits of the booking. The "or" keeps a
        // single sighting, however short, from being lost at the next wait.
        platform->onWait = [&] { standingDuringWait = standingDuringWait || card()->Standing->isVisible(); };
        table->book(QStringLiteral("Chance"));
        platform->onBox = nullptr;
        platform->onWait = nullptr;
        QVERIFY2(!standingDuringWait, "the standing showed before the winner's box");
        QCOMPARE(platform->boxes.last().text, QStringLiteral("Ann wins! Haha, sweet victory!"));
        // The standing has to be filled by the time the box comes up, not after it has been
        // closed.
        QCOMPARE(standingDuringBox, (QStringList{"Winner", "Ann"}));
        QCOMPARE(cell(row(Category::Chance), 0), QStringLiteral("30"));
        QCOMPARE(cell(row(Category::Ones), 0), QStringLiteral("0")); // used without a booking to tell
    }

    // Players level at the top: the first in turn order is the one winner, shown as such; only
    // those level with it are told why they are not, and a tie lower down is no tie with it.
    void theStandingShowsOneWinnerAndTellsOnlyThoseLevelWithIt_data()
    {
        QTest::addColumn<QList<int>>("totals");  // Ann, Bob, Cid at the end of the game
        QTest::addColumn<QStringList>("places"); // the standing's lines, top to bottom
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<bool>>("level"); // the line tells it is level with the winner
        // A place is one more than the number of players with a higher total. Bob has no one above
        // him and is 1; Cid has two above him and is 3, so there is no 2.
        QTest::newRow("two level at the top") << QList<int>{100, 100, 80} << QStringList{"Winner", "1", "3"}
                                              << QStringList{"Ann", "Bob", "Cid"} << QList<bool>{false, true, false};
        // Bob and Cid share place 2 with 100 each, but neither is level with the winner's 120, so
        // no line carries the tip.
        QTest::newRow("two level behind the winner")
            << QList<int>{120, 100, 100} << QStringList{"Winner", "2", "2"} << QStringList{"Ann", "Bob", "Cid"}
            << QList<bool>{false, false, false};
        QTest::newRow("all three level") << QList<int>{90, 90, 90} << QStringList{"Winner", "1", "1"}
                                         << QStringList{"Ann", "Bob", "Cid"} << QList<bool>{false, true, true};
        // Ann has the first turn but only 40. Bob wins because he comes before Cid in turn order,
        // and the lines then go by total.
        QTest::newRow("the winners later in turn order")
            << QList<int>{40, 100, 100} << QStringList{"Winner", "1", "3"} << QStringList{"Bob", "Cid", "Ann"}
            << QList<bool>{false, true, false};
        QTest::newRow("no one level") << QList<int>{30, 100, 60} << QStringList{"Winner", "2", "3"}
                                      << QStringList{"Bob", "Cid", "Ann"} << QList<bool>{false, false, false};
    }

    void theStandingShowsOneWinnerAndTellsOnlyThoseLevelWithIt()
    {
        QFETCH(QList<int>, totals);
        QFETCH(QStringList, places);
        QFETCH(QStringList, names);
        QFETCH(QList<bool>, level);
        table->startGame({QStringLiteral("Ann"), QStringLiteral("Bob"), QStringLiteral("Cid")});
        openCard();
        // Every row used but Ann's Chance, which her five sixes (30) end the game with.
        for (int p = 0; p < 3; ++p) {
            // One open row is left in the whole game, so booking it must end the game at once,
            // without a turn for Bob or Cid.
            for (Category c : AllCategories)
                state().Players[p].used(c) = p == 0 && c == Category::Chance ? False : True;
            // Ann starts 30 short of her total: for 100 she is set to 70, and 70 + 30 gives 100. A
            // total for Ann below 30 would start her under zero. The others book nothing more and
            // get their totals directly.
            state().Players[p].Score = std::int16_t(p == 0 ? totals[0] - 30 : totals[p]);
        }
        table->shakeTo({6, 6, 6, 6, 6});
        table->book(QStringLiteral("Chance"));
        // The box and the first line of the standing are held to the same name, also when several
        // players are level.
        QCOMPARE(platform->boxes.last().text, names[0] + QStringLiteral(" wins! Haha, sweet victory!"));
        QTableWidget *standing = card()->Standing;
        QCOMPARE(standing->rowCount(), 3);
        for (int line = 0; line < 3; ++line) {
            QCOMPARE(standing->item(line, 0)->text(), places[line]);
            QCOMPARE(standing->item(line, 1)->text(), names[line]);
            for (int column = 0; column < 3; ++column) {
                // Only the first line is bold, so players level with the winner do not look like
                // winners too.
                QCOMPARE(standing->item(line, column)->font().bold(), line == 0);
                QCOMPARE(standing->item(line, column)->toolTip(),
                         level[line] ? QStringLiteral("Level with the winner, who comes first in turn order")
                                     : QString());
            }
        }
    }

    void thePreviewEqualsWhatBookingEachRowBrings_data()
    {
        QTest::addColumn<QList<int>>("dice");
        QTest::addColumn<int>("startTotal");
        QTest::addColumn<QStringList>("preview");
        // Ones .. Sixes, Three-, Four-Of-A-Kind, Full House, Wak-A-Die, Pop Quiz, Rolla, Chance
        auto row = [](const char *name, QList<int> dice, int start, QStringList preview) {
            QTest::newRow(name) << dice << start << preview;
        };
        // "open": nothing, and the row stays open; "0": nothing, and the row is used up.
        row("66621", {6, 6, 6, 2, 1}, 0,
            {"1", "2", "0", "0", "0", "18", "21", "open", "25", "bonus", "bonus", "0", "21"});
        // Four alike and an odd die also count for Full House and bring its 25, while both rows of
        // a kind bring the sum of the dice, 4 + 4 + 4 + 4 + 2 = 18.
        row("44442", {4, 4, 4, 4, 2}, 0,
            {"0", "2", "0", "16", "0", "0", "18", "18", "25", "bonus", "bonus", "0", "18"});
        // The pair makes the difference to the next hand: Full House is used up for 0 here, while
        // the two rows of a kind stay open.
        row("11223 a pair", {1, 1, 2, 2, 3}, 0,
            {"2", "4", "3", "0", "0", "0", "open", "open", "0", "bonus", "bonus", "0", "9"});
        // With no two dice alike, Full House stays open too, and only Rolla would be used up for
        // nothing.
        row("12346 nothing alike", {1, 2, 3, 4, 6}, 0,
            {"1", "2", "3", "4", "0", "6", "open", "open", "open", "bonus", "bonus", "0", "16"});
        row("55555 five alike", {5, 5, 5, 5, 5}, 0,
            {"0", "0", "0", "0", "25", "0", "25", "25", "25", "bonus", "bonus", "0", "25"});
        // The score is a 16-bit number that ends at 32767, so from 32760 at most 7 points fit. The
        // 30 these dice are worth shows as 7 in the rows that count them, the very amount the
        // booking then adds.
        row("66666 near the top", {6, 6, 6, 6, 6}, 32760,
            {"0", "0", "0", "0", "0", "7", "7", "7", "7", "bonus", "bonus", "0", "7"});
    }

    void thePreviewEqualsWhatBookingEachRowBrings()
    {
        QFETCH(QList<int>, dice);
        QFETCH(int, startTotal);
        QFETCH(QStringList, preview);
        openCard();
        for (Category c : AllCategories) {
            // A fresh game for each row, the same hand on the table.
            table->startGame({QStringLiteral("Ann")});
            // Set after the start of the game, which brings in fresh scores, and before the shake,
            // so the preview is worked out from this total.
            state().Players[0].Score = std::int16_t(startTotal);
            table->shakeTo({dice[0], dice[1], dice[2], dice[3], dice[4]});
            QStringList shown;
            // Checks the whole preview in each game before booking a single row, so a preview that
            // changes from game to game is caught.
            for (Category r : AllCategories) {
                shown << cell(row(r), 0);
                QCOMPARE(card()->lookOf(row(r), 0), Look::Preview);
            }
            QCOMPARE(shown, preview);
            const QString before = cell(row(c), 0);
            // Text and tip are read now because the booking replaces them, and they are what the
            // result is compared with.
            const QString tip = card()->Card->item(row(c), 0)->toolTip();

            bool bonusRound = false;
            // Notes that a dialog really opened, as "bonus" promises. A round that was skipped
            // would leave this false.
            if (c == Category::WakADie || c == Category::PopQuiz)
                rolla::testing::onNextModal([&](QDialog *) { bonusRound = true; });
            // One hit brings 5, which still fits above 32760, so the same expectation holds for
            // all the hands.
            if (c == Category::WakADie)
                rolla::testing::playNextWakADie(1);
            else if (c == Category::PopQuiz)
                rolla::testing::playNextPopQuiz(1);
            table->book(text(c));

            const QString after = cell(row(c), 0);
            if (before == QLatin1String("bonus")) {
                QVERIFY(bonusRound);
                QCOMPARE(after, QStringLiteral("5"));
            } else if (before == QLatin1String("open")) {
                // Nothing, and the row stays open, as the tool tip said.
                QVERIFY(tip.endsWith(QLatin1String("the row stays open")));
                QCOMPARE(after, QString());
                QCOMPARE(state().Players[0].Score, std::int16_t(startTotal));
            } else {
                QCOMPARE(after, before);
                // Added up as int, so the sum on the test's side cannot overflow: 32760 + 7 is
                // compared as 32767.
                QCOMPARE(int(state().Players[0].Score), startTotal + before.toInt());
            }
        }
    }

    void thePreviewShowsForThePlayerWhoseTurnItIsOnceTheDiceHaveStopped()
    {
        table->startGame({QStringLiteral("Ann"), QStringLiteral("Bob")});
        openCard();
        QCOMPARE(previewCells(), 0); // not shaken yet
        table->shakeTo({6, 6, 6, 2, 1});
        // All thirteen rows preview, also those that would bring nothing.
        QCOMPARE(previewCells(), 13);
        QCOMPARE(cell(row(Category::Sixes), 0), QStringLiteral("18"));
        QCOMPARE(cell(row(Category::Sixes), 1), QString());

        // While the dice roll again, the old hand's preview is gone; the new one follows.
        int previewsWhileRolling = -1;
        // Keeps the highest count seen at any wait. It starts from -1, so the 0 expected below
        // also shows that the hook ran at all.
        platform->onWait = [&] { previewsWhileRolling = std::max(previewsWhileRolling, previewCells()); };
        table->shakeTo({6, 6, 6, 6, 1});
        platform->onWait = nullptr;
        QCOMPARE(previewsWhileRolling, 0);
        QCOMPARE(cell(row(Category::Sixes), 0), QStringLiteral("24"));

        // During the booking's two seconds, the booked row stands out and nothing previews.
        platform->onWait = [&] { previewsWhileRolling = std::max(previewsWhileRolling, previewCells()); };
        table->book(QStringLiteral("Sixes"));
        platform->onWait = nullptr;
        QCOMPARE(previewsWhileRolling, 0);
        // The turn has passed to Bob, but his column stays without a preview until he shakes.
        QCOMPARE(card()->currentColumn(), 1);
        QCOMPARE(previewCells(), 0);

        // Bob's hand previews in his column only; Ann's booked row keeps its points.
        table->shakeTo({6, 6, 1, 1, 1});
        QCOMPARE(previewCells(), 13);
        QCOMPARE(cell(row(Category::Sixes), 1), QStringLiteral("12"));
        QCOMPARE(card()->lookOf(row(Category::Sixes), 0), Look::Booked);
        QCOMPARE(cell(row(Category::Sixes), 0), QStringLiteral("24"));
        // The rows Ann did not book are blank again and do not keep her old hand's points.
        QCOMPARE(cell(row(Category::Ones), 0), QString());

        // Bob books Sixes; at Ann's next shake, her booked Sixes is no preview.
        table->book(QStringLiteral("Sixes"));
        table->shakeTo({6, 6, 6, 6, 6});
        // One less than before, as Ann's Sixes is used and keeps its 24 although the new dice
        // would make 30.
        QCOMPARE(previewCells(), 12);
        QCOMPARE(card()->lookOf(row(Category::Sixes), 0), Look::Booked);
    }

    void aBonusRoundsPointsReachTheCardAsTheyAreWon()
    {
        table->startGame({QStringLiteral("Ann")});
        openCard();
        table->shake();
        QStringList totals;
        QString status;
        int marked = -1;
        // The callback runs after each of the two hits while the round's dialog is still open. It
        // reads the total, which must go to 5 and then 10 without waiting for the round to end.
        rolla::testing::playNextWakADie(2, [&] {
            totals << cell(ui::ScoreCardView::TotalRow, 0);
            status = card()->Status->text();
            marked = card()->markedRow();
        });
        table->book(QStringLiteral("Wak-A-Die"));
        QCOMPARE(totals, (QStringList{"5", "10"}));
        QCOMPARE(status, QStringLiteral("Ann plays Wak-A-Die."));
        QCOMPARE(marked, row(Category::WakADie));
        // The row itself is compared after the round, when it must hold the sum of both hits.
        QCOMPARE(cell(row(Category::WakADie), 0), QStringLiteral("10"));
    }

    void stopKeepsTheCardAndItsLastBooking()
    {
        table->startGame({QStringLiteral("Ann"), QStringLiteral("Bob")});
        openCard();
        table->shakeTo({6, 6, 6, 2, 1});
        table->book(QStringLiteral("Sixes"));
        table->shakeTo({1, 2, 3, 4, 5});
        // Triggered directly, as the subject here is what the card keeps and not the way through
        // the menu.
        view->mnuStop->action()->trigger();
        QVERIFY(QTest::qWaitFor([&] { return state().GameOn == 0; })); // the entry runs queued
        // Stopped with the hand on the table: it may still be booked, and the card says so.
        QCOMPARE(card()->Status->text(), QStringLiteral("Game stopped. Bob may still book this hand."));
        QCOMPARE(card()->currentColumn(), 1);
        // Bob's hand adds up to 1 + 2 + 3 + 4 + 5 = 15 and goes on previewing after the stop,
        // since he may still book it.
        QCOMPARE(cell(row(Category::Chance), 1), QStringLiteral("15"));
        QCOMPARE(card()->lookOf(row(Category::Chance), 1), Look::Preview);
        table->book(QStringLiteral("Chance"));
        // With the hand booked there is nothing left to offer, so the second half of the status
        // goes and no column is current.
        QCOMPARE(card()->Status->text(), QStringLiteral("Game stopped."));
        QCOMPARE(card()->currentColumn(), -1);
        QCOMPARE(previewCells(), 0);
        compareColumn(0, {{Category::Sixes, 18}});
        compareColumn(1, {{Category::Chance, 15}});
        QVERIFY(card()->Standing->isHidden()); // stopped is not over
    }

    void aNewGameShowsItsOwnPlayersWithEmptyRows_data()
    {
        QTest::addColumn<bool>("duringTheWait");
        QTest::newRow("between turns") << false;
        QTest::newRow("during a booking's two seconds") << true;
    }

    void aNewGameShowsItsOwnPlayersWithEmptyRows()
    {
        QFETCH(bool, duringTheWait);
        table->startGame({QStringLiteral("Ann"), QStringLiteral("Bob")});
        openCard();
        table->shakeTo({6, 6, 6, 2, 1});
        const QStringList next{QStringLiteral("Cid"), QStringLiteral("Dee"), QStringLiteral("Eve")};
        if (duringTheWait) {
            bool started = false;
            platform->onWait = [&] {
                // std::exchange sets the flag and gives back its old value, so only the first wait
                // starts the new game. A later wait, one inside startGame included, must not start
                // yet another.
                if (std::exchange(started, true))
                    return;
                // The new game starts while the old booking is still under way inside book(). When
                // that resumes, it must not mark a row, add points or pass the turn on in the game
                // of Cid, Dee and Eve; the checks at the end look for just that.
                table->startGame(next);
            };
            table->book(QStringLiteral("Sixes"));
            platform->onWait = nullptr;
            // Without this, a booking that never waited would pass without having tried the case.
            QVERIFY(started);
        } else {
            table->book(QStringLiteral("Sixes"));
            table->startGame(next);
        }
        QCOMPARE(columnNames(), next);
        for (int player = 0; player < 3; ++player)
            compareColumn(player, {});
        QCOMPARE(cell(ui::ScoreCardView::TotalRow, 0), QStringLiteral("0"));
        QCOMPARE(card()->markedRow(), -1);
        QCOMPARE(card()->currentColumn(), 0);
        QCOMPARE(card()->Status->text(), QStringLiteral("Cid's turn."));
        QCOMPARE(previewCells(), 0);
    }

    void theTablesKeysWorkOnTheTableAndInTheCard_data()
    {
        QTest::addColumn<bool>("inCard");
        QTest::newRow("table focused") << false;
        QTest::newRow("card focused") << true;
    }

    void theTablesKeysWorkOnTheTableAndInTheCard()
    {
        QFETCH(bool, inCard);
        table->startGame({QStringLiteral("Ann"), QStringLiteral("Bob")});
        openCard();
        QWidget *focused = inCard ? static_cast<QWidget *>(card()) : static_cast<QWidget *>(view);
        // Asks again at each try, since a window may not become active at the first request or may
        // lose it to another. It is a lambda because the keys have to be taken back later in the
        // test.
        auto takeTheKeys = [&] {
            QVERIFY(QTest::qWaitFor([&] {
                if (QApplication::activeWindow() != focused)
                    focused->activateWindow();
                return QApplication::activeWindow() == focused;
            }));
            if (inCard) {
                // The card's table is the hard case: an item view uses typed characters to search
                // its cells, so the digits have to reach the game from there all the same.
                card()->Card->setFocus();
                QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(card()->Card));
            }
        };
        takeTheKeys();
        // Goes to whichever widget has the focus at the moment of the press, just as a real key
        // would.
        auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
            QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        };

        press(Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(state().Turn.RollsLeft, std::int16_t(2));
        press(Qt::Key_1);
        // The second digit comes from the keypad, so both kinds of key are tried. Keys 1 and 3
        // mean the dice at indexes 0 and 2, and the die between them must stay free.
        press(Qt::Key_3, Qt::KeypadModifier);
        QCOMPARE(state().Dice[0].Held, True);
        QCOMPARE(state().Dice[2].Held, True);
        QCOMPARE(state().Dice[1].Held, False);
        QCOMPARE(previewCells(), 13);

        // Alt+N presses End Turn: with no row picked, the table's own answer.
        press(Qt::Key_N, Qt::AltModifier);
        QVERIFY(QTest::qWaitFor([&] { return !platform->boxes.isEmpty(); })); // the button's click is animated
        // Exactly one box: a key known to both the table and the card must not act twice.
        QCOMPARE(platform->boxes.size(), qsizetype(1));
        QCOMPARE(platform->boxes.last().text, QStringLiteral("Pick a scoring criteria, stupid!"));

        // The row picked on the table is marked on the card; Alt+N from where the keys are books it.
        QVERIFY(table->choose(QStringLiteral("Chance")));
        QCOMPARE(card()->pickedRow(), row(Category::Chance));
        // Picking a row on the table can move the activation or the focus there, so the keys are
        // brought back to the window under test.
        takeTheKeys();
        press(Qt::Key_N, Qt::AltModifier);
        // The button's click takes a moment, and the picked row going back to none tells that the
        // booking is done.
        QVERIFY(QTest::qWaitFor([&] { return card()->pickedRow() == -1; }));
        // The dice fell as they liked here, so only the fact that the cell is filled can be
        // checked, not its number.
        QVERIFY(cell(row(Category::Chance), 0) != QString());
        QCOMPARE(state().Players[0].ChanceUsed, True);
        QCOMPARE(card()->Status->text(), QStringLiteral("Bob's turn."));

        // F2 keeps the card up; the menus open from the card too, on the table's menu bar.
        press(Qt::Key_F2);
        // F2 opens and never toggles: pressed while the card is up, it must not hide it.
        QVERIFY(card()->isVisible());
        press(Qt::Key_G, Qt::AltModifier);
        QVERIFY(QTest::qWaitFor([&] { return view->mnuGame->isVisible(); }));
        // Sent to the menu, because Esc in the card would put the card away.
        QTest::keyClick(view->mnuGame, Qt::Key_Escape);
        QVERIFY(QTest::qWaitFor([&] { return !view->mnuGame->isVisible(); }));
    }

    void theRostersFieldKeepsItsKeysWhileTheCardIsUp()
    {
        openCard();
        // Counts how often the menu entry is triggered, so an F2 that got past the dialog would be
        // noticed even if the card looked the same.
        QSignalSpy cardKey(view->mnuScoreCard->action(), &QAction::triggered);
        bool ran = false;
        // Has to be arranged before the menu entry is chosen, as the roster is modal and the
        // choice does not come back until it closes.
        rolla::testing::duringNextModal(
            [&](QDialog *dialog) {
                auto *roster = qobject_cast<ui::WhosPlayingView *>(dialog);
                QVERIFY(roster);
                // The name contains 2, which on the table would hold or free the second die, and
                // R, the letter of the shake key. Both have to end up as text in the field.
                Table::type(roster, QStringLiteral("R2 D2"));
                QTest::keyClick(roster->AvailablePlayers, Qt::Key_R, Qt::ControlModifier);
                QCOMPARE(roster->AvailablePlayers->Text(), QStringLiteral("R2 D2"));
                QTest::keyClick(roster->AvailablePlayers, Qt::Key_F2);
                QCOMPARE(QApplication::activeModalWidget(), static_cast<QWidget *>(dialog));
                QCOMPARE(cardKey.count(), 0);
                // Closes the roster without starting a game, which lets the choice of the menu
                // entry return.
                roster->Cancel->click();
            },
            &ran);
        rolla::testing::choose(view->mnuNew);
        // Shows that the dialog came up and was dealt with; without it the checks inside could
        // have been skipped unnoticed.
        QVERIFY(ran);
        QCOMPARE(state().Dice[1].Held, False);
        QCOMPARE(platform->boxes.size(), qsizetype(0)); // Ctrl+R shook no cup and told no joke
    }

    // The legend's marks look as the rich text below would show them in a label, pixel for pixel, in
    // the card's face and in faces whose line spacing differs: a leading above zero, and one below
    // where such a face is installed.
    void theLegendShowsItsMarksAsTheirRichTextWould_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<int>("width");
        // An empty family leaves the legend in the card's own face.
        QList<std::pair<QString, int>> faces{
            {QString(), 11}, {QStringLiteral("Liberation Serif"), 16}, {QStringLiteral("Liberation Sans"), 22}};
        // Added only where it is installed. Otherwise Qt would put another face in its place and
        // the row would test something else than its name says.
        if (QFontDatabase::hasFamily(QStringLiteral("Nimbus Sans")))
            faces.append({QStringLiteral("Nimbus Sans"), 11});
        // From 60 pixels, where nearly every word wraps, to 800 with few lines, so breaks inside
        // and between the marks are both met.
        for (const auto &[family, pixels] : faces)
            for (int width : {60, 200, 333, 800})
                QTest::addRow("%s %d px, %d wide", family.isEmpty() ? "card's face" : qPrintable(family), pixels, width)
                    << family << pixels << width;
    }

    void theLegendShowsItsMarksAsTheirRichTextWould()
    {
        QFETCH(QString, family);
        QFETCH(int, pixels);
        QFETCH(int, width);
        const QString rich = QStringLiteral(
            "<span style=\"color:#0000ff\"><i>Blue italic</i></span>: what a row brings if booked now; "
            "<span style=\"color:#0000ff\"><i>open</i></span>: nothing, and the row stays open; "
            "<span style=\"color:#0000ff\"><i>0</i></span>: nothing, and the row is used up. "
            "<span style=\"background-color:#c8e0ff\">&nbsp;Blue&nbsp;</span>: the row picked in Scoring Options. "
            "<span style=\"background-color:#ffd080\">&nbsp;Orange&nbsp;</span>: the row just booked. "
            "<span style=\"background-color:#ffffc0\">&nbsp;Yellow&nbsp;</span>: whose turn it is.");
        openCard();
        QLabel *legend = card()->Legend;
        QTextDocument words;
        words.setHtml(rich);
        // toRawText keeps the non-breaking spaces around the colour names, which toPlainText would
        // turn into ordinary ones. The legend has to hold them too, or its lines would break in
        // other places.
        QCOMPARE(legend->text(), words.toRawText());
        if (!family.isEmpty()) {
            QFont face(family);
            face.setPixelSize(pixels);
            legend->setFont(face);
        }
        // A label of its own for each width: a label's height for a width depends on the widths it
        // was fixed to before.
        QLabel reference(legend->parentWidget());
        reference.hide();
        reference.setTextFormat(Qt::RichText);
        reference.setWordWrap(true);
        reference.setText(rich);
        // Copied after the legend's own font was set, so both are measured and drawn in the same
        // face.
        reference.setFont(legend->font());
        // Each label works out its own height for the width, and these heights are compared first:
        // pictures of different sizes could only say that something differs.
        legend->setFixedSize(width, legend->heightForWidth(width));
        reference.setFixedSize(width, reference.heightForWidth(width));
        QCOMPARE(legend->size(), reference.size());
        // grab() draws a widget even while it is hidden, so the reference never has to appear on
        // the card.
        QCOMPARE(legend->grab().toImage(), reference.grab().toImage());
    }

    void aLongNameIsCutShortInItsHeaderAndWholeInItsTip()
    {
        // As long as a name may be, and made of one of the widest letters, so the header has the
        // least chance of fitting it.
        const QString longName(NameLength, QLatin1Char('W'));
        table->startGame({longName, QStringLiteral("Ann")});
        openCard();
        // Ann comes first in turn order, so the long name is in the last column, index 1. The item
        // keeps it whole; only the drawing is cut short.
        QCOMPARE(columnNames().last(), longName);
        QCOMPARE(card()->Card->horizontalHeaderItem(1)->toolTip(), longName);
        // The column has an upper limit, so one long name cannot push the card past the edge of
        // the screen, which the next check looks at.
        QVERIFY(card()->Card->columnWidth(1) <= 160);
        QVERIFY(card()->frameGeometry().width() < view->screen()->availableGeometry().width());
    }
};

int main(int argc, char *argv[])
{
    // A screen wide enough for the card beside the table, unless the tests run on a real one.
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" ROLLA_SOURCE_DIR "/tests/support/wide-screen.json");
    // The platform is chosen and set up while this object is made, so the variable above must be
    // set before it. The test object comes after it, as it works with widgets.
    QApplication app(argc, argv);
    ScoreCardTest test;
    // Returns the number of failed tests, so the process ends with 0 only when they all passed.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_scorecard.moc"
