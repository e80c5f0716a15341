#pragma once

// Feeds a Qt file or buffer to the plain readers of the game's text files, a chunk at a time.

#include "formats/AnsiCodec.h"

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

} // namespace rolla
