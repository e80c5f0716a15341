#pragma once

// The roster dialog: the known players in a combo box the player can also type into, the players of
// the game being set up in a list under it, and the buttons that move names between them, forget a
// known player, and accept or cancel the game. Accepting fills the game state for the new game.

#include "roster/PlayerStore.h"
#include "ui/controls/Form.h"

#include <cstdint>

namespace rolla {

struct Platform;

namespace ui {
class Button;
class ComboBox;
class Image;
class Label;
class ListBox;
} // namespace ui

class frmWhosPlaying : public ui::Form {
    Q_OBJECT
public:
    // Loading the dialog: its controls, then Form_Load, which reads the player file.
    frmWhosPlaying(const Platform &platform, QWidget *parent);

    // Empties the game list before a new game's showing.
    void clearCurrentPlayers();

    // Event handlers, named after the control and the event.
    void Form_Load();
    void AddNewPlayer_Click();
    void AddPlayer_Click();
    void DelPlayer_Click();
    void CurrentPlayers_KeyDown(std::int16_t KeyCode, std::int16_t Shift);
    void Accept_Click();
    void Cancel_Click();

    void LoadPlayerFile();
    // Writes the known players to the file; when that fails, tells the player.
    void SavePlayerFile();

    ui::ComboBox *AvailablePlayers = nullptr;
    ui::Button *AddPlayer = nullptr;
    ui::Button *AddNewPlayer = nullptr;
    ui::Button *DelPlayer = nullptr;
    ui::Label *Label2 = nullptr;
    ui::ListBox *CurrentPlayers = nullptr;
    ui::Image *Image1 = nullptr;
    ui::Label *Label1 = nullptr;
    ui::Button *Cancel = nullptr;
    ui::Button *Accept = nullptr;

protected:
    void Form_Unload() override;

private:
    void buildControls();

    const Platform &m_platform;
    PlayerStore m_store;
};

// What the player is told when the player file could not be written.
QString playerFileNotSavedMessage();

} // namespace rolla
