// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#include "views/WhosPlayingView.h"

#include "views/Pictures.h"
#include "views/controls/Controls.h"
#include "views/controls/Lists.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>

namespace rolla::ui {

namespace {

Button *makeButton(QWidget *parent, const QString &caption, const char *name)
{
    auto *button = new Button(caption, parent);
    button->setObjectName(QLatin1String(name));
    // Enter clicks only the button that has the focus: none may become the dialog's default.
    button->setAutoDefault(false);
    return button;
}

// Draws an entry of the two lists from at most its first ShownLength characters, so a name of
// millions of characters (a hand-made player file) is measured, laid out and elided as quickly as a
// short one. The entries themselves stay whole: only the picture of the list is cut.
class NameDelegate final : public QStyledItemDelegate {
public:
    static constexpr qsizetype ShownLength = 1000;

    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant &value, const QLocale &locale) const override
    {
        const QString text = value.toString();
        if (text.size() <= ShownLength)
            return QStyledItemDelegate::displayText(value, locale);
        return text.left(ShownLength) + QChar(0x2026);
    }
};

} // namespace

WhosPlayingView::WhosPlayingView(QWidget *parent)
    : Form(parent, Frame::Sizable, QStringLiteral("Rolla: Who's gonna play?"), 5460, 2955)
{
    setObjectName(QStringLiteral("frmWhosPlaying"));
    setWindowIcon(Pictures::playerIcon());
    buildControls();
}

void WhosPlayingView::buildControls()
{
    AvailablePlayers = new ComboBox(this);
    AvailablePlayers->setObjectName(QStringLiteral("AvailablePlayers"));
    place(AvailablePlayers, 120, 240, 2535, 315);
    AvailablePlayers->setText(QStringLiteral("Available Players"));
    // Assistive tools read the field's text as the name; this one stands in when it is empty.
    AvailablePlayers->setAccessibleName(QStringLiteral("Player name"));
    AvailablePlayers->lineEdit()->setAccessibleName(QStringLiteral("Player name"));
    AvailablePlayers->setAccessibleDescription(QStringLiteral("Type a new player's name, or pick a remembered player"));
    // The box keeps its place and size whatever its entries hold, so it never measures them.
    AvailablePlayers->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    AvailablePlayers->setItemDelegate(new NameDelegate(AvailablePlayers));

    AddPlayer = makeButton(this, QStringLiteral("&Add to game"), "AddPlayer");
    place(AddPlayer, 2880, 120, 2535, 375);
    AddNewPlayer = makeButton(this, QStringLiteral("Add &Player"), "AddNewPlayer");
    place(AddNewPlayer, 2880, 480, 2535, 375);
    DelPlayer = makeButton(this, QStringLiteral("&Delete Player"), "DelPlayer");
    place(DelPlayer, 2880, 960, 2535, 375);

    Label2 = new Label(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setCaption(QStringLiteral("Player List:"));
    place(Label2, 360, 720, 1935, 255);

    CurrentPlayers = new ListBox(this);
    CurrentPlayers->setObjectName(QStringLiteral("CurrentPlayers"));
    place(CurrentPlayers, 120, 960, 2535, 1425);
    CurrentPlayers->setAccessibleName(QStringLiteral("Players in this game"));
    CurrentPlayers->setItemDelegate(new NameDelegate(CurrentPlayers));
    Label2->setBuddy(CurrentPlayers);

    Image1 = new Image(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    place(Image1, 2760, 1560, 480, 480);
    Image1->setAccessibleName(QStringLiteral("Arrow pointing at the player list"));
    Image1->setPicture(Pictures::svg(QStringLiteral("arrow"), QSize(32, 32)));

    Label1 = new Label(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setCaption(QStringLiteral("These people are playing."));
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setWordWrap(false);
    place(Label1, 3360, 1680, 1830, 195);
    Label1->adjustSize();

    Cancel = makeButton(this, QStringLiteral("&Oh, sorry, we don't want to start a new game after all..."), "Cancel");
    place(Cancel, 3240, 2400, 2175, 495);
    setCancelButton(Cancel);

    Accept = makeButton(this, QStringLiteral("Accecpt Player &List"), "Accept");
    place(Accept, 240, 2520, 2175, 375);

    setTabOrder(AvailablePlayers, AddPlayer);
    setTabOrder(AddPlayer, AddNewPlayer);
    setTabOrder(AddNewPlayer, DelPlayer);
    setTabOrder(DelPlayer, CurrentPlayers);
    setTabOrder(CurrentPlayers, Cancel);
    setTabOrder(Cancel, Accept);
    AvailablePlayers->setFocus();

    Voice = new Announcer(this);
    // Whenever the field takes the focus, its text is selected, so a name typed replaces it.
    // (The box is its field's focus proxy: it is the one that takes the focus.)
    AvailablePlayers->installEventFilter(this);
    // Moving in the seated list says the player moved to and where in the list it is.
    connect(CurrentPlayers, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && CurrentPlayers->hasFocus() && !CurrentPlayers->isRemoving())
            Voice->say(QStringLiteral("%1, %2 of %3")
                           .arg(CurrentPlayers->List(row))
                           .arg(row + 1)
                           .arg(CurrentPlayers->ListCount()));
    });
}

bool WhosPlayingView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == AvailablePlayers && event->type() == QEvent::FocusIn) {
        // After the focus event's own handling, which a click would follow by placing the cursor.
        QLineEdit *field = AvailablePlayers->lineEdit();
        QMetaObject::invokeMethod(
            field, [field] { field->selectAll(); }, Qt::QueuedConnection);
    }
    return Form::eventFilter(watched, event);
}

void WhosPlayingView::Form_Unload()
{
    if (onUnload)
        onUnload();
}

void WhosPlayingView::focusNameField()
{
    AvailablePlayers->setFocus(Qt::OtherFocusReason);
    AvailablePlayers->lineEdit()->selectAll();
}

} // namespace rolla::ui
