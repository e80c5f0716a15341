// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The idle message board before the first game: a sixteen-step cycle, one step every five seconds.

#include <QString>
#include <cstdint>

namespace rolla::ui {

// The board's first line: the program's name, the year and its maker.
QString introTitleLine();

// Advances `IntroCount` by one tick and gives the text to show. False at the sixteenth step, which
// shows nothing new and starts the cycle again.
bool nextIntroStep(std::int16_t &IntroCount, QString &text);

} // namespace rolla::ui
