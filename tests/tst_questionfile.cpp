// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

// The quiz file: five lines a question, the right answer read the way BASIC's Val reads a number.

#include "rules/QuestionFile.h"

#include <QtTest>

#include <string>
#include <string_view>

using namespace rolla;

namespace {

// Passes the size along with the pointer, so zero bytes don't end the view early. Nothing is
// copied: the view is good only while the byte array lives. A temporary such as
// numberedQuestions(2) + tail lasts to the end of the full expression, which covers the call that
// reads it.
std::string_view view(const QByteArray &bytes) { return {bytes.constData(), static_cast<std::size_t>(bytes.size())}; }

// QCOMPARE prints both sides as readable text when they are QStrings, so the records' UTF-16
// strings are converted before they are compared.
QString text(const std::u16string &s) { return QString::fromStdU16String(s); }

// Question n reads "Question n", its answers "Answer n.1" to "Answer n.3", and its right answer
// is n % 3; every line, the last included, is ended by `lineEnd`.
QByteArray numberedQuestions(int count, const QByteArray &lineEnd = "\r\n")
{
    // With count 1 and the default line end the result is "Question 1\r\nAnswer 1.1\r\nAnswer
    // 1.2\r\nAnswer 1.3\r\n1\r\n". A count of 0 gives an empty array.
    QByteArray bytes;
    for (int n = 1; n <= count; ++n) {
        const QByteArray number = QByteArray::number(n);
        bytes += "Question " + number + lineEnd;
        for (int a = 1; a <= 3; ++a)
            bytes += "Answer " + number + '.' + QByteArray::number(a) + lineEnd;
        // The right answers run 1, 2, 0, 1 and so on, so neighbouring questions differ and a
        // reader that slips by a question is found out.
        bytes += QByteArray::number(n % 3) + lineEnd;
    }
    return bytes;
}

// A StringByteSource that counts the bytes handed out.
class CountingSource : public ByteSource {
public:
    explicit CountingSource(std::string_view bytes) : m_source(bytes) {}
    std::size_t read(char *buffer, std::size_t max) override
    {
        // Adds what the inner source really returned, not `max`, so a short read near the end of
        // the bytes is counted at its true length.
        const std::size_t count = m_source.read(buffer, max);
        bytesRead += count;
        return count;
    }
    std::size_t bytesRead = 0;

private:
    StringByteSource m_source;
};

} // namespace

// Each slot with a twin ending in _data runs once per row of that twin's table, and QFETCH picks
// the row's values by column name. The expected results come from numberedQuestions or are written
// out in the rows.
class QuestionFileTest : public QObject {
    Q_OBJECT

private slots:
    void everyCompleteQuestionIsRead_data();
    void everyCompleteQuestionIsRead();
    void emptyFileHasNoQuestions();
    void aQuestionCutShortByTheEndOfTheFileIsDropped_data();
    void aQuestionCutShortByTheEndOfTheFileIsDropped();
    void textsAreKeptWholeAsWritten();
    void aLineLongerThanTheCapKeepsItsStartAndTheQuestionsAfterIt_data();
    void aLineLongerThanTheCapKeepsItsStartAndTheQuestionsAfterIt();
    void onlyTheFirst101QuestionsAreReadAndReadingStopsThere();
    void rightAnswerIsReadLikeBasicVal_data();
    void rightAnswerIsReadLikeBasicVal();
};

// The rows vary the line end and the count. The last one fills the table exactly: 101 questions
// must all come back, while a longer file is cut there, as
// onlyTheFirst101QuestionsAreReadAndReadingStopsThere checks.
void QuestionFileTest::everyCompleteQuestionIsRead_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QByteArray>("lineEnd");

    QTest::newRow("30 questions") << 30 << QByteArray("\r\n");
    QTest::newRow("4 questions") << 4 << QByteArray("\r\n");
    QTest::newRow("CR only") << 30 << QByteArray("\r");
    QTest::newRow("LF only") << 4 << QByteArray("\n");
    QTest::newRow("exactly 101") << 101 << QByteArray("\r\n");
}

void QuestionFileTest::everyCompleteQuestionIsRead()
{
    QFETCH(int, count);
    QFETCH(QByteArray, lineEnd);

    const QuestionFileContents contents = readQuestionFile(view(numberedQuestions(count, lineEnd)));
    // A failed QCOMPARE returns from the test, so the loop below can't index past the questions
    // that were read.
    QCOMPARE(contents.questions.size(), std::size_t(count));
    for (int n = 1; n <= count; ++n) {
        const QuestionRecord &q = contents.questions[std::size_t(n - 1)];
        const QString number = QString::number(n);
        QCOMPARE(text(q.Question), "Question " + number);
        QCOMPARE(text(q.Answer1), "Answer " + number + ".1");
        QCOMPARE(text(q.Answer2), "Answer " + number + ".2");
        QCOMPARE(text(q.Answer3), "Answer " + number + ".3");
        // Every third question expects 0: for n = 3 the file holds "0", which must come through as
        // a value like 1 and 2.
        QCOMPARE(q.Correct, std::int16_t(n % 3));
    }
}

void QuestionFileTest::emptyFileHasNoQuestions() { QVERIFY(readQuestionFile(std::string_view()).questions.empty()); }

// Each tail follows two complete questions, and `count` is the total expected: 2 when the tail is
// dropped, 3 when it makes a whole question.
void QuestionFileTest::aQuestionCutShortByTheEndOfTheFileIsDropped_data()
{
    QTest::addColumn<QByteArray>("tail");
    QTest::addColumn<int>("count");

    // The blank line counts as the first line of a third question, but four lines are still
    // wanting, so nothing is added.
    QTest::newRow("blank line after the last question") << QByteArray("\r\n") << 2;
    QTest::newRow("one line") << QByteArray("Q\r\n") << 2;
    QTest::newRow("three lines") << QByteArray("Q\r\nA\r\nB\r\n") << 2;
    QTest::newRow("four lines") << QByteArray("Q\r\nA\r\nB\r\nC\r\n") << 2;
    // The end of the file ends the last line as well as a line end does, so this question is
    // complete.
    QTest::newRow("five lines, the last without line end") << QByteArray("Q\r\nA\r\nB\r\nC\r\n1") << 3;
    // An empty line is still a line. The tail ends in two line ends, one closing "C" and one
    // closing the empty fifth line, so the question counts.
    QTest::newRow("five lines, the last one empty") << QByteArray("Q\r\nA\r\nB\r\nC\r\n\r\n") << 3;
}

void QuestionFileTest::aQuestionCutShortByTheEndOfTheFileIsDropped()
{
    QFETCH(QByteArray, tail);
    QFETCH(int, count);

    const QuestionFileContents contents = readQuestionFile(view(numberedQuestions(2) + tail));
    QCOMPARE(contents.questions.size(), std::size_t(count));
    // Each row expects at least two questions, so index 1 exists here. A broken tail must not
    // disturb the question before it.
    QCOMPARE(text(contents.questions[1].Question), QStringLiteral("Question 2"));
}

void QuestionFileTest::textsAreKeptWholeAsWritten()
{
    // Quotes and commas are plain text here, not field marks, and blanks at either end of a text
    // stay. Only the right answer is read as a number.
    const QuestionFileContents contents = readQuestionFile("\"Quoted\", with commas, and more\r\n"
                                                           "  leading blanks\r\n"
                                                           "trailing blanks  \r\n"
                                                           "Caf\xE9 \x80 5\r\n"
                                                           "2\r\n");
    QCOMPARE(contents.questions.size(), std::size_t(1));
    const QuestionRecord &q = contents.questions[0];
    QCOMPARE(text(q.Question), QStringLiteral("\"Quoted\", with commas, and more"));
    QCOMPARE(text(q.Answer1), QStringLiteral("  leading blanks"));
    QCOMPARE(text(q.Answer2), QStringLiteral("trailing blanks  "));
#ifndef _WIN32
    // The byte 80 becomes the euro sign, as in Windows-1252; in Latin-1 it would be a control
    // character. This comparison is made only when not building for Windows.
    QCOMPARE(text(q.Answer3), QStringLiteral("Caf\u00E9 \u20AC 5"));
#endif
    QCOMPARE(q.Correct, std::int16_t(2));
}

void QuestionFileTest::aLineLongerThanTheCapKeepsItsStartAndTheQuestionsAfterIt_data()
{
    QTest::addColumn<int>("line"); // which of the first question's five lines is long
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<int>("right");

    QTest::newRow("a ten-megabyte question") << 0 << QByteArray("Why") << 1;
    QTest::newRow("a ten-megabyte second answer") << 2 << QByteArray("Because") << 1;
    QTest::newRow("a right answer of 2 and ten megabytes of blanks") << 4 << QByteArray("2") << 2;
}

void QuestionFileTest::aLineLongerThanTheCapKeepsItsStartAndTheQuestionsAfterIt()
{
    QFETCH(int, line);
    QFETCH(QByteArray, start);
    QFETCH(int, right);

    // Lines filled with blanks after their start, up to ten million bytes.
    QByteArrayList lines{"Q", "A", "B", "C", "1"};
    // The start and the fill together make exactly ten million bytes. Only the right answer is
    // filled with blanks, which leave its value at 2; the text lines get "x", so the part that is
    // kept can be compared.
    lines[line] = start + QByteArray(10'000'000 - start.size(), line == 4 ? ' ' : 'x');
    const QuestionFileContents contents = readQuestionFile(view(lines.join("\r\n") + "\r\n" + numberedQuestions(2)));
    // One long question and two numbered ones. If the rest of the long line were taken for further
    // lines, the count and the questions after it would be off.
    QCOMPARE(contents.questions.size(), std::size_t(3));
    const QuestionRecord &q = contents.questions[0];
    const QStringList texts{text(q.Question), text(q.Answer1), text(q.Answer2), text(q.Answer3)};
    // The long line must come back cut to DefaultLineCap bytes, the others whole. When the right
    // answer is the long one, `line` is 4 and all four texts are compared whole.
    for (int i = 0; i < 4; ++i) {
        if (i == line)
            QCOMPARE(texts[i], QString::fromLatin1(lines[i].left(qsizetype(LineReader::DefaultLineCap))));
        else
            QCOMPARE(texts[i], QString::fromLatin1(lines[i]));
    }
    QCOMPARE(int(q.Correct), right);
    QCOMPARE(text(contents.questions[1].Question), QStringLiteral("Question 1"));
    QCOMPARE(text(contents.questions[2].Answer3), QStringLiteral("Answer 2.3"));
    QCOMPARE(contents.questions[2].Correct, std::int16_t(2));
}

void QuestionFileTest::onlyTheFirst101QuestionsAreReadAndReadingStopsThere()
{
    const QByteArray bytes = numberedQuestions(20000);
    // Both arrays begin alike, so the length of the first 101 questions is also the place in
    // `bytes` where question 101 ends: 5527 bytes.
    const qsizetype end101 = numberedQuestions(QuestionTableSize).size();
    CountingSource source(view(bytes));

    const QuestionFileContents contents = readQuestionFile(source);
    QCOMPARE(contents.questions.size(), std::size_t(QuestionTableSize));
    QCOMPARE(text(contents.questions.back().Question), QStringLiteral("Question 101"));
    // One chunk beyond the end of question 101 is allowed, because the bytes come from the source
    // in chunks and the end may fall inside one.
    QVERIFY2(source.bytesRead <= std::size_t(end101) + LineReader::ChunkSize,
             qPrintable(QString("read %1 of %2 bytes").arg(source.bytesRead).arg(bytes.size())));
    // The bound above would mean little if a single chunk held the whole file. This one holds
    // whatever the chunk size: less than a tenth of about 1.3 million bytes.
    QVERIFY(source.bytesRead < std::size_t(bytes.size()) / 10);
}

void QuestionFileTest::rightAnswerIsReadLikeBasicVal_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("correct");

    QTest::newRow("plain") << QByteArray("1") << 1;
    QTest::newRow("blanks around") << QByteArray("  2  ") << 2;
    QTest::newRow("tab before") << QByteArray("\t1") << 1;
    // Blanks inside the number are skipped and don't end it, so "1 2" is 12.
    QTest::newRow("blank between digits") << QByteArray("1 2") << 12;
    QTest::newRow("blank after the sign") << QByteArray("- 1") << -1;
    QTest::newRow("empty") << QByteArray() << 0;
    QTest::newRow("letters") << QByteArray("abc") << 0;
    QTest::newRow("stops at a letter") << QByteArray("2x") << 2;
    QTest::newRow("stops at a comma") << QByteArray("1,5") << 1;
    // Reading ends at the second point with 1.7, which then rounds to 2.
    QTest::newRow("stops at a second point") << QByteArray("1.7.3") << 2;
    QTest::newRow("two signs") << QByteArray("--1") << 0;
    QTest::newRow("plus sign") << QByteArray("+2") << 2;
    // The leading 0 is read and the "x" stops the reading, so the result is 0 and not 16.
    QTest::newRow("hex is not read") << QByteArray("0x10") << 0;
    QTest::newRow("point only") << QByteArray(".") << 0;
    // A half goes to the even neighbour: 1.5 and 2.5 both give 2, 3.5 gives 4 and 0.5 gives 0.
    // Anything past the half, like 0.51, goes up.
    QTest::newRow("half up to even") << QByteArray("1.5") << 2;
    QTest::newRow("half down to even") << QByteArray("2.5") << 2;
    QTest::newRow("half to zero") << QByteArray("0.5") << 0;
    QTest::newRow("odd half up") << QByteArray("3.5") << 4;
    QTest::newRow("past the half") << QByteArray("0.51") << 1;
    QTest::newRow("negative half to zero") << QByteArray("-0.5") << 0;
    QTest::newRow("negative half to even") << QByteArray("-1.5") << -2;
    QTest::newRow("fraction only") << QByteArray(".6") << 1;
    QTest::newRow("exponent") << QByteArray("1e1") << 10;
    QTest::newRow("D exponent") << QByteArray("1D1") << 10;
    // 25E-1 is 2.5, and the half goes to the even 2. The exponent is applied before the rounding.
    QTest::newRow("signed exponent") << QByteArray("25E-1") << 2;
    QTest::newRow("exponent without digits") << QByteArray("1e") << 1;
    QTest::newRow("exponent without mantissa") << QByteArray("e5") << 0;
    QTest::newRow("largest") << QByteArray("32767") << 32767;
    QTest::newRow("smallest") << QByteArray("-32768") << -32768;
    // Rounding comes before the range check. -32768.5 rounds to the even -32768, which still fits,
    // while 32767.5 rounds to 32768, which doesn't and gives -1.
    QTest::newRow("smallest less a half") << QByteArray("-32768.5") << -32768;
    QTest::newRow("largest plus a half") << QByteArray("32767.5") << -1;
    // A value out of range on either side gives -1, the same number that a written "- 1" gives.
    QTest::newRow("too large") << QByteArray("99999") << -1;
    QTest::newRow("too small") << QByteArray("-32769") << -1;
    QTest::newRow("beyond a double") << QByteArray("1e400") << -1;
    QTest::newRow("below a double") << QByteArray("1e-400") << 0;
    QTest::newRow("many digits") << QByteArray(400, '9') << -1;
    // Exponents past any integer type: the value stays in range, too large or too small.
    QTest::newRow("a huge exponent") << QByteArray("1e99999999999999999999") << -1;
    QTest::newRow("a huge negative exponent") << QByteArray("5e-99999999999999999999") << 0;
    // 2 to the 64th and one more: where a 64-bit count would come round to 1.
    QTest::newRow("an exponent past 64 bits") << QByteArray("1e18446744073709551617") << -1;
    QTest::newRow("a negative exponent past 64 bits") << QByteArray("5e-18446744073709551616") << 0;
    // Zero times any power of ten is zero, so the size of the exponent alone must not decide that
    // a value is too large.
    QTest::newRow("a huge exponent on zero") << QByteArray("0e99999999999999999999") << 0;
    QTest::newRow("a huge exponent on a small fraction") << QByteArray("0.0000001e99999999999999999999") << -1;
    QTest::newRow("a huge negative exponent on many digits") << QByteArray(400, '9') + "e-99999999999999999999" << 0;
    // Leading zeros don't add to the value: 400 of them before the 1 still give 1.
    QTest::newRow("many zeros") << QByteArray(400, '0') + "1" << 1;
}

void QuestionFileTest::rightAnswerIsReadLikeBasicVal()
{
    QFETCH(QByteArray, line);
    QFETCH(int, correct);

    // The same line is read twice, by the parser alone and then as the fifth line of a file. The
    // empty row works in the file too, since its line end still makes a fifth line.
    QCOMPARE(int(parseCorrectAnswer(view(line))), correct);
    const QByteArray file = "Q\r\nA\r\nB\r\nC\r\n" + line + "\r\n";
    const QuestionFileContents contents = readQuestionFile(view(file));
    QCOMPARE(contents.questions.size(), std::size_t(1));
    QCOMPARE(int(contents.questions[0].Correct), correct);
}

// These tests use no event loop and no windows, so the main function made here creates no
// application object.
QTEST_APPLESS_MAIN(QuestionFileTest)
#include "tst_questionfile.moc"
