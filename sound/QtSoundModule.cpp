// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

// The sound back end: Qt Multimedia behind the plain functions of sound/SoundModule.h, reached
// through its one factory. It is built as a module that QtSound opens at the first sound, so the multimedia and audio libraries are neither loaded nor
// paid for in memory and start-up time before the first shake.

#include "rules/WaveFile.h"
#include "sound/SoundModule.h"

#include <QAudioDevice>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QString>
#include <QUrl>

#ifdef Q_OS_LINUX
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <cstring>
#endif

#include <algorithm>
#include <map>
#include <memory>

namespace {

// Qt's sound effect closes its stream as soon as it has handed over the last sample, while the
// sound server still holds the last tenth of a second or so unplayed: that much of the end would
// be cut. A quarter of a second of silence after the sound is cut instead.
constexpr double TrailingSilence = 0.25;

// One sound effect per file, replayed at every shake, and what the file looked like when it was
// read: a file replaced on disk (another size or time) is read again at the next shake.
struct Loaded {
    std::unique_ptr<QSoundEffect> effect;
    qint64 size = -1;
    qint64 modified = 0;
};

std::map<QString, Loaded> &effects()
{
    static std::map<QString, Loaded> cache;
    return cache;
}

// The file as a data URL holding it with the silence added, so Qt reads the padded copy from
// memory; a file that is not a wave this understands is handed over as it is, for Qt to judge.
QUrl paddedSource(const QString &fileName)
{
    QFile file(fileName);
    if (file.size() > rolla::LargestPaddedWave || !file.open(QIODevice::ReadOnly))
        return QUrl::fromLocalFile(fileName);
    const QByteArray bytes = file.readAll();
    const std::optional<std::string> padded = rolla::withTrailingSilence(
        std::string_view(bytes.constData(), std::size_t(bytes.size())), TrailingSilence);
    if (!padded)
        return QUrl::fromLocalFile(fileName);
    const QByteArray data = QByteArray::fromRawData(padded->data(), qsizetype(padded->size()));
    return QUrl(QStringLiteral("data:audio/wav;base64,") + QString::fromLatin1(data.toBase64()));
}

#ifdef Q_OS_LINUX
// Qt 6.4's sound engine connects to the sound server when it is first used, and a server that is
// not there then is never tried again: one shake before the server started would mean silence
// for the rest of the run. So the module leaves Qt Multimedia untouched until the server's
// socket takes a connection,
// looked up where the sound library looks (PULSE_SERVER, else the user's runtime folder, else
// the system-wide server). A network server cannot be checked this way and is left to Qt.
QByteArray serverSocket()
{
    if (const QByteArray server = qgetenv("PULSE_SERVER"); !server.isEmpty()) {
        if (server.startsWith("unix:"))
            return server.mid(5);
        return server.startsWith('/') ? server : QByteArray();
    }
    QByteArray runtime = qgetenv("PULSE_RUNTIME_PATH");
    if (runtime.isEmpty() && !qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        runtime = qgetenv("XDG_RUNTIME_DIR") + "/pulse";
    const QByteArray user = runtime.isEmpty() ? QByteArray() : runtime + "/native";
    return !user.isEmpty() && QFileInfo::exists(QString::fromLocal8Bit(user)) ? user : "/run/pulse/native";
}

bool connects(const QByteArray &path)
{
    sockaddr_un address{};
    if (std::size_t(path.size()) >= sizeof address.sun_path)
        return true;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    const int s = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return true;
    const bool ok = ::connect(s, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    close(s);
    return ok;
}

// Whether a shake may play now. While no server answers it is asked again at a later shake, not
// at every one: after each failed try the next 1, 2, 4 and then 8 shakes go by silently. Once one
// has answered, Qt Multimedia has it; a server lost after that is Qt's to find again.
bool serverReady()
{
    static bool found = false;
    static int gap = 0, skip = 0;
    if (found)
        return true;
    if (skip > 0) {
        --skip;
        return false;
    }
    const QByteArray path = serverSocket();
    found = path.isEmpty() || connects(path);
    if (!found) {
        gap = std::min(std::max(1, gap * 2), 8);
        skip = gap;
    }
    return found;
}
#else
bool serverReady() { return true; }
#endif

// Plays the wave file without waiting; see RollaSoundModule.
bool play(const char16_t *path, std::int64_t length, std::int64_t size, std::int64_t modified)
{
    if (!serverReady() || QMediaDevices::audioOutputs().isEmpty())
        return false;
    const QString fileName(reinterpret_cast<const QChar *>(path), qsizetype(length));
    Loaded &loaded = effects()[fileName];
    if (!loaded.effect || loaded.size != size || loaded.modified != modified) {
        loaded.effect = std::make_unique<QSoundEffect>();
        loaded.effect->setSource(paddedSource(fileName));
        loaded.size = size;
        loaded.modified = modified;
    }
    loaded.effect->play();
    return true;
}

void release() { effects().clear(); }

} // namespace

extern "C" Q_DECL_EXPORT const RollaSoundModule *rolla_sound_module()
{
    static const RollaSoundModule module{play, release};
    return &module;
}
