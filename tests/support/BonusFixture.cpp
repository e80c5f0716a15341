/*
 * Sets up and takes down what a bonus window is tested on, and plays its rounds; the awarding()
 * callback captures the fixture and writes to `awards`, which openFixture() empties.
 */
#include "support/BonusFixture.h"

#include "support/GuiTest.h"
#include "ui/controls/Form.h"

#include <QTest>

namespace rolla::testing {

bool BonusFixture::openFixture()
{
    gameState = std::make_unique<GameState>();
    folder = std::make_unique<ScratchFolder>();
    platform = std::make_unique<ScriptedPlatform>();
    owner = cornerOwnerWindow();
    awards.clear();
    return folder->isValid() && owner;
}

void BonusFixture::closeFixture()
{
    owner.reset();
    platform.reset();
    folder.reset();
}

std::function<void(int)> BonusFixture::awarding()
{
    return [this](int points) { awards.append(points); };
}

void BonusFixture::playRoundOf(ui::Form *window, std::function<void(QDialog *)> steps)
{
    bool ran = false;
    // Armed first, because the steps have to run while showModal() is still showing the window.
    duringNextModal(std::move(steps), &ran);
    window->showModal();
    QVERIFY(ran);
}

} // namespace rolla::testing
