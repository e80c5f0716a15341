// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

// The shake's sound through a real sound server: a private PulseAudio with a null sink, whose
// monitor parec records while the game plays. It shows the rattle heard to its end, a player's
// own wave heard whole, a wave replaced while the game runs heard at the next shake, and a server
// started only after the first shake heard at a later one. Skipped where pulseaudio or parec is
// not installed (scripts/setup installs both).

#include "rules/GameState.h"
#include "platform/QtPlatform.h"
#include "windows/MainForm.h"
#include "support/GuiTest.h"
#include "support/SpecialFiles.h"
#include "views/MainFormView.h"
#include "views/controls/Controls.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstdint>

using namespace rolla;

namespace {

constexpr int Rate = 22050;
// A sample counts as heard above this (full scale 1); the null sink records silence as zeros.
constexpr double Audible = 4.0 / 32768;

struct Span {
    double start = -1;  // the first audible sample, seconds into the recording
    double seconds = 0; // from the first audible sample to the last
    double rms = 0;     // over that stretch
};

Span spanOf(const QList<double> &samples)
{
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < samples.size(); ++i)
        if (std::fabs(samples[i]) > Audible) {
            if (first < 0)
                first = i;
            last = i;
        }
    if (first < 0)
        return {};
    double sum = 0;
    for (qsizetype i = first; i <= last; ++i)
        sum += samples[i] * samples[i];
    return {double(first) / Rate, double(last - first + 1) / Rate, std::sqrt(sum / double(last - first + 1))};
}

// The samples of a 16-bit mono wave at 22050 Hz, as the test's own and the shipped files are.
QList<double> waveSamples(const QByteArray &wave)
{
    QList<double> samples;
    const qsizetype data = wave.indexOf("data");
    for (qsizetype i = data + 8; data >= 0 && i + 1 < wave.size(); i += 2)
        samples << double(std::int16_t(quint8(wave[i]) | (quint8(wave[i + 1]) << 8))) / 32768;
    return samples;
}

// A wave of `seconds` of a 440 Hz tone at `level` that stops dead on its last sample.
QByteArray toneWave(double seconds, double level)
{
    const int count = int(seconds * Rate);
    auto le = [](quint32 v, int bytes) {
        QByteArray b;
        for (int i = 0; i < bytes; ++i)
            b += char((v >> (8 * i)) & 0xFF);
        return b;
    };
    QByteArray wave = "RIFF" + le(36 + 2 * count, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(Rate, 4)
        + le(2 * Rate, 4) + le(2, 2) + le(16, 2) + "data" + le(2 * count, 4);
    for (int i = 0; i < count; ++i)
        wave += le(quint32(qint16(std::lround(level * 32767 * std::sin(2 * M_PI * 440 * i / Rate)))), 2);
    return wave;
}

// The peak of this process's resident set, in KiB.
qint64 residentPeakKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// A PulseAudio server of its own, in a folder of its own, playing into a null sink.
class SoundServer {
public:
    explicit SoundServer(const QString &folder) : m_folder(folder) {}
    ~SoundServer() { stop(); }
    QString socket() const { return m_folder + QStringLiteral("/native"); }

    bool running() const { return m_server.state() == QProcess::Running; }

    bool start()
    {
        const QString script = m_folder + QStringLiteral("/server.pa");
        if (!writeFile(script,
                       QStringLiteral("load-module module-null-sink sink_name=table rate=44100\n"
                                      "load-module module-native-protocol-unix auth-anonymous=1 socket=%1\n"
                                      "set-default-sink table\n")
                           .arg(socket())
                           .toUtf8()))
            return false;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_folder);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_folder);
        env.insert(QStringLiteral("PULSE_RUNTIME_PATH"), m_folder + QStringLiteral("/run"));
        m_server.setProcessEnvironment(env);
        m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_server.start(QStringLiteral("pulseaudio"),
                       {QStringLiteral("-n"), QStringLiteral("-F"), script, QStringLiteral("--daemonize=no"),
                        QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--use-pid-file=no"),
                        QStringLiteral("--log-level=error")});
        if (!m_server.waitForStarted())
            return false;
        for (int i = 0; i < 100 && !QFile::exists(socket()); ++i)
            QTest::qWait(50);
        return QFile::exists(socket());
    }

    void stop()
    {
        if (m_server.state() == QProcess::NotRunning)
            return;
        m_server.terminate();
        m_server.waitForFinished();
        QFile::remove(socket());
    }

private:
    QString m_folder;
    QProcess m_server;
};

// parec on the null sink's monitor, 16-bit mono at 22050 Hz.
class Recording {
public:
    bool start()
    {
        m_parec.start(QStringLiteral("parec"),
                      {QStringLiteral("-d"), QStringLiteral("table.monitor"), QStringLiteral("--raw"),
                       QStringLiteral("--format=s16le"), QStringLiteral("--rate=22050"), QStringLiteral("--channels=1"),
                       QStringLiteral("--latency-msec=10")});
        if (!m_parec.waitForStarted())
            return false;
        // Recording has begun when the first bytes (of silence) come; a little more is kept
        // before the sound starts.
        if (!QTest::qWaitFor([&] { return m_parec.bytesAvailable() > 0; }, 10000))
            return false;
        QTest::qWait(200);
        return true;
    }

    // Waits `seconds` with the event loop running (the sound effect needs it), then ends the
    // recording and gives its samples.
    QList<double> after(double seconds)
    {
        QTest::qWait(int(seconds * 1000));
        m_parec.terminate();
        m_parec.waitForFinished();
        const QByteArray raw = m_parec.readAllStandardOutput();
        QList<double> samples;
        for (qsizetype i = 0; i + 1 < raw.size(); i += 2)
            samples << double(std::int16_t(quint8(raw[i]) | (quint8(raw[i + 1]) << 8))) / 32768;
        return samples;
    }

private:
    QProcess m_parec;
};

} // namespace

class SoundTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_folder;
    std::unique_ptr<SoundServer> m_server;
    std::unique_ptr<QtSound> m_sound;
    QString m_wave; // the game's Rolla.wav, in the folder the test plays from

    QList<double> record(const std::function<void()> &play, double seconds)
    {
        Recording recording;
        if (!recording.start())
            return {};
        play();
        return recording.after(seconds);
    }

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("parec")).isEmpty())
            QSKIP("needs pulseaudio and parec (pulseaudio, pulseaudio-utils)");
        QVERIFY(m_folder.isValid());
        QVERIFY(QDir().mkpath(m_folder.filePath(QStringLiteral("server"))));
        m_server = std::make_unique<SoundServer>(m_folder.filePath(QStringLiteral("server")));
        // The game and parec find the test's server, and nothing starts one of its own.
        qputenv("PULSE_SERVER", "unix:" + m_server->socket().toUtf8());
        const QString client = m_folder.filePath(QStringLiteral("client.conf"));
        QVERIFY(writeFile(client, "autospawn = no\n"));
        qputenv("PULSE_CLIENTCONFIG", client.toUtf8());
        QVERIFY(QDir::setCurrent(m_folder.path()));
        m_wave = m_folder.filePath(QStringLiteral("Rolla.wav"));
        QVERIFY(QFile::copy(QStringLiteral(ROLLA_SOURCE_DIR "/assets/Rolla.wav"), m_wave));
        m_sound = std::make_unique<QtSound>(QStringList{QStringLiteral(ROLLA_SOUND_BUILD_DIR)});
    }

    // First, while this process has never reached a server.
    void aServerStartedAfterTheFirstShakeIsHeardAtALaterOne()
    {
        QVERIFY(!m_sound->play(m_wave, 1)); // nobody listens: silent, and the game goes on
        QVERIFY(m_server->start());
        // The shakes after it: one of the next few (the server is asked again after 1, 2, 4
        // and then every 8 shakes) is heard.
        int shakes = 1;
        bool played = false;
        while (!played && shakes < 12) {
            played = m_sound->play(m_wave, 1);
            ++shakes;
        }
        QVERIFY2(played, "no shake after the server started was played");
        QVERIFY(shakes <= 4);
        QTest::qWait(1000);
        const Span heard = spanOf(record([&] { QVERIFY(m_sound->play(m_wave, 1)); }, 1.5));
        QVERIFY2(heard.rms > 0.02, qPrintable(QStringLiteral("RMS %1").arg(heard.rms)));
    }

    // The shipped rattle and a player's own wave that ends without a moment of silence are
    // heard to their last sample; the server holds 44 to 92 ms when the stream closes.
    void aShakeIsHeardToTheEndOfTheWave_data()
    {
        QTest::addColumn<QByteArray>("wave");
        QFile shipped(QStringLiteral(ROLLA_SOURCE_DIR "/assets/Rolla.wav"));
        QVERIFY(shipped.open(QIODevice::ReadOnly));
        QTest::newRow("shipped rattle") << shipped.readAll();
        QTest::newRow("tone stopping dead") << toneWave(0.4, 0.3);
    }

    void aShakeIsHeardToTheEndOfTheWave()
    {
        QFETCH(QByteArray, wave);
        QVERIFY(m_server->running() || m_server->start());
        const QString path = m_folder.filePath(QStringLiteral("own.wav"));
        QVERIFY(writeFile(path, wave));
        const Span file = spanOf(waveSamples(wave));
        const Span heard = spanOf(record([&] { QVERIFY(m_sound->play(path, 1)); }, file.seconds + 3.0));
        qInfo("file %.1f ms, RMS %.4f; heard %.1f ms from %.0f ms on, RMS %.4f", 1000 * file.seconds, file.rms,
              1000 * heard.seconds, 1000 * heard.start, heard.rms);
        QVERIFY2(heard.seconds > file.seconds - 0.010,
                 qPrintable(
                     QStringLiteral("the last %1 ms were cut").arg(1000 * (file.seconds - heard.seconds), 0, 'f', 1)));
        QVERIFY(heard.seconds < file.seconds + 0.010);
        QVERIFY(std::fabs(heard.rms - file.rms) < 0.1 * file.rms);
    }

    // The next shake plays what the file holds now, whether the new file is longer or the same
    // size and only newer.
    void aWaveReplacedWhileTheGameRunsIsHeardAtTheNextShake_data()
    {
        QTest::addColumn<QByteArray>("replacement");
        QTest::newRow("longer") << toneWave(0.6, 0.5);
        QTest::newRow("same size, newer") << toneWave(0.3, 0.5);
    }

    void aWaveReplacedWhileTheGameRunsIsHeardAtTheNextShake()
    {
        QFETCH(QByteArray, replacement);
        QVERIFY(m_server->running() || m_server->start());
        const QString path = m_folder.filePath(QStringLiteral("replaced.wav"));
        const QByteArray first = toneWave(0.3, 0.1);
        QVERIFY(writeFile(path, first));
        const double firstRms = spanOf(waveSamples(first)).rms;
        const Span before = spanOf(record([&] { QVERIFY(m_sound->play(path, 1)); }, 2.0));
        QVERIFY2(std::fabs(before.rms - firstRms) < 0.1 * firstRms,
                 qPrintable(QStringLiteral("heard RMS %1, the file's %2").arg(before.rms).arg(firstRms)));
        // The same file again is the same sound.
        const Span again = spanOf(record([&] { QVERIFY(m_sound->play(path, 1)); }, 2.0));
        QVERIFY2(std::fabs(again.rms - firstRms) < 0.1 * firstRms,
                 qPrintable(QStringLiteral("heard RMS %1 again, the file's %2").arg(again.rms).arg(firstRms)));
        QVERIFY(writeFile(path, replacement));
        QFile touched(path);
        QVERIFY(touched.open(QIODevice::ReadWrite));
        QVERIFY(touched.setFileTime(QDateTime::currentDateTimeUtc().addSecs(5), QFileDevice::FileModificationTime));
        touched.close();
        const Span expected = spanOf(waveSamples(replacement));
        const Span after = spanOf(record([&] { QVERIFY(m_sound->play(path, 1)); }, expected.seconds + 2.0));
        QVERIFY2(std::fabs(after.rms - expected.rms) < 0.1 * expected.rms,
                 qPrintable(QStringLiteral("heard RMS %1, the new file's %2").arg(after.rms).arg(expected.rms)));
        QVERIFY(std::fabs(after.seconds - expected.seconds) < 0.010);
    }

    // Through the main window: a shake with the sound on is heard, with it off it is silent.
    void aShakeIsHeardWithTheSoundOnAndSilentWithItOff_data()
    {
        QTest::addColumn<bool>("soundOn");
        QTest::newRow("on") << true;
        QTest::newRow("off") << false;
    }

    void aShakeIsHeardWithTheSoundOnAndSilentWithItOff()
    {
        QFETCH(bool, soundOn);
        QVERIFY(m_server->running() || m_server->start());
        QtPlatform platform({QStringLiteral(ROLLA_SOUND_BUILD_DIR)});
        GameState state;
        MainForm form(platform.platform(), state);
        form.show();
        if (!soundOn)
            rolla::testing::choose(form.view().mnuSound);
        QCOMPARE(form.view().mnuSound->Checked(), soundOn);
        state.GameOn = 1;
        const Span heard = spanOf(record([&] { form.Shaker_Click(); }, 1.5));
        qInfo("sound %s: heard %.1f ms, RMS %.4f", soundOn ? "on" : "off", 1000 * heard.seconds, heard.rms);
        if (soundOn)
            QVERIFY(heard.rms > 0.02);
        else
            QCOMPARE(heard.rms, 0.0);
    }

    // A wave of 2 GB (a header, then a hole of NULs on the disk) would be read into memory whole:
    // the shake is silent instead, as with a wave that cannot be played, and the next plays.
    void aTwoGigabyteWaveIsNotReadAndTheShakeIsSilent()
    {
        QVERIFY(m_server->running() || m_server->start());
        const QString path = m_folder.filePath(QStringLiteral("huge.wav"));
        constexpr qint64 Size = qint64(2) * 1024 * 1024 * 1024;
        QByteArray header = toneWave(0, 0);
        const quint32 dataBytes = quint32(Size - header.size());
        for (int i = 0; i < 4; ++i) {
            header[4 + i] = char(((dataBytes + 36) >> (8 * i)) & 0xFF);
            header[40 + i] = char((dataBytes >> (8 * i)) & 0xFF);
        }
        if (!rolla::testing::makeSparseFile(path, Size))
            QSKIP("this file system cannot hold a sparse file");
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite) && file.write(header) == header.size());
        file.close();
        const qint64 before = residentPeakKiB();
        QVERIFY(!m_sound->play(path, 1));
        QVERIFY2(residentPeakKiB() - before < 64 * 1024, qPrintable(QString::number(residentPeakKiB() - before)));
        QVERIFY(m_sound->play(m_wave, 1));
    }

    void cleanupTestCase()
    {
        m_sound.reset();
        if (m_server)
            m_server->stop();
    }
};

QTEST_MAIN(SoundTest)
#include "tst_sound.moc"
