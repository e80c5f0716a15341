// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

// The five windows at Qt's scale factor 2 (this program sets QT_SCALE_FACTOR=2 itself, before the
// application starts): twice the size on the screen, the layout unchanged in device-independent
// pixels, and every picture drawn at ratio 2 rather than scaled up.

#include "windows/frmPopQuiz.h"
#include "windows/frmWakDice.h"
#include "windows/MainForm.h"
#include "windows/frmWhosPlaying.h"
#include "support/GameTable.h"
#include "support/GuiTest.h"
#include "views/AboutForm.h"
#include "views/MainFormView.h"
#include "views/Pictures.h"
#include "views/Twips.h"
#include "views/controls/Controls.h"

#include <QApplication>
#include <QSet>
#include <QTest>
#include <QWindow>

using namespace rolla;

namespace {

// Has to agree with the scale factor that main puts in the environment. The pixel sizes written
// out below, such as 64 x 64 and 472 x 620, assume 2 as well, so changing this alone makes the
// tests fail.
constexpr qreal Ratio = 2.0;

// Brings both sides of a comparison to one format without alpha, so that images from different
// sources can only differ in their colours or size.
QImage rgb(const QImage &image) { return image.convertToFormat(QImage::Format_RGB32); }

// Each pixel is made opaque before it goes into the set, so the result can be compared directly
// with qRgb() values, which are opaque too. A set of just black and white therefore proves that no
// grey from smoothing or scaling got in.
QSet<QRgb> coloursOf(const QImage &image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y) | 0xff000000);
    return colours;
}

// The picture a picture control shows.
QPixmap pictureOf(QWidget *control)
{
    if (auto *image = qobject_cast<ui::Image *>(control))
        return image->picture();
    if (auto *box = qobject_cast<ui::PictureBox *>(control))
        return box->picture();
    // Reached for other kinds of control and for a null pointer, because qobject_cast of null
    // gives null. A child that was not found thus ends as a null pixmap with ratio 1, which fails
    // the caller's comparison rather than crashing.
    return {};
}

// The part of a grab of `window` (at ratio 2) that `rect` of `control` covers.
QImage grabbedPart(const QImage &grab, QWidget *window, QWidget *control, const QRect &rect)
{
    // The control must lie inside the window, at whatever depth, because mapTo walks up through
    // the parents. Both corner and size are then doubled: a 32 x 32 rectangle at (10, 100) is cut
    // from the grab as 64 x 64 at (20, 200).
    const QPoint topLeft = control->mapTo(window, rect.topLeft());
    return grab.copy(QRect(topLeft * Ratio, rect.size() * Ratio));
}

} // namespace

// Qt Test runs the private slots in order, with init and cleanup around every data row, so a row
// never sees windows or game state left by another. A slot ending in _data fills the rows for the
// slot of the same name. Most tests fetch a window by name through window(), which also shows it;
// the others use view, the main window, or draw directly from Pictures.
class HighDpiTest : public QObject, rolla::testing::TableTest {
    Q_OBJECT

    QWidget *window(const QString &name) { return fixture->showWindow(name); }

    void windowRows()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : {"main", "roster", "Wak-A-Die", "Pop Quiz", "About"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

private slots:
    void initTestCase() { rolla::testing::prepareApplication(); }

    void init()
    {
        // The table has to be opened first, since the next step already uses the fixture.
        QVERIFY(openTable());
        QVERIFY(fixture->addShippedQuestions());
    }

    void cleanup() { closeTable(); }

    // If the environment setting did not take effect, this fails before the other tests and
    // explains their failures.
    void theApplicationRunsAtRatioTwo() { QCOMPARE(qApp->devicePixelRatio(), Ratio); }

    void everyWindowHasDevicePixelRatioTwo_data() { windowRows(); }

    void everyWindowHasDevicePixelRatioTwo()
    {
        QFETCH(QString, name);
        QWidget *shown = window(name);
        QVERIFY(shown);
        QCOMPARE(shown->devicePixelRatioF(), Ratio);
        // The widget and its native window each report a ratio. The native window exists here
        // because window() has shown the widget.
        QCOMPARE(shown->windowHandle()->devicePixelRatio(), Ratio);
    }

    void windowsKeepTheirDesignedSizeInDeviceIndependentPixels_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::newRow("main") << "main" << QSize(614, 425); // the client area under the menu bar
        QTest::newRow("roster") << "roster" << QSize(364, 197);
        QTest::newRow("Wak-A-Die") << "Wak-A-Die" << QSize(438, 315);
        QTest::newRow("Pop Quiz") << "Pop Quiz" << QSize(437, 269);
        QTest::newRow("About") << "About" << QSize(266, 372);
    }

    void windowsKeepTheirDesignedSizeInDeviceIndependentPixels()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        QWidget *shown = window(name);
        QVERIFY(shown);
        // The main window's whole size would include its menu bar, so its client area is measured
        // instead. Sizes of widgets are in device-independent pixels, which is why no factor of 2
        // appears.
        QCOMPARE(shown == view ? view->client->size() : shown->size(), size);
    }

    // The QRect column only carries four numbers in twips; they become pixels in the test itself.
    // At 15 twips to a pixel, the Shaker's 3540 x 4650 is 236 x 310, which is half of the 472 x
    // 620 its picture must have.
    void controlsKeepTheirDesignedRectangles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QRect>("twips");
        auto row = [](const char *window, const char *control, int l, int t, int w, int h) {
            QTest::addRow("%s %s", window, control)
                << QString::fromLatin1(window) << QString::fromLatin1(control) << QRect(l, t, w, h);
        };
        row("main", "EndIt", 7080, 2160, 1935, 495);
        row("main", "Shaker", 3120, 1080, 3540, 4650);
        row("main", "Scoring", 6960, 1650, 2115, 315);
        row("main", "Die0", 210, 1500, 510, 510);
        row("main", "Die4", 2490, 1500, 510, 510);
        row("main", "ScrBoard", 3000, 120, 3735, 495);
        row("main", "Message_Board", 0, 5880, 9255, 525);
        row("roster", "AvailablePlayers", 120, 240, 2535, 315);
        row("roster", "AddPlayer", 2880, 120, 2535, 375);
        row("roster", "CurrentPlayers", 120, 960, 2535, 1425);
        row("roster", "Image1", 2760, 1560, 480, 480);
        row("roster", "Accept", 240, 2520, 2175, 375);
        row("Wak-A-Die", "Die0", 540, 3045, 510, 510);
        row("Pop Quiz", "lblQuestion", 120, 120, 6375, 975);
        row("Pop Quiz", "Image1", 3120, 1320, 480, 480);
        row("Pop Quiz", "Answer2", 1920, 3360, 3015, 495);
        row("About", "Image2", 2040, 120, 255, 255);
        // The negative top is intended to be kept: -120 twips puts the picture 8 pixels above its
        // parent's top edge.
        row("About", "Image1", 1440, -120, 1455, 1245);
        row("About", "Command1", 960, 4920, 2055, 495);
    }

    void controlsKeepTheirDesignedRectangles()
    {
        QFETCH(QString, name);
        QFETCH(QString, control);
        QFETCH(QRect, twips);
        QWidget *shown = window(name);
        QVERIFY(shown);
        // The search goes by object name through all levels of children, so a control's object
        // name must stay the same as in the rows above.
        auto *found = shown->findChild<QWidget *>(control);
        QVERIFY(found);
        QCOMPARE(found->geometry(), ui::twipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
    }

    void theShakerShowsItsPicturePixelForPixel()
    {
        // Drawn in bands, the shown cup is still the picture, with no seam between the bands.
        QImage shown = rgb(view->Shaker->grab().toImage());
        // Both images are set to ratio 1, so the comparison is of raw pixels alone.
        shown.setDevicePixelRatio(1.0);
        QImage picture = rgb(ui::Pictures::shakerImage(Ratio));
        picture.setDevicePixelRatio(1.0);
        QCOMPARE(shown, picture);
    }

    void drawnPicturesHaveRatioTwoAndTwiceThePixels_data()
    {
        QTest::addColumn<QPixmap>("picture");
        QTest::addColumn<QSize>("pixels");
        for (int value = 1; value <= 6; ++value)
            QTest::addRow("die face %d", value) << ui::Pictures::dieFace(value) << QSize(64, 64);
        QTest::newRow("shaker") << ui::Pictures::shaker() << QSize(472, 620);
        QTest::newRow("dice cursor") << ui::Pictures::diceCursor().pixmap() << QSize(64, 64);
        QTest::newRow("arrow drawing") << ui::Pictures::svg(QStringLiteral("arrow"), QSize(32, 32)) << QSize(64, 64);
        QTest::newRow("question drawing")
            << ui::Pictures::svg(QStringLiteral("question"), QSize(32, 32)) << QSize(64, 64);
        // An odd size checks that the doubling is exact: 17 becomes 34.
        QTest::newRow("die face at 17 x 17") << ui::Pictures::dieFace(5, QSize(17, 17)) << QSize(34, 34);
    }

    void drawnPicturesHaveRatioTwoAndTwiceThePixels()
    {
        QFETCH(QPixmap, picture);
        QFETCH(QSize, pixels);
        QCOMPARE(picture.devicePixelRatio(), Ratio);
        QCOMPARE(picture.size(), pixels);
        // The size in device-independent pixels must come back to half, for instance 472 x 620 to
        // 236 x 310, so the picture takes no more room in a layout than at ratio 1.
        QCOMPARE(picture.deviceIndependentSize().toSize(), pixels / 2);
    }

    void dieFacesAreDrawnAtRatioTwoNotScaledUpFromThirtyTwoPixels_data()
    {
        QTest::addColumn<int>("value");
        for (int value = 1; value <= 6; ++value)
            QTest::addRow("%d", value) << value;
    }

    void dieFacesAreDrawnAtRatioTwoNotScaledUpFromThirtyTwoPixels()
    {
        QFETCH(int, value);
        const QImage face = ui::Pictures::dieFace(value).toImage();
        QCOMPARE(rgb(face), rgb(ui::Pictures::dieFaceImage(value, Ratio)));
        QCOMPARE(coloursOf(face), (QSet<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255)}));
        // scaled() without a mode repeats the nearest pixel, so each pixel of the 32 x 32 face
        // becomes a 2 x 2 block. A face drawn properly at ratio 2 must differ from that somewhere.
        QImage doubled = rgb(ui::Pictures::dieFaceImage(value, 1.0)).scaled(64, 64);
        doubled.setDevicePixelRatio(Ratio);
        QVERIFY(rgb(face) != doubled);
    }

    // Unlike the test of the drawn pictures, this looks at what the controls really hold. The
    // sizes are twice those of the controls where the picture fills them: the About computer is
    // 1455 x 1245 twips, 97 x 83 pixels, so 194 x 166.
    void picturesInTheWindowsHaveRatioTwoAndTwiceThePixels_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QSize>("pixels");
        QTest::newRow("main shaker") << "main"
                                     << "Shaker" << QSize(472, 620);
        QTest::newRow("roster arrow") << "roster"
                                      << "Image1" << QSize(64, 64);
        QTest::newRow("Wak-A-Die die") << "Wak-A-Die"
                                       << "Die1" << QSize(64, 64);
        QTest::newRow("Pop Quiz question mark") << "Pop Quiz"
                                                << "Image1" << QSize(64, 64);
        QTest::newRow("About computer") << "About"
                                        << "Image1" << QSize(194, 166);
        QTest::newRow("About die") << "About"
                                   << "Image2" << QSize(34, 34);
    }

    void picturesInTheWindowsHaveRatioTwoAndTwiceThePixels()
    {
        QFETCH(QString, name);
        QFETCH(QString, control);
        QFETCH(QSize, pixels);
        QWidget *shown = window(name);
        QVERIFY(shown);
        const QPixmap picture = pictureOf(shown->findChild<QWidget *>(control));
        QCOMPARE(picture.devicePixelRatio(), Ratio);
        QCOMPARE(picture.size(), pixels);
    }

    void theAboutBoxDieIsDrawnAtItsOwnSizeInTwoColours()
    {
        ui::AboutForm &about = fixture->form.aboutForm();
        const QImage face = about.Image2->picture().toImage();
        // The face must be drawn for 17 x 17 from the start. Shrinking the 32 x 32 one would not
        // give these pixels.
        QCOMPARE(rgb(face), rgb(ui::Pictures::dieFaceImage(5, QSize(17, 17), Ratio)));
        QCOMPARE(coloursOf(face), (QSet<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255)}));
    }

    void windowIconsAreDrawnAtRatioTwo_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QImage>("drawn"); // the icon's picture drawn straight at 32 x 32, ratio 2
        const QImage dice = ui::Pictures::diceCursorImage(Ratio);
        const QImage rolla = ui::Pictures::svg(QStringLiteral("rolla"), QSize(32, 32)).toImage();
        const QImage player = ui::Pictures::svg(QStringLiteral("player"), QSize(32, 32)).toImage();
        QTest::newRow("main") << "main" << rolla;
        QTest::newRow("roster") << "roster" << player;
        QTest::newRow("Wak-A-Die") << "Wak-A-Die" << dice;
        QTest::newRow("About") << "About" << rolla;
    }

    void windowIconsAreDrawnAtRatioTwo()
    {
        QFETCH(QString, name);
        QFETCH(QImage, drawn);
        QWidget *shown = window(name);
        QVERIFY(shown);
        // Asks for 32 x 32 at the window's own ratio, so an icon that only had a 32-pixel picture
        // could not give the 64 x 64 expected below.
        const QPixmap icon = shown->windowIcon().pixmap(QSize(32, 32), shown->devicePixelRatioF());
        QCOMPARE(icon.devicePixelRatio(), Ratio);
        QCOMPARE(icon.size(), QSize(64, 64));
        // Alpha is kept here, unlike in rgb(), because an icon's transparent parts matter. With
        // premultiplied colours every fully transparent pixel has the same value, whatever colour
        // lay under it.
        const QImage::Format format = QImage::Format_ARGB32_Premultiplied;
        QCOMPARE(icon.toImage().convertToFormat(format), drawn.convertToFormat(format));
    }

    void theDiceCursorHasRatioTwoAndOutlinesTwoPixelsWideOnEverySide()
    {
        const QCursor cursor = view->Shaker->cursor();
        QCOMPARE(cursor.shape(), Qt::BitmapCursor);
        const QImage picture = cursor.pixmap().toImage();
        QCOMPARE(picture.devicePixelRatio(), Ratio);
        QCOMPARE(picture.size(), QSize(64, 64));
        QCOMPARE(cursor.hotSpot(), QPoint(0, 0));
        // The first die covers 0 to 18 in device-independent pixels, 0 to 37 in device pixels; the
        // second overlaps it from 24 on, so the first's right and bottom edges are checked above
        // and left of it.
        auto colour = [&](int x, int y) { return QColor::fromRgba(picture.pixel(x, y)); };
        const QColor black(Qt::black), white(Qt::white), clear(Qt::transparent);
        // Each step checks one pixel along all four sides: 0 and 1 are the left or top outline, 36
        // and 37 the right or bottom one. Pixel 38 must already be transparent, so an outline
        // three pixels wide or a shifted die fails.
        for (int along = 0; along < 24; ++along) {
            for (int across : {0, 1, 36, 37}) {
                QCOMPARE(colour(across, along), black);
                QCOMPARE(colour(along, across), black);
            }
            QCOMPARE(colour(38, along).alpha(), clear.alpha());
            QCOMPARE(colour(along, 38).alpha(), clear.alpha());
        }
        // The first pixel inside the outline, which shows that the outline is not wider than two
        // pixels.
        QCOMPARE(colour(2, 2), white);
        QCOMPARE(colour(35, 35), white);
    }

    void framedPicturesHaveBordersTwoPixelsWideAroundTheWholeFace_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("main window die (picture box)") << "main";
        QTest::newRow("Wak-A-Die die (image)") << "Wak-A-Die";
    }

    void framedPicturesHaveBordersTwoPixelsWideAroundTheWholeFace()
    {
        QFETCH(QString, name);
        QWidget *shown = window(name);
        QVERIFY(shown);
        QWidget *die = nullptr;
        if (shown == view) {
            // No game has been started in this test, so the die is given a face to frame.
            view->Die[2]->setPicture(ui::Pictures::dieFace(6));
            die = view->Die[2];
        } else {
            // The cast is unchecked and holds only because Wak-A-Die is the one other row. A row
            // for another window needs its own branch.
            die = static_cast<ui::WakDiceView *>(shown)->Die[2];
            die->show();
        }
        const QImage drawn = rgb(die->grab().toImage());
        // The die is 510 twips, 34 pixels, so 68 on the screen: a border of 2, the face of 64 and
        // a border of 2.
        QCOMPARE(drawn.size(), QSize(68, 68));
        for (int along = 0; along < 68; ++along)
            for (int across : {0, 1, 66, 67}) {
                QCOMPARE(QColor(drawn.pixel(across, along)), QColor(Qt::black));
                QCOMPARE(QColor(drawn.pixel(along, across)), QColor(Qt::black));
            }
        // Cuts the border away, so what remains must equal the control's picture pixel for pixel,
        // neither clipped by the frame nor scaled to fit it.
        QImage face = drawn.copy(2, 2, 64, 64);
        face.setDevicePixelRatio(Ratio);
        QCOMPARE(face, rgb(pictureOf(die).toImage()));
    }

    void theGrabbedWindowIsTwiceTheSizeWithCrispDieFaces()
    {
        fixture->table.startGame({QStringLiteral("Ann")});
        // The same values as in the shake below, in the same order, since faces[i] is what Die[i]
        // is expected to show.
        const QList<int> faces{6, 5, 4, 3, 2};
        fixture->table.shakeTo({6, 5, 4, 3, 2});
        // The focus ring lies over a focused die's edge; here every face is looked at whole.
        view->EndIt->setFocus();
        const QPixmap grab = view->grab();
        QCOMPARE(grab.devicePixelRatio(), Ratio);
        QCOMPARE(grab.size(), view->size() * 2);
        const QImage image = rgb(grab.toImage());
        for (int i = 0; i < 5; ++i) {
            ui::PictureBox *die = view->Die[i];
            // contentsRect leaves out the frame, so only the 32 x 32 face is cut from the grab, 64
            // x 64 in device pixels.
            const QImage shown = grabbedPart(image, view, die, die->contentsRect());
            QCOMPARE(shown.size(), QSize(64, 64));
            QCOMPARE(coloursOf(shown), (QSet<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255)}));
            QCOMPARE(shown, rgb(ui::Pictures::dieFaceImage(faces[i], Ratio)));
        }
    }

    void textIsDrawnAtTwiceTheResolutionNotScaledUp()
    {
        ui::Label *board = view->Message_Board;
        const QImage sharp = rgb(board->grab().toImage());
        QCOMPARE(sharp.size(), board->size() * 2);
        // The same label drawn at ratio 1 and doubled pixel for pixel: what a scaled window shows.
        QImage plain(board->size(), QImage::Format_RGB32);
        plain.setDevicePixelRatio(1.0);
        // Rendering into an image of ratio 1 makes the label lay out and draw its text with one
        // pixel per unit, which the next step enlarges by repeating pixels.
        board->render(&plain);
        QImage doubled = plain.scaled(board->size() * 2);
        doubled.setDevicePixelRatio(Ratio);
        QVERIFY(sharp != doubled);
        // Plain text and background alone would give two colours, so a third can only come from
        // smoothed edges. An empty label would fail here, though it might pass the comparison
        // above.
        QVERIFY(coloursOf(sharp).size() > 2); // the text is there, smoothed at full resolution
    }
};

int main(int argc, char *argv[])
{
    // Read when the application starts: the whole run is at scale factor 2, whatever the
    // environment says.
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    // Fonts are sized as for 96 dots per inch whatever the screen reports, so text does not change
    // with the machine.
    app.setAttribute(Qt::AA_Use96Dpi, true);
    // Declared after the application, so it is destroyed before it.
    HighDpiTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_highdpi.moc"
