// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

// The focus you can see: every control of every window that takes the keyboard focus shows it with
// an outline at least 2 device pixels wide that contrasts at least 3:1 with the pixels on both sides
// of it, on all four sides of the control. Run at scale 1 and, as tst_focusring_scale2, at scale 2.

#include "windows/MainForm.h"
#include "support/GameTable.h"
#include "support/GuiTest.h"
#include "views/MainFormView.h"
#include "views/controls/FocusRing.h"

#include <QApplication>
#include <QScrollArea>
#include <QTest>
#include <cmath>

using namespace rolla;

namespace {

// Relative luminance of a colour, and the contrast ratio of two, as the web's accessibility
// guidelines define them.
double luminance(QRgb rgb)
{
    auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
}

double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Walking from `start` (just outside the control's edge) by `step`, the first run of at least two
// pixels of one colour that contrasts 3:1 with the pixel before it and the one after it, and that
// the unfocused picture does not have there; its length, 0 when there is none within `reach`.
int outlineAlong(const QImage &focused, const QImage &unfocused, QPoint start, QPoint step, int reach)
{
    auto at = [&](const QImage &image, int i) { return image.pixel(start + i * step); };
    const QRect inside = focused.rect();
    for (int a = 1; a < reach; ++a) {
        if (!inside.contains(start + a * step) || !inside.contains(start + (a - 1) * step))
            return 0;
        int b = a;
        while (b < reach && inside.contains(start + b * step) && at(focused, b) == at(focused, a))
            ++b;
        if (!inside.contains(start + b * step))
            return 0;
        const bool changed = [&] {
            for (int i = a; i < b; ++i)
                if (at(unfocused, i) != at(focused, i))
                    return true;
            return false;
        }();
        if (b - a >= 2 && changed && contrast(at(focused, a), at(focused, a - 1)) >= 3.0
            && contrast(at(focused, a), at(focused, b)) >= 3.0)
            return b - a;
    }
    return 0;
}

QImage rgb(const QImage &image) { return image.convertToFormat(QImage::Format_RGB32); }

} // namespace

class FocusRingTest : public QObject {
    Q_OBJECT

    std::unique_ptr<rolla::testing::GameTable> fixture;

    // Every control of the window that Tab can reach, shown and enabled.
    static QList<QWidget *> focusable(QWidget *window)
    {
        QList<QWidget *> found;
        for (QWidget *w : window->findChildren<QWidget *>())
            if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(window) && w->isEnabled() && w->window() == window
                && !w->focusProxy())
                found << w;
        return found;
    }

private slots:
    void initTestCase() { rolla::testing::prepareApplication(); }

    void init()
    {
        fixture = std::make_unique<rolla::testing::GameTable>();
        QVERIFY(fixture->isReady());
        QVERIFY(fixture->addShippedQuestions());
        fixture->table.startGame({QStringLiteral("Ann"), QStringLiteral("Bob")});
        // A shake enables the list of rows: every control of the table then takes the focus.
        fixture->table.shakeTo({6, 6, 6, 2, 1});
    }

    void cleanup() { fixture.reset(); }

    void everyFocusableControlShowsAnOutlineOnEverySide_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("controls");
        // The table: five dice, Scoring Options, the two boxes over the dice cup, End Turn.
        QTest::newRow("main") << "main" << 9;
        QTest::newRow("roster") << "roster" << 7;
        QTest::newRow("Pop Quiz") << "Pop Quiz" << 3;
        QTest::newRow("About") << "About" << 1;
        // The card and the button that shows the keys; the final standing shows only once the
        // game is over, the keys once asked for.
        QTest::newRow("Score Card") << "Score Card" << 2;
    }

    void everyFocusableControlShowsAnOutlineOnEverySide()
    {
        QFETCH(QString, window);
        QFETCH(int, controls);
        QWidget *shown = fixture->showWindow(window);
        QVERIFY(shown);
        shown->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(shown));
        const QList<QWidget *> all = focusable(shown);
        QCOMPARE(all.size(), controls);
        for (QWidget *control : all) {
            const QByteArray name = control->objectName().toLatin1();
            control->clearFocus();
            QCoreApplication::processEvents();
            const QImage unfocused = rgb(shown->grab().toImage());
            control->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY2(control->hasFocus(), name.constData());
            // Scrolled into view, as Tab scrolls a scroll area to the control it reaches.
            for (QWidget *up = control->parentWidget(); up; up = up->parentWidget())
                if (auto *area = qobject_cast<QScrollArea *>(up))
                    area->ensureWidgetVisible(control);
            QCoreApplication::processEvents();
            const QImage focused = rgb(shown->grab().toImage());
            const qreal ratio = focused.devicePixelRatio();
            // Lists and tables draw the outline around their entries, a combo box one can type
            // into around its text field.
            QWidget *canvas = ui::focusRingCanvas(control);
            const QRect r(canvas->mapTo(shown, QPoint(0, 0)), canvas->size());
            const QRect d(QPoint(int(r.left() * ratio), int(r.top() * ratio)), r.size() * ratio);
            const int reach = int(12 * ratio);
            const QPoint mid = d.center();
            const struct {
                const char *side;
                QPoint start, step;
            } sides[] = {
                {"left", QPoint(d.left() - 1, mid.y()), QPoint(1, 0)},
                {"right", QPoint(d.left() + d.width(), mid.y()), QPoint(-1, 0)},
                {"top", QPoint(mid.x(), d.top() - 1), QPoint(0, 1)},
                {"bottom", QPoint(mid.x(), d.top() + d.height()), QPoint(0, -1)},
            };
            for (const auto &side : sides) {
                const int width = outlineAlong(focused, unfocused, side.start, side.step, reach);
                QVERIFY2(width >= 2,
                         qPrintable(QStringLiteral("%1: no outline on the %2 side")
                                        .arg(QLatin1String(name), QLatin1String(side.side))));
            }
        }
    }

    void theOutlineFollowsTheFocusAndLeavesNothingBehind()
    {
        ui::MainFormView &view = fixture->view;
        view.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&view));
        view.EndIt->setFocus();
        const QImage before = rgb(view.grab().toImage());
        view.Die[2]->setFocus();
        QVERIFY(rgb(view.grab().toImage()) != before);
        view.EndIt->setFocus();
        QCOMPARE(rgb(view.grab().toImage()), before);
    }
};

QTEST_MAIN(FocusRingTest)
#include "tst_focusring.moc"
