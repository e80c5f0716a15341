// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

// Rolla: a five-dice game for one screen and one mouse.

#include "rules/GameState.h"
#include "platform/QtPlatform.h"
#include "platform/WindowSystem.h"
#include "windows/MainForm.h"
#include "views/Fonts.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    rolla::choosePlatform();
    rolla::WindowSystemGuard guard("rolla");
    QApplication app(argc, argv);
    guard.reached();
    QApplication::setApplicationName(QStringLiteral("Rolla"));
    QApplication::setApplicationVersion(QStringLiteral("1.0"));
    QApplication::setDesktopFileName(QStringLiteral("io.github.rolla.Rolla"));
    // The program ends only when the player answers Yes to leaving.
    QApplication::setQuitOnLastWindowClosed(false);
    rolla::ui::installFontSubstitutes();

    // The one game state of the run, handed to every window that takes part in a game.
    rolla::GameState state;
    rolla::QtPlatform platform;
    rolla::MainForm mainForm(platform.platform(), state);
    mainForm.show();
    return app.exec();
}
