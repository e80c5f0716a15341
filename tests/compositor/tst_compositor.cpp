// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

// The game on a real Wayland compositor, with the wayland platform: what reaches the screen after a
// shake, and what the buttons of the window frame do. run-under-weston starts the compositor; the
// screen is read with weston's screenshot client, and the frame's buttons are clicked with real
// pointer events sent into the X server that weston's window is on.

#include "windows/MainForm.h"
#include "support/GameTable.h"
#include "support/GuiTest.h"
#include "views/AboutForm.h"
#include "views/MainFormView.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

using namespace rolla;

namespace {

// How many screenshots a change may take to reach the screen. Each is taken at a compositor frame
// of its own, so this counts frames, not time.
constexpr int Attempts = 40;

QImage screenshot()
{
    QTemporaryDir dir;
    QProcess shooter;
    shooter.setWorkingDirectory(dir.path());
    shooter.start(QStringLiteral("weston-screenshooter"), {});
    if (!shooter.waitForFinished(30000) || shooter.exitCode() != 0)
        return {};
    const QDir folder(dir.path());
    const QStringList shots = folder.entryList({QStringLiteral("*.png")});
    if (shots.isEmpty())
        return {};
    return QImage(folder.filePath(shots.first())).convertToFormat(QImage::Format_RGB32);
}

QImage grabOf(QWidget *widget) { return widget->grab().toImage().convertToFormat(QImage::Format_RGB32); }

// The pointer is drawn over whatever lies under it, so a place is found with room for it: a sparse
// comparison finds the place, a full one confirms it.
constexpr int PointerPixels = 400;

// Where `part` shows on `screen`, pointer aside, or (-1, -1).
QPoint placeOf(const QImage &screen, const QImage &part)
{
    auto mismatches = [&](int x, int y, int step, int enough) {
        int n = 0;
        for (int py = 0; py < part.height() && n < enough; py += step)
            for (int px = 0; px < part.width() && n < enough; px += step)
                n += screen.pixel(x + px, y + py) != part.pixel(px, py);
        return n;
    };
    for (int y = 0; y + part.height() <= screen.height(); ++y)
        for (int x = 0; x + part.width() <= screen.width(); ++x)
            if (mismatches(x, y, 9, 8) < 8 && mismatches(x, y, 1, PointerPixels) < PointerPixels)
                return {x, y};
    return {-1, -1};
}

int differingPixels(const QImage &a, const QImage &b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

// Runs xdotool on the X display of weston's window, where its pointer input comes from.
bool xdotool(const QStringList &arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), qEnvironmentVariable("COMPOSITOR_X_DISPLAY"));
    QProcess tool;
    tool.setProcessEnvironment(environment);
    tool.start(QStringLiteral("xdotool"), arguments);
    return tool.waitForFinished(30000) && tool.exitCode() == 0;
}

bool movePointer(QPoint to)
{
    return xdotool({QStringLiteral("mousemove"), QString::number(to.x()), QString::number(to.y())});
}

// Moves the pointer to the corner of the screen farthest from `area`, out of the way of a picture.
bool movePointerAwayFrom(const QRect &area, const QSize &screen)
{
    QPoint best;
    int farthest = -1;
    for (const QPoint corner : {QPoint(0, 0), QPoint(screen.width() - 1, 0), QPoint(0, screen.height() - 1),
                                QPoint(screen.width() - 1, screen.height() - 1)}) {
        const int distance = (corner - area.center()).manhattanLength();
        if (distance > farthest) {
            farthest = distance;
            best = corner;
        }
    }
    return movePointer(best);
}

// A real click of the pointer at a point of the compositor's output.
bool clickOnScreen(QPoint at) { return movePointer(at) && xdotool({QStringLiteral("click"), QStringLiteral("1")}); }

// Where the widget's own full redraw shows on the screen, once it does; (-1, -1) if it never does.
QPoint waitUntilOnScreen(QWidget *widget)
{
    for (int i = 0; i < Attempts; ++i) {
        QCoreApplication::processEvents();
        const QPoint at = placeOf(screenshot(), grabOf(widget));
        if (at.x() >= 0)
            return at;
    }
    return {-1, -1};
}

// The pixels of the screen at `at` that differ from the widget's full redraw, once the screen has
// caught up with it (0), or as they stay.
int differenceOnScreen(QWidget *widget, QPoint at)
{
    if (!movePointerAwayFrom(QRect(at, widget->size()), screenshot().size()))
        return -1;
    int differing = -1;
    for (int i = 0; i < Attempts && differing != 0; ++i) {
        QCoreApplication::processEvents();
        const QImage drawn = grabOf(widget);
        differing = differingPixels(screenshot().copy(QRect(at, drawn.size())), drawn);
    }
    return differing;
}

// Lets the compositor and the game go on, a screenshot (a compositor frame) at a time, until
// `done`; false if it never is.
bool settles(const std::function<bool()> &done)
{
    for (int i = 0; i < Attempts; ++i) {
        QCoreApplication::processEvents();
        if (done())
            return true;
        if (screenshot().isNull())
            return false;
    }
    return false;
}

bool letFramesPass(int frames)
{
    for (int i = 0; i < frames; ++i) {
        QCoreApplication::processEvents();
        if (screenshot().isNull())
            return false;
    }
    QCoreApplication::processEvents();
    return true;
}

// Remembers whether a window has been maximised or made full screen.
class StateLog : public QObject {
public:
    explicit StateLog(QWidget *window) : m_window(window) { window->installEventFilter(this); }
    bool enlarged = false;
    bool isBackToNormal(QSize size) const
    {
        return enlarged && m_window->windowState() == Qt::WindowNoState && m_window->size() == size;
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::WindowStateChange)
            enlarged = enlarged || (m_window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
        return false;
    }

private:
    QWidget *m_window;
};

enum class FrameButton { Minimise, Maximise, Close };

// The centre of a button of Qt's own title bar, which the compositor leaves to the client: three
// 18-pixel buttons with 5 pixels between them, 8 pixels from the frame's right edge, in the middle
// of the title bar's height.
QPoint frameButton(QWidget *window, QPoint windowOnScreen, FrameButton button)
{
    const QMargins frame = window->windowHandle()->frameMargins();
    const int right = windowOnScreen.x() + window->width() + frame.right();
    const int fromRight = 8 + 9 + 23 * (2 - int(button));
    return {right - fromRight, windowOnScreen.y() - frame.top() + frame.top() / 2};
}

} // namespace

Q_DECLARE_METATYPE(FrameButton)

class CompositorTest : public QObject {
    Q_OBJECT

    std::unique_ptr<rolla::testing::GameTable> fixture;
    ui::MainFormView *view = nullptr;

    // Where the main window's top-left corner (under its frame) is on the screen.
    QPoint windowOnScreen()
    {
        const QPoint client = waitUntilOnScreen(view->client);
        return client.x() < 0 ? client : client - view->client->mapTo(view, QPoint(0, 0));
    }

    void shakeAndCompare(const char *when)
    {
        const QPoint at = waitUntilOnScreen(view->client);
        QVERIFY2(at.x() >= 0, "the game table is not on the screen");
        fixture->table.shakeTo({6, 5, 4, 3, 2});
        const int differing = differenceOnScreen(view->client, at);
        qInfo("%s: %d of %d pixels of the table differ from its full redraw", when, differing,
              view->client->width() * view->client->height());
        QCOMPARE(differing, 0);
    }

private slots:
    void initTestCase()
    {
        rolla::testing::prepareApplication();
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
        QVERIFY(!screenshot().isNull());
    }

    void init()
    {
        fixture = std::make_unique<rolla::testing::GameTable>();
        QVERIFY(fixture->isReady());
        view = &fixture->view;
    }

    void cleanup() { fixture.reset(); }

    // The roster opens over the table; from then on every repaint of the table must still land
    // where it belongs.
    void aShakeReachesTheScreenAsAFullRedrawShowsIt()
    {
        fixture->table.startGame({QStringLiteral("Ann")});
        shakeAndCompare("after Game, New and a shake");
        shakeAndCompare("after a second shake");
    }

    void aFrameButtonOfTheTableLeavesTheGameRunning_data()
    {
        QTest::addColumn<FrameButton>("button");
        QTest::addColumn<int>("clicks");
        QTest::newRow("maximise") << FrameButton::Maximise << 1;
        QTest::newRow("maximise a second time") << FrameButton::Maximise << 2;
        QTest::newRow("minimise") << FrameButton::Minimise << 1;
    }

    void aFrameButtonOfTheTableLeavesTheGameRunning()
    {
        QFETCH(FrameButton, button);
        QFETCH(int, clicks);
        fixture->table.startGame({QStringLiteral("Ann")});
        const QSize size = view->size();
        if (button == FrameButton::Maximise) {
            // The compositor maximises the window; it goes back to its own size and state, each
            // time it is maximised.
            for (int click = 1; click <= clicks; ++click) {
                const QPoint at = windowOnScreen();
                QVERIFY(at.x() >= 0);
                const StateLog log(view);
                QVERIFY(clickOnScreen(frameButton(view, at, button)));
                QVERIFY2(
                    settles([&] { return log.isBackToNormal(size); }),
                    qPrintable(QStringLiteral("click %1: %2")
                                   .arg(click)
                                   .arg(log.enlarged ? "the table stays maximised" : "the table was never maximised")));
            }
            shakeAndCompare("after the clicks on maximise");
        } else {
            const QPoint at = windowOnScreen();
            QVERIFY(at.x() >= 0);
            QVERIFY(clickOnScreen(frameButton(view, at, button)));
            // The compositor hides the window; Qt is not told. A few frames on, the game runs.
            QVERIFY(letFramesPass(5));
            QCOMPARE(view->size(), size);
            QVERIFY(view->isVisible());
        }
        QCOMPARE(fixture->platform.exits, 0);
    }

    // Qt's frame lets a window be resized at its edges; the table keeps its size.
    void draggingTheTablesFrameLeavesItsSize()
    {
        const QSize size = view->size();
        const QPoint at = windowOnScreen();
        QVERIFY(at.x() >= 0);
        // The middle of the frame's bottom edge, a pixel under the window.
        const QPoint edge(at.x() + size.width() / 2, at.y() + size.height() + 1);
        bool resized = false;
        const auto watch = connect(view->windowHandle(), &QWindow::heightChanged, this,
                                   [&](int height) { resized = resized || height > size.height(); });
        // Each step waits for the game, which starts the compositor's resize at the press.
        QVERIFY(movePointer(edge) && xdotool({QStringLiteral("mousedown"), QStringLiteral("1")}));
        for (int down = 40; down <= 120; down += 40) {
            QVERIFY(letFramesPass(2));
            QVERIFY(movePointer(edge + QPoint(0, down)));
        }
        QVERIFY(letFramesPass(2));
        QVERIFY(xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}));
        // The table tells the compositor its one size, so the drag may resize nothing at all;
        // whatever it did, the table ends at its own size.
        QVERIFY2(settles([&] { return view->size() == size; }), "the table keeps the size it was dragged to");
        qInfo("the drag %s", resized ? "resized the table for a moment" : "resized nothing");
        disconnect(watch);
        shakeAndCompare("after a drag of the frame");
    }

    void closingTheTableThroughItsFrameAsksTheExitQuestion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("exits");
        QTest::newRow("No keeps the game") << int(MsgBoxResult::No) << 0;
        QTest::newRow("Yes ends it") << int(MsgBoxResult::Yes) << 1;
    }

    void closingTheTableThroughItsFrameAsksTheExitQuestion()
    {
        QFETCH(int, answer);
        QFETCH(int, exits);
        fixture->platform.answers.push_back(answer);
        const QPoint at = windowOnScreen();
        QVERIFY(at.x() >= 0);
        QVERIFY(clickOnScreen(frameButton(view, at, FrameButton::Close)));
        QVERIFY(settles([&] { return !fixture->platform.boxes.isEmpty(); }));
        QCOMPARE(fixture->platform.boxes.size(), 1);
        QCOMPARE(fixture->platform.boxes.first().text, QStringLiteral("Go now?"));
        QCOMPARE(fixture->platform.exits, exits);
        if (exits == 0) {
            QVERIFY(view->isVisible());
            shakeAndCompare("after No to leaving");
        }
    }

    void maximisingADialogLeavesTheGameRunning_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("About: fixed frame") << "About";
        QTest::newRow("roster: sizable frame") << "roster";
    }

    // A window opened over the table: a maximise must not end the game either, and the window
    // comes back at its size.
    void maximisingADialogLeavesTheGameRunning()
    {
        QFETCH(QString, window);
        bool ran = false;
        rolla::testing::duringNextModal(
            [&](QDialog *dialog) {
                const QSize size = dialog->size();
                const QPoint at = waitUntilOnScreen(dialog);
                QVERIFY(at.x() >= 0);
                const StateLog log(dialog);
                QVERIFY(clickOnScreen(frameButton(dialog, at, FrameButton::Maximise)));
                QVERIFY2(settles([&] { return log.isBackToNormal(size); }),
                         log.enlarged ? "the window stays maximised" : "it was never maximised");
                QVERIFY(waitUntilOnScreen(dialog).x() >= 0);
                if (auto *about = qobject_cast<ui::AboutForm *>(dialog))
                    about->Command1_Click();
                else
                    QTest::keyClick(dialog, Qt::Key_Escape); // the roster's Cancel
            },
            &ran);
        if (window == QLatin1String("About"))
            fixture->form.About_Click();
        else
            rolla::testing::choose(view->mnuNew);
        QVERIFY(settles([&] { return ran && !QApplication::activeModalWidget(); }));
        QCOMPARE(fixture->platform.exits, 0);
        // The table is still there, as it draws itself.
        QVERIFY(waitUntilOnScreen(view->client).x() >= 0);
    }
};

QTEST_MAIN(CompositorTest)
#include "tst_compositor.moc"
