// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The roster dialog's controls: the known players in a combo box the player can also type into,
// the players of the game being set up in a list under it, and the buttons beside them, at their
// design places and in their tab order. It holds no logic; roster/frmWhosPlaying connects the
// events to their handlers.

#include "views/controls/Form.h"

#include <functional>

namespace rolla::ui {

class Announcer;
class Button;
class ComboBox;
class Image;
class Label;
class ListBox;

class WhosPlayingView : public Form {
    Q_OBJECT
public:
    explicit WhosPlayingView(QWidget *parent);

    ComboBox *AvailablePlayers = nullptr;
    Button *AddPlayer = nullptr;
    Button *AddNewPlayer = nullptr;
    Button *DelPlayer = nullptr;
    Label *Label2 = nullptr;
    ListBox *CurrentPlayers = nullptr;
    Image *Image1 = nullptr;
    Label *Label1 = nullptr;
    Button *Cancel = nullptr;
    Button *Accept = nullptr;
    // Tells a screen reader what the buttons did, and the seated player the keys move to.
    Announcer *Voice = nullptr;

    // The unloading handler, run when the close box closes the dialog.
    std::function<void()> onUnload;

    // Puts the focus in the name field, its text selected.
    void focusNameField();

protected:
    void Form_Unload() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
};

} // namespace rolla::ui
