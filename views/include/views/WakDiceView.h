// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The Wak-A-Die window's controls: a blue ground under a crosshair, three die images (all hidden
// when the window loads) and the die timer. It holds no logic; bonus/frmWakDice connects the events
// to their handlers.

#include "views/controls/Form.h"

#include <array>
#include <functional>

namespace rolla::ui {

class Announcer;
class Image;
class Label;
class Timer;

class WakDiceView : public Form {
    Q_OBJECT
public:
    explicit WakDiceView(QWidget *parent);

    // A die image's side, in twips.
    static constexpr int DieSize = 510;

    Timer *DieTimer = nullptr;
    std::array<Image *, 3> Die{};
    // The keys of the round, shown along the bottom edge, under the strip the dice jump along.
    Label *lblKeys = nullptr;
    // Tells a screen reader where a die comes up and what a hit brought.
    Announcer *Voice = nullptr;

    // Run when the window is shown and hidden, and when the platform closes it (it has no close box).
    std::function<void()> onShown;
    std::function<void()> onHidden;
    std::function<void()> onClosed;
    // Run for every key pressed while the window is up: the window takes the keys itself, since
    // neither it nor its dice take the focus. True when the key was the round's.
    std::function<bool(QKeyEvent *)> onKey;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closedWithoutCloseBox() override;
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace rolla::ui
