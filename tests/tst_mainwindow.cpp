// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

// The game table: its layout, pictures and cursors, and the dice: holds and shakes.

#include "platform/QtPlatform.h"
#include "rules/GameState.h"
#include "windows/MainForm.h"
#include "support/GuiTest.h"
#include "support/GameTable.h"
#include "scripted/ScriptedPlatform.h"
#include "views/HowToPlay.h"
#include "views/MainFormView.h"
#include "views/Pictures.h"
#include "views/Twips.h"
#include "views/controls/FramePacer.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTest>

using namespace rolla;
using rolla::testing::ScriptedPlatform;

namespace {

// Counts the paints a widget receives and remembers the picture it showed at the last one.
class PaintCounter : public QObject {
public:
    // Watches the box from outside through an event filter. The filter runs before the box handles
    // the event, so what it notes is the box's state as a paint begins.
    explicit PaintCounter(ui::PictureBox *box) : m_box(box) { box->installEventFilter(this); }
    int paints = 0;
    qint64 lastPainted = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            // A cache key names a pixmap's contents: copies of one pixmap share it and different
            // pictures differ. Comparing two keys therefore tells whether the current picture has
            // been painted, without comparing pixels.
            lastPainted = m_box->picture().cacheKey();
        }
        // Returning false lets the event go on to the box; returning true would swallow the paint
        // being counted.
        return false;
    }

private:
    ui::PictureBox *m_box;
};

// The frame pacer on a screen that reports the rate given.
class PacerAtRate final : public ui::FramePacer {
public:
    PacerAtRate(QWidget *window, Clock &clock, double rate) : FramePacer(window, clock), m_rate(rate) {}

protected:
    // Replaces the real screen's rate with the test's number, so that rates no monitor reports,
    // such as zero or a negative one, can be tried on any machine.
    double screenRefreshRate() const override { return m_rate; }

private:
    double m_rate;
};

// A window whose paints the pacer times on `clock`; it notes the clock's time at each paint.
class PacedWindow : public QWidget {
public:
    // The pacer is handed the constructor's parameter, not m_clock: members are built in the order
    // they are declared, pacer comes first, and m_clock is not yet bound at that point. The window
    // keeps only a reference to the clock, so the clock must outlive it.
    PacedWindow(Clock &clock, double rate) : pacer(new PacerAtRate(this, clock, rate)), m_clock(clock)
    {
        resize(64, 64);
    }
    ui::FramePacer *pacer;
    QList<double> paintedAt;

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Notes the moment the paint arrives, not the moment it was asked for. The gaps between
        // the entries therefore show how long the pacer held a request back.
        paintedAt << m_clock.monotonic();
        QPainter(this).fillRect(rect(), Qt::darkGreen);
    }

private:
    Clock &m_clock;
};

// The real clock, reading on from `start`: the game's waits and paints in real time, carrying on
// from the scripted clock's reading so no time seems to go back.
class RealClockFrom final : public Clock {
public:
    // Fixes the distance between the two clocks once. If the real clock reads 5000 and start is
    // 101, the offset is -4899, and a quarter of a second later monotonic() gives 101.25. m_real
    // must stay declared above m_offset, because its reading is used to work the offset out.
    explicit RealClockFrom(double start) : m_offset(start - m_real.monotonic()) {}
    // The time of day is passed on unshifted; the offset belongs to the monotonic reading alone.
    float timeOfDay() override { return m_real.timeOfDay(); }
    double monotonic() override { return m_real.monotonic() + m_offset; }
    void sleepFor(double seconds) override { m_real.sleepFor(seconds); }

private:
    QtClock m_real;
    double m_offset;
};

} // namespace

// Each test opens a table, drives it with simulated clicks and keys, and compares the widgets, the
// game's state and what the scripted platform has recorded: random draws, waits, sounds and
// message boxes. Waits are scripted too, so a shake normally runs to its end inside the click that
// starts it, and the results can be read on the next line. A function whose name ends in _data
// supplies the rows for the test of the same name.
class MainWindowTest : public QObject, rolla::testing::TableTest {
    Q_OBJECT

    QPoint shakerPoint(int x, int y) const { return QPoint(x, y); }
    // Points are in the shaker's own pixels, but the click goes through the window, so a control
    // lying on top receives it instead. The default point lies on the cup's side, clear of both
    // masks.
    void clickShaker(QPoint at = QPoint(140, 200)) { rolla::testing::clickThroughWindow(view->Shaker, at); }
    // The middle of a die: the box is 34 pixels square, a one-pixel border around a 32 x 32 face.
    void clickDie(int i) { rolla::testing::clickThroughWindow(view->Die[i], QPoint(16, 16)); }

private slots:
    void initTestCase() { rolla::testing::prepareApplication(); }

    // Qt Test calls this before each test function, and again before each data row, so holds,
    // scores and counters carry nothing over. If the table fails to open, the body of the test is
    // skipped.
    void init() { QVERIFY(openTable()); }

    void cleanup() { closeTable(); }

    void windowHasItsTitleFrameAndClientArea()
    {
        QCOMPARE(view->windowTitle(), QStringLiteral("Rolla"));
        QCOMPARE(view->client->size(), QSize(614, 425));
        // The client area starts right below the menu bar, so the positions of the controls, being
        // relative to it, do not depend on the bar's height.
        QCOMPARE(view->client->geometry().top(), view->menuBar()->height());
        const Qt::WindowFlags flags = view->windowFlags();
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        // Equal minimum and maximum sizes are what keep the player from resizing the window.
        QCOMPARE(view->minimumSize(), view->maximumSize());
        QCOMPARE(view->client->palette().color(QPalette::Window), QColor(0, 128, 0));
        QVERIFY(!view->windowIcon().isNull());
    }

    void theShakerShowsItsPicturePixelForPixel()
    {
        // Drawn in bands, the shown cup is still the picture, with no seam between the bands.
        const QImage::Format format = QImage::Format_RGB32;
        // Two images are equal only if their formats match, so both are converted first. The
        // picture is made at ratio 1, so the comparison needs a screen of that ratio too.
        QCOMPARE(view->Shaker->grab().toImage().convertToFormat(format),
                 ui::Pictures::shakerImage(1.0).convertToFormat(format));
    }

    void theWindowIconOffersItsDesignSizeAndDrawsAnySizeAskedFor_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("16") << 16;
        QTest::newRow("32") << 32;
        QTest::newRow("48") << 48;
        QTest::newRow("128") << 128;
    }

    void theWindowIconOffersItsDesignSizeAndDrawsAnySizeAskedFor()
    {
        // A platform that takes every size offered draws one picture, the 32 x 32 of the design.
        QFETCH(int, size);
        const QIcon icon = view->windowIcon();
        QCOMPARE(icon.availableSizes(), QList<QSize>{QSize(32, 32)});
        // Qt does not enlarge an icon that is built from a plain pixmap, so the rows for 48 and
        // 128 pass only if the icon draws itself afresh at the size asked for.
        const QImage drawn = icon.pixmap(QSize(size, size), 1.0).toImage();
        QCOMPARE(drawn.size(), QSize(size, size));
        const QImage::Format format = QImage::Format_ARGB32_Premultiplied;
        QCOMPARE(drawn.convertToFormat(format),
                 ui::Pictures::svg(QStringLiteral("rolla"), QSize(size, size)).toImage().convertToFormat(format));
    }

    void windowOpensCentred()
    {
        const QRect screen = view->screen()->geometry();
        const QRect frame = view->frameGeometry();
        // One pixel of play is allowed, since half of an odd difference may be rounded either way:
        // 411 spare pixels leave 205 on one side and 206 on the other.
        QVERIFY(qAbs(frame.left() - (screen.width() - frame.width()) / 2) <= 1);
        QVERIFY(qAbs(frame.top() - (screen.height() - frame.height()) / 2) <= 1);
    }

    void openingAWindowMakesNoControlNative_data()
    {
        QTest::addColumn<QString>("window");
        // The string is both the row's label and the name handed to showWindow().
        for (const char *name : {"roster", "Wak-A-Die", "Pop Quiz", "About"})
            QTest::newRow(name) << name;
    }

    // A native control is a window of its own on the screen: on Wayland a subsurface whose
    // repaints Qt places off by the menu bar's height, leaving half-drawn dice behind.
    void openingAWindowMakesNoControlNative()
    {
        QFETCH(QString, window);
        QVERIFY(fixture->addShippedQuestions());
        QWidget *shown = fixture->showWindow(window);
        QVERIFY(shown);
        // Both the main window and the one just opened are searched, because opening a second
        // window could change controls in either. The cast gives the two pointers one common type,
        // which the braced list needs.
        for (QWidget *top : {static_cast<QWidget *>(view), shown})
            for (const QWidget *control : top->findChildren<QWidget *>()) {
                // Children that are windows themselves, such as menus and pop-up lists, may
                // rightly have a native window of their own.
                if (control->isWindow())
                    continue;
                // internalWinId() only reports an id that already exists. Calling winId() here
                // would create one and turn the control native, which is the very thing the test
                // rules out.
                QVERIFY2(!control->testAttribute(Qt::WA_NativeWindow) && !control->internalWinId(),
                         qPrintable(top->objectName() + QLatin1Char('/')
                                    + QLatin1String(control->metaObject()->className()) + QLatin1Char(' ')
                                    + control->objectName()));
            }
        shown->hide();
    }

    void controlsSitAtTheirRectangles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("twips");
        // Writes one row, using the name twice: as the row's label, and as the object name by
        // which the test finds the control.
        auto row = [](const char *name, int l, int t, int w, int h) {
            QTest::newRow(name) << QString::fromLatin1(name) << QRect(l, t, w, h);
        };
        row("EndIt", 7080, 2160, 1935, 495);
        row("Picture2", 3120, 1920, 735, 3735);
        row("Picture1", 3000, 960, 3615, 855);
        row("Scoring", 6960, 1650, 2115, 315);
        row("Die0", 210, 1500, 510, 510);
        row("Die1", 780, 1500, 510, 510);
        row("Die2", 1350, 1500, 510, 510);
        row("Die3", 1920, 1500, 510, 510);
        row("Die4", 2490, 1500, 510, 510);
        row("Rolls", 1440, 3240, 1350, 375);
        row("Label1", 6975, 1350, 2100, 210);
        row("ScrBoard", 3000, 120, 3735, 495);
        row("Shaker", 3120, 1080, 3540, 4650);
        // This one comes to 617 x 35 pixels at (0, 392), so it reaches past the right and bottom
        // edges of the 614 x 425 client area, and its parent cuts it off there.
        row("Message_Board", 0, 5880, 9255, 525);
        row("Hold0", 195, 1170, 465, 195);
        row("Hold1", 780, 1155, 480, 225);
        row("Hold2", 1350, 1155, 480, 195);
        row("Hold3", 1935, 1140, 480, 210);
        row("Hold4", 2490, 1140, 465, 210);
    }

    void controlsSitAtTheirRectangles()
    {
        QFETCH(QString, name);
        QFETCH(QRect, twips);
        auto *control = view->client->findChild<QWidget *>(name);
        QVERIFY(control);
        // Fifteen twips make one pixel, so Die0 at (210, 1500) with sides of 510 sits at (14, 100)
        // with sides of 34. The numbers in the rows are multiples of 15, so the whole-number
        // division loses nothing; a new row should keep to that.
        QCOMPARE(control->geometry(), QRect(twips.x() / 15, twips.y() / 15, twips.width() / 15, twips.height() / 15));
    }

    void labelsHaveTheirTextsColoursAndFonts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("ground");
        QTest::addColumn<QColor>("ink");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<bool>("bold");
        const QColor blue(0, 0, 255);
        // The texts are those of a table just opened. Shakes and clicks rewrite the captions of
        // Rolls and Message_Board, so nothing may be clicked before they are compared.
        QTest::newRow("Rolls") << "Rolls"
                               << "Rolls Left: Start a new game" << QColor(Qt::white) << blue << 11 << true;
        QTest::newRow("Label1") << "Label1"
                                << "Scoring Options:" << QColor(Qt::white) << blue << 11 << true;
        QTest::newRow("Hold0") << "Hold0"
                               << "Hold" << QColor(Qt::white) << blue << 11 << true;
        QTest::newRow("ScrBoard") << "ScrBoard"
                                  << "Rolla" << QColor(Qt::black) << QColor(Qt::white) << 24 << false;
        QTest::newRow("Message_Board") << "Message_Board"
                                       << "Rolla: A game made and tested by zorbix." << QColor(Qt::black)
                                       << QColor(Qt::white) << 24 << false;
    }

    void labelsHaveTheirTextsColoursAndFonts()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QColor, ground);
        QFETCH(QColor, ink);
        QFETCH(int, pixels);
        QFETCH(bool, bold);
        auto *label = view->client->findChild<ui::Label *>(name);
        QVERIFY(label);
        QCOMPARE(label->caption(), text);
        QCOMPARE(label->palette().color(QPalette::Window), ground);
        QCOMPARE(label->palette().color(QPalette::WindowText), ink);
        // The palette's ground colour is painted only with this flag set; without it the colour
        // could be right in the palette and still not show.
        QVERIFY(label->autoFillBackground());
        // A font sized in points reports -1 here, so this also checks that the size was given in
        // pixels and does not change with the screen's resolution.
        QCOMPARE(label->font().pixelSize(), pixels);
        QCOMPARE(label->font().bold(), bold);
        // family() returns the name that was asked for, whichever face the system puts in its
        // place, so the test passes on machines without this font.
        QCOMPARE(label->font().family(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(label->alignment(), Qt::AlignHCenter | Qt::AlignTop);
    }

    void aNamePaddedToItsFieldIsDrawnWithoutItsBlanks()
    {
        // Three letters and 97 blanks fill a field of 100 characters. The caption must give back
        // all 100, while the text the label draws stops after "Ann".
        const QString padded = QStringLiteral("Ann") + QString(97, QLatin1Char(' '));
        view->Message_Board->setCaption(padded);
        QCOMPARE(view->Message_Board->caption(), padded);
        QCOMPARE(view->Message_Board->text(), QStringLiteral("Ann"));
    }

    void controlsWithoutAFontOfTheirOwnUseTheDesignFace()
    {
        for (QWidget *control : {static_cast<QWidget *>(view->EndIt), static_cast<QWidget *>(view->Scoring)}) {
            QCOMPARE(control->font().family(), QStringLiteral("MS Sans Serif"));
            QCOMPARE(control->font().pixelSize(), 11);
            QVERIFY(!control->font().bold());
        }
    }

    void controlsStartInTheirStartingState()
    {
        for (ui::Label *hold : view->Hold)
            QVERIFY(hold->isHidden());
        for (ui::PictureBox *die : view->Die) {
            QVERIFY(!die->hasPicture());
            QCOMPARE(die->contentsRect().size(), QSize(32, 32));
        }
        QVERIFY(!view->Scoring->isEnabled());
        QCOMPARE(view->Scoring->count(), 0);
        QVERIFY(!view->Scoring->isEditable());
        QCOMPARE(view->EndIt->text(), QStringLiteral("E&nd Turn"));
        QVERIFY(view->IntroTimer->isEnabled());
        QCOMPARE(view->IntroTimer->interval(), 5000);
        // The size is taken in design units, so it stays 236 x 310 even when the pixmap holds more
        // pixels for a denser screen.
        QCOMPARE(view->Shaker->picture().deviceIndependentSize().toSize(), QSize(236, 310));
        QCOMPARE(state().Turn.RollsLeft, std::int16_t(3));
        QCOMPARE(platform->seeds.size(), 1); // seeded once from the clock at start-up
        QCOMPARE(platform->seeds.first(), platform->timeOfDayNow);
    }

    void menuBarHasItsEntriesAndAccessKeys()
    {
        const QList<QAction *> titles = view->menuBar()->actions();
        QCOMPARE(titles.size(), 2);
        QCOMPARE(titles[0]->text(), QStringLiteral("&Game"));
        QCOMPARE(titles[1]->text(), QStringLiteral("&Info"));
        QStringList game;
        for (QAction *a : view->mnuGame->actions()) {
            game << (a->isSeparator() ? QStringLiteral("-") : a->text());
            QVERIFY(a->isVisible());
            // Play Again is left out of the checks below, because it alone in this menu has a
            // shortcut and starts disabled. Its text and visibility have been taken by then, so it
            // still counts in the order compared after the loop.
            if (a == view->mnuAgain->action())
                continue;
            QVERIFY(a->shortcut().isEmpty());
            QVERIFY(a->isEnabled());
        }
        QCOMPARE(game, (QStringList{"&New", "&Stop", "Play &Again", "-", "E&xit", "-", "S&ound On/Off"}));
        // Play Again waits for a game to end, on F5.
        QVERIFY(!view->mnuAgain->action()->isEnabled());
        QCOMPARE(view->mnuAgain->action()->shortcut(), QKeySequence(Qt::Key_F5));
        // The score card's, the best totals', the coach's and the rules' entries stand above
        // About..., each with a shortcut key.
        QCOMPARE(view->Info->actions().size(), 5);
        // Comparing the action itself, not only its text, ties the menu's entry to the member the
        // form works with.
        QCOMPARE(view->Info->actions()[0], view->mnuScoreCard->action());
        QCOMPARE(view->mnuScoreCard->action()->text(), QStringLiteral("&Score Card"));
        QCOMPARE(view->mnuScoreCard->action()->shortcut(), QKeySequence(Qt::Key_F2));
        QCOMPARE(view->Info->actions()[1], view->mnuBestTotals->action());
        QCOMPARE(view->mnuBestTotals->action()->text(), QStringLiteral("&Best Totals"));
        QCOMPARE(view->mnuBestTotals->action()->shortcut(), QKeySequence(Qt::Key_F3));
        QCOMPARE(view->Info->actions()[2], view->mnuCoach->action());
        QCOMPARE(view->mnuCoach->action()->text(), QStringLiteral("&Coach"));
        QCOMPARE(view->mnuCoach->action()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_H));
        QCOMPARE(view->Info->actions()[3], view->mnuHowToPlay->action());
        QCOMPARE(view->mnuHowToPlay->action()->text(), QStringLiteral("&How to Play"));
        QCOMPARE(view->mnuHowToPlay->action()->shortcut(), QKeySequence(Qt::Key_F1));
        QCOMPARE(view->Info->actions()[4], view->About->action());
        QCOMPARE(view->About->action()->text(), QStringLiteral("&About..."));
        QVERIFY(view->About->action()->shortcut().isEmpty());
        QVERIFY(view->mnuSound->action()->isCheckable());
        QVERIFY(view->mnuSound->Checked());
    }

    void howToPlayGivesEveryRowsRuleAndTheOddOnes()
    {
        view->activateWindow();
        // The keyboard focus and the shortcuts belong to the active window, so the key press has
        // to wait until the system has made this one active.
        QVERIFY(QTest::qWaitForWindowActive(view));
        QString shown;
        bool ran = false;
        // The steps are registered before F1 is pressed. A modal dialog runs an event loop of its
        // own, so code placed after the key press might not be reached until somebody had closed
        // it.
        rolla::testing::duringNextModal(
            [&](QDialog *dialog) {
                auto *page = qobject_cast<ui::HowToPlayForm *>(dialog);
                // A failed check in here leaves only the lambda. That is why the text is carried
                // out in `shown` and compared again afterwards, where an empty string would fail.
                QVERIFY(page);
                QCOMPARE(page->windowTitle(), QStringLiteral("How to Play Rolla"));
                QVERIFY(page->Rules->isReadOnly());
                QTRY_COMPARE(QApplication::focusWidget(), page->Rules);
                shown = page->Rules->toPlainText();
                // Escape closes the dialog and so ends its event loop; without it the test would
                // hang inside the dialog.
                QTest::keyClick(page, Qt::Key_Escape);
                QVERIFY(page->isHidden());
            },
            &ran);
        // The key goes to the window's handle, not to a widget, so it takes a real key's way
        // through Qt's shortcut handling.
        QTest::keyClick(view->windowHandle(), Qt::Key_F1);
        QTRY_VERIFY(ran);
        QCOMPARE(shown, ui::howToPlayText());
        // Each row's line is the categories table's, the same words as the score card's tool tip.
        for (const CategoryRow &row : Categories)
            QVERIFY2(shown.contains(QStringLiteral("\n%1: %2\n")
                                        .arg(QLatin1String(row.text.data(), qsizetype(row.text.size())),
                                             QLatin1String(row.rule.data(), qsizetype(row.rule.size())))),
                     row.text.data());
        // These phrases are matched letter for letter, so rewording the rules means changing them
        // here as well.
        for (const char *odd : {"Full House takes any three alike", "Rolla (five alike) scores nothing",
                                "keep the row open and end the turn", "The first shake of a turn shakes all five",
                                "all five dice held changes nothing but still uses up a shake"})
            QVERIFY2(shown.contains(QLatin1String(odd)), odd);
    }

    void tabOrderRunsOverDiceListMasksAndButton()
    {
        // The masks Picture1 and Picture2 belong to the Tab order, between the scoring list and
        // the button. Each pair of neighbours in this list is checked in turn.
        QList<QWidget *> expected{view->Die[0],  view->Die[1],   view->Die[2],   view->Die[3], view->Die[4],
                                  view->Scoring, view->Picture1, view->Picture2, view->EndIt};
        for (qsizetype i = 1; i < expected.size(); ++i) {
            QWidget *next = expected[i - 1]->nextInFocusChain();
            // Qt's focus chain also holds widgets that never take the focus, such as labels, and
            // Tab passes over them. The chain is a ring, so this walk ends at the latest when it
            // comes back to the control it started from.
            while (next->focusPolicy() == Qt::NoFocus)
                next = next->nextInFocusChain();
            QCOMPARE(next, expected[i]);
        }
    }

    void theFocusStartsOnTheFirstDieSoSpaceTakesNoTurn()
    {
        // Space right after the start must not press End Turn ("Pick a scoring criteria, stupid!").
        view->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(view));
        QCOMPARE(QApplication::focusWidget(), view->Die[0]);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCoreApplication::processEvents();
        // End Turn with nothing chosen would have put up a message box, so an empty list shows
        // that Space did not reach the button.
        QVERIFY(platform->boxes.isEmpty());
    }

    void theOpenScoringListIsWhiteLikeTheClosedControl()
    {
        // The list starts disabled and empty, so it needs enabling and one entry before it can
        // open with anything to show.
        view->Scoring->setEnabled(true);
        view->Scoring->AddItem(QStringLiteral("Ones"));
        view->Scoring->showPopup();
        QAbstractItemView *list = view->Scoring->view();
        QVERIFY(QTest::qWaitForWindowExposed(list->window()));
        // The whole pop-up window is grabbed, so that the space around the list itself is part of
        // the picture too.
        const QImage shown = list->window()->grab().toImage();
        // Below the one entry, where only the list's own ground shows.
        const QPoint ground(shown.width() / 2, shown.height() - 4);
        QCOMPARE(QColor(shown.pixel(ground)), QColor(Qt::white));
        view->Scoring->hidePopup();
    }

    // Two masks lie over the shaker. In its own pixels Picture1 covers columns up to 232 and rows
    // up to 48, and Picture2 covers columns 0 to 48 and rows 56 to 304. The rows test both sides
    // of these edges: (10, 52) falls into the gap between the masks, and (235, 20) lies to the
    // right of Picture1. Moving a mask or the shaker changes these numbers.
    void diceCursorShowsExactlyWhereAClickReachesTheShaker_data()
    {
        QTest::addColumn<QPoint>("pixel");
        QTest::addColumn<bool>("reachesShaker");
        QTest::newRow("top margin") << QPoint(120, 48) << false;
        QTest::newRow("below top margin") << QPoint(120, 49) << true;
        QTest::newRow("left margin") << QPoint(48, 150) << false;
        QTest::newRow("right of left margin") << QPoint(49, 150) << true;
        QTest::newRow("left strip above the margin") << QPoint(10, 52) << true;
        QTest::newRow("left margin's last row") << QPoint(10, 304) << false;
        QTest::newRow("below the left margin") << QPoint(10, 305) << true;
        QTest::newRow("cup") << QPoint(140, 200) << true;
        QTest::newRow("right edge") << QPoint(235, 20) << true;
    }

    void diceCursorShowsExactlyWhereAClickReachesTheShaker()
    {
        QFETCH(QPoint, pixel);
        QFETCH(bool, reachesShaker);
        // Finds the control on top at that pixel, the one the mouse would meet, so a mask hides
        // the shaker here just as it does for a player.
        QWidget *hit = rolla::testing::widgetAt(view->Shaker, pixel);
        QCOMPARE(hit == view->Shaker, reachesShaker);
        if (reachesShaker) {
            QCOMPARE(hit->cursor().shape(), Qt::BitmapCursor);
        } else {
            QVERIFY(hit == view->Picture1 || hit == view->Picture2);
            QCOMPARE(hit->cursor().shape(), Qt::ArrowCursor);
        }
        // And a real click there shakes (or jokes) only where the cursor says so.
        state().GameOn = 1;
        rolla::testing::clickThroughWindow(view->Shaker, pixel);
        // The shake has run to its end by the time the click returns. Three shakes become two if
        // the shaker was reached, and stay three if a mask took the click.
        QCOMPARE(state().Turn.RollsLeft, std::int16_t(reachesShaker ? 2 : 3));
    }

    void shakerPictureHasItsCupOpeningAndTableGreen_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("1") << 1.0;
        QTest::newRow("2") << 2.0;
        QTest::newRow("3") << 3.0;
    }

    void shakerPictureHasItsCupOpeningAndTableGreen()
    {
        QFETCH(qreal, ratio);
        const QImage image = ui::Pictures::shakerImage(ratio);
        QCOMPARE(image.size(), QSize(236, 310) * ratio);
        const QRgb green = qRgb(0, 128, 0), blue = qRgb(0, 0, 128), black = qRgb(0, 0, 0);
        // Takes a point in design units to its pixel: (140, 82) is read at (280, 164) when the
        // ratio is 2. Setting the alpha bits makes the value comparable with qRgb(), which gives
        // opaque colours.
        auto at = [&](qreal x, qreal y) { return image.pixel(int(x * ratio), int(y * ratio)) | 0xff000000; };
        QSet<QRgb> colours;
        // The bounds start inside out, so the first pixel that is not green sets all four. A
        // picture of nothing but green would leave left greater than right and fail the comparison
        // below.
        int left = image.width(), right = -1, top = image.height(), bottom = -1;
        // A column and its mirror image add up to this number. At ratio 1 it is 279, which pairs
        // column 53 with 226; at ratio 2 it is 559, which pairs 106 with 453.
        const int mirror = int(2 * 140 * ratio) - 1; // the cup is symmetric about x = 140
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb c = image.pixel(x, y) | 0xff000000;
                colours.insert(c);
                // Green is passed over because the cup stands to the right of the picture's
                // middle: the partner of column 10 would be 269, beyond the last column, 235.
                if (c != green) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                    QVERIFY2(mirror - x >= 0 && (image.pixel(mirror - x, y) | 0xff000000) == c,
                             qPrintable(QStringLiteral("(%1, %2) has no mirror image").arg(x).arg(y)));
                }
            }
        // Exactly three colours means that no edge is smoothed; a single blended pixel would add a
        // fourth to the set.
        QCOMPARE(colours, (QSet<QRgb>{green, blue, black}));
        // Columns 53 to 226 and rows 64 to 292 at ratio 1, the same outline at every ratio.
        QCOMPARE(QRect(QPoint(left, top), QPoint(right, bottom)),
                 QRect(QPoint(int(53 * ratio), int(64 * ratio)), QPoint(int(227 * ratio) - 1, int(293 * ratio) - 1)));
        QCOMPARE(at(140, 82), black); // the opening
        QCOMPARE(at(140, 200), blue); // the cup's side
        // The point lies inside the cup's bounding rectangle, so green here shows that the corner
        // is really cut away, which the outline alone could not tell.
        QCOMPARE(at(54, 291), green); // a rounded lower corner
        QCOMPARE(at(140, 66), blue);  // the rim above the opening
    }

    void dieFacesHaveTheirPips_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QList<QPoint>>("black");
        QTest::addColumn<QList<QPoint>>("white");
        // The pips sit on three columns and three rows, at 5, 16 and 26. The middle column has a
        // pip only in the middle row, so seven places are enough for all six faces.
        const QPoint tl(5, 5), tr(26, 5), ml(5, 16), mr(26, 16), bl(5, 26), br(26, 26), c(16, 16);
        // The white places matter as much as the black ones: 2 and 3 differ only in the centre,
        // and 4 and 5 likewise. A 2 runs from top left to bottom right, so its other two corners
        // must stay white.
        QTest::newRow("1") << 1 << QList<QPoint>{c} << QList<QPoint>{tl, tr, bl, br};
        QTest::newRow("2") << 2 << QList<QPoint>{tl, br} << QList<QPoint>{c, tr, bl};
        QTest::newRow("3") << 3 << QList<QPoint>{tl, c, br} << QList<QPoint>{tr, bl};
        QTest::newRow("4") << 4 << QList<QPoint>{tl, tr, bl, br} << QList<QPoint>{c, ml, mr};
        QTest::newRow("5") << 5 << QList<QPoint>{tl, tr, c, bl, br} << QList<QPoint>{ml, mr};
        QTest::newRow("6") << 6 << QList<QPoint>{tl, ml, bl, tr, mr, br} << QList<QPoint>{c};
    }

    void dieFacesHaveTheirPips()
    {
        QFETCH(int, value);
        QFETCH(QList<QPoint>, black);
        QFETCH(QList<QPoint>, white);
        const QImage face = ui::Pictures::dieFaceImage(value, 1.0);
        QCOMPARE(face.size(), QSize(32, 32));
        for (QPoint p : black)
            QCOMPARE(face.pixel(p) | 0xff000000, qRgb(0, 0, 0));
        for (QPoint p : white)
            QCOMPARE(face.pixel(p) | 0xff000000, qRgb(255, 255, 255));
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const QRgb c = face.pixel(x, y) | 0xff000000;
                // Only pure black and pure white are allowed, so the round pips may not have
                // smoothed edges.
                QVERIFY(c == qRgb(0, 0, 0) || c == qRgb(255, 255, 255));
            }
        // Edges stay white: the corner pips sit inside the face.
        QCOMPARE(face.pixel(0, 0) | 0xff000000, qRgb(255, 255, 255));
        QCOMPARE(face.pixel(31, 31) | 0xff000000, qRgb(255, 255, 255));
    }

    void aDieShowingAFacePaintsEveryPixelItselfWithoutItsGroundFilledFirst_data()
    {
        QTest::addColumn<int>("value");
        for (int value = 1; value <= 6; ++value)
            QTest::newRow(qPrintable(QString::number(value))) << value;
    }

    void aDieShowingAFacePaintsEveryPixelItselfWithoutItsGroundFilledFirst()
    {
        // Drawn over red without its background: any pixel the border and the face leave stays red.
        QFETCH(int, value);
        ui::DieBox *die = view->Die[1];
        die->setPicture(ui::Pictures::dieFace(value));
        // The attribute is the die's promise to Qt to paint all of its area, and Qt then skips
        // filling the ground first. If the promise were not kept, old pixels would show through.
        QVERIFY(die->testAttribute(Qt::WA_OpaquePaintEvent));
        QImage drawn(die->size(), QImage::Format_RGB32);
        drawn.fill(Qt::red);
        // The empty flags leave out the window background that render() draws by default. With it,
        // the red would be covered before the die painted anything, and the test would prove
        // nothing.
        die->render(&drawn, QPoint(), QRegion(), QWidget::RenderFlags());
        // One loop walks all four edges. The box is square, so its width serves for both
        // directions, and `across` takes the first and the last line, 0 and 33.
        for (int along = 0; along < drawn.width(); ++along)
            for (int across : {0, drawn.width() - 1}) {
                QCOMPARE(QColor(drawn.pixel(across, along)), QColor(Qt::black));
                QCOMPARE(QColor(drawn.pixel(along, across)), QColor(Qt::black));
            }
        // Leaves out the one-pixel border and compares the 32 x 32 face inside it.
        QCOMPARE(drawn.copy(1, 1, 32, 32),
                 ui::Pictures::dieFace(value).toImage().convertToFormat(QImage::Format_RGB32));
    }

    void aDieWithoutAFaceThatFillsItStillFillsItsGround_data()
    {
        QTest::addColumn<QPixmap>("picture");
        QTest::newRow("no face yet") << QPixmap();
        QPixmap small(16, 16);
        small.fill(Qt::black);
        QTest::newRow("a smaller picture") << small;
    }

    void aDieWithoutAFaceThatFillsItStillFillsItsGround()
    {
        QFETCH(QPixmap, picture);
        ui::DieBox *die = view->Die[1];
        // A full face is shown first, so the attribute has been on and must be taken back when the
        // picture changes. A die that had never shown a face would not test that.
        die->setPicture(ui::Pictures::dieFace(4));
        die->setPicture(picture);
        QVERIFY(!die->testAttribute(Qt::WA_OpaquePaintEvent));
        QImage drawn(die->size(), QImage::Format_RGB32);
        drawn.fill(Qt::red);
        die->render(&drawn, QPoint(), QRegion(), QWidget::RenderFlags());
        // The point lies outside a 16 x 16 picture, so white can come only from the ground. The
        // next check looks at the left border, which must still be black.
        QCOMPARE(QColor(drawn.pixel(30, 30)), QColor(Qt::white));
        QCOMPARE(QColor(drawn.pixel(0, 17)), QColor(Qt::black));
    }

    void clickingADieTogglesItsHoldWithOrWithoutAGame_data()
    {
        QTest::addColumn<int>("gameOn");
        QTest::newRow("no game") << 0;
        QTest::newRow("game running") << 1;
    }

    void clickingADieTogglesItsHoldWithOrWithoutAGame()
    {
        QFETCH(int, gameOn);
        state().GameOn = std::int16_t(gameOn);
        clickDie(2);
        QCOMPARE(state().Dice[2].Held, True);
        QVERIFY(view->Hold[2]->isVisible());
        QCOMPARE(view->Message_Board->caption(), QStringLiteral("The dice like being touched by your soft hands..."));
        // The board is emptied between the clicks; otherwise the message left by the first one
        // would pass for the second's.
        view->Message_Board->setCaption(QString());
        clickDie(2);
        QCOMPARE(state().Dice[2].Held, False);
        QVERIFY(view->Hold[2]->isHidden());
        QCOMPARE(view->Message_Board->caption(), QStringLiteral("The dice like being touched by your soft hands..."));
        for (int i : {0, 1, 3, 4})
            QCOMPARE(state().Dice[i].Held, False);
    }

    void aDoubleClickTogglesADieOnce()
    {
        // The last argument makes it a double click. Its second press must not count as a click of
        // its own, or it would let the die go again at once.
        rolla::testing::clickThroughWindow(view->Die[1], QPoint(16, 16), true);
        QCOMPARE(state().Dice[1].Held, True);
    }

    void aShakeRunsItsStepsInOrder()
    {
        state().GameOn = 1;
        QStringList boardDuringShake;
        bool scoringEnabledDuringShake = false;
        // Minus one means that no wait has come yet, so the hook below takes the number of sounds
        // at the first wait only. One sound at that moment shows that it started before the dice
        // moved.
        int soundsBeforeFirstWait = -1;
        // The hook runs at each scripted wait, in the middle of the shake. It is the test's one
        // chance to see the board and the list before the shake rewrites them.
        platform->onWait = [&] {
            if (soundsBeforeFirstWait < 0)
                soundsBeforeFirstWait = int(platform->sounds.size());
            boardDuringShake << view->Message_Board->caption();
            scoringEnabledDuringShake = view->Scoring->isEnabled();
        };
        // The count is taken before the click and subtracted, so draws made earlier do not matter.
        const int drawsBefore = platform->randomDraws;
        clickShaker();
        QCOMPARE(platform->randomDraws - drawsBefore, 500); // 100 passes over five free dice
        QCOMPARE(platform->waits, 500);
        // Each step waits 2 ms, so a shake takes a second.
        for (double length : platform->waitLengths)
            QVERIFY2(qAbs(length - 0.002) < 1e-6, qPrintable(QString::number(length)));
        QCOMPARE(soundsBeforeFirstWait, 1);
        QCOMPARE(platform->sounds.first().fileName, QStringLiteral("Rolla.wav"));
        QCOMPARE(platform->sounds.first().flags, 1u);
        // The hook overwrites this at each wait, so it holds what the last wait of the shake saw.
        QVERIFY(scoringEnabledDuringShake);
        QCOMPARE(boardDuringShake.first(), QStringLiteral("Shake it, baby!"));
        QCOMPARE(view->Message_Board->caption(), QStringLiteral("Let's see what we have here..."));
        QCOMPARE(state().Turn.RollsLeft, std::int16_t(2));
        QCOMPARE(view->Rolls->caption(), QStringLiteral("Rolls Left: 2"));
    }

    void aShakePaintsNoFasterThanTheScreenAndEndsOnTheLastFaces()
    {
        // A die changes every fifth step of a shake; the window paints at most once a frame and
        // gathers the changes in between, and the last face still reaches the screen. The game runs
        // on the real clock here, as on a player's screen.
        state().GameOn = 1;
        // The real clock starts a second past the scripted one, so more than a frame seems to have
        // gone by since the window's last paint.
        RealClockFrom clock(platform->now + 1.0);
        QtEventPump events(clock);
        platform->useRealWaits(clock, events);
        PaintCounter die(view->Die[0]);
        QElapsedTimer shaking;
        shaking.start();
        clickShaker();
        const qint64 took = shaking.elapsed();
        const int frame = 1000 / 60;
        // In a shake of 1000 ms each free die changes 100 times, but 1000 / 16 + 2 allows only 64
        // paints, so painting each change would fail. The two extra leave room for the paint at
        // the start and the held-back one at the end. Measuring the time really taken keeps the
        // bound fair on a slow machine.
        QVERIFY2(die.paints <= took / frame + 2,
                 qPrintable(QStringLiteral("%1 paints in %2 ms").arg(die.paints).arg(took)));
        // The last change may still be held back when the click returns, so the test polls for up
        // to four frames, 64 ms, before giving up.
        QTRY_COMPARE_WITH_TIMEOUT(die.lastPainted, view->Die[0]->picture().cacheKey(), 4 * frame);

        // A window that has been still paints a change at once.
        QTest::qWait(3 * frame);
        const int before = die.paints;
        view->Die[0]->setPicture(ui::Pictures::dieFace(3));
        QCoreApplication::processEvents();
        // Exactly one more paint: none would mean that the change was held back, and two that it
        // was drawn twice.
        QCOMPARE(die.paints, before + 1);
        QCOMPARE(die.lastPainted, view->Die[0]->picture().cacheKey());
    }

    void aHeldBackPaintWaitsOnlyTheRestOfItsFrameAtTheScreensRateKeptInBounds_data()
    {
        QTest::addColumn<double>("rate");
        QTest::addColumn<int>("frame"); // milliseconds between paints
        // The frame is 1000 divided by the rate, cut to whole milliseconds: 144 Hz gives 6.94, so
        // 6. Without a usable rate 60 Hz is assumed, hence 16. The bounds show at the ends: 20 Hz
        // would mean 50 ms but is kept to 33, and 300 Hz would mean 3 but is kept to 4.
        QTest::newRow("no rate reported") << 0.0 << 16;
        QTest::newRow("a negative rate") << -50.0 << 16;
        QTest::newRow("20 Hz, below the bound") << 20.0 << 33;
        QTest::newRow("30 Hz") << 30.0 << 33;
        QTest::newRow("60 Hz") << 60.0 << 16;
        QTest::newRow("144 Hz") << 144.0 << 6;
        QTest::newRow("240 Hz") << 240.0 << 4;
        QTest::newRow("300 Hz, above the bound") << 300.0 << 4;
    }

    void aHeldBackPaintWaitsOnlyTheRestOfItsFrameAtTheScreensRateKeptInBounds()
    {
        // A change every millisecond for a tenth of a second, as in a shake, on the scripted clock.
        // The window's paint requests are handed over alone, so the held-back paint's timer runs
        // only when the test lets it: once the clock has reached the end of its wait.
        QFETCH(double, rate);
        QFETCH(int, frame);
        // Declared ahead of the window, which keeps a reference to this platform's clock, so that
        // it is destroyed after the window.
        ScriptedPlatform scripted;
        PacedWindow window(scripted.platform().clock, rate);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The held-back paint is visible from outside only through the pacer's timer, found here
        // by its type. If the pacer had a second QTimer among its children, this might find the
        // wrong one.
        auto *held = window.pacer->findChild<QTimer *>();
        QVERIFY(held);
        // A second is more than a frame at any of the rates, so the paints made while the window
        // opened no longer hold anything back. The timer is left to run out, and those paints are
        // dropped from the list.
        scripted.now += 1.0;
        QTRY_VERIFY(!held->isActive());
        window.paintedAt.clear();

        const double start = scripted.now;
        const int changes = 100;
        // The scripted time at which the paint now held back falls due.
        double heldUntil = 0;
        // Both ends count, so there are 101 changes, at 0 to 100 ms.
        for (int ms = 0; ms <= changes; ++ms) {
            // Worked out from the start each time, so rounding errors do not add up over the
            // hundred steps.
            scripted.now = start + ms / 1000.0;
            // The timer runs in real time while the clock stands still between steps. Once the
            // clock has reached the due time, the test waits for the real timer to catch up, and
            // the paint is noted at the scripted time. The tiny allowance absorbs the rounding of
            // seconds held as doubles.
            if (held->isActive() && scripted.now >= heldUntil - 1e-9)
                QTRY_VERIFY(!held->isActive());
            const bool wasHeld = held->isActive();
            window.update();
            // Delivers only this window's paint request. Running the whole event loop would let
            // the timer fire before the scripted clock had reached its time.
            QCoreApplication::sendPostedEvents(&window, QEvent::UpdateRequest);
            // Only a timer that has just started sets a new due time. At 60 Hz the paint at 0 ms
            // leaves the change at 1 ms waiting 15 ms, so it falls due at 16; the changes in
            // between join that same wait.
            if (!wasHeld && held->isActive())
                heldUntil = scripted.now + held->interval() / 1000.0;
        }
        const double lastChange = scripted.now;
        // Something is held back even where a paint falls on the last step. At 240 Hz the paint
        // due at 100 ms comes first in that step, and the change made after it then waits until
        // 104.
        QVERIFY(held->isActive());
        scripted.now = heldUntil;
        QTRY_VERIFY(!held->isActive());

        const QList<double> &paints = window.paintedAt;
        QVERIFY(!paints.isEmpty());
        // A window that has been still paints its first change at once.
        QCOMPARE(paints.first(), start);
        QStringList gaps;
        for (qsizetype i = 1; i < paints.size(); ++i)
            gaps << QString::number(qRound((paints[i] - paints[i - 1]) * 1000.0));
        // The expected list is made as long as the one found, so this compares each gap with the
        // frame; how many there are is checked on the next line.
        QCOMPARE(gaps, QStringList(gaps.size(), QString::number(frame)));
        // One paint at the start, one for each full frame, and one held back after the last
        // change. At 60 Hz that is 0, 16, 32, 48, 64, 80, 96 and 112 ms, eight paints, and 100 /
        // 16 + 2 is 8.
        QCOMPARE(paints.size(), changes / frame + 2);
        // The last change reaches the screen within a frame of being made.
        QVERIFY(paints.last() > lastChange);
        QVERIFY(paints.last() - lastChange <= frame / 1000.0 + 1e-9);
    }

    void eachDieKeepsTheFaceDrawnInTheLastPass()
    {
        state().GameOn = 1;
        for (int pass = 0; pass < 99; ++pass)
            platform->queueFaces({1, 1, 1, 1, 1});
        // Ninety-nine passes of ones, then one that differs for each die: a shake that stopped a
        // pass early, or mixed up the dice, would leave other faces.
        platform->queueFaces({6, 5, 4, 3, 2});
        clickShaker();
        const int expected[] = {6, 5, 4, 3, 2};
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(state().Dice[i].Value, std::int16_t(expected[i]));
            // The value and the picture are kept separately, so both are compared; a die could
            // otherwise count as a six and show a one.
            QCOMPARE(view->Die[i]->picture().toImage(), ui::Pictures::dieFace(expected[i]).toImage());
        }
    }

    void everyValueAShakeLeavesIsOneToSix()
    {
        state().GameOn = 1;
        platform->randoms = {0.0, 0.999999, 0.5, 1.0 / 6.0, 5.0 / 6.0};
        clickShaker();
        for (int i = 0; i < 5; ++i)
            QVERIFY(state().Dice[i].Value >= 1 && state().Dice[i].Value <= 6);
        // The extremes of the generator's range give 1 and 6.
        QCOMPARE(int(std::floor(6 * 0.0)) + 1, 1);
        QCOMPARE(int(std::floor(6 * 0.999999)) + 1, 6);
    }

    void heldDiceKeepTheirValuesThroughShakes()
    {
        state().GameOn = 1;
        clickShaker();
        const std::int16_t kept = state().Dice[3].Value;
        const QImage keptFace = view->Die[3]->picture().toImage();
        // The hold is taken after the first shake, because that shake lets go of the holds it
        // finds.
        clickDie(3);
        clickShaker();
        clickShaker();
        QCOMPARE(state().Dice[3].Value, kept);
        QCOMPARE(view->Die[3]->picture().toImage(), keptFace);
        // Five free dice draw 500 numbers in 100 passes, and four draw 400. A held die is not
        // drawn for at all, so no random number is spent on it.
        QCOMPARE(platform->randomDraws, 500 + 400 + 400);
    }

    void theFirstShakeGivesEveryDieAFaceWhateverIsHeld()
    {
        state().GameOn = 1;
        for (int i = 0; i < 5; ++i)
            clickDie(i);
        QCOMPARE(view->Message_Board->caption(), QStringLiteral("The dice like being touched by your soft hands..."));
        bool holdsShownDuringShake = false;
        // Notes a hold label seen at any wait, since one that only flashed up during the shake
        // would be gone by the end of it.
        platform->onWait = [&] {
            for (ui::Label *hold : view->Hold)
                holdsShownDuringShake |= hold->isVisible();
        };
        const int draws = platform->randomDraws;
        clickShaker();
        // The holds taken before the turn's first shake are let go as it begins.
        QCOMPARE(platform->randomDraws - draws, 500);
        QVERIFY(!holdsShownDuringShake);
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(state().Dice[i].Held, False);
            QVERIFY(view->Hold[i]->isHidden());
            QVERIFY(view->Die[i]->hasPicture());
            // The spoken description must follow the hold too, or a screen reader would still
            // announce a die as held after its label had gone.
            QVERIFY(!view->Die[i]->accessibleDescription().contains(QStringLiteral("held")));
        }
        QCOMPARE(state().Turn.RollsLeft, std::int16_t(2));
    }

    void aShakeWithAllDiceHeldStillCounts()
    {
        state().GameOn = 1;
        // The turn's first shake has to be over, as it would let the holds go and shake all five
        // dice.
        clickShaker();
        QImage before[5];
        for (int i = 0; i < 5; ++i) {
            before[i] = view->Die[i]->picture().toImage();
            clickDie(i);
        }
        const int draws = platform->randomDraws;
        const int waits = platform->waits;
        clickShaker();
        QCOMPARE(platform->randomDraws, draws);
        QCOMPARE(platform->waits, waits); // no pause at all
        // One sound for each shake: the second plays although no die moves.
        QCOMPARE(platform->sounds.size(), 2);
        QCOMPARE(view->Message_Board->caption(), QStringLiteral("Let's see what we have here..."));
        QCOMPARE(state().Turn.RollsLeft, std::int16_t(1));
        for (int i = 0; i < 5; ++i)
            QCOMPARE(view->Die[i]->picture().toImage(), before[i]);
    }

    void theNextPlayerCannotHoldTheLastHand()
    {
        // Ann books five sixes; Bob holds all five before his first shake, which still shakes them.
        table->startGame({QStringLiteral("Ann"), QStringLiteral("Bob")});
        table->shakeTo({6, 6, 6, 6, 6});
        table->book(QStringLiteral("Sixes"));
        // Five sixes in the Sixes row make 5 x 6 = 30. Booking also ends the turn, so the board
        // now shows Bob's name.
        QCOMPARE(state().Players[0].Score, std::int16_t(30));
        QCOMPARE(view->Message_Board->caption(), rolla::testing::padded(QStringLiteral("Bob")));
        for (int i = 0; i < 5; ++i)
            clickDie(i);
        // If the holds had outlasted the start of the shake, Ann's sixes would still lie there and
        // the values below would not match.
        table->shakeTo({1, 2, 3, 4, 5});
        for (int i = 0; i < 5; ++i)
            QCOMPARE(state().Dice[i].Value, std::int16_t(i + 1));
    }

    void afterTheThirdShakeTheShakerIsDead()
    {
        state().GameOn = 1;
        clickShaker();
        clickShaker();
        clickShaker();
        QCOMPARE(view->Rolls->caption(), QStringLiteral("Rolls Left: 0"));
        // A text of the test's own, so that any message a fourth click might write would show.
        view->Message_Board->setCaption(QStringLiteral("untouched"));
        const int draws = platform->randomDraws;
        clickShaker();
        QCOMPARE(platform->randomDraws, draws);
        // The three sounds are those of the three shakes that counted; the fourth click adds none,
        // and it brings up no message box either.
        QCOMPARE(platform->sounds.size(), 3);
        QCOMPARE(platform->boxes.size(), 0);
        QCOMPARE(view->Message_Board->caption(), QStringLiteral("untouched"));
        QCOMPARE(state().Turn.RollsLeft, std::int16_t(0));
    }

    void theSoundPlaysOnlyWhileTheMenuMarkIsSet()
    {
        state().GameOn = 1;
        rolla::testing::choose(view->mnuSound);
        QVERIFY(!view->mnuSound->Checked());
        clickShaker();
        QCOMPARE(platform->sounds.size(), 0);
        rolla::testing::choose(view->mnuSound);
        QVERIFY(view->mnuSound->Checked());
        clickShaker();
        // One sound after two shakes: the first was made with the mark off and left nothing behind
        // to be played later.
        QCOMPARE(platform->sounds.size(), 1);
    }

    void clicksDuringAShakeToggleHoldsButStartNoSecondShake_data()
    {
        QTest::addColumn<bool>("firstShake");
        QTest::addColumn<int>("draws");
        // The turn's first shake gives every die its faces; a hold taken meanwhile counts from the
        // second shake.
        QTest::newRow("first shake") << true << 500;
        QTest::newRow("second shake") << false << 400;
    }

    void clicksDuringAShakeToggleHoldsButStartNoSecondShake()
    {
        QFETCH(bool, firstShake);
        QFETCH(int, draws);
        state().GameOn = 1;
        // Uses up the turn's first shake, so the one watched below is the second, in which holds
        // count.
        if (!firstShake)
            clickShaker();
        const int drawsBefore = platform->randomDraws;
        const std::int16_t shakes = state().Turn.RollsLeft;
        int wait = 0;
        platform->onWait = [&] {
            ++wait;
            // The dice wait once each within a pass, so the third wait belongs to die 2. Both
            // clicks are made from inside the running shake, whose own click has not yet returned.
            if (wait == 3) { // during the first pass, after die 2 has been shaken
                clickShaker();
                clickDie(4);
            }
        };
        clickShaker();
        QCOMPARE(state().Turn.RollsLeft, std::int16_t(shakes - 1)); // one shake counted
        // The hold must outlast the shake in both rows, even in the first, where it did not stop
        // the die from being shaken.
        QCOMPARE(state().Dice[4].Held, True);
        QVERIFY(view->Hold[4]->isVisible());
        // From the second shake on, die 4 is skipped from the moment it was held, already in the
        // first pass.
        QCOMPARE(platform->randomDraws - drawsBefore, draws);
    }

    void altNClicksEndTurnWithNoMenuOpen()
    {
        view->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(view));
        // The access key comes from the button's text, "E&nd Turn". The Game menu's "&New" uses
        // the same letter, but an entry's letter counts only while its menu is open.
        QTest::keyClick(view, Qt::Key_N, Qt::AltModifier);
        // A button's access key clicks it after a short animation.
        QTRY_COMPARE(platform->boxes.size(), 1);
        QCOMPARE(platform->boxes[0].text, QStringLiteral("Pick a scoring criteria, stupid!"));
        QCOMPARE(platform->boxes[0].caption, QString());
        QCOMPARE(platform->boxes[0].flags, 0);
    }

    void endTurnDuringAShakeBooksNothing()
    {
        state().GameOn = 1;
        state().Players.resize(2);
        state().NumPlayers = 1;
        // The entry carries its category as a number beside its text. It is chosen below, so End
        // Turn has something to book and only the running shake can stand in its way.
        view->Scoring->AddItem(QStringLiteral("Chance"), static_cast<int>(Category::Chance));
        view->Scoring->setCurrentIndex(0);
        platform->onWait = [&] {
            // The second of the shake's waits, so the click lands while the dice are still
            // rolling.
            if (platform->waits == 2)
                rolla::testing::clickThroughWindow(view->EndIt, QPoint(5, 5));
        };
        clickShaker();
        QCOMPARE(state().Players[0].ChanceUsed, False);
        QCOMPARE(state().Players[0].Score, std::int16_t(0));
    }
};

// Provides main() with a QApplication and runs the tests. The generated file included after it is
// needed because the Q_OBJECT class is declared in a .cpp file; without it the program would not
// link.
QTEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
