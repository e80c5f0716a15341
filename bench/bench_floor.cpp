// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

// The floor the game is measured against: the plainest Qt Widgets window like the game table. A main
// window with the same menus over a 614 x 425 client, the same number and kinds of widgets at the
// same places, with the same colours and fonts, and nothing else: no pictures, icon, cursor, timer,
// sound or game logic. It links Qt Widgets only.
//
//   QT_QPA_PLATFORM=offscreen build-bench/bench/bench_floor [--t0=NS] [--idle=S]

#include "Probe.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>

namespace {

// Twips to pixels at 96 dpi, halves rounded up, as the game lays out its window.
constexpr int px(int twips) { return (twips + 7) / 15; }

void place(QWidget *w, int left, int top, int width, int height)
{
    w->setGeometry(px(left), px(top), px(width), px(height));
}

void fill(QWidget *w, const QColor &ground, const QColor &text = Qt::black)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, ground);
    p.setColor(QPalette::WindowText, text);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

QFont designFont(int pixels, QFont::Weight weight)
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

QLabel *label(QWidget *parent, const QString &text, bool big)
{
    auto *l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignCenter);
    l->setTextFormat(Qt::PlainText);
    if (big) {
        fill(l, Qt::black, Qt::white);
        l->setFont(designFont(24, QFont::Normal));
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    } else {
        fill(l, Qt::white, Qt::blue);
        l->setFont(designFont(11, QFont::Bold));
    }
    return l;
}

void buildWindow(QMainWindow &window)
{
    window.setWindowTitle(QStringLiteral("Floor"));
    window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint);
    QMenu *game = window.menuBar()->addMenu(QStringLiteral("&Game"));
    game->addAction(QStringLiteral("&New"));
    game->addAction(QStringLiteral("&Stop"));
    game->addSeparator();
    game->addAction(QStringLiteral("E&xit"));
    game->addSeparator();
    QAction *sound = game->addAction(QStringLiteral("S&ound On/Off"));
    sound->setCheckable(true);
    sound->setChecked(true);
    window.menuBar()->addMenu(QStringLiteral("&Info"))->addAction(QStringLiteral("&About..."));

    auto *client = new QWidget(&window);
    client->setFixedSize(614, 425);
    // Like the game's table, the plain controls (button, list) use the design face at 8 points.
    client->setFont(designFont(11, QFont::Normal));
    fill(client, QColor(0, 128, 0));
    window.setCentralWidget(client);
    window.layout()->setSizeConstraint(QLayout::SetFixedSize);

    place(new QPushButton(QStringLiteral("E&nd Turn"), client), 7080, 2160, 1935, 495);
    place(new QWidget(client), 3120, 1080, 3540, 4650); // where the shaker is
    for (const QRect &r : {QRect(3120, 1920, 735, 3735), QRect(3000, 960, 3615, 855)}) {
        auto *mask = new QFrame(client);
        fill(mask, QColor(0, 128, 0));
        place(mask, r.x(), r.y(), r.width(), r.height());
    }
    auto *list = new QComboBox(client);
    place(list, 6960, 1650, 2115, 315);
    list->setEnabled(false);
    for (int i = 0; i < 5; ++i) {
        auto *die = new QFrame(client);
        die->setFrameStyle(QFrame::Box | QFrame::Plain);
        fill(die, Qt::white);
        place(die, 210 + 570 * i, 1500, 510, 510);
    }
    QLabel *rolls = label(client, QStringLiteral("Rolls Left: Start a new game"), false);
    rolls->setWordWrap(true);
    place(rolls, 1440, 3240, 1350, 375);
    place(label(client, QStringLiteral("Scoring Options:"), false), 6975, 1350, 2100, 210);
    place(label(client, QStringLiteral("Rolla"), true), 3000, 120, 3735, 495);
    place(label(client, QStringLiteral("Rolla: A game made and tested by zorbix."), true), 0, 5880, 9255, 525);
    for (const QRect &r : {QRect(195, 1170, 465, 195), QRect(780, 1155, 480, 225), QRect(1350, 1155, 480, 195),
                           QRect(1935, 1140, 480, 210), QRect(2490, 1140, 465, 210)}) {
        QLabel *hold = label(client, QStringLiteral("Hold"), false);
        place(hold, r.x(), r.y(), r.width(), r.height());
        hold->hide();
    }
}

} // namespace

int main(int argc, char *argv[])
{
    const bench::Options options = bench::parseOptions(argc, argv);
    const double start = bench::processStart(options);
    QApplication app(argc, argv);
    // The same face mapping the game installs, so the labels lay out text in the same font.
    QFont::insertSubstitutions(
        QStringLiteral("MS Sans Serif"),
        {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), QStringLiteral("Helvetica")});
    QMainWindow window;
    buildWindow(window);
    bench::print("widgets", double(window.findChildren<QWidget *>().size()));
    bench::FirstPaint probe(&window, start, options, [&] {
        if (options.idleSeconds > 0)
            bench::measureIdle(options.idleSeconds);
        QCoreApplication::exit(0); // as bench_game ends, without closing the window
    });
    window.show();
    return app.exec();
}
