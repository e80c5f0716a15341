// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Helpers for driving the real windows as a player would.

#include "scripted/NextModal.h"

#include <QPoint>
#include <QStringList>
#include <functional>
#include <memory>
#include <type_traits>

class QDialog;
class QWidget;

namespace rolla::ui {
class ComboBox;
class ListBox;
class MenuEntry;
} // namespace rolla::ui

namespace rolla::testing {

// The window of a dialog that is loaded, else null.
template <class Dialog>
auto *windowOf(Dialog *dialog)
{
    using View = std::remove_reference_t<decltype(dialog->view())>;
    return dialog ? &dialog->view() : static_cast<View *>(nullptr);
}

// The entries of a list, in their order.
QStringList entries(const ui::ComboBox *box);
QStringList entries(const ui::ListBox *box);

// Types into a widget key by key, also characters that have no key of their own on the keyboard.
void typeKeys(QWidget *target, const QString &text);

// Chooses a menu entry and runs its handler, which the entry queues, before returning.
void choose(ui::MenuEntry *entry);

// Font mapping and anything else the program sets up before its first window.
void prepareApplication();

// Clicks at a point of `target`, delivered through its top-level window, so the click lands on
// whatever control lies on top there.
void clickThroughWindow(QWidget *target, QPoint pos, bool doubleClick = false);

// The control a click at `pos` of `target` would reach.
QWidget *widgetAt(QWidget *target, QPoint pos);

// A window for a bonus window to open over, shown in the screen's corner with the game's icon, so
// that neither the place nor the icon of the window opened over it can come from it; null when it
// does not come up.
std::unique_ptr<QWidget> cornerOwnerWindow();

// Runs `steps` inside the next modal window, setting `*ran`. A window the steps leave up is hidden
// afterwards, and the test fails, so a round that does not end cannot hold the test up.
void duringNextModal(std::function<void(QDialog *)> steps, bool *ran = nullptr);

} // namespace rolla::testing
