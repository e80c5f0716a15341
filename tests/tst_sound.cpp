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
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <QApplication>
#include <QSocketNotifier>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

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
    // `tcpPort` non-zero: it listens on that port of 127.0.0.1 too, and on no other address.
    // Without `output` it has no sink at all: a server with nothing to play on.
    explicit SoundServer(const QString &folder, quint16 tcpPort = 0, bool output = true)
        : m_folder(folder), m_tcpPort(tcpPort), m_output(output)
    {}
    ~SoundServer() { stop(); }
    QString socket() const { return m_folder + QStringLiteral("/native"); }

    bool running() const { return m_server.state() == QProcess::Running; }

    bool start()
    {
        const QString script = m_folder + QStringLiteral("/server.pa");
        QString lines =
            QStringLiteral("load-module module-native-protocol-unix auth-anonymous=1 socket=%1\n").arg(socket());
        if (m_output)
            lines += QStringLiteral("load-module module-null-sink sink_name=table rate=44100\n"
                                    "set-default-sink table\n");
        if (m_tcpPort)
            lines += QStringLiteral(
                         "load-module module-native-protocol-tcp auth-anonymous=1 listen=127.0.0.1 port=%1\n")
                         .arg(m_tcpPort);
        if (!writeFile(script, lines.toUtf8()))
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
    quint16 m_tcpPort = 0;
    bool m_output = true;
    QProcess m_server;
};

sockaddr_in loopback(quint16 port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// A port of 127.0.0.1 that nothing listens on just now.
quint16 freePort()
{
    const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    const bool bound = s >= 0 && bind(s, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
        && getsockname(s, reinterpret_cast<sockaddr *>(&address), &length) == 0;
    if (s >= 0)
        close(s);
    return bound ? ntohs(address.sin_port) : 0;
}

// Whether something takes connections on that port of 127.0.0.1.
bool listening(quint16 port)
{
    const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in address = loopback(port);
    const bool connected = s >= 0 && ::connect(s, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    if (s >= 0)
        close(s);
    return connected;
}

// The game's sound in a process of its own, with an environment of its own: the sound module
// finds its server once per process. It plays the file named on each line it is given and
// answers "played" or "silent".
class SoundProcess {
public:
    bool start(const QMap<QString, QString> &environment)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ROLLA_SOUND_PROCESS"), QStringLiteral("1"));
        for (auto it = environment.begin(); it != environment.end(); ++it)
            env.insert(it.key(), it.value());
        m_process.setProcessEnvironment(env);
        m_process.start(QCoreApplication::applicationFilePath(), {});
        if (!m_process.waitForStarted())
            return false;
        return QTest::qWaitFor([&] { return m_process.canReadLine(); }, 20000)
            && m_process.readLine().trimmed() == "ready";
    }

    // One shake: true when it played.
    std::optional<bool> shake(const QString &wave)
    {
        m_process.write(QFile::encodeName(wave) + '\n');
        if (!QTest::qWaitFor([&] { return m_process.canReadLine(); }, 20000))
            return std::nullopt;
        const QByteArray answer = m_process.readLine().trimmed();
        if (answer != "played" && answer != "silent")
            return std::nullopt;
        return answer == "played";
    }

    // Ends it; what it wrote to its error output.
    QByteArray finish()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(20000))
            m_process.kill();
        return m_process.readAllStandardError();
    }

private:
    QProcess m_process;
};

// The other side of SoundProcess: the game's platform sound, a line at a time from the input.
int runSoundProcess(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QtSound sound({QStringLiteral(ROLLA_SOUND_BUILD_DIR)});
    QSocketNotifier input(0, QSocketNotifier::Read);
    QFile in;
    if (!in.open(0, QIODevice::ReadOnly | QIODevice::Unbuffered))
        return 2;
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char line[4096];
        const qint64 length = in.readLine(line, sizeof line);
        if (length <= 0) {
            app.quit();
            return;
        }
        const QString wave = QFile::decodeName(QByteArray(line, length).trimmed());
        std::fputs(sound.play(wave, 1) ? "played\n" : "silent\n", stdout);
        std::fflush(stdout);
    });
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    return app.exec();
}

// parec on the null sink's monitor, 16-bit mono at 22050 Hz.
class Recording {
public:
    // On the test's own server, or on the one whose socket is `server`.
    bool start(const QString &server = {})
    {
        if (!server.isEmpty()) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + server);
            m_parec.setProcessEnvironment(env);
        }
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

    // A wave far longer than a rattle but below the size bound (24 MiB: four and a half minutes
    // of silence) is handed to the back end as it is, not padded in memory three times over: the
    // game grows by about the file's size (the back end's samples), where padding it would cost
    // ten times that.
    void aLargeWaveBelowTheBoundCostsBoundedMemory()
    {
        QVERIFY(m_server->running() || m_server->start());
        constexpr qint64 Size = qint64(24) * 1024 * 1024;
        QByteArray wave = toneWave(0, 0);
        const quint32 dataBytes = quint32(Size - wave.size());
        for (int i = 0; i < 4; ++i) {
            wave[4 + i] = char(((dataBytes + 36) >> (8 * i)) & 0xFF);
            wave[40 + i] = char((dataBytes >> (8 * i)) & 0xFF);
        }
        const QString path = m_folder.filePath(QStringLiteral("long.wav"));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(wave) == wave.size());
            QVERIFY(file.resize(Size)); // the samples: zeros, silence
        }
        wave.clear();
        const qint64 before = residentPeakKiB();
        QVERIFY(m_sound->play(path, 1));
        QTest::qWait(3000); // the back end reads and decodes the file meanwhile
        const qint64 grown = residentPeakKiB() - before;
        qInfo("a 24 MiB wave: peak +%lld KiB", grown);
        QVERIFY2(grown < 3 * Size / 1024, qPrintable(QStringLiteral("+%1 KiB").arg(grown)));
        QVERIFY(QFile::remove(path));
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
        // Longer than the rest: five seconds, 220 KB.
        QTest::newRow("a five-second rattle") << toneWave(5.0, 0.3);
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
        QTest::addColumn<bool>("newer");
        QTest::newRow("longer") << toneWave(0.6, 0.5) << true;
        QTest::newRow("same size, newer") << toneWave(0.3, 0.5) << true;
        // Copied in with its times kept, say: only the size tells.
        QTest::newRow("longer, with the old time") << toneWave(0.6, 0.5) << false;
    }

    void aWaveReplacedWhileTheGameRunsIsHeardAtTheNextShake()
    {
        QFETCH(QByteArray, replacement);
        QFETCH(bool, newer);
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
        const QDateTime firstTime = QFileInfo(path).lastModified();
        QVERIFY(writeFile(path, replacement));
        QFile touched(path);
        QVERIFY(touched.open(QIODevice::ReadWrite));
        QVERIFY(touched.setFileTime(newer ? QDateTime::currentDateTimeUtc().addSecs(5) : firstTime,
                                    QFileDevice::FileModificationTime));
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
        const Span next = spanOf(record([&] { QVERIFY(m_sound->play(m_wave, 1)); }, 1.5));
        QVERIFY2(next.rms > 0.02, qPrintable(QStringLiteral("RMS %1").arg(next.rms)));
    }

    // What the padder does not take for a wave it understands is handed to the back end as it is:
    // it plays nothing, breaks nothing, and the next shake's rattle is heard.
    void aWaveThePadderDoesNotUnderstandPlaysNothingAndTheNextShakePlays_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray tone = toneWave(0.5, 0.5);
        QByteArray muLaw = tone;
        muLaw[20] = 7; // the format tag, with 16-bit samples the law never has
        QTest::newRow("mu-law") << muLaw;
        QByteArray noFrames = tone;
        noFrames[22] = 0; // no channels,
        noFrames[32] = 0; // and a frame size of 0
        QTest::newRow("a frame size of 0") << noFrames;
        QTest::newRow("plain text") << QByteArray("Not a sound: a line of text someone saved as Rolla.wav.\r\n");
    }

    void aWaveThePadderDoesNotUnderstandPlaysNothingAndTheNextShakePlays()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(m_server->running() || m_server->start());
        const QString path = m_folder.filePath(QStringLiteral("odd.wav"));
        QVERIFY(writeFile(path, bytes));
        const Span heard = spanOf(record([&] { m_sound->play(path, 1); }, 1.5));
        QCOMPARE(heard.rms, 0.0);
        const Span next = spanOf(record([&] { QVERIFY(m_sound->play(m_wave, 1)); }, 1.5));
        QVERIFY2(next.rms > 0.02, qPrintable(QStringLiteral("RMS %1").arg(next.rms)));
    }

    // The size bound is checked before the back end is even looked for: a platform with no
    // module to find says so when a shake reaches it, and a file one byte past the bound never
    // gets that far.
    void aWavePastTheSizeBoundIsSkippedWithoutOpeningTheBackEnd_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("backEndLookedFor");
        QTest::newRow("64 MiB") << qint64(64) * 1024 * 1024 << true;
        QTest::newRow("64 MiB and a byte") << qint64(64) * 1024 * 1024 + 1 << false;
    }

    void aWavePastTheSizeBoundIsSkippedWithoutOpeningTheBackEnd()
    {
        QFETCH(qint64, size);
        QFETCH(bool, backEndLookedFor);
        const QString path = m_folder.filePath(QStringLiteral("large.wav"));
        QFile::remove(path);
        if (!rolla::testing::makeSparseFile(path, size))
            QSKIP("this file system cannot hold a sparse file");
        const QString empty = m_folder.filePath(QStringLiteral("no-module"));
        QVERIFY(QDir().mkpath(empty));
        QtSound sound({empty});
        if (backEndLookedFor)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no sound module")));
        else
            QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        QVERIFY(!sound.play(path, 1));
        QVERIFY(QFile::remove(path));
    }

    // A network sound server, a private one listening on 127.0.0.1 only: the game, told of it
    // the usual way (PULSE_SERVER=tcp:...), is heard through it.
    void aNetworkSoundServerIsHeard()
    {
        const quint16 port = freePort();
        QVERIFY(port != 0);
        const QString folder = m_folder.filePath(QStringLiteral("network"));
        QVERIFY(QDir().mkpath(folder));
        SoundServer server(folder, port);
        QVERIFY(server.start());
        QVERIFY(QTest::qWaitFor([&] { return listening(port); }, 10000));
        const QString runtime = m_folder.filePath(QStringLiteral("network-client"));
        QVERIFY(QDir().mkpath(runtime));
        SoundProcess game;
        QVERIFY(game.start({{QStringLiteral("PULSE_SERVER"), QStringLiteral("tcp:127.0.0.1:%1").arg(port)},
                            {QStringLiteral("XDG_RUNTIME_DIR"), runtime},
                            {QStringLiteral("PULSE_RUNTIME_PATH"), runtime}}));
        std::optional<bool> played;
        Recording recording;
        QVERIFY(recording.start(server.socket()));
        played = game.shake(m_wave);
        const Span heard = spanOf(recording.after(1.5));
        QCOMPARE(played, std::optional<bool>(true));
        QVERIFY2(heard.rms > 0.02, qPrintable(QStringLiteral("RMS %1").arg(heard.rms)));
        game.finish();
    }

    // A server with nothing to play on: the shake is silent and says nothing about it.
    void aServerWithNoOutputGivesNoWarningAtAShake()
    {
        const QString folder = m_folder.filePath(QStringLiteral("no-output"));
        QVERIFY(QDir().mkpath(folder));
        SoundServer server(folder, 0, false);
        QVERIFY(server.start());
        SoundProcess game;
        QVERIFY(game.start({{QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + server.socket()}}));
        QCOMPARE(game.shake(m_wave), std::optional<bool>(false));
        QCOMPARE(game.shake(m_wave), std::optional<bool>(false));
        const QByteArray said = game.finish();
        QVERIFY2(said.isEmpty(), said.constData());
    }

    // While no server answers, it is asked again after 1, 2, 4 and then every 8 silent shakes:
    // tried at shakes 1, 3, 6, 11, 20, 29... A server started after shake `startedAfter` is
    // first heard at the next try.
    void theTriesForAServerFollowTheirSchedule_data()
    {
        QTest::addColumn<int>("startedAfter");
        QTest::addColumn<int>("firstHeard");
        QTest::newRow("after shake 1") << 1 << 3;
        QTest::newRow("after shake 2") << 2 << 3;
        QTest::newRow("after shake 3") << 3 << 6;
        QTest::newRow("after shake 5") << 5 << 6;
        QTest::newRow("after shake 6") << 6 << 11;
        QTest::newRow("after shake 10") << 10 << 11;
        QTest::newRow("after shake 11") << 11 << 20;
        QTest::newRow("after shake 20") << 20 << 29;
    }

    void theTriesForAServerFollowTheirSchedule()
    {
        QFETCH(int, startedAfter);
        QFETCH(int, firstHeard);
        const QString folder = m_folder.filePath(QStringLiteral("late-%1").arg(startedAfter));
        QVERIFY(QDir().mkpath(folder));
        SoundServer server(folder);
        SoundProcess game;
        QVERIFY(game.start({{QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + server.socket()}}));
        int shake = 0;
        while (shake < startedAfter) {
            ++shake;
            QCOMPARE(game.shake(m_wave), std::optional<bool>(false));
        }
        QVERIFY(server.start());
        std::optional<bool> played(false);
        while (played == std::optional<bool>(false) && shake < 40) {
            ++shake;
            played = game.shake(m_wave);
        }
        QCOMPARE(played, std::optional<bool>(true));
        QCOMPARE(shake, firstHeard);
        game.finish();
    }

    void cleanupTestCase()
    {
        m_sound.reset();
        if (m_server)
            m_server->stop();
    }
};

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsSet("ROLLA_SOUND_PROCESS"))
        return runSoundProcess(argc, argv);
    QApplication app(argc, argv);
    SoundTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_sound.moc"
