#include "windows/frmWhosPlaying.h"

#include "rules/GameState.h"
#include "platform/Platform.h"
#include "views/WhosPlayingView.h"
#include "views/controls/Controls.h"
#include "views/controls/Lists.h"

namespace rolla {

namespace {
constexpr int DeleteKey = 46;
} // namespace

QString playerFileNotSavedMessage(const SaveOutcome &outcome)
{
    QString what;
    switch (outcome.problem) {
    case SaveProblem::NoSpace:
        what = QStringLiteral("The disk is full to the brim. Make some room and accept the list again.");
        break;
    case SaveProblem::NoPermission:
        what = QStringLiteral("Rolla isn't allowed to write there: the file or its folder is read-only for you.");
        break;
    case SaveProblem::FolderInPlace:
        what = QStringLiteral("There's a folder called Rolla.DAT sitting where the file should be.");
        break;
    case SaveProblem::NotAFile:
        what = QStringLiteral("Something called Rolla.DAT is sitting where the file should be, and it isn't a file.");
        break;
    case SaveProblem::None:
    case SaveProblem::Other:
        what = QStringLiteral("The system said: \"%1\".").arg(outcome.systemText);
        break;
    }
    const QString old = outcome.oldFileKept
        ? QStringLiteral("The old list is still in there, safe and sound, but your changes didn't make it.")
        : QStringLiteral("Worse, the old list in there may be cut short, and your changes didn't make it.");
    return QStringLiteral("Uh-oh! Rolla couldn't write the player list to Rolla.DAT. %1 %2").arg(what, old);
}

frmWhosPlaying::frmWhosPlaying(const Platform &platform, GameState &state, QWidget *parent)
    : m_platform(platform), m_state(state), m_view(new ui::WhosPlayingView(parent))
{
    connectEvents();
    Form_Load();
}

bool frmWhosPlaying::showModal()
{
    // Every showing starts with the focus in the name field and its text selected, so a name can
    // be typed at once; otherwise the keys would go to the button pressed last time.
    m_view->focusNameField();
    return m_view->showModal();
}

frmWhosPlaying::~frmWhosPlaying()
{
    delete m_view.data();
}

bool frmWhosPlaying::isUnloaded() const
{
    // The view of an unloaded window deletes itself once its showing has ended.
    return !m_view || m_view->isUnloaded();
}

void frmWhosPlaying::connectEvents()
{
    ui::WhosPlayingView &v = *m_view;
    connect(v.AddNewPlayer, &ui::Button::Click, this, &frmWhosPlaying::AddNewPlayer_Click);
    connect(v.AddPlayer, &ui::Button::Click, this, &frmWhosPlaying::AddPlayer_Click);
    connect(v.DelPlayer, &ui::Button::Click, this, &frmWhosPlaying::DelPlayer_Click);
    connect(v.Accept, &ui::Button::Click, this, &frmWhosPlaying::Accept_Click);
    connect(v.Cancel, &ui::Button::Click, this, &frmWhosPlaying::Cancel_Click);
    connect(v.CurrentPlayers, &ui::ListBox::KeyDown, this, [this](int KeyCode, int Shift) {
        CurrentPlayers_KeyDown(std::int16_t(KeyCode), std::int16_t(Shift));
    });
    v.onUnload = [this] { Form_Unload(); };
}

void frmWhosPlaying::clearCurrentPlayers()
{
    m_view->CurrentPlayers->Clear();
}

void frmWhosPlaying::Form_Load()
{
    m_view->centreOnScreen();
    LoadPlayerFile();
}

void frmWhosPlaying::LoadPlayerFile()
{
    const PlayerStore::Loaded loaded = m_store.LoadPlayerFile();
    for (const QString &name : loaded.names)
        m_view->AvailablePlayers->AddItem(name);
    if (loaded.tooMany)
        m_platform.messages.show(
            QStringLiteral("Rolla has found more than 100 (100?!?!?) players in your datafile! Whoa! If we "
                           "were to keep loading, a system hang would occur. Rolla will load the first "
                           "100 entries."),
            QStringLiteral("Hey!"), MsgBoxFlags::Exclamation);
}

void frmWhosPlaying::SavePlayerFile()
{
    const ui::ComboBox &known = *m_view->AvailablePlayers;
    QStringList names;
    names.reserve(known.ListCount());
    for (int i = 0; i < known.ListCount(); ++i)
        names.append(known.List(i));
    const SaveOutcome saved = m_store.SavePlayerFile(names);
    if (!saved)
        m_platform.messages.show(playerFileNotSavedMessage(saved), QStringLiteral("Rolla"),
                                 MsgBoxFlags::Exclamation);
}

void frmWhosPlaying::AddNewPlayer_Click()
{
    ui::ComboBox &known = *m_view->AvailablePlayers;
    const QString name = known.Text();
    if (name.isEmpty())
        return;
    for (int i = 0; i < known.ListCount(); ++i)
        if (known.List(i) == name)
            return;
    known.AddItem(name);
}

void frmWhosPlaying::AddPlayer_Click()
{
    const QString name = m_view->AvailablePlayers->Text();
    if (name.isEmpty())
        return;
    ui::ListBox &playing = *m_view->CurrentPlayers;
    for (int i = 0; i < playing.ListCount(); ++i)
        if (playing.List(i) == name)
            return;
    playing.AddItem(name);
}

void frmWhosPlaying::DelPlayer_Click()
{
    const int chosen = m_view->AvailablePlayers->ListIndex();
    if (chosen >= 0)
        m_view->AvailablePlayers->RemoveItem(chosen);
}

void frmWhosPlaying::CurrentPlayers_KeyDown(std::int16_t KeyCode, std::int16_t Shift)
{
    Q_UNUSED(Shift); // Delete removes with Shift, Ctrl or Alt held as well
    ui::ListBox &playing = *m_view->CurrentPlayers;
    if (KeyCode != DeleteKey || playing.ListCount() == 0)
        return;
    const int selected = playing.ListIndex();
    if (selected >= 0)
        playing.RemoveItem(selected);
}

void frmWhosPlaying::Accept_Click()
{
    const ui::ListBox &playing = *m_view->CurrentPlayers;
    const int n = playing.ListCount();
    if (n == 0) {
        SavePlayerFile();
        m_view->hide();
        return;
    }
    GameState &g = m_state;
    // One more record than players: the blank one after the last takes no part in the game.
    g.Players.assign(std::size_t(n) + 1, PlayerRecord{});
    SavePlayerFile();
    g.NumPlayers = std::int16_t(n);
    g.GameOn = 1;
    for (int i = 0; i < n; ++i)
        g.Players[std::size_t(i)].setName(playing.List(i).toStdU16String());
    m_view->hideAccepted();
}

void frmWhosPlaying::Cancel_Click()
{
    m_view->hide();
    if (QWidget *main = m_view->parentWidget()) {
        main->window()->raise();
        main->window()->activateWindow();
    }
}

void frmWhosPlaying::Form_Unload()
{
    SavePlayerFile();
}

} // namespace rolla
