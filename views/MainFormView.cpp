// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#include "views/MainFormView.h"

#include "views/Fonts.h"
#include "views/KeyMap.h"
#include "views/Pictures.h"
#include "views/Twips.h"
#include "views/controls/FocusRing.h"
#include "views/controls/FrameKeeper.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QLayout>
#include <QMenuBar>
#include <QShortcut>

namespace rolla::ui {

namespace {
const QColor TableGreen(0, 128, 0);
const QColor Blue(0, 0, 255);

struct Rect {
    int left, top, width, height;
};

// The dice row: each Hold label just above its die.
constexpr std::array<Rect, 5> DieRects = {{
    {210, 1500, 510, 510},
    {780, 1500, 510, 510},
    {1350, 1500, 510, 510},
    {1920, 1500, 510, 510},
    {2490, 1500, 510, 510},
}};
constexpr std::array<Rect, 5> HoldRects = {{
    {195, 1170, 465, 195},
    {780, 1155, 480, 225},
    {1350, 1155, 480, 195},
    {1935, 1140, 480, 210},
    {2490, 1140, 465, 210},
}};

void place(QWidget *control, const Rect &r) { ui::place(control, r.left, r.top, r.width, r.height); }

Label *blueOnWhite(QWidget *parent, const QString &text)
{
    auto *label = new Label(parent);
    label->setCaption(text);
    label->setColours(Qt::white, Blue);
    label->setFont(smallBoldFont());
    return label;
}

template <class L = Label>
L *whiteOnBlack(QWidget *parent, const QString &text)
{
    auto *label = new L(parent);
    label->setCaption(text);
    label->setColours(Qt::black, Qt::white);
    label->setFont(bigFont());
    label->setSunken();
    return label;
}
} // namespace

const QString &dieDescription(int value, bool held)
{
    // Built once: a shake asks for a text at every face it draws.
    static const std::array<QString, 14> texts = [] {
        std::array<QString, 14> all;
        for (int v = 0; v <= 6; ++v) {
            const QString face = v == 0 ? QStringLiteral("Not shaken yet") : QStringLiteral("Shows %1").arg(v);
            all[std::size_t(2 * v)] = face;
            all[std::size_t(2 * v + 1)] = face + QStringLiteral(", held");
        }
        return all;
    }();
    const int face = value >= 1 && value <= 6 ? value : 0;
    return texts[std::size_t(2 * face + (held ? 1 : 0))];
}

MainFormView::MainFormView(QWidget *parent) : QMainWindow(parent)
{
    installFocusRing();
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Rolla"));
    setWindowIcon(Pictures::mainIcon());
    // Fixed frame with system menu and close box, no minimise or maximise box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    buildMenus();
    buildControls();
}

void MainFormView::buildControls()
{
    // The client area has the fixed size; the menu bar's height depends on its font, so the outer
    // window follows from both.
    client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setAccessibleName(QStringLiteral("Game table"));
    client->setFixedSize(twipsSize(ClientWidth, ClientHeight));
    client->setFont(defaultFont());
    setGround(client, TableGreen);
    setCentralWidget(client);
    FrameKeeper::keepLaidOut(this);

    IntroTimer = new Timer(5000, this);

    EndIt = new Button(QStringLiteral("E&nd Turn"), client);
    EndIt->setObjectName(QStringLiteral("EndIt"));
    ui::place(EndIt, 7080, 2160, 1935, 495);

    // The shaker is created before the masking boxes so that they lie above it and take the clicks
    // on its plain green margins.
    Shaker = new Image(client);
    Shaker->setObjectName(QStringLiteral("Shaker"));
    ui::place(Shaker, 3120, 1080, 3540, 4650);
    Shaker->setAccessibleName(QStringLiteral("Dice cup"));
    Shaker->setAccessibleDescription(QStringLiteral("Click it, or press Ctrl+R, to shake the dice"));
    Shaker->setPressable(true);
    Shaker->setPicture(Pictures::shaker());
    Shaker->setCursor(Pictures::diceCursor());

    Picture2 = new PictureBox(client);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    ui::place(Picture2, 3120, 1920, 735, 3735);
    Picture2->setAccessibleName(QStringLiteral("Table left of the dice cup"));
    Picture1 = new PictureBox(client);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    ui::place(Picture1, 3000, 960, 3615, 855);
    Picture1->setAccessibleName(QStringLiteral("Table above the dice cup"));
    for (PictureBox *mask : {Picture1, Picture2}) {
        setGround(mask, TableGreen);
        mask->setFlatBorder(false);
        mask->raise();
    }

    Scoring = new DropDownList(client);
    Scoring->setObjectName(QStringLiteral("Scoring"));
    ui::place(Scoring, 6960, 1650, 2115, 315);
    Scoring->setAccessibleName(QStringLiteral("Scoring Options"));
    {
        QPalette palette = Scoring->palette();
        palette.setColor(QPalette::Base, Qt::white);
        palette.setColor(QPalette::Button, Qt::white);
        Scoring->setPalette(palette);
        // The open list is white as well, like the closed control: its entries and the frame
        // around them, which takes the window colour.
        palette.setColor(QPalette::Window, Qt::white);
        Scoring->setListPalette(palette);
    }
    Scoring->setEnabled(false);

    for (int i = 0; i < 5; ++i) {
        Die[i] = new DieBox(client);
        Die[i]->setObjectName(QStringLiteral("Die%1").arg(i));
        place(Die[i], DieRects[i]);
        Die[i]->setAccessibleName(QStringLiteral("Die %1").arg(i + 1));
        Die[i]->setAccessibleDescription(dieDescription(0, false));
        Die[i]->setFlatBorder(true);
        QPalette palette = Die[i]->palette();
        palette.setColor(QPalette::Window, palette.color(QPalette::Base));
        Die[i]->setPalette(palette);
        Die[i]->setAutoFillBackground(true);
    }

    Rolls = blueOnWhite(client, QStringLiteral("Rolls Left: Start a new game"));
    Rolls->setObjectName(QStringLiteral("Rolls"));
    Rolls->setWordWrap(true);
    ui::place(Rolls, 1440, 3240, 1350, 375);

    Label1 = blueOnWhite(client, QStringLiteral("Scoring Options:"));
    Label1->setObjectName(QStringLiteral("Label1"));
    ui::place(Label1, 6975, 1350, 2100, 210);
    Label1->setBuddy(Scoring);

    ScrBoard = whiteOnBlack(client, QStringLiteral("Rolla"));
    ScrBoard->setObjectName(QStringLiteral("ScrBoard"));
    // Its name is its text, the title or the total of the player whose turn it is.
    ScrBoard->setAccessibleDescription(QStringLiteral("Score board"));
    ui::place(ScrBoard, 3000, 120, 3735, 495);

    // It reaches past the right and bottom edges, so those borders are cut off.
    auto *board = whiteOnBlack<StatusBoard>(client, QStringLiteral("Rolla: A game made and tested by zorbix."));
    Message_Board = board;
    Message_Board->setObjectName(QStringLiteral("Message_Board"));
    Message_Board->setAccessibleDescription(QStringLiteral("Message board"));
    ui::place(Message_Board, 0, 5880, 9255, 525);
    Voice = new Announcer(board);

    for (int i = 0; i < 5; ++i) {
        Hold[i] = blueOnWhite(client, QStringLiteral("Hold"));
        Hold[i]->setObjectName(QStringLiteral("Hold%1").arg(i));
        Hold[i]->setAccessibleName(QStringLiteral("Die %1 held").arg(i + 1));
        place(Hold[i], HoldRects[i]);
        Hold[i]->hide();
    }

    QWidget *order[] = {Die[0], Die[1], Die[2], Die[3], Die[4], Scoring, Picture1, Picture2, EndIt};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    // The focus starts on the first control of the tab order, not on the last one made.
    Die[0]->setFocus();

    // Keys chosen so that none takes a key the window already uses: the access keys are Alt+G,
    // Alt+I and Alt+N, the dice take Space and Enter, the list takes letters and arrows.
    // They work in the score card too (an application's shortcut is never taken from under a
    // modal window, so the roster and the bonus rounds keep their own keys).
    ShakeKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_R), this);
    ShakeKey->setContext(Qt::ApplicationShortcut);
    for (int i = 0; i < 5; ++i) {
        const auto digit = Qt::Key(Qt::Key_1 + i);
        HoldKey[i] = new QShortcut(this);
        HoldKey[i]->setKeys({QKeySequence(digit), QKeySequence(Qt::KeypadModifier | digit)});
        HoldKey[i]->setContext(Qt::ApplicationShortcut);
    }

    IntroTimer->setEnabled(true);
}

void MainFormView::buildMenus()
{
    // The ampersands give the access keys; Play Again and the Info menu's entries above About... have
    // shortcut keys too.
    menuBar()->setAccessibleName(QStringLiteral("Menu bar"));
    mnuGame = menuBar()->addMenu(QStringLiteral("&Game"));
    mnuGame->setObjectName(QStringLiteral("mnuGame"));
    mnuGame->setAccessibleName(QStringLiteral("Game"));
    auto entry = [](QMenu *menu, const QString &caption, const char *name) {
        QAction *action = menu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        // Keep every entry where it is on macOS too, instead of moving it to the application menu.
        action->setMenuRole(QAction::NoRole);
        return new MenuEntry(action);
    };
    mnuNew = entry(mnuGame, QStringLiteral("&New"), "mnuNew");
    mnuStop = entry(mnuGame, QStringLiteral("&Stop"), "mnuStop");
    // A new game with the players of the last one, offered once a game is over.
    mnuAgain = entry(mnuGame, QStringLiteral("Play &Again"), "mnuAgain");
    mnuAgain->action()->setShortcut(QKeySequence(Qt::Key_F5));
    mnuAgain->action()->setShortcutContext(Qt::ApplicationShortcut);
    mnuAgain->action()->setEnabled(false);
    mnuGame->addSeparator()->setObjectName(QStringLiteral("Seperator"));
    mnuExit = entry(mnuGame, QStringLiteral("E&xit"), "mnuExit");
    mnuGame->addSeparator()->setObjectName(QStringLiteral("mnuSep3"));
    mnuSound = entry(mnuGame, QStringLiteral("S&ound On/Off"), "mnuSound");
    mnuSound->action()->setCheckable(true);
    mnuSound->setChecked(true);
    Info = menuBar()->addMenu(QStringLiteral("&Info"));
    Info->setObjectName(QStringLiteral("Info"));
    Info->setAccessibleName(QStringLiteral("Info"));
    mnuScoreCard = entry(Info, QStringLiteral("&Score Card"), "mnuScoreCard");
    mnuScoreCard->action()->setShortcut(QKeySequence(Qt::Key_F2));
    mnuScoreCard->action()->setShortcutContext(Qt::ApplicationShortcut);
    mnuBestTotals = entry(Info, QStringLiteral("&Best Totals"), "mnuBestTotals");
    mnuBestTotals->action()->setShortcut(QKeySequence(Qt::Key_F3));
    mnuBestTotals->action()->setShortcutContext(Qt::ApplicationShortcut);
    mnuCoach = entry(Info, QStringLiteral("&Coach"), "mnuCoach");
    mnuCoach->action()->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    mnuCoach->action()->setShortcutContext(Qt::ApplicationShortcut);
    mnuHowToPlay = entry(Info, QStringLiteral("&How to Play"), "mnuHowToPlay");
    mnuHowToPlay->action()->setShortcut(QKeySequence(Qt::Key_F1));
    mnuHowToPlay->action()->setShortcutContext(Qt::ApplicationShortcut);
    About = entry(Info, QStringLiteral("&About..."), "About");
}

QList<KeyHelp> MainFormView::keys() const
{
    // From the one key map: the keys of the table and of the card itself (the README lists the
    // other windows' keys too).
    QList<KeyHelp> rows;
    for (const KeyMapEntry &entry : keyMap())
        if (CardKeyWindows().contains(entry.window))
            rows << KeyHelp{entry.keys,
                            entry.window == KeyWindows().front() ? entry.does
                                                                 : entry.window + QStringLiteral(": ") + entry.does};
    return rows;
}

void MainFormView::closeEvent(QCloseEvent *event)
{
    std::int16_t cancel = 0;
    if (onUnload)
        onUnload(cancel);
    if (cancel != 0)
        event->ignore();
    else
        event->accept();
}

} // namespace rolla::ui
