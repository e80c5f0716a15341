// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/WindowSystem.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace rolla {

namespace {
// Picks a Qt platform from the display variables and puts it in the environment, which must happen
// before QApplication is constructed and reads it. A guard then swaps in a message handler that
// either stores messages or, on a fatal one, prints one line and exits. The guard's state lives in
// file-level globals, so only one guard may be alive at a time. An empty variable counts as unset
// throughout.
bool isSet(const char *value) { return value && *value; }
} // namespace

// With DISPLAY ":0" and WAYLAND_DISPLAY "wayland-0" the result is "xcb;wayland"; with DISPLAY
// alone it is empty.
std::string chosenPlatform(const char *playersPlatform, const char *x11Display, const char *waylandDisplay)
{
    if (isSet(playersPlatform))
        return {};
    // Wayland stays the fallback for an X server that does not answer.
    if (isSet(x11Display))
        return isSet(waylandDisplay) ? "xcb;wayland" : std::string();
    if (isSet(waylandDisplay))
        return "wayland";
    return {};
}

void choosePlatform()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    const QByteArray players = qgetenv("QT_QPA_PLATFORM");
    const QByteArray x11 = qgetenv("DISPLAY");
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    const std::string chosen = chosenPlatform(players.isNull() ? nullptr : players.constData(),
                                              x11.isNull() ? nullptr : x11.constData(),
                                              wayland.isNull() ? nullptr : wayland.constData());
    if (!chosen.empty())
        qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(chosen));
#endif
}

namespace {

// Borrowed pointer: the string must outlive the guard.
const char *guardedProgram = nullptr;
QtMessageHandler previousHandler = nullptr;

// Owns copies of the strings, since the context's pointers need not outlive the handler call.
struct HeldMessage {
    QtMsgType type;
    QString category;
    QString text;
};
QList<HeldMessage> *heldMessages = nullptr;

const char *orNone(const char *value) { return isSet(value) ? value : "unset"; }

void holdOrEnd(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtFatalMsg) {
        const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
        const QByteArray x11 = qgetenv("DISPLAY");
        const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
        // An unset variable arrives here as "" rather than null, and orNone prints both as
        // "unset".
        const std::string line = noWindowSystemLine(guardedProgram, platform.constData(), x11.constData(),
                                                    wayland.constData());
        std::fputs(line.c_str(), stderr);
        // _Exit flushes no streams and runs no destructors, so the line is pushed out first;
        // messages held so far are lost.
        std::fflush(stderr);
        // No abort and no core: nothing of the program ran yet that would need an ending.
        std::_Exit(NoWindowSystemStatus);
    }
    if (heldMessages)
        heldMessages->append({type, QString::fromUtf8(context.category ? context.category : ""), text});
}

} // namespace

std::string noWindowSystemLine(const char *program, const char *platform, const char *display,
                               const char *waylandDisplay)
{
    return std::string(program) + ": no window system can be reached (QT_QPA_PLATFORM " + orNone(platform)
        + ", DISPLAY " + orNone(display) + ", WAYLAND_DISPLAY " + orNone(waylandDisplay) + "); start it on a desktop\n";
}

WindowSystemGuard::WindowSystemGuard(const char *program)
{
    guardedProgram = program;
    heldMessages = new QList<HeldMessage>;
    previousHandler = qInstallMessageHandler(holdOrEnd);
}

void WindowSystemGuard::reached()
{
    // A null list marks the work as done, so the destructor's call after an explicit one does
    // nothing.
    if (!heldMessages)
        return;
    // Restored before the replay, because qt_message_output goes through the installed handler and
    // would otherwise land in holdOrEnd again.
    qInstallMessageHandler(previousHandler);
    QList<HeldMessage> held = std::move(*heldMessages);
    delete heldMessages;
    heldMessages = nullptr;
    for (const HeldMessage &message : held) {
        const QByteArray category = message.category.toUtf8();
        const QMessageLogContext context(nullptr, 0, nullptr, category.isEmpty() ? nullptr : category.constData());
        qt_message_output(message.type, context, message.text);
    }
}

WindowSystemGuard::~WindowSystemGuard() { reached(); }

} // namespace rolla
