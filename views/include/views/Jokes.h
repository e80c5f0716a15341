// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The two joke ladders: what Stop says with no game running, and what the dice cup says when it is
// clicked between games. Each reply grows ruder; the last step repeats.

#include <functional>

namespace rolla {
class MessageBoxes;
}

namespace rolla::ui {

constexpr int LastJokeStep = 9;

// Shows the Stop ladder's reply for `step` (0 to 9). The last step then starts a new game through
// `startNewGame`.
void showStopJoke(MessageBoxes &messages, int step, const std::function<void()> &startNewGame);

// Shows the shaker ladder's reply for `step` (0 to 9).
void showShakerJoke(MessageBoxes &messages, int step);

} // namespace rolla::ui
