// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What assistive tools (screen readers, and the AT-SPI clients that drive a program without a
// pointer) are told about the game's own controls, beyond what Qt tells of its widgets:
//
// - a die is a check box: checked while it is held, with a Toggle action that clicks it;
// - a picture that answers clicks (the dice cup, a Wak-A-Die die) is a push button with a Press
//   action; the click runs from the event loop, so the caller gets its answer at once;
// - the message board is the window's status bar, and the game's remarks are notifications in it,
//   which a screen reader speaks wherever the focus is;
// - the drop-down lists are named by their name or their label, never by the entry shown, which
//   is their value; their entries' Toggle chooses the entry;
// - a checkable menu entry is a checkable menu item with its check mark as its state.
//
// The controls install these interfaces themselves when the first of them is made.

class QAction;
class QWidget;

namespace rolla::ui {

void installAccessibleInterfaces();

// Tells assistive tools that a checkable menu entry's mark changed (Qt tells them nothing).
void notifyCheckedChanged(QAction *action);

// Tells assistive tools that a list gained the entry at `row` (Qt's own event for it does not
// reach them on Linux).
void notifyRowAdded(QWidget *list, int row);

} // namespace rolla::ui
