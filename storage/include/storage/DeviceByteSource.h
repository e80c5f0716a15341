#pragma once

// Feeds a Qt file or buffer to the plain readers of the game's text files, a chunk at a time, and
// opens a file for them.

#include "rules/AnsiCodec.h"
#include "rules/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>

namespace rolla {

class DeviceByteSource final : public ByteSource {
public:
    explicit DeviceByteSource(QIODevice &device) : m_device(device) {}
    std::size_t read(char *buffer, std::size_t max) override
    {
        const qint64 got = m_device.read(buffer, qint64(max));
        if (got < 0) {
            m_failed = true;
            return 0;
        }
        return std::size_t(got);
    }
    // True when a read failed part-way (the reader then saw an early end).
    bool failed() const { return m_failed; }

private:
    QIODevice &m_device;
    bool m_failed = false;
};

// Opens `file` (named, not open) for reading when it is a regular file, never waiting on it: a
// pipe, socket, device or folder gives false, as a file that cannot be read does.
inline bool openForReading(QFile &file)
{
    constexpr QIODevice::OpenMode Mode = QIODevice::ReadOnly | QIODevice::Unbuffered;
#ifdef _WIN32
    return QFileInfo(file.fileName()).isFile() && file.open(Mode);
#else
    const int descriptor = openRegularFileForReading(QFile::encodeName(file.fileName()).constData());
    if (descriptor < 0)
        return false;
    if (file.open(descriptor, Mode, QFileDevice::AutoCloseHandle))
        return true;
    closeDescriptor(descriptor);
    return false;
#endif
}

} // namespace rolla
