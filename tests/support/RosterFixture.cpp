// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/RosterFixture.h"

#include "support/Table.h"

#include <QApplication>
#include <QTest>

namespace rolla::testing {

bool RosterFixture::openFixture()
{
    gameState = std::make_unique<GameState>();
    scratch = std::make_unique<ScratchFolder>();
    platform = std::make_unique<ScriptedPlatform>();
    table = std::make_unique<QWidget>();
    table->resize(400, 300);
    table->show();
    return scratch->isValid() && QTest::qWaitForWindowActive(table.get());
}

void RosterFixture::closeFixture()
{
    roster.reset();
    table.reset();
    platform.reset();
    scratch.reset();
}

bool RosterFixture::open()
{
    roster = std::make_unique<frmWhosPlaying>(platform->platform(), state(), table.get());
    dialog = &roster->view();
    dialog->show();
    dialog->activateWindow();
    return QTest::qWaitFor([this] { return QApplication::activeWindow() == dialog; });
}

void RosterFixture::type(const QString &text) { Table::type(dialog, text); }

} // namespace rolla::testing
