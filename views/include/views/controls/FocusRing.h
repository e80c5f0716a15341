// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The focus you can see: whichever control has the keyboard focus, in any of the game's windows,
// carries a ring drawn over its edge after the control has painted itself: a black band two pixels
// wide between two white lines one pixel wide, so the band stands out as strongly from a white die
// face as from the table's green, a button's grey or a dialog's blue or red. In a list or a table
// the ring lies around the entries, over the area that scrolls. Menus and the open drop-down list
// show their current entry their own way and get none.

class QWidget;

namespace rolla::ui {

// Starts drawing the ring, once for the whole program; the windows call it as they are made.
void installFocusRing();

// The widget the ring of `focused` is drawn on: the control itself, the viewport of a list or a
// table (its entries), the text field of a combo box one can type into (which covers the box).
QWidget *focusRingCanvas(QWidget *focused);

// The ring's bands, outside in, in pixels of the window's own measure (a scale of 2 doubles them).
constexpr int FocusRingOuterWhite = 1;
constexpr int FocusRingBlack = 2;
constexpr int FocusRingInnerWhite = 1;

} // namespace rolla::ui
