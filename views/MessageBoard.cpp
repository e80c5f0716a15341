// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#include "views/MessageBoard.h"

#include <array>

namespace rolla::ui {

namespace {
// Steps 2 to 15; step 1 is the title line and step 16 keeps what is shown.
constexpr std::array<const char *, 14> IdleTexts = {
    "Rolla was made in three days.",
    "Special Thanks to:",
    "Kipo",
    "DRW",
    "QX",
    "Try pressing the Stop button...",
    "Try touching the shaker...",
    "What are you waiting for?",
    "Getting bored yet?",
    "I'm watching Gumbo right now...",
    "Hello? Anyone home?",
    "Okay, you can go home now.",
    "Rolla Distributed on finer BBS' and WWW sites.",
    "Okay, I'm gonna restart this now...",
};
// Title step, fourteen idle texts and one closing step: 1 + 14 + 1 = 16. Adding or removing a text
// must change this too, or the index below no longer matches the table.
constexpr int CycleLength = 16;
} // namespace

QString introTitleLine() { return QStringLiteral("Rolla (c) 2026 by zorbix"); }

// The caller keeps the count between calls, starting from 0. On false, text is left untouched and
// the count is back at 0, so the following call gives the title again.
bool nextIntroStep(std::int16_t &IntroCount, QString &text)
{
    ++IntroCount;
    if (IntroCount >= CycleLength) {
        IntroCount = 0;
        return false;
    }
    // Count 2 reads entry 0 and count 15 reads entry 13, the last.
    text = IntroCount == 1 ? introTitleLine() : QString::fromLatin1(IdleTexts[IntroCount - 2]);
    return true;
}

} // namespace rolla::ui
