// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The roster dialog's logic: moving names between the known players and the game's list,
// forgetting a known player, and accepting or cancelling the game. The known players live in the
// game state (GameState::KnownPlayers), which the list of known players draws; accepting seats the
// game list's players for the new game. The controls are ui::WhosPlayingView's.

#include "rules/Strategy.h"
#include "storage/PlayerStore.h"

#include "views/WhosPlayingView.h"

#include <QObject>
#include <QPointer>
#include <QHash>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace rolla {

struct GameState;
struct Platform;

class frmWhosPlaying : public QObject {
    Q_OBJECT
public:
    // Loading the dialog: its view, a window over `parent` that it owns, then Form_Load, which
    // reads the player file. Accepting fills `state`.
    frmWhosPlaying(const Platform &platform, GameState &state, QWidget *parent);
    ~frmWhosPlaying() override;

    ui::WhosPlayingView &view() const { return *m_view; }
    // Shows the dialog modally; true when it ended with an accept.
    bool showModal();
    // True once the close box has unloaded the dialog.
    bool isUnloaded() const;

    // Empties the game list before a new game's showing.
    void clearCurrentPlayers();

    // Event handlers, named after the control and the event.
    void Form_Load();
    void Form_Unload();
    void AddNewPlayer_Click();
    void AddPlayer_Click();
    void DelPlayer_Click();
    void CurrentPlayers_KeyDown(std::int16_t KeyCode, std::int16_t Shift);
    void Accept_Click();
    void Cancel_Click();
    // A level picked in AddComputer (1 and on; 0 is the prompt): its computer player joins the game.
    void AddComputer_Click(int index);

    // The levels of the seats the last accept made, in turn order; nothing for a person's seat.
    const std::vector<std::optional<Level>> &acceptedComputers() const { return m_acceptedComputers; }

    // The whole names of the game's list at the last accept that seated players, in turn order.
    const QStringList &seatedNames() const { return m_seated; }
    // Seats `names` again for a new game, as an accept of that list does: the player file is
    // saved, then the game's records are made fresh; `computers` says which seats are computer
    // players, in the same order.
    void seatAgain(const QStringList &names, const std::vector<std::optional<Level>> &computers = {});
    // The known players, in the list's order.
    QStringList knownPlayers() const;

    void LoadPlayerFile();
    // Writes the known players to the file; when that fails, tells the player. While another copy
    // of the game is saving, the player is asked whether to try again (Yes) or go on without
    // saving (No): on an accept the list then stays in the roster for the next save, on closing the
    // roster (`closing`) its changes are given up. True when the file was written.
    bool SavePlayerFile(bool closing = false);

private:
    void connectEvents();
    // Forgets the computer players no longer in the game's list.
    void dropLeftComputers();
    // Adds a known player to the game state and to the list that draws it.
    void addKnown(const QString &name);
    // What a button did, for a screen reader; no message box in any case.
    void say(const QString &text);
    void nameTaken();
    // "1 player", "3 players": the game list's count.
    QString seatedCount() const;
    // Lets the name field take what the file can hold.
    void updateNameField();

    const Platform &m_platform;
    GameState &m_state;
    QPointer<ui::WhosPlayingView> m_view;
    PlayerStore m_store;
    QStringList m_seated;
    // The game-list names that the level list put there, and their levels. A name typed in is a
    // person's, even when it reads like a computer's.
    QHash<QString, Level> m_computers;
    std::vector<std::optional<Level>> m_acceptedComputers;
};

// The name a computer player sits at the table under: it says what it is and how it plays, and
// takes its place in the turn order by the alphabet like every name.
QString computerName(Level level);

// What the player is told when the player file could not be written, and why.
QString playerFileNotSavedMessage(const SaveOutcome &outcome);
// What the player is asked while another copy of the game is saving the file.
QString playerFileBusyMessage(bool closing);

} // namespace rolla
