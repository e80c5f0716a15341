/*
 * Keeps two lists of names: the known players, loaded from the player file into a combo box, and
 * the players of the coming game, held in a list box. Construction builds the controls and then
 * fills the combo from the store. The add and delete handlers change only the widgets, so those
 * widgets are the working copy until a save reads the combo back. Accepting saves the known names
 * and, when the game list has entries, writes fresh player records, the player count and the
 * game-on flag into the shared game state. Cancelling hides the form without saving, and unloading
 * it saves.
 */
#include "roster/frmWhosPlaying.h"

#include "app/GameState.h"
#include "app/Platform.h"
#include "ui/Pictures.h"
#include "ui/controls/Controls.h"
#include "ui/controls/Lists.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QStyledItemDelegate>

namespace rolla {

namespace {

// The code that the list's KeyDown signal reports for Delete, a Windows virtual-key value.
// Qt::Key_Delete is a far larger number that would not survive the handler's 16-bit KeyCode.
constexpr int DeleteKey = 46;

// The button belongs to the Qt parent passed in, so nobody deletes it by hand. The object name is
// the member's name, as for the other controls.
ui::Button *makeButton(QWidget *parent, const QString &caption, const char *name)
{
    auto *button = new ui::Button(caption, parent);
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
    // The limit is inclusive: a name of 1000 characters goes to the base class unchanged, while
    // one of 1001 comes back as its first 1000 plus an ellipsis. Only the returned text is cut, so
    // List() and the saved file still see the full name.
    QString displayText(const QVariant &value, const QLocale &locale) const override
    {
        const QString text = value.toString();
        if (text.size() <= ShownLength)
            return QStyledItemDelegate::displayText(value, locale);
        return text.left(ShownLength) + QChar(0x2026);
    }
};

} // namespace

QString playerFileNotSavedMessage()
{
    return QStringLiteral("Uh-oh! Rolla couldn't write the player list to Rolla.DAT. Is the disk full, "
                          "or is the folder read-only? The old list is still in there, safe and sound, "
                          "but your changes didn't make it.");
}

// buildControls must run before Form_Load, which adds names to the combo box and may show the
// message about too many players while the form is still being constructed. The platform is kept
// by reference and has to outlive the form.
frmWhosPlaying::frmWhosPlaying(const Platform &platform, QWidget *parent)
    : ui::Form(parent, Frame::Sizable, QStringLiteral("Rolla: Who's gonna play?"), 5460, 2955),
      m_platform(platform)
{
    setObjectName(QStringLiteral("frmWhosPlaying"));
    setWindowIcon(ui::Pictures::playerIcon());
    buildControls();
    Form_Load();
}

void frmWhosPlaying::buildControls()
{
    AvailablePlayers = new ui::ComboBox(this);
    AvailablePlayers->setObjectName(QStringLiteral("AvailablePlayers"));
    ui::place(AvailablePlayers, 120, 240, 2535, 315);
    AvailablePlayers->setText(QStringLiteral("Available Players"));
    // Assistive tools read the field's text as the name; this one stands in when it is empty.
    AvailablePlayers->setAccessibleName(QStringLiteral("Player name"));
    AvailablePlayers->lineEdit()->setAccessibleName(QStringLiteral("Player name"));
    AvailablePlayers->setAccessibleDescription(
        QStringLiteral("Type a new player's name, or pick a remembered player"));
    // The box keeps its place and size whatever its entries hold, so it never measures them.
    AvailablePlayers->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Qt views do not take ownership of a delegate, so the combo box is made its parent and
    // deletes it. The game list below gets a delegate of its own in the same way.
    AvailablePlayers->setItemDelegate(new NameDelegate(AvailablePlayers));

    AddPlayer = makeButton(this, QStringLiteral("&Add to game"), "AddPlayer");
    ui::place(AddPlayer, 2880, 120, 2535, 375);
    AddNewPlayer = makeButton(this, QStringLiteral("Add &Player"), "AddNewPlayer");
    ui::place(AddNewPlayer, 2880, 480, 2535, 375);
    DelPlayer = makeButton(this, QStringLiteral("&Delete Player"), "DelPlayer");
    ui::place(DelPlayer, 2880, 960, 2535, 375);

    Label2 = new ui::Label(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setCaption(QStringLiteral("Player List:"));
    ui::place(Label2, 360, 720, 1935, 255);

    CurrentPlayers = new ui::ListBox(this);
    CurrentPlayers->setObjectName(QStringLiteral("CurrentPlayers"));
    ui::place(CurrentPlayers, 120, 960, 2535, 1425);
    CurrentPlayers->setAccessibleName(QStringLiteral("Players in this game"));
    CurrentPlayers->setItemDelegate(new NameDelegate(CurrentPlayers));

    Image1 = new ui::Image(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    ui::place(Image1, 2760, 1560, 480, 480);
    Image1->setAccessibleName(QStringLiteral("Arrow pointing at the player list"));
    Image1->setPicture(ui::Pictures::svg(QStringLiteral("arrow"), QSize(32, 32)));

    Label1 = new ui::Label(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setCaption(QStringLiteral("These people are playing."));
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setWordWrap(false);
    ui::place(Label1, 3360, 1680, 1830, 195);
    Label1->adjustSize();

    Cancel = makeButton(this, QStringLiteral("&Oh, sorry, we don't want to start a new game after all..."),
                        "Cancel");
    ui::place(Cancel, 3240, 2400, 2175, 495);
    setCancelButton(Cancel);

    Accept = makeButton(this, QStringLiteral("Accecpt Player &List"), "Accept");
    ui::place(Accept, 240, 2520, 2175, 375);

    // Each call puts its second widget directly after its first, so the pairs form a chain and
    // have to be kept in this sequence. A new control needs both of its neighbours' pairs changed.
    setTabOrder(AvailablePlayers, AddPlayer);
    setTabOrder(AddPlayer, AddNewPlayer);
    setTabOrder(AddNewPlayer, DelPlayer);
    setTabOrder(DelPlayer, CurrentPlayers);
    setTabOrder(CurrentPlayers, Cancel);
    setTabOrder(Cancel, Accept);
    AvailablePlayers->setFocus();

    connect(AddNewPlayer, &ui::Button::Click, this, &frmWhosPlaying::AddNewPlayer_Click);
    connect(AddPlayer, &ui::Button::Click, this, &frmWhosPlaying::AddPlayer_Click);
    connect(DelPlayer, &ui::Button::Click, this, &frmWhosPlaying::DelPlayer_Click);
    connect(Accept, &ui::Button::Click, this, &frmWhosPlaying::Accept_Click);
    connect(Cancel, &ui::Button::Click, this, &frmWhosPlaying::Cancel_Click);
    // The signal carries plain ints, while the handler takes 16-bit values, hence the lambda. It
    // is connected to the game list alone, so Delete pressed in the combo's text field does not
    // remove a player.
    connect(CurrentPlayers, &ui::ListBox::KeyDown, this, [this](int KeyCode, int Shift) {
        CurrentPlayers_KeyDown(std::int16_t(KeyCode), std::int16_t(Shift));
    });
}

// The known players in the combo box are left alone.
void frmWhosPlaying::clearCurrentPlayers()
{
    CurrentPlayers->Clear();
}

void frmWhosPlaying::Form_Load()
{
    centreOnScreen();
    LoadPlayerFile();
}

// Names are appended without clearing the combo first, so a second call would list them all twice.
// They are in place before the message appears, and an empty line in the file becomes an empty
// entry here, which the store leaves out at the next save.
void frmWhosPlaying::LoadPlayerFile()
{
    const PlayerStore::Loaded loaded = m_store.LoadPlayerFile();
    for (const QString &name : loaded.names)
        AvailablePlayers->AddItem(name);
    if (loaded.tooMany)
        m_platform.messages.show(
            QStringLiteral("Rolla has found more than 100 (100?!?!?) players in your datafile! Whoa! If we "
                           "were to keep loading, a system hang would occur. Rolla will load the first "
                           "100 entries."),
            QStringLiteral("Hey!"), MsgBoxFlags::Exclamation);
}

// The combo box is read afresh on each save, in its display order. A failure is reported but not
// returned, so the callers carry on either way and the names stay in the combo for a later save.
void frmWhosPlaying::SavePlayerFile()
{
    QStringList names;
    names.reserve(AvailablePlayers->ListCount());
    for (int i = 0; i < AvailablePlayers->ListCount(); ++i)
        names.append(AvailablePlayers->List(i));
    if (!m_store.SavePlayerFile(names))
        m_platform.messages.show(playerFileNotSavedMessage(), QStringLiteral("Rolla"),
                                 MsgBoxFlags::Exclamation);
}

// The comparison is exact: "Ann" and "ann" are two players, and spaces at the ends count too. An
// empty field or a name already listed changes nothing. The new name reaches the disk at the next
// save.
void frmWhosPlaying::AddNewPlayer_Click()
{
    const QString name = AvailablePlayers->Text();
    if (name.isEmpty())
        return;
    for (int i = 0; i < AvailablePlayers->ListCount(); ++i)
        if (AvailablePlayers->List(i) == name)
            return;
    AvailablePlayers->AddItem(name);
}

// The name comes from the text field, not from the chosen entry, so someone can join this game
// without being among the known players. Duplicates are tested against the game list only.
void frmWhosPlaying::AddPlayer_Click()
{
    const QString name = AvailablePlayers->Text();
    if (name.isEmpty())
        return;
    for (int i = 0; i < CurrentPlayers->ListCount(); ++i)
        if (CurrentPlayers->List(i) == name)
            return;
    CurrentPlayers->AddItem(name);
}

// A negative index means no entry is chosen, and nothing is removed. A player already in the game
// list stays there after being forgotten here.
void frmWhosPlaying::DelPlayer_Click()
{
    const int chosen = AvailablePlayers->ListIndex();
    if (chosen >= 0)
        AvailablePlayers->RemoveItem(chosen);
}

void frmWhosPlaying::CurrentPlayers_KeyDown(std::int16_t KeyCode, std::int16_t Shift)
{
    Q_UNUSED(Shift); // Delete removes with Shift, Ctrl or Alt held as well
    if (KeyCode != DeleteKey || CurrentPlayers->ListCount() == 0)
        return;
    const int selected = CurrentPlayers->ListIndex();
    if (selected >= 0)
        CurrentPlayers->RemoveItem(selected);
}

// An empty game list still saves the known players, but returns before the game state is touched,
// so a game in progress keeps its records.
void frmWhosPlaying::Accept_Click()
{
    const int n = CurrentPlayers->ListCount();
    if (n == 0) {
        SavePlayerFile();
        hide();
        return;
    }
    GameState &g = game();
    // One more record than players: the blank one after the last takes no part in the game.
    g.Players.assign(std::size_t(n) + 1, PlayerRecord{});
    SavePlayerFile();
    g.NumPlayers = std::int16_t(n);
    g.GameOn = 1;
    // setName cuts or pads each name to the record's fixed width, so the record may differ from
    // the text shown in the list. Record i belongs to list row i, which makes the list order the
    // playing order.
    for (int i = 0; i < n; ++i)
        g.Players[std::size_t(i)].setName(CurrentPlayers->List(i).toStdU16String());
    hideAccepted();
}

// Nothing is saved or undone here: names added or deleted stay changed in the combo box and are
// written by a later accept or unload. The parent's window is raised because hiding a dialog can
// leave it behind other windows.
void frmWhosPlaying::Cancel_Click()
{
    hide();
    if (QWidget *main = parentWidget()) {
        main->window()->raise();
        main->window()->activateWindow();
    }
}

// Catches changes to the known players that were not followed by an accept.
void frmWhosPlaying::Form_Unload()
{
    SavePlayerFile();
}

} // namespace rolla
