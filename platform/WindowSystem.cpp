#include "platform/WindowSystem.h"

#include <QByteArray>
#include <QtGlobal>

namespace rolla {

namespace {
bool isSet(const char *value) { return value && *value; }
} // namespace

std::string chosenPlatform(const char *playersPlatform, const char *x11Display,
                           const char *waylandDisplay)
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
    const std::string chosen =
        chosenPlatform(players.isNull() ? nullptr : players.constData(),
                       x11.isNull() ? nullptr : x11.constData(),
                       wayland.isNull() ? nullptr : wayland.constData());
    if (!chosen.empty())
        qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(chosen));
#endif
}

} // namespace rolla
