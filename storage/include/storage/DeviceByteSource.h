// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Feeds a Qt file or buffer to the plain readers of the game's text files, a chunk at a time, and
// opens a file for them.

#include "rules/AnsiCodec.h"
#include "rules/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>

#include <algorithm>
#include <cstring>

#ifndef _WIN32
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace rolla {

// The holes of a sparse file are passed over (lseek with SEEK_DATA and SEEK_HOLE): a hole reads as
// NULs and holds no line end, and no reader keeps more than HoleRead bytes of a line, so a hole
// is handed on as that many NULs at most and the file read on where its data goes on. What the
// readers make of the file is the same, and a file of 20 GB of holes costs the bytes of its data.
class DeviceByteSource final : public ByteSource {
public:
    // More than the longest line any reader keeps (the player file's NameCap), plus one.
    static constexpr qint64 HoleRead = 64 * 1024;

    explicit DeviceByteSource(QIODevice &device) : m_device(device)
    {
#ifndef _WIN32
        const auto *file = qobject_cast<const QFileDevice *>(&device);
        struct stat st {};
        // Only an unbuffered file is read straight from its descriptor, where the offset is its own.
        if (file && file->handle() >= 0 && (file->openMode() & QIODevice::Unbuffered)
            && ::fstat(file->handle(), &st) == 0 && S_ISREG(st.st_mode)) {
            m_descriptor = file->handle();
            m_offset = ::lseek(m_descriptor, 0, SEEK_CUR);
            if (m_offset < 0)
                m_descriptor = -1;
        }
#endif
    }

    std::size_t read(char *buffer, std::size_t max) override
    {
        // After a failed read the file ends there: a read after it could go on past what was
        // lost, and would wipe the device's account of the failure.
        if (m_failed)
            return 0;
#ifndef _WIN32
        if (m_descriptor >= 0) {
            if (m_nulsLeft == 0 && m_offset >= m_dataEnd)
                findData();
            if (m_nulsLeft > 0) {
                const std::size_t count = std::size_t(std::min<qint64>(m_nulsLeft, qint64(max)));
                std::memset(buffer, 0, count);
                m_nulsLeft -= qint64(count);
                return count;
            }
            if (m_dataEnd > m_offset)
                max = std::size_t(std::min<qint64>(qint64(max), m_dataEnd - m_offset));
        }
#endif
        const qint64 got = m_device.read(buffer, qint64(max));
        if (got < 0) {
            m_failed = true;
            return 0;
        }
        m_offset += got;
        return std::size_t(got);
    }
    // True when a read failed part-way (the reader then saw an early end).
    bool failed() const { return m_failed; }

private:
#ifndef _WIN32
    // From m_offset: the hole before the next data, if any, and where that data ends.
    void findData() { struct stat st { };
        if (::fstat(m_descriptor, &st) != 0) {
            m_descriptor = -1;
            return;
        }
        const qint64 size = qint64(st.st_size);
        if (m_offset >= size) {
            m_dataEnd = m_offset;
            return;
        }
        qint64 data = ::lseek(m_descriptor, m_offset, SEEK_DATA);
        if (data < 0 && errno == ENXIO)
            data = size; // a hole to the end
        else if (data < 0) {
            ::lseek(m_descriptor, m_offset, SEEK_SET);
            m_descriptor = -1; // no holes to be told here: read on as it comes
            return;
        }
        m_nulsLeft = std::min(data - m_offset, HoleRead);
        const qint64 hole = data < size ? qint64(::lseek(m_descriptor, data, SEEK_HOLE)) : size;
        m_dataEnd = hole > data ? hole : size;
        m_offset = data;
        if (::lseek(m_descriptor, data, SEEK_SET) != data)
            m_descriptor = -1;
    }

    int m_descriptor = -1;
    qint64 m_nulsLeft = 0;
    qint64 m_dataEnd = 0;
#endif
    QIODevice &m_device;
    qint64 m_offset = 0;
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
