// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/RosterFixture.h"

#include "support/Table.h"

#include <QApplication>
#include <QTest>

namespace rolla::testing {

// Puts the expected message together from three parts: a fixed opening, the cause, and what became
// of the old file. `systemText` is used only for None and Other.
QString notSavedBoxText(SaveProblem why, bool oldFileKept, const QString &systemText)
{
    QString what;
    switch (why) {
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
    case SaveProblem::Other: what = QStringLiteral("The system said: \"") + systemText + QStringLiteral("\"."); break;
    }
    // The opening ends in a space and both endings begin with one, so the causes carry none at
    // either end. NoSpace with `oldFileKept` true reads "...to Rolla.DAT. The disk is full to the
    // brim. ... The old list is still in there...".
    return QStringLiteral("Uh-oh! Rolla couldn't write the player list to Rolla.DAT. ") + what
        + (oldFileKept
               ? QStringLiteral(" The old list is still in there, safe and sound, but your changes didn't make it.")
               : QStringLiteral(" Worse, the old list in there may be cut short, and your changes didn't make it."));
}

// Prepares everything but the roster itself, which open() makes. The plain 400 by 300 window is
// the parent the roster opens over.
bool RosterFixture::openFixture()
{
    gameState = std::make_unique<GameState>();
    scratch = std::make_unique<ScratchFolder>();
    platform = std::make_unique<ScriptedPlatform>();
    table = std::make_unique<QWidget>();
    table->resize(400, 300);
    table->show();
    // Waits for the window to be active, not merely exposed, so keyboard focus is settled before
    // the roster asks for it.
    return scratch->isValid() && QTest::qWaitForWindowActive(table.get());
}

void RosterFixture::closeFixture()
{
    // The roster goes first, as it was built on the platform and has the table window for its
    // parent; the scratch folder goes last, so the old working directory returns only when the
    // windows are gone. `dialog` dangles from here until the next open().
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
    // Activation is settled by the window system through events, so this keeps processing them
    // until the roster is the active window, and gives false if that does not happen in time.
    return QTest::qWaitFor([this] { return QApplication::activeWindow() == dialog; });
}

// Types into the roster's window, so open() has to come first.
void RosterFixture::type(const QString &text) { Table::type(dialog, text); }

} // namespace rolla::testing

namespace rolla::testing {

// The question is the same either way; `closing` only picks what answering No is said to do.
QString busyBoxText(bool closing)
{
    return QStringLiteral(
               "Hold your horses! Another Rolla is saving the player list to Rolla.DAT right now. Try again? ")
        + (closing ? QStringLiteral(
               "No closes the roster, and the names you added or deleted since the last save are forgotten.")
                   : QStringLiteral("No goes on without saving: the list stays as it is here, and goes to the file at "
                                    "the next accept."));
}

} // namespace rolla::testing
