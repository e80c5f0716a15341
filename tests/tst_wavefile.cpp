// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

// Silence added after a wave file's last sample: the headers' sizes, the silence's value for each
// sample format, chunks after the samples, and files that are left alone.

#include "rules/WaveFile.h"

#include <QTest>

#include <cstdint>
#include <string>

using namespace rolla;

namespace {

// Wave files are built in memory, byte by byte, and handed to withTrailingSilence, whose result is
// compared as a whole byte string or must be an empty optional. The helpers nest: le writes the
// numbers, chunk wraps a body, format and extensible make format chunks, and riff wraps them all,
// so sizes follow from the bytes they cover. Expected files come from the same helpers as the
// inputs. Qt Test pairs a slot ending in _data with the slot of the same name and runs the latter
// once for each row.
std::string le(std::uint32_t value, int bytes)
{
    std::string out;
    // Lowest byte first: le(300, 2) gives 0x2C, 0x01. Higher bytes that do not fit are dropped,
    // and bytes must stay within 4, as a shift by 32 or more is undefined.
    for (int i = 0; i < bytes; ++i)
        out += char((value >> (8 * i)) & 0xFF);
    return out;
}

// The size field leaves out the pad byte: a body of "xyz" is stored with size 3 but takes four
// bytes. The pad needs its explicit length of 1, since a plain "\0" literal would add nothing.
std::string chunk(const std::string &name, const std::string &body)
{
    return name + le(std::uint32_t(body.size()), 4) + body + (body.size() % 2 ? std::string(1, '\0') : "");
}

std::string format(int tag, int channels, std::uint32_t rate, int bits)
{
    // Bits round up to whole bytes for each channel: 16-bit stereo gives 4, 4-bit mono 1, 40-bit
    // mono 5, and zero channels give 0.
    const std::uint32_t align = std::uint32_t(channels * ((bits + 7) / 8));
    // The byte rate field wraps for the rates past any real sound, as a hostile header's would.
    return chunk("fmt ", le(tag, 2) + le(channels, 2) + le(rate, 4) + le(rate * align, 4) + le(align, 2) + le(bits, 2));
}

// WAVE_FORMAT_EXTENSIBLE: the plain fields, then 22 bytes more naming the real format (PCM here).
std::string extensible(int channels, std::uint32_t rate, int bits)
{
    const std::uint32_t align = std::uint32_t(channels * ((bits + 7) / 8));
    // The length is spelled out because the bytes include zeros, at the first of which the string
    // would otherwise end.
    const std::string pcmGuid("\x01\x00\x00\x00\x00\x00\x10\x00\x80\x00\x00\xaa\x00\x38\x9b\x71", 16);
    // The 22 counts what follows it: 2 bytes of valid bits, 4 of speaker mask and 16 of GUID. The
    // mask is front centre for mono, front left and right otherwise.
    return chunk("fmt ",
                 le(0xFFFE, 2) + le(channels, 2) + le(rate, 4) + le(rate * align, 4) + le(align, 2) + le(bits, 2)
                     + le(22, 2) + le(bits, 2) + le(channels == 1 ? 4 : 3, 4) + pcmGuid);
}

std::string riff(const std::string &chunks)
{
    // The size covers "WAVE" and the chunks but not the eight bytes before them, so riff("") is 12
    // bytes long and says 4.
    return "RIFF" + le(std::uint32_t(4 + chunks.size()), 4) + "WAVE" + chunks;
}

} // namespace

// Lets std::string be a column type for the test tables; it has to stand at global scope, ahead of
// its first use there.
Q_DECLARE_METATYPE(std::string)

class WaveFileTest : public QObject {
    Q_OBJECT

private slots:
    void silenceIsAddedAfterTheLastSample_data()
    {
        // Column names and types must match the QFETCH lines of the test that reads them.
        QTest::addColumn<std::string>("wave");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<std::string>("expected");
        const std::string samples16 = "\x01\x02\x03\x04";
        // 0.25 s at 8 frames a second is 2 frames, and at 2 bytes each that is 4 zero bytes.
        QTest::newRow("16-bit mono, 2 frames of silence")
            << riff(format(1, 1, 8, 16) + chunk("data", samples16)) << 0.25
            << riff(format(1, 1, 8, 16) + chunk("data", samples16 + std::string(4, '\0')));
        // 8-bit samples are unsigned, so the resting level is the middle value 0x80, not zero.
        QTest::newRow("8-bit silence is 128") << riff(format(1, 1, 4, 8) + chunk("data", "\x10\x20")) << 0.5
                                              << riff(format(1, 1, 4, 8) + chunk("data", "\x10\x20\x80\x80"));
        // 0.5 s at 4 frames a second is 2 frames of 4 bytes, hence 8 bytes.
        QTest::newRow("stereo 16-bit: whole frames")
            << riff(format(1, 2, 4, 16) + chunk("data", std::string(4, '\x7f'))) << 0.5
            << riff(format(1, 2, 4, 16) + chunk("data", std::string(4, '\x7f') + std::string(8, '\0')));
        QTest::newRow("float samples") << riff(format(3, 1, 2, 32) + chunk("data", "abcd")) << 0.5
                                       << riff(format(3, 1, 2, 32) + chunk("data", "abcd" + std::string(4, '\0')));
        QTest::newRow("a chunk after the samples stays after them")
            << riff(format(1, 1, 8, 16) + chunk("data", samples16) + chunk("LIST", "info")) << 0.25
            << riff(format(1, 1, 8, 16) + chunk("data", samples16 + std::string(4, '\0')) + chunk("LIST", "info"));
        // The pad belongs after the silence, not between it and the sample: 11 00 becomes 11 80 80
        // 00, with the size going from 1 to 3.
        QTest::newRow("odd sizes keep their pad byte before a later chunk")
            << riff(format(1, 1, 2, 8) + chunk("data", "\x11") + chunk("LIST", "ab")) << 1.0
            << riff(format(1, 1, 2, 8) + chunk("data", "\x11\x80\x80") + chunk("LIST", "ab"));
        // The three-byte body also has a pad byte, which must be skipped to find the format chunk.
        QTest::newRow("a chunk before the format is passed over")
            << riff(chunk("junk", "xyz") + format(1, 1, 8, 16) + chunk("data", samples16)) << 0.25
            << riff(chunk("junk", "xyz") + format(1, 1, 8, 16) + chunk("data", samples16 + std::string(4, '\0')));
        QTest::newRow("extensible 16-bit")
            << riff(extensible(1, 8, 16) + chunk("data", samples16)) << 0.25
            << riff(extensible(1, 8, 16) + chunk("data", samples16 + std::string(4, '\0')));
        QTest::newRow("extensible 8-bit silence is 128")
            << riff(extensible(1, 4, 8) + chunk("data", "\x10\x20")) << 0.5
            << riff(extensible(1, 4, 8) + chunk("data", "\x10\x20\x80\x80"));
        QTest::newRow("32-bit PCM") << riff(format(1, 1, 2, 32) + chunk("data", "abcd")) << 0.5
                                    << riff(format(1, 1, 2, 32) + chunk("data", "abcd" + std::string(4, '\0')));
        // Zero seconds still gives a result, equal to the input, rather than an empty optional.
        QTest::newRow("no silence asked") << riff(format(1, 1, 8, 16) + chunk("data", samples16)) << 0.0
                                          << riff(format(1, 1, 8, 16) + chunk("data", samples16));
    }

    void silenceIsAddedAfterTheLastSample()
    {
        QFETCH(std::string, wave);
        QFETCH(double, seconds);
        QFETCH(std::string, expected);
        const std::optional<std::string> padded = withTrailingSilence(wave, seconds);
        // A failure leaves the function here, so the empty optional is not dereferenced below.
        QVERIFY(padded);
        QCOMPARE(QByteArray::fromStdString(*padded), QByteArray::fromStdString(expected));
    }

    // The data header is written by hand because chunk would record the true size. In the result
    // the size is 8 again, now covering four sample bytes and four of silence.
    void aDataChunkCutShortEndsAtTheEndOfTheFile()
    {
        // The size says eight bytes, four are there: the four are the samples.
        const std::string wave = riff(format(1, 1, 8, 16) + "data" + le(8, 4) + "\x01\x02\x03\x04");
        const std::optional<std::string> padded = withTrailingSilence(wave, 0.25);
        QVERIFY(padded);
        QCOMPARE(QByteArray::fromStdString(*padded),
                 QByteArray::fromStdString(riff(
                     format(1, 1, 8, 16) + chunk("data", std::string("\x01\x02\x03\x04") + std::string(4, '\0')))));
    }

    void whatIsNotAPlainWaveIsLeftAlone_data()
    {
        QTest::addColumn<std::string>("bytes");
        QTest::newRow("empty") << std::string();
        QTest::newRow("not RIFF") << std::string("RIFX") + le(4, 4) + "WAVE";
        QTest::newRow("RIFF but not WAVE") << riff("").replace(8, 4, "AVI ");
        QTest::newRow("no format chunk") << riff(chunk("data", "abcd"));
        QTest::newRow("no data chunk") << riff(format(1, 1, 8, 16));
        QTest::newRow("compressed samples") << riff(format(2, 1, 8, 4) + chunk("data", "abcd"));
        QTest::newRow("a format chunk cut short") << riff(chunk("fmt ", "\x01\x00\x01\x00"));
        // Three bytes at 2 bytes a frame make one and a half frames.
        QTest::newRow("samples not whole frames") << riff(format(1, 1, 8, 16) + chunk("data", "abc"));
        QTest::newRow("no sample rate") << riff(format(1, 1, 0, 16) + chunk("data", "abcd"));
        QTest::newRow("mu-law samples") << riff(format(7, 1, 8, 8) + chunk("data", "abcd"));
        QTest::newRow("a-law samples") << riff(format(6, 1, 8, 8) + chunk("data", "abcd"));
        // Sixteen bytes are two whole 8-byte frames, so the length gives no reason to refuse this
        // row; the 40-bit row likewise holds two 5-byte frames.
        QTest::newRow("64-bit floats") << riff(format(3, 1, 8, 64) + chunk("data", std::string(16, 'a')));
        QTest::newRow("PCM of 4 bits") << riff(format(1, 1, 8, 4) + chunk("data", "abcd"));
        QTest::newRow("PCM of 40 bits") << riff(format(1, 1, 8, 40) + chunk("data", std::string(10, 'a')));
        QTest::newRow("a frame size of 0") << riff(format(1, 0, 8, 16) + chunk("data", "abcd"));
        QTest::newRow("plain text") << std::string("This is not a sound at all, only a line of text.\r\n");
        // Read as a chunk header, the text would be named "plai" with a size of nearly 1.9 billion
        // bytes.
        QTest::newRow("text after a RIFF header") << std::string("RIFF") + le(40, 4) + "WAVE" + "plain words here";
        // A quarter second at this rate would be gigabytes of silence.
        QTest::newRow("a rate past any real sound") << riff(format(1, 1, 0x7FFFFFFF, 16) + chunk("data", "abcd"));
    }

    void whatIsNotAPlainWaveIsLeftAlone()
    {
        QFETCH(std::string, bytes);
        QVERIFY(!withTrailingSilence(bytes, 0.25));
    }
};

// No application object is created. The moc include has to follow the class, as its Q_OBJECT is in
// this source file.
QTEST_APPLESS_MAIN(WaveFileTest)
#include "tst_wavefile.moc"
