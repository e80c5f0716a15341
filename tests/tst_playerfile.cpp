// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

// The known-players file, the code page both text files use, and the line splitter beneath them.

#include "rules/AnsiCodec.h"
#include "rules/PlayerFile.h"
#include "support/TestFiles.h"

#include <QtTest>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace rolla;
using rolla::testing::numberedNames;

namespace {

// The view borrows the array's buffer, so the array must outlive it; a temporary will do only
// within the same full expression. Passing the size explicitly keeps any NUL byte inside the text.
std::string_view view(const QByteArray &bytes) { return {bytes.constData(), static_cast<std::size_t>(bytes.size())}; }

// Gives expected and actual lines one Qt type, so that QCOMPARE can set them side by side. Pointer
// and size are passed together so that a NUL byte doesn't shorten a line.
QByteArrayList toList(const std::vector<std::string> &lines)
{
    QByteArrayList list;
    for (const std::string &line : lines)
        list.append(QByteArray(line.data(), static_cast<qsizetype>(line.size())));
    return list;
}

// The way back from toList, for rows whose columns are Qt lists but whose values go to
// PlayerFileSave.
std::vector<std::string> toVector(const QByteArrayList &list)
{
    std::vector<std::string> lines;
    for (const QByteArray &line : list)
        lines.emplace_back(view(line));
    return lines;
}

// Hands out at most `step` bytes a read, so lines and line ends straddle every possible boundary.
class TrickleSource : public ByteSource {
public:
    // The step must be at least 1. With 0, read would return 0 while bytes are left, which is also
    // what it returns once they are used up. The source keeps only a view, so the text must
    // outlive it.
    TrickleSource(std::string_view bytes, std::size_t step) : m_bytes(bytes), m_step(step) {}
    std::size_t read(char *buffer, std::size_t max) override
    {
        // The smallest of three bounds: the room in the caller's buffer, the step, and what is
        // left. With a step of 3 and 2 bytes left it hands out 2, then 0 on every later call.
        const std::size_t count = std::min({max, m_step, m_bytes.size()});
        std::copy_n(m_bytes.begin(), count, buffer);
        // Reading uses the source up and nothing rewinds it, so a second pass over the same bytes
        // needs a second source.
        m_bytes.remove_prefix(count);
        return count;
    }

private:
    std::string_view m_bytes;
    std::size_t m_step;
};

// Asks atEnd before each readLine, because readLine at the end still returns an empty line.
// Reading first would add a line the bytes don't hold, and empty input would give one line instead
// of none.
QByteArrayList allLines(ByteSource &source)
{
    LineReader reader(source);
    QByteArrayList lines;
    while (!reader.atEnd())
        lines.append(QByteArray::fromStdString(reader.readLine()));
    return lines;
}

// Collects the pieces of a save in the order they are written. It accepts every write, so a save
// into it never meets a refusing sink.
class StringSink : public ByteSink {
public:
    bool write(std::string_view bytes) override
    {
        text.append(bytes);
        return true;
    }
    std::string text;
};

// What a save of `list`, started from `base`, writes over the file `disk` (none when empty).
QByteArray saved(const std::vector<std::string> &list, std::optional<std::vector<std::string>> base,
                 const QByteArray &disk)
{
    // Runs a whole save in the order the class is used: construct it with the list and base, look
    // over the file as it is now, then write. A base of nullopt is passed through as it is, and
    // differs from a base that is an empty list.
    PlayerFileSave saving(list, std::move(base));
    // The save reads the file twice, once in look and once in write. Each pass uses its source up,
    // hence two sources over the same bytes.
    StringByteSource first(view(disk)), second(view(disk));
    // No bytes stands for no file: look is left out and write gets a null source. A row that wants
    // a file without names therefore has to hold at least a line end.
    if (!disk.isEmpty())
        saving.look(first);
    StringSink out;
    // A failed save comes back as text that no row expects, so the caller's comparison fails and
    // shows why.
    if (!saving.write(disk.isEmpty() ? nullptr : &second, out))
        return "<failed>";
    return QByteArray::fromStdString(out.text);
}

} // namespace

// Checks three layers that build on each other: LineReader cuts bytes into lines, readPlayerFile
// turns the first hundred lines into names, and PlayerFileSave merges a changed list back into the
// file. Most save tests go through the saved helper and compare the complete output, so order,
// line ends and dropped lines are all covered by one comparison. The splitting tests feed the same
// bytes in different read sizes, since the result must not depend on how a source portions them.
// The last tests cover the conversion between bytes and UTF-16 on its own.
class PlayerFileTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test finds tests among the private slots and calls a slot ending in _data first, to fill
    // the rows for the test of the same name. Rename one and the other must follow, or the test
    // loses its rows.
    void linesEndAtCrCrLfOrLoneLf_data();
    void linesEndAtCrCrLfOrLoneLf();
    void crLfSplitAcrossChunksIsOneLineEnd_data();
    void crLfSplitAcrossChunksIsOneLineEnd();
    void aOneMegabyteLineIsANameOfItsFirstNameCapBytes();
    void aSaveWritesAnOverlongLineAsTheNameItWasReadAs_data();
    void aSaveWritesAnOverlongLineAsTheNameItWasReadAs();
    void readLineAtTheEndGivesAnEmptyLine();
    void aLineLongerThanTheCapIsCutAndTheRestPassedOver_data();
    void aLineLongerThanTheCapIsCutAndTheRestPassedOver();
    void theDefaultCapHoldsAFewHundredCharactersNotAMegabyte();
    void offsetsFollowTheLinesTakenAndTheRestComesWhole_data();
    void theLinesASaveCarriesAreWrittenAsTheGameWritesNames_data();
    void theLinesASaveCarriesAreWrittenAsTheGameWritesNames();
    void offsetsFollowTheLinesTakenAndTheRestComesWhole();

    void emptyInputGivesNoNames();
    void blankLinesAreKeptAsEmptyNames();
    void onlyLinesPastTheHundredthAreTooMany_data();
    void onlyLinesPastTheHundredthAreTooMany();

    void writingEndsEachNonEmptyNameWithCrLf_data();
    void writingEndsEachNonEmptyNameWithCrLf();
    void namesSurviveWritingAndReadingBack();
    void overflowSurvivesWritingAndReadingBack();
    void aSaveAppliesTheRostersChangesToTheFileAsItIsNow_data();
    void aSaveAppliesTheRostersChangesToTheFileAsItIsNow();
    void aSaveStopsAtTheFirstWriteThatFails();

    void everyByteRoundTripsThroughTheCodePage();
    void codePageIsWindows1252WithC1ForItsGaps_data();
    void codePageIsWindows1252WithC1ForItsGaps();
    void charactersWithoutAByteAreRefused_data();
    void charactersWithoutAByteAreRefused();
};

void PlayerFileTest::linesEndAtCrCrLfOrLoneLf_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArrayList>("lines");

    QTest::newRow("nothing") << QByteArray() << QByteArrayList{};
    QTest::newRow("CR LF") << QByteArray("a\r\n") << QByteArrayList{"a"};
    // The second CR LF closes an empty line. Nothing follows the last line end, so there is no
    // third line: a line end finishes a line and doesn't start another.
    QTest::newRow("CR LF twice") << QByteArray("a\r\n\r\n") << QByteArrayList{"a", ""};
    QTest::newRow("no line end") << QByteArray("a") << QByteArrayList{"a"};
    QTest::newRow("last line without line end") << QByteArray("a\r\nb") << QByteArrayList{"a", "b"};
    QTest::newRow("LF only") << QByteArray("a\nb\n") << QByteArrayList{"a", "b"};
    QTest::newRow("CR only") << QByteArray("a\rb\r") << QByteArrayList{"a", "b"};
    QTest::newRow("mixed") << QByteArray("a\r\nb\nc\rd") << QByteArrayList{"a", "b", "c", "d"};
    // Only CR followed by LF is a pair. Here LF ends "a" and the CR after it ends an empty line.
    QTest::newRow("LF CR is two line ends") << QByteArray("a\n\rb") << QByteArrayList{"a", "", "b"};
    // The first CR ends "a" because the next byte isn't LF. The second CR pairs with the LF and
    // ends an empty line, so the result is two line ends and not three.
    QTest::newRow("CR CR LF is two line ends") << QByteArray("a\r\r\nb") << QByteArrayList{"a", "", "b"};
    QTest::newRow("a lone line end") << QByteArray("\r\n") << QByteArrayList{""};
}

// Each row is split three ways that must agree: from a source over the whole text, from one that
// gives a byte a read, and through readPlayerFile. The rows stay far below a hundred lines, so the
// name list isn't cut short.
void PlayerFileTest::linesEndAtCrCrLfOrLoneLf()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArrayList, lines);

    StringByteSource whole(view(bytes));
    QCOMPARE(allLines(whole), lines);
    TrickleSource byteByByte(view(bytes), 1);
    QCOMPARE(allLines(byteByByte), lines);
    QCOMPARE(toList(readPlayerFile(view(bytes)).names), lines);
}

// Each row holds the bytes after a CR that is the last byte of a full chunk. The reader can't tell
// from that chunk whether an LF belongs to the CR; it must end the line once either way and not
// lose the next byte.
void PlayerFileTest::crLfSplitAcrossChunksIsOneLineEnd_data()
{
    QTest::addColumn<QByteArray>("afterCr");
    QTest::addColumn<QByteArrayList>("restLines");

    QTest::newRow("LF starts the next chunk") << QByteArray("\nBob") << QByteArrayList{"Bob"};
    QTest::newRow("name starts the next chunk") << QByteArray("Bob") << QByteArrayList{"Bob"};
    // With nothing after the CR there is no next byte to examine, and the CR must still count as a
    // complete line end without an empty line after it.
    QTest::newRow("CR ends the file") << QByteArray() << QByteArrayList{};
    QTest::newRow("LF ends the file") << QByteArray("\n") << QByteArrayList{};
    // The first LF belongs to the CR of the chunk before, so only the CR LF after it makes a blank
    // line.
    QTest::newRow("blank line starts the next chunk") << QByteArray("\n\r\nBob") << QByteArrayList{"", "Bob"};
}

void PlayerFileTest::crLfSplitAcrossChunksIsOneLineEnd()
{
    QFETCH(QByteArray, afterCr);
    QFETCH(QByteArrayList, restLines);

    // Two names as long as a name may be fill the first chunk up to the CR.
    const QByteArray longest(qsizetype(NameCap), 'L');
    // Fills the chunk exactly: NameCap bytes, 2 for CR LF, then ChunkSize - NameCap - 3 bytes and
    // 1 for the CR add up to ChunkSize. This filler must itself be no longer than NameCap, or it
    // would be read back cut. If either constant changes, ChunkSize has to stay between NameCap +
    // 3 and 2 * NameCap + 3.
    const QByteArray first(static_cast<qsizetype>(LineReader::ChunkSize) - 1 - longest.size() - 2, 'A');
    const QByteArray bytes = longest + "\r\n" + first + '\r' + afterCr;
    QByteArrayList expected{longest, first};
    expected += restLines;

    QCOMPARE(toList(readPlayerFile(view(bytes)).names), expected);
}

void PlayerFileTest::aOneMegabyteLineIsANameOfItsFirstNameCapBytes()
{
    const std::string name(1'000'000, 'N');
    // Bob after the long line shows that the cut-off rest is passed over up to its line end and
    // doesn't turn up as further names.
    const PlayerFileContents contents = readPlayerFile(name + "\r\nBob\r\n");
    QCOMPARE(contents.names.size(), std::size_t(2));
    QVERIFY(contents.names[0] == name.substr(0, NameCap));
    QCOMPARE(contents.names[1], std::string("Bob"));
    // A name as long as the field allows is read whole.
    const std::string longest(NameCap, 'L');
    QVERIFY(readPlayerFile(longest + "\r\n").names.at(0) == longest);
}

void PlayerFileTest::aSaveWritesAnOverlongLineAsTheNameItWasReadAs_data()
{
    QTest::addColumn<int>("before"); // lines before the long one
    QTest::addColumn<bool>("deleted");
    QTest::newRow("a listed name") << 1 << false;
    QTest::newRow("a listed name deleted") << 1 << true;
    // With 100 lines before it the long line is the 101st, so it isn't in the loaded names and
    // reaches the output only as a line the save carries along.
    QTest::newRow("past the hundredth") << 100 << false;
}

void PlayerFileTest::aSaveWritesAnOverlongLineAsTheNameItWasReadAs()
{
    // A megabyte line: the list holds its first NameCap bytes, and the save knows the file's line
    // by them, so it is written once and cut, or taken off when that name is deleted.
    QFETCH(int, before);
    QFETCH(bool, deleted);
    const QByteArray longLine(1'000'000, 'N');
    const QByteArray bytes = numberedNames(before) + longLine + "\r\nZed\r\n";
    const PlayerFileContents loaded = readPlayerFile(view(bytes));
    std::vector<std::string> list = loaded.names;
    // The long line sits at index `before`, right after the numbered names. This holds only below
    // the hundredth line: with 100 before it the index would be the end of the list, which must
    // not be erased, so that row doesn't delete.
    if (deleted)
        list.erase(list.begin() + before);
    const QByteArray cut = longLine.left(qsizetype(NameCap)) + "\r\n";
    QByteArray expected = numberedNames(before) + (deleted ? QByteArray() : cut) + "Zed\r\n";
    if (before == 100)
        expected = numberedNames(100) + cut + "Zed\r\n";
    QCOMPARE(saved(list, loaded.names, bytes), expected);
}

// A caller that reads past the end gets an empty string, the same as for a blank line. Only atEnd
// tells the two apart.
void PlayerFileTest::readLineAtTheEndGivesAnEmptyLine()
{
    StringByteSource source("a\r\n");
    LineReader reader(source);
    QCOMPARE(reader.readLine(), std::string("a"));
    QVERIFY(reader.atEnd());
    QCOMPARE(reader.readLine(), std::string());
    QVERIFY(reader.atEnd());
}

void PlayerFileTest::aLineLongerThanTheCapIsCutAndTheRestPassedOver_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("cap");
    QTest::addColumn<int>("step"); // bytes the source hands out per read
    // Each line as read, with a "+" after it when it was cut.
    QTest::addColumn<QByteArrayList>("lines");

    const int chunk = int(LineReader::ChunkSize);
    // With a cap of 4, "abcd" fits exactly and isn't reported as cut, while "abcde" gives "abcd"
    // and is. The three kinds of line end show that passing over the rest stops at each of them.
    QTest::newRow("under, at and over the cap")
        << QByteArray("abc\r\nabcd\rabcde\nab") << 4 << chunk << QByteArrayList{"abc", "abcd", "abcd+", "ab"};
    QTest::newRow("a byte a read") << QByteArray("abcdef\r\nxy\r\nabcd\r\n") << 4 << 1
                                   << QByteArrayList{"abcd+", "xy", "abcd"};
    // With a cap of 0 every line comes back empty, so lineCut alone tells "ab", which lost its
    // text, from the blank line, which lost nothing.
    QTest::newRow("a cap of nothing") << QByteArray("ab\r\n\r\ncd") << 0 << chunk << QByteArrayList{"+", "", "+"};
    QTest::newRow("an overlong last line without a line end")
        << QByteArray("ok\r\nabcdefgh") << 5 << 3 << QByteArrayList{"ok", "abcde+"};
    // The rest runs over three chunks, and the CR LF that ends it straddles the third and fourth.
    QByteArray spanning(3 * chunk - 1, 'z');
    // Replaces four bytes with four, so the length worked out above stays the same, while the cut
    // line can be recognised by its start.
    spanning.replace(0, 4, "abcd");
    QTest::newRow("the rest over chunks, CR LF split") << spanning + "\r\nnext\r\n"
                                                       << 4 << chunk << QByteArrayList{"abcd+", "next"};
    // The cap is larger than the line, so all 3 * chunk - 1 bytes must come back uncut, though
    // they span several chunks.
    QTest::newRow("a cap past the line") << spanning + "\nnext" << 10 * chunk << chunk
                                         << QByteArrayList{spanning, "next"};
}

// Reads the same bytes with two readers in step, one with the row's cap and one that takes lines
// whole. A cap may change what a line returns, but never where the next one begins.
void PlayerFileTest::aLineLongerThanTheCapIsCutAndTheRestPassedOver()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, cap);
    QFETCH(int, step);
    QFETCH(QByteArrayList, lines);

    TrickleSource source(view(bytes), std::size_t(step));
    LineReader reader(source, std::size_t(cap));
    StringByteSource whole(view(bytes));
    LineReader wholeLines(whole, LineReader::Whole);
    QByteArrayList read;
    while (!reader.atEnd()) {
        const std::string line = reader.readLine();
        QVERIFY(line.size() <= std::size_t(cap));
        // lineCut speaks of the line just read, so it has to be asked before the next readLine.
        read.append(QByteArray::fromStdString(line) + (reader.lineCut() ? "+" : ""));
        // The next line begins where it would had the line been taken whole.
        wholeLines.readLine();
        QCOMPARE(reader.offset(), wholeLines.offset());
    }
    QCOMPARE(read, lines);
    // Both readers must run out on the same line; the loop itself watches only the capped one.
    QVERIFY(wholeLines.atEnd());
}

void PlayerFileTest::theDefaultCapHoldsAFewHundredCharactersNotAMegabyte()
{
    const std::string megabyte(1 << 20, 'M');
    const std::string bytes = megabyte + "\r\n" + std::string(300, 's') + "\r\n";
    StringByteSource source(bytes);
    LineReader reader(source);
    const std::string first = reader.readLine();
    QVERIFY(reader.lineCut());
    QCOMPARE(first.size(), LineReader::DefaultLineCap);
    // The size alone wouldn't show a buffer that grew to a megabyte and was trimmed afterwards.
    // The capacity shows that the passed-over bytes weren't collected in the string.
    QVERIFY(first.capacity() < 2 * LineReader::DefaultLineCap);
    QCOMPARE(reader.readLine(), std::string(300, 's'));
    QVERIFY(!reader.lineCut());
    QVERIFY(reader.atEnd());
}

void PlayerFileTest::offsetsFollowTheLinesTakenAndTheRestComesWhole_data()
{
    QTest::addColumn<int>("step"); // bytes the source hands out per read
    QTest::newRow("a byte a read: every CR LF split") << 1;
    QTest::newRow("two bytes a read") << 2;
    // With three bytes a read the CR LF pairs at bytes 2 and 14 are split between reads, while the
    // one at byte 10 arrives together. Two bytes a read splits none of the pairs.
    QTest::newRow("three bytes a read") << 3;
    QTest::newRow("all at once") << int(LineReader::ChunkSize);
}

void PlayerFileTest::offsetsFollowTheLinesTakenAndTheRestComesWhole()
{
    // Lines begin at bytes 0, 4, 7, 9, 12 and 16; taken alternately whole and passed over.
    QFETCH(int, step);
    const std::string bytes = "ab\r\ncd\ne\rf\r\ngh\r\nij";
    TrickleSource source(bytes, std::size_t(step));
    LineReader reader(source);
    QCOMPARE(reader.readLine(), std::string("ab"));
    QCOMPARE(reader.offset(), std::uint64_t(4));
    // skipLine has to move the offset just as readLine does: "cd" and its lone LF take it from 4
    // to 7.
    reader.skipLine();
    QCOMPARE(reader.offset(), std::uint64_t(7));
    QCOMPARE(reader.readLine(), std::string("e"));
    // The CR at byte 8 stands alone. The reader must look at byte 9 to know that, yet not count
    // it, since "f" there belongs to the next line.
    QCOMPARE(reader.offset(), std::uint64_t(9));
    reader.skipLine();
    QCOMPARE(reader.offset(), std::uint64_t(12));
    std::string rest;
    // takeChunk hands over what follows the last line taken, line ends included and not split into
    // lines, until an empty piece marks the end. The number of pieces depends on the step, so only
    // their sum is compared.
    for (std::string_view piece = reader.takeChunk(); !piece.empty(); piece = reader.takeChunk())
        rest += piece;
    QCOMPARE(rest, std::string("gh\r\nij"));
    QCOMPARE(reader.offset(), std::uint64_t(bytes.size()));
    QVERIFY(reader.atEnd());
}

void PlayerFileTest::theLinesASaveCarriesAreWrittenAsTheGameWritesNames_data()
{
    QTest::addColumn<QByteArray>("past");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("CR LF lines go as they are") << QByteArray("Ann\r\nBob\r\n") << QByteArray("Ann\r\nBob\r\n");
    QTest::newRow("lone LF and lone CR") << QByteArray("Ann\nBob\rCy\r\n") << QByteArray("Ann\r\nBob\r\nCy\r\n");
    // Five line ends but one name: two blank lines, "Ann" ended by the lone CR, then a blank line
    // ended by CR LF and another ended by LF.
    QTest::newRow("empty lines go") << QByteArray("\r\n\nAnn\r\r\n\n") << QByteArray("Ann\r\n");
    QTest::newRow("last line gets its end") << QByteArray("Ann\r\nBob") << QByteArray("Ann\r\nBob\r\n");
    QTest::newRow("a lone CR ends the file") << QByteArray("Ann\r") << QByteArray("Ann\r\n");
    QTest::newRow("nothing") << QByteArray() << QByteArray();
}

void PlayerFileTest::theLinesASaveCarriesAreWrittenAsTheGameWritesNames()
{
    // The lines past the hundredth, handed over a byte, two bytes and a whole chunk a read, so that
    // a name or a CR LF is split between reads.
    QFETCH(QByteArray, past);
    QFETCH(QByteArray, written);
    // A hundred names fill the list, so whatever the row adds lies past it and reaches the output
    // only by being carried.
    const QByteArray bytes = numberedNames(100) + past;
    const PlayerFileContents loaded = readPlayerFile(view(bytes));
    for (std::size_t step : {std::size_t(1), std::size_t(2), LineReader::ChunkSize}) {
        TrickleSource first(view(bytes), step), second(view(bytes), step);
        // List and base are the same, which means no additions and no deletions. Differences from
        // the file can then come only from how the carried lines are rewritten.
        PlayerFileSave saving(loaded.names, loaded.names);
        saving.look(first);
        StringSink out;
        QVERIFY(saving.write(&second, out));
        QCOMPARE(QByteArray::fromStdString(out.text), numberedNames(100) + written);
    }
}

void PlayerFileTest::emptyInputGivesNoNames()
{
    const PlayerFileContents contents = readPlayerFile(std::string_view());
    QVERIFY(contents.names.empty());
    QVERIFY(!contents.tooMany);
    // Nothing listed, nothing loaded and no file: the save must still succeed, with no output.
    QCOMPARE(saved({}, std::vector<std::string>{}, QByteArray()), QByteArray());
}

// Reading keeps blank lines as names, so they take up places in the list; they are dropped only
// when a save writes.
void PlayerFileTest::blankLinesAreKeptAsEmptyNames()
{
    const PlayerFileContents contents = readPlayerFile("Ann\r\n\r\nBob\r\n");
    QCOMPARE(toList(contents.names), (QByteArrayList{"Ann", "", "Bob"}));
    QVERIFY(!contents.tooMany);
}

void PlayerFileTest::onlyLinesPastTheHundredthAreTooMany_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("hundredthName");
    QTest::addColumn<bool>("tooMany");
    QTest::addColumn<QByteArrayList>("overflow");

    QTest::newRow("exactly 100") << numberedNames(100) << QByteArray("Player 100") << false << QByteArrayList{};
    // Chopping two bytes takes the CR LF off the last line. The hundredth name must be whole
    // without it, and its absence must not count as a further line.
    QTest::newRow("100, last without line end")
        << numberedNames(100).chopped(2) << QByteArray("Player 100") << false << QByteArrayList{};
    QTest::newRow("101") << numberedNames(101) << QByteArray("Player 100") << true << QByteArrayList{"Player 101"};
    // The blank line takes the first place and Player 1 to Player 99 the other 99, so Player 100
    // becomes the 101st line.
    QTest::newRow("blank lines count towards the 100")
        << "\r\n" + numberedNames(100) << QByteArray("Player 99") << true << QByteArrayList{"Player 100"};
    QTest::newRow("blank lines past the 100 are skipped")
        << numberedNames(100) + "\r\nX\r\n\r\nY" << QByteArray("Player 100") << true << QByteArrayList{"X", "Y"};
    // tooMany depends on a 101st line being there, not on a name in it. A save has nothing to
    // carry, yet the flag is set.
    QTest::newRow("a blank 101st line is still too many") << numberedNames(100) + "\r\n"
                                                          << QByteArray("Player 100") << true << QByteArrayList{};
}

void PlayerFileTest::onlyLinesPastTheHundredthAreTooMany()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, hundredthName);
    QFETCH(bool, tooMany);
    QFETCH(QByteArrayList, overflow);

    const PlayerFileContents contents = readPlayerFile(view(bytes));
    // This check needs every row to hold at least a hundred lines.
    QCOMPARE(contents.names.size(), std::size_t(PlayerFileLimit));
    QCOMPARE(QByteArray::fromStdString(contents.names.back()), hundredthName);
    QCOMPARE(contents.tooMany, tooMany);
    // A save of the list as it was loaded carries the other lines after it.
    QByteArray list;
    // Blank lines count in the loaded list but are never written, so the expected text has to
    // leave them out.
    for (const std::string &name : contents.names)
        if (!name.empty())
            list += QByteArray::fromStdString(name) + "\r\n";
    QCOMPARE(saved(contents.names, contents.names, bytes),
             list + (overflow.isEmpty() ? QByteArray() : overflow.join("\r\n") + "\r\n"));
}

void PlayerFileTest::writingEndsEachNonEmptyNameWithCrLf_data()
{
    QTest::addColumn<QByteArrayList>("names");
    QTest::addColumn<QByteArrayList>("overflow");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("nothing") << QByteArrayList{} << QByteArrayList{} << QByteArray();
    QTest::newRow("only empty names") << QByteArrayList{"", ""} << QByteArrayList{} << QByteArray();
    QTest::newRow("in the given order") << QByteArrayList{"Zed", "Ann"} << QByteArrayList{}
                                        << QByteArray("Zed\r\nAnn\r\n");
    QTest::newRow("empty names dropped") << QByteArrayList{"Ann", "", "Bob", ""} << QByteArrayList{}
                                         << QByteArray("Ann\r\nBob\r\n");
    // The file is "X", a blank line and "Y" without a line end. The save drops the blank line and
    // gives Y its CR LF.
    QTest::newRow("overflow after the names")
        << QByteArrayList{"Ann", "Bob"} << QByteArrayList{"X", "", "Y"} << QByteArray("Ann\r\nBob\r\nX\r\nY\r\n");
}

void PlayerFileTest::writingEndsEachNonEmptyNameWithCrLf()
{
    // The names added to an empty file, which holds only the other lines.
    QFETCH(QByteArrayList, names);
    QFETCH(QByteArrayList, overflow);
    QFETCH(QByteArray, bytes);

    // These lines lie within the first hundred, but the base is empty, so to the save they are
    // names another writer added, and they follow the list. Without any, the array is empty and
    // stands for no file.
    const QByteArray disk = overflow.isEmpty() ? QByteArray() : overflow.join("\r\n");
    QCOMPARE(saved(toVector(names), std::vector<std::string>{}, disk), bytes);
}

void PlayerFileTest::namesSurviveWritingAndReadingBack()
{
    // Spaces at either end, quotes, commas, tabs and bytes from 0x80 up must pass through
    // unchanged: a name is neither trimmed nor quoted. None is empty, because an empty one
    // wouldn't be written.
    const QByteArrayList names{
        "Smith, John", "\"Red\" Baron", "O'Neil",           "  leading", "trailing  ", " both ",
        "tab\tinside", "Zo\xEB",        "\x80\x81\x9D\xFF", ",",         "\"",
    };
    const QByteArray bytes = saved(toVector(names), std::nullopt, QByteArray());
    const PlayerFileContents contents = readPlayerFile(view(bytes));
    QCOMPARE(toList(contents.names), names);
    QVERIFY(!contents.tooMany);
}

void PlayerFileTest::overflowSurvivesWritingAndReadingBack()
{
    const PlayerFileContents first = readPlayerFile(view(numberedNames(103)));
    const QByteArray bytes = saved(first.names, first.names, numberedNames(103));
    QCOMPARE(bytes, numberedNames(103));

    const PlayerFileContents second = readPlayerFile(view(bytes));
    QCOMPARE(toList(second.names), toList(first.names));
    QVERIFY(second.tooMany);
    // An empty list against the full base deletes all hundred names, and only those. The three
    // lines past the hundredth were never in the list, so the save can't take them for deleted.
    QCOMPARE(saved({}, second.names, bytes), QByteArray("Player 101\r\nPlayer 102\r\nPlayer 103\r\n"));
}

// The difference between base and list is what the roster changed; the difference between base and
// file is what others changed. Each row sets up one combination of the two and gives the merged
// file.
void PlayerFileTest::aSaveAppliesTheRostersChangesToTheFileAsItIsNow_data()
{
    // What the roster loaded (base), what its list holds at the save, and the file at the save.
    QTest::addColumn<QByteArrayList>("base");
    QTest::addColumn<QByteArrayList>("list");
    QTest::addColumn<QByteArray>("disk");
    QTest::addColumn<QByteArray>("written");

    const QByteArrayList ab{"Ann", "Bob"};
    // The file holds Bob before Ann, but the names come out in the order of the list.
    QTest::newRow("nobody else: the list") << ab << QByteArrayList{"Ann", "Bob", "Cid"} << QByteArray("Bob\r\nAnn\r\n")
                                           << QByteArray("Ann\r\nBob\r\nCid\r\n");
    QTest::newRow("a name another writer added comes after the list")
        << ab << QByteArrayList{"Ann", "Bob", "Cid"} << QByteArray("Ann\r\nBob\r\nDee\r\n")
        << QByteArray("Ann\r\nBob\r\nCid\r\nDee\r\n");
    QTest::newRow("a name both added is written once")
        << ab << QByteArrayList{"Ann", "Bob", "Cid"} << QByteArray("Ann\r\nBob\r\nCid\r\n")
        << QByteArray("Ann\r\nBob\r\nCid\r\n");
    // Bob is in the base and in the list, so the roster didn't add him. Missing from the file, he
    // was deleted by someone else and isn't written back.
    QTest::newRow("a name another writer deleted stays deleted")
        << ab << ab << QByteArray("Ann\r\n") << QByteArray("Ann\r\n");
    QTest::newRow("a name deleted here goes though another writer kept it")
        << ab << QByteArrayList{"Ann"} << QByteArray("Ann\r\nBob\r\nDee\r\n") << QByteArray("Ann\r\nDee\r\n");
    QTest::newRow("deleted here and there")
        << ab << QByteArrayList{"Ann"} << QByteArray("Ann\r\n") << QByteArray("Ann\r\n");
    // The counterpart of the row where a deletion stands: Bob isn't in the base here, so his place
    // in the list counts as an addition and he is written.
    QTest::newRow("deleted there, added back here later: the later save's change stands")
        << QByteArrayList{"Ann"} << QByteArrayList{"Ann", "Bob"} << QByteArray("Ann\r\n")
        << QByteArray("Ann\r\nBob\r\n");
    // Names are counted, not just looked up. The base has two Bobs and the list one, so one was
    // deleted; the file's three become two.
    QTest::newRow("a deleted name takes one line of it off the file")
        << QByteArrayList{"Ann", "Bob", "Bob"} << QByteArrayList{"Ann", "Bob"}
        << QByteArray("Ann\r\nBob\r\nBob\r\nBob\r\n") << QByteArray("Ann\r\nBob\r\nBob\r\n");
    // The file exists but holds only a blank line, so Ann and Bob, known from the base, count as
    // deleted elsewhere. Only Cid is new.
    QTest::newRow("an empty file: the names added")
        << ab << QByteArrayList{"Ann", "Bob", "Cid"} << QByteArray("\r\n") << QByteArray("Cid\r\n");
    QTest::newRow("no file known: the list")
        << QByteArrayList{} << QByteArrayList{"Ann"} << QByteArray() << QByteArray("Ann\r\n");
    // Ann, Bob and 98 numbered names make a hundred lines, so the last Bob is the 101st. The
    // deletion takes off the Bob within the hundred and leaves the other.
    QTest::newRow("a deleted name that is also past the hundredth keeps that line")
        << ab << QByteArrayList{"Ann"} << QByteArray("Ann\r\nBob\r\n" + numberedNames(98) + "Bob\r\n")
        << "Ann\r\n" + numberedNames(98) + "Bob\r\n";
    // Zed is the 101st line of the file and also new in the list. He is written with the list at
    // the top, and his old line is dropped so that he doesn't appear twice; Yo stays where it was.
    QTest::newRow("an added name the file holds past the hundredth moves up, once")
        << QByteArrayList{} << QByteArrayList{"Zed"} << QByteArray(numberedNames(100) + "Zed\r\nYo\r\n")
        << "Zed\r\n" + numberedNames(100) + "Yo\r\n";
}

void PlayerFileTest::aSaveAppliesTheRostersChangesToTheFileAsItIsNow()
{
    QFETCH(QByteArrayList, base);
    QFETCH(QByteArrayList, list);
    QFETCH(QByteArray, disk);
    QFETCH(QByteArray, written);
    QCOMPARE(saved(toVector(list), toVector(base), disk), written);
    // Saved again with nothing changed anywhere, the file stays as it is.
    PlayerFileSave saving(toVector(list), toVector(base));
    StringByteSource first(view(disk)), second(view(disk));
    saving.look(first);
    StringSink out;
    QVERIFY(saving.write(&second, out));
    // nextBase is what the following save must compare with, and it can't simply be the names
    // written. Where another writer deleted Bob, the list still holds him: with a base of Ann
    // alone he would count as added and come back.
    QCOMPARE(saved(toVector(list), saving.nextBase(), QByteArray::fromStdString(out.text)), written);
}

void PlayerFileTest::aSaveStopsAtTheFirstWriteThatFails()
{
    // A sink that takes the first piece and refuses the second: the save says so at once.
    class Refusing : public ByteSink {
    public:
        bool write(std::string_view bytes) override
        {
            ++calls;
            // Counts the refused piece as well, so the total is everything the save offered, not
            // what the sink accepted.
            taken += bytes.size();
            return calls == 1;
        }
        int calls = 0;
        std::size_t taken = 0;
    } out;
    // Large enough that the output can't be done in two pieces: the file has over 300 KB in its
    // 101st line alone, and 20000 names after that.
    const QByteArray disk = numberedNames(100) + QByteArray(300 * 1024, 'x') + "\r\n" + numberedNames(20000);
    const PlayerFileContents loaded = readPlayerFile(view(disk));
    PlayerFileSave saving(loaded.names, loaded.names);
    StringByteSource first(view(disk)), second(view(disk));
    saving.look(first);
    QVERIFY(!saving.write(&second, out));
    // One accepted and one refused call. A third would mean the save went on after the sink had
    // failed.
    QCOMPARE(out.calls, 2);
    // Even with the refused piece counted, less than the file was offered, so the failure came
    // before the save had gone through all of it.
    QVERIFY(out.taken < std::size_t(disk.size()));
}

void PlayerFileTest::everyByteRoundTripsThroughTheCodePage()
{
    std::string bytes;
    // The counter is an int because a char can't reach 256, and the loop would never end.
    for (int b = 0; b < 256; ++b)
        bytes += static_cast<char>(b);

    const std::u16string text = decodeAnsi(bytes);
    // Each byte becomes exactly one UTF-16 unit, so positions in the bytes and in the text match.
    QCOMPARE(text.size(), std::size_t(256));
    std::string back;
    QVERIFY(encodeAnsi(text, back));
    QVERIFY(back == bytes);
    // isAnsiEncodable answers without producing bytes and must agree with encodeAnsi, here for
    // text that can be encoded.
    QVERIFY(isAnsiEncodable(text));
}

void PlayerFileTest::codePageIsWindows1252WithC1ForItsGaps_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("codePoint");

    QTest::newRow("ASCII") << 0x41 << 0x41;
    QTest::newRow("euro") << 0x80 << 0x20AC;
    // The five gap rows are bytes to which Windows-1252 gives no character. They decode to the
    // code point of the same value, which lets every byte survive a round trip.
    QTest::newRow("gap 0x81") << 0x81 << 0x81;
    QTest::newRow("gap 0x8D") << 0x8D << 0x8D;
    QTest::newRow("gap 0x8F") << 0x8F << 0x8F;
    QTest::newRow("gap 0x90") << 0x90 << 0x90;
    QTest::newRow("gap 0x9D") << 0x9D << 0x9D;
    QTest::newRow("left double quote") << 0x93 << 0x201C;
    QTest::newRow("Y diaeresis") << 0x9F << 0x178;
    // From 0xA0 up, byte and code point have the same value; the differing ones lie between 0x80
    // and 0x9F.
    QTest::newRow("no-break space") << 0xA0 << 0xA0;
    QTest::newRow("e acute") << 0xE9 << 0xE9;
}

void PlayerFileTest::codePageIsWindows1252WithC1ForItsGaps()
{
#ifdef _WIN32
    // QSKIP returns from the function, so on Windows neither direction is compared for the row.
    QSKIP("Windows uses the system's ANSI code page");
#endif
    QFETCH(int, byte);
    QFETCH(int, codePoint);

    const std::string bytes(1, static_cast<char>(byte));
    QCOMPARE(int(decodeAnsi(bytes).at(0)), codePoint);
    std::string back;
    // The table must hold both ways: for the euro, byte 0x80 gives U+20AC and U+20AC gives 0x80
    // again.
    QVERIFY(encodeAnsi(std::u16string(1, char16_t(codePoint)), back));
    QVERIFY(back == bytes);
}

void PlayerFileTest::charactersWithoutAByteAreRefused_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("lone surrogate") << QString(QChar(0xD800));
    // The die lies outside the 16-bit range and arrives as two surrogates, neither of which has a
    // byte.
    QTest::newRow("emoji") << QString::fromUtf8("Dice \xF0\x9F\x8E\xB2");
#ifndef _WIN32
    // Whether these have a byte on Windows depends on the system's code page.
    QTest::newRow("CJK") << QStringLiteral("Li \u4E2D");
    QTest::newRow("Cyrillic") << QStringLiteral("\u0416");
    // Byte 0x80 already stands for the euro sign, so U+0080 has no byte left. U+0081 can be
    // encoded, because its byte is one of the gaps.
    QTest::newRow("C1 control outside the gaps") << QString(QChar(0x80));
#endif
}

// Both functions must refuse the same text. One character without a byte is enough: the "Dice "
// before the emoji could be encoded, yet the whole string is refused.
void PlayerFileTest::charactersWithoutAByteAreRefused()
{
    QFETCH(QString, text);

    const std::u16string utf16 = text.toStdU16String();
    std::string bytes;
    QVERIFY(!encodeAnsi(utf16, bytes));
    QVERIFY(!isAnsiEncodable(utf16));
}

// Runs the tests without creating an application object, so a test added here can't rely on an
// event loop. The moc file is included below because the class with Q_OBJECT is defined in this
// source file and not in a header.
QTEST_APPLESS_MAIN(PlayerFileTest)
#include "tst_playerfile.moc"
