// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Which of Qt's window-system platforms the game runs on, chosen before the application is made.
//
// On a Linux desktop the game prefers X11 (xcb), through XWayland on a Wayland desktop: there the
// window manager honours what the game asks for, the centred main window, the About box in the
// screen's corner, fixed frames without minimise and maximise boxes. A Wayland compositor places
// every window itself and leaves the frame to Qt's own title bar, which offers minimise and
// maximise on every window. Without an X server the game runs on Wayland. A platform the player
// names in QT_QPA_PLATFORM always wins.

#include <string>

namespace rolla {

// The value for QT_QPA_PLATFORM from the variables as the game finds them (null when unset), or
// empty to leave Qt's own choice alone. A list separated by ';' is tried in order.
std::string chosenPlatform(const char *playersPlatform, const char *x11Display, const char *waylandDisplay);

// Sets QT_QPA_PLATFORM to the chosen platform, on systems where Qt has more than one to offer.
void choosePlatform();

// The exit status of a program that found no window system to show its windows on.
constexpr int NoWindowSystemStatus = 3;

// While the application object is made. Qt ends a program whose window system cannot be reached
// (no display, a platform that does not exist) with an abort, a core dump and a page of advice;
// while this lives, Qt's messages are held back, and that end is one line of the program's own on
// standard error, "<program>: no window system can be reached (...)", and NoWindowSystemStatus.
// Once the application stands, reached() hands on what was held back.
class WindowSystemGuard {
public:
    explicit WindowSystemGuard(const char *program);
    ~WindowSystemGuard();
    WindowSystemGuard(const WindowSystemGuard &) = delete;
    WindowSystemGuard &operator=(const WindowSystemGuard &) = delete;
    void reached();
};

// The line said when no window system can be reached, from the variables that chose it.
std::string noWindowSystemLine(const char *program, const char *platform, const char *display,
                               const char *waylandDisplay);

} // namespace rolla
