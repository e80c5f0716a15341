// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#include "views/Jokes.h"

#include "platform/Platform.h"

#include <algorithm>
#include <array>
#include <vector>

namespace rolla::ui {

namespace {
// Both texts are read as Latin-1 by show(), so characters outside that set would come out garbled.
struct Reply {
    const char *title; // empty: the box carries the program's title
    const char *message;
};

// A step with two replies shows the second as soon as the first is closed.
const std::array<std::vector<Reply>, LastJokeStep + 1> StopLadder = {{
    {{"Idiot.", "U can't stop a game if u don't start one. Stupid user."}},
    {{"Buttmunch.", "No, really, U can't stop a game if u don't start one."}},
    {{"Stupid pain in the pancreas...",
      "Let me attempt to get this through your thick skull: YOU CAN'T STOP DOING SOMETHING BEFORE "
      "YOU START!!!"}},
    {{"&$#^%$-up, Donkey-^$&#*!", "So now you laugh? That's it, I'm not talking to you any more."}},
    {{"",
      "Excuse me, operating system, please tell that ugly person at the terminal that I'm not "
      "talking to him."},
     {"Windows 95 system error", "He's not talking to you."}},
    {{"Uh-oh, he's pissed!", "Okay, I TRIED to be nice!!! That's it! Your getting a virus now!!!"},
     {"Fatal system error! Fire the proton torpedos!",
      "It was found that you have the NYB virus. Unfortunately, there's nothing we can do about it "
      "because your system is getting mad and could care less that it's sick. Oh well, as long as "
      "we got the $80 you paid for this program... :)"}},
    {{"What do you want NOW?", "YOU HAVE A VIRUS! WHAT MORE DO YOU WANT?!?!?"}},
    {{"Go away.", "Leave me alone."}},
    {{"Are you hard of hearing?", "I said LEAVE ME ALONE!"}},
    {{"Need assistance?", "I'm going to help you now."}},
}};

// One reply a step, and the order matters: the reply at index 7 promises 2 more clicks, and the
// one at index 9 is where that count ends. More entries than LastJokeStep + 1 would not compile;
// fewer would leave null texts, shown as an empty box.
const std::array<Reply, LastJokeStep + 1> ShakerLadder = {{
    {"Cheater.", "No practice rolls allowed!"},
    {"Ignoramus.", "What did I just tell you?"},
    {"Stupid pain in the gall bladder...", "I'm getting pissed now..."},
    {"WILL YOU STOP?!?!?!?", "DON'T TOUCH ME!"},
    {"Hey, not here, not now...", "I said don't touch. Besides, what would your spouse/girlfriend/clendar girl say?"},
    {"Ugh...", "Stay away! Or else I'll post this on the internet for everyone to see!"},
    {"Well, since you came this far...",
     "Ok, so you don't listen. But since you took the time to click this, I'll give you a secret "
     "code if you keep clicking..."},
    {"Almost there...", "Just 2 more clicks!"},
    {"Yes! You're gonna cheat!", "Next click..."},
    {"Yes mother...", "Yeah, right. If I let you cheat, I have to let everyone else cheat. Now, is that fair?"},
}};

// An empty title is handed on as it is.
void show(MessageBoxes &messages, const Reply &reply)
{
    messages.show(QString::fromLatin1(reply.message), QString::fromLatin1(reply.title),
                  MsgBoxFlags::OkOnly + MsgBoxFlags::Information);
}

// Keeps a step within both ladders: -1 becomes 0, and a step past the end stays at LastJokeStep,
// so the last reply repeats.
int clamped(int step) { return std::clamp(step, 0, LastJokeStep); }
} // namespace

// Shows the replies of one step in order, then calls startNewGame if the step is the last.
void showStopJoke(MessageBoxes &messages, int step, const std::function<void()> &startNewGame)
{
    for (const Reply &reply : StopLadder[clamped(step)])
        show(messages, reply);
    // Tests the clamped step, so steps beyond the last start a game as well. The callback may be
    // left empty; calling an empty std::function would throw.
    if (clamped(step) == LastJokeStep && startNewGame)
        startNewGame();
}

// Unlike the other ladder, this one has a single reply a step and its end starts nothing.
void showShakerJoke(MessageBoxes &messages, int step) { show(messages, ShakerLadder[clamped(step)]); }

} // namespace rolla::ui
