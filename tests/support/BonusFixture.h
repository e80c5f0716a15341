#pragma once

// The fixture of the tests that work a bonus window on its own: a scratch working folder, the
// scripted platform, a fresh game state, a window in the screen's corner for the bonus window to
// open over, and the points it awards.

#include "app/GameState.h"
#include "support/GameTable.h"
#include "support/ScriptedPlatform.h"

#include <QList>
#include <QWidget>
#include <functional>
#include <memory>

class QDialog;

namespace rolla::ui {
class Form;
}

namespace rolla::testing {

class BonusFixture {
protected:
    // Call from init(): all of it fresh; false when something does not come up.
    [[nodiscard]] bool openFixture();
    // Call from cleanup(), after letting the bonus window go.
    void closeFixture();

    // What the bonus window is handed to add points with: they are noted in `awards`.
    std::function<void(int)> awarding();
    // Plays one round of `window` shown modally: `steps` run inside it.
    void playRoundOf(ui::Form *window, std::function<void(QDialog *)> steps);

    GameState &state() const { return *gameState; }

    std::unique_ptr<ScratchFolder> folder;
    std::unique_ptr<ScriptedPlatform> platform;
    std::unique_ptr<GameState> gameState;
    std::unique_ptr<QWidget> owner;
    QList<int> awards;
};

} // namespace rolla::testing
