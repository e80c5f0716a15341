// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/frmWhosPlaying.h"

#include "rules/GameState.h"
#include "platform/Platform.h"
#include "views/WhosPlayingView.h"
#include "views/controls/Controls.h"
#include "views/controls/Lists.h"

#include <QLineEdit>
#include <string>
#include <vector>

namespace rolla {

namespace {
// Runs the window where players are picked for a game and the file of known names is kept up. The
// known names sit in a combo box and in the game state at matching positions, while a second list
// holds who plays next and m_computers marks which of those are computers. The file is read once
// on construction, and edits then change memory alone until Accept or the unloading of the window
// writes it. Accept turns the playing list into seats, with a level or nothing beside each name.
constexpr int DeleteKey = 46;
} // namespace

// Joins what went wrong with what became of the old list. SavePlayerFile does not use this text
// for Busy, which it puts to the player as a question instead.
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
    case SaveProblem::Busy: what = QStringLiteral("Another Rolla kept the file to itself the whole time."); break;
    case SaveProblem::NoJournal:
        what = QStringLiteral("Rolla can only write over the file where it lies, and found no folder of yours "
                              "to keep a copy of the old list in while it does.");
        break;
    case SaveProblem::None:
    case SaveProblem::Other: what = QStringLiteral("The system said: \"%1\".").arg(outcome.systemText); break;
    }
    const QString old = outcome.oldFileKept
        ? QStringLiteral("The old list is still in there, safe and sound, but your changes didn't make it.")
        : QStringLiteral("Worse, the old list in there may be cut short, and your changes didn't make it.");
    // Both texts go in with one arg call, so a %1 or %2 inside the system's own message is left as
    // it stands.
    return QStringLiteral("Uh-oh! Rolla couldn't write the player list to Rolla.DAT. %1 %2").arg(what, old);
}

// The text is also the computer's identity: it is what the playing list is searched for and the
// key in m_computers, so two levels must not yield the same name.
QString computerName(Level level)
{
    for (const LevelInfo &info : Levels)
        if (info.level == level)
            return QStringLiteral("Computer (%1)").arg(QLatin1String(info.name.data(), qsizetype(info.name.size())));
    // Reached for a level that the Levels table does not hold.
    return QStringLiteral("Computer");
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

// The view may have deleted itself already; m_view is then null and the delete does nothing.
frmWhosPlaying::~frmWhosPlaying() { delete m_view.data(); }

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
    connect(v.CurrentPlayers, &ui::ListBox::KeyDown, this,
            [this](int KeyCode, int Shift) { CurrentPlayers_KeyDown(std::int16_t(KeyCode), std::int16_t(Shift)); });
    v.onUnload = [this] { Form_Unload(); };
    // Entry 0 is the prompt and carries no level; the levels follow from entry 1, each with its
    // value as item data.
    v.AddComputer->AddItem(QStringLiteral("Add a computer..."));
    for (const LevelInfo &info : Levels)
        v.AddComputer->AddItem(computerName(info.level), int(info.level));
    v.AddComputer->setCurrentIndex(0);
    // activated comes from the user's choice and not from setCurrentIndex, so the handler can go
    // back to the prompt without calling itself again.
    connect(v.AddComputer, &QComboBox::activated, this, &frmWhosPlaying::AddComputer_Click);
}

void frmWhosPlaying::AddComputer_Click(int index)
{
    ui::DropDownList &levels = *m_view->AddComputer;
    if (index <= 0 || index >= levels.count())
        return;
    const auto level = static_cast<Level>(levels.itemData(index).toInt());
    // Back to the prompt, so the same level can be picked again after its player was removed.
    levels.setCurrentIndex(0);
    const QString name = computerName(level);
    ui::ListBox &playing = *m_view->CurrentPlayers;
    // A level can join once. A person seated under the same text blocks it too, and stays a person
    // because m_computers is written only after this search.
    for (int i = 0; i < playing.ListCount(); ++i)
        if (playing.List(i) == name)
            return;
    playing.AddItem(name);
    m_computers.insert(name, level);
    say(QStringLiteral("%1 joins the game. %2.").arg(name, seatedCount()));
}

// Rebuilds the table from the names still in the playing list, so it has to run after the list has
// changed. An entry left behind would outlive the computer it stands for.
void frmWhosPlaying::dropLeftComputers()
{
    const ui::ListBox &playing = *m_view->CurrentPlayers;
    QHash<QString, Level> kept;
    for (int i = 0; i < playing.ListCount(); ++i)
        if (auto found = m_computers.constFind(playing.List(i)); found != m_computers.constEnd())
            kept.insert(found.key(), found.value());
    m_computers.swap(kept);
}

// List and table are emptied together, so no name seated later picks up a level from an earlier
// line-up.
void frmWhosPlaying::clearCurrentPlayers()
{
    m_view->CurrentPlayers->Clear();
    m_computers.clear();
}

void frmWhosPlaying::Form_Load()
{
    m_view->centreOnScreen();
    LoadPlayerFile();
}

void frmWhosPlaying::updateNameField()
{
    // A file in UTF-8 or UTF-16 keeps every character; one of the code page only its own.
    m_view->AvailablePlayers->setTakesAnyCharacter(m_store.encoding() != PlayerFileEncoding::Ansi);
}

void frmWhosPlaying::LoadPlayerFile()
{
    const PlayerStore::Loaded loaded = m_store.LoadPlayerFile();
    // The encoding is asked for after the load, as the field's limits follow the file just read.
    updateNameField();
    m_state.KnownPlayers.clear();
    // Going through addKnown puts each name at its sorted place in box and state alike, whatever
    // order the file has.
    for (const QString &name : loaded.names)
        addKnown(name);
    if (loaded.tooMany)
        m_platform.messages.show(
            QStringLiteral("Rolla has found more than 100 (100?!?!?) players in your datafile! Whoa! If we "
                           "were to keep loading, a system hang would occur. Rolla will load the first "
                           "100 entries."),
            QStringLiteral("Hey!"), MsgBoxFlags::Exclamation);
}

// The two versions differ in what No costs: on closing, the unsaved changes are gone, while
// otherwise they stay in memory for a later save.
QString playerFileBusyMessage(bool closing)
{
    const QString what = closing
        ? QStringLiteral("No closes the roster, and the names you added or deleted since the last save are forgotten.")
        : QStringLiteral("No goes on without saving: the list stays as it is here, and goes to the file at the next "
                         "accept.");
    return QStringLiteral("Hold your horses! Another Rolla is saving the player list to Rolla.DAT right now. "
                          "Try again? %1")
        .arg(what);
}

// Writes the known players and returns whether that worked. The names are copied once before the
// loop, so each retry writes the same list.
bool frmWhosPlaying::SavePlayerFile(bool closing)
{
    QStringList names;
    names.reserve(qsizetype(m_state.KnownPlayers.size()));
    for (const std::u16string &name : m_state.KnownPlayers)
        names.append(QString::fromStdU16String(name));
    // Each try waits a moment for the other copy; Yes is one more try, as often as the player likes.
    for (;;) {
        const SaveOutcome saved = m_store.SavePlayerFile(names);
        // Busy with Yes goes round again. Busy with No falls through both tests and returns false
        // without a second message, since the player has just answered one.
        if (saved.problem == SaveProblem::Busy
            && m_platform.messages.show(playerFileBusyMessage(closing), QStringLiteral("Rolla"),
                                        MsgBoxFlags::YesNo + MsgBoxFlags::Question)
                == MsgBoxResult::Yes)
            continue;
        if (!saved && saved.problem != SaveProblem::Busy)
            m_platform.messages.show(playerFileNotSavedMessage(saved), QStringLiteral("Rolla"),
                                     MsgBoxFlags::Exclamation);
        // Done after a failed save as well, so the field matches whatever encoding the store now
        // reports.
        updateNameField();
        return bool(saved);
    }
}

void frmWhosPlaying::say(const QString &text) { m_view->Voice->say(text); }

void frmWhosPlaying::nameTaken()
{
    // The name stays in the field, selected, so the next name typed replaces it.
    m_view->AvailablePlayers->lineEdit()->selectAll();
}

// Adds to the known players without seating anyone; the name reaches the file at the next save.
void frmWhosPlaying::AddNewPlayer_Click()
{
    const QString name = m_view->AvailablePlayers->Text();
    if (name.isEmpty()) {
        say(QStringLiteral("Type a name first."));
        return;
    }
    // Comes before the duplicate check, so a refused name is selected for overtyping too.
    nameTaken();
    if (isKnownPlayer(m_state, name.toStdU16String())) {
        say(QStringLiteral("%1 is already a known player.").arg(name));
        return;
    }
    addKnown(name);
    say(QStringLiteral("%1 added to the known players.").arg(name));
}

void frmWhosPlaying::addKnown(const QString &name)
{
    // The list and the game state keep the same order: the list's sorted place is the state's.
    ui::ComboBox &known = *m_view->AvailablePlayers;
    // The place is asked for before the box takes the name. With Ann and Cid known, Bob gets place
    // 1 in the state and then the same place in the box.
    addKnownPlayer(m_state, std::size_t(known.placeOf(name)), name.toStdU16String());
    known.AddItem(name);
}

// Seats the name in the field without making it a known player, so a guest can play and never
// enter the file.
void frmWhosPlaying::AddPlayer_Click()
{
    const QString name = m_view->AvailablePlayers->Text();
    if (name.isEmpty()) {
        say(QStringLiteral("Type a name first."));
        return;
    }
    nameTaken();
    ui::ListBox &playing = *m_view->CurrentPlayers;
    // The comparison is exact and minds case: Ann and ann are two players.
    for (int i = 0; i < playing.ListCount(); ++i)
        if (playing.List(i) == name) {
            say(QStringLiteral("%1 is already in the game.").arg(name));
            return;
        }
    playing.AddItem(name);
    // A name added here is a person's, so any level still stored under it is dropped; otherwise
    // Accept would seat a computer.
    m_computers.remove(name);
    say(QStringLiteral("%1 joins the game. %2.").arg(name, seatedCount()));
}

// Counts the list as it is now, so callers change the list first and then ask.
QString frmWhosPlaying::seatedCount() const
{
    const int n = m_view->CurrentPlayers->ListCount();
    return n == 1 ? QStringLiteral("1 player") : QStringLiteral("%1 players").arg(n);
}

// Needs an entry chosen in the box. A player already in the game stays there, as the playing list
// is not touched.
void frmWhosPlaying::DelPlayer_Click()
{
    ui::ComboBox &known = *m_view->AvailablePlayers;
    const int chosen = known.ListIndex();
    if (chosen < 0) {
        say(QStringLiteral("Pick a known player from the list first."));
        return;
    }
    // Read before the removal, after which the index no longer stands for this name. State and box
    // must both lose it, or their positions drift apart.
    const QString name = known.List(chosen);
    forgetKnownPlayer(m_state, name.toStdU16String());
    known.RemoveItem(chosen);
    say(QStringLiteral("%1 deleted from the known players.").arg(name));
}

void frmWhosPlaying::CurrentPlayers_KeyDown(std::int16_t KeyCode, std::int16_t Shift)
{
    Q_UNUSED(Shift); // Delete removes with Shift, Ctrl or Alt held as well
    ui::ListBox &playing = *m_view->CurrentPlayers;
    if (KeyCode != DeleteKey || playing.ListCount() == 0)
        return;
    const int selected = playing.ListIndex();
    if (selected >= 0) {
        const QString name = playing.List(selected);
        playing.RemoveItem(selected);
        say(QStringLiteral("%1 leaves the game. %2.").arg(name, seatedCount()));
        // Follows RemoveItem because it keeps the levels of names still listed.
        dropLeftComputers();
    }
}

void frmWhosPlaying::Accept_Click()
{
    const ui::ListBox &playing = *m_view->CurrentPlayers;
    const int n = playing.ListCount();
    // With nobody listed, the known players are still saved, but the window closes without being
    // accepted and the seats stay as they were.
    if (n == 0) {
        SavePlayerFile();
        m_view->hide();
        return;
    }
    QStringList names;
    // Runs parallel to names: entry i holds the level of player i, or nothing for a person. A
    // person followed by a computer gives an empty entry, then a level.
    std::vector<std::optional<Level>> computers;
    for (int i = 0; i < n; ++i) {
        names << playing.List(i);
        const auto found = m_computers.constFind(playing.List(i));
        computers.push_back(found != m_computers.constEnd() ? std::optional<Level>(found.value()) : std::nullopt);
    }
    seatAgain(names, computers);
    m_view->hideAccepted();
}

// Saves, seats the given names and remembers them. The save's result is not looked at, so a file
// that can't be written does not stop the game. Both lists must have the same length and order.
void frmWhosPlaying::seatAgain(const QStringList &names, const std::vector<std::optional<Level>> &computers)
{
    std::vector<std::u16string> seated;
    for (const QString &name : names)
        seated.push_back(name.toStdU16String());
    // The file keeps the known players only: computer players never reach it.
    SavePlayerFile();
    seatPlayers(m_state, seated);
    // An empty line-up leaves the remembered one in place. Names and levels are replaced together,
    // so their indexes keep matching.
    if (!names.isEmpty()) {
        m_seated = names;
        m_acceptedComputers = computers;
    }
}

QStringList frmWhosPlaying::knownPlayers() const
{
    QStringList names;
    const ui::ComboBox &known = *m_view->AvailablePlayers;
    for (int i = 0; i < known.ListCount(); ++i)
        names << known.List(i);
    return names;
}

// Closes without saving and without undoing: names added or deleted stay changed in memory, and
// the next save writes them.
void frmWhosPlaying::Cancel_Click()
{
    m_view->hide();
    // The view may have no parent; if it has one, that parent's top-level window comes to the
    // front once this one is hidden.
    if (QWidget *main = m_view->parentWidget()) {
        main->window()->raise();
        main->window()->activateWindow();
    }
}

// Passing true makes the busy question warn that No loses the unsaved changes. Edits left by
// Cancel are written here as well.
void frmWhosPlaying::Form_Unload() { SavePlayerFile(true); }

} // namespace rolla
