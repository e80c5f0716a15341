// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The fixture of the tests that work the roster dialog on its own: a scratch working folder, the
// scripted platform, a fresh game state and a plain window for the dialog to belong to.

#include "windows/frmWhosPlaying.h"
#include "support/GameTable.h"
#include "scripted/ScriptedPlatform.h"

#include <QPointer>
#include <QWidget>
#include <memory>

namespace rolla::testing {

// The box that tells a save failed, word for word as the player reads it: what kept the save
// from the disk (`systemText`: the system's own words, for a failure the game does not name) and
// whether the old list is still whole.
QString notSavedBoxText(SaveProblem why, bool oldFileKept = true, const QString &systemText = {});
// The box that asks whether to try again while another copy saves, word for word: closing the
// roster, or accepting it.
QString busyBoxText(bool closing);

class RosterFixture {
protected:
    // Call from init(): all of it fresh, the window shown; false when something does not come up.
    [[nodiscard]] bool openFixture();
    // Call from cleanup(): the dialog first, then the rest.
    void closeFixture();

    // Loads the dialog, which reads the player file, and shows it over the window; false when it
    // does not become the active window.
    [[nodiscard]] bool open();
    // Replaces the name field's text as a player does.
    void type(const QString &text);

    GameState &state() const { return *gameState; }

    std::unique_ptr<ScratchFolder> scratch;
    std::unique_ptr<ScriptedPlatform> platform;
    std::unique_ptr<GameState> gameState;
    std::unique_ptr<QWidget> table; // the window the dialog belongs to
    std::unique_ptr<frmWhosPlaying> roster;
    QPointer<ui::WhosPlayingView> dialog; // the roster's window
};

} // namespace rolla::testing
