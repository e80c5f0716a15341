#pragma once

#include "app/Platform.h"

#include <QRandomGenerator>
#include <memory>

namespace rolla {

class QtMessageBoxes final : public MessageBoxes {
public:
    int show(const QString &text, const QString &caption, int flags) override;
};

// Plays wave files with the system's sound service; on Linux and macOS one cached sound effect per
// file, created at the first play so no audio back end opens before the first shake.
class QtSound final : public Sound {
public:
    QtSound();
    ~QtSound() override;
    bool play(const QString &fileName, std::uint32_t flags) override;
    void beep() override;

private:
    struct Cache;
    std::unique_ptr<Cache> m_cache;
};

class QtClock final : public Clock {
public:
    float timeOfDay() override;
    double monotonic() override;
};

class QtRandom final : public Random {
public:
    void seed(float seed) override;
    double next() override;

private:
    QRandomGenerator m_generator;
};

class QtEventPump final : public EventPump {
public:
    explicit QtEventPump(Clock &clock);
    void processEvents() override;
    void waitUntil(double deadline) override;

private:
    Clock &m_clock;
};

class QtTerminator final : public Terminator {
public:
    void endNow() override;
};

// The Qt services in one place, as main.cpp hands them to the windows.
class QtPlatform {
public:
    QtPlatform();
    Platform &platform() { return m_platform; }

private:
    QtMessageBoxes m_messages;
    QtSound m_sound;
    QtClock m_clock;
    QtRandom m_random;
    QtEventPump m_events{m_clock};
    QtTerminator m_terminator;
    Platform m_platform;
};

} // namespace rolla
