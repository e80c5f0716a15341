// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

// The player file and the question file, through the plain readers and writers the game uses, in
// the code page of the system (under Wine, the Windows one: scripts/check-windows).

#include "Check.h"
#include "CodePages.h"

#include "rules/QuestionFile.h"
#include "rules/AnsiCodec.h"
#include "rules/PlayerFile.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <string>
#include <vector>

using namespace rolla;
using namespace rolla::plain;

namespace {

using Lines = std::vector<std::string>;

// Collects what a save writes, in the order it is written. It never refuses bytes, so a save that
// fails in these tests fails for a reason of its own and not because of the sink.
class StringSink : public ByteSink {
public:
    bool write(std::string_view bytes) override
    {
        text.append(bytes);
        return true;
    }
    std::string text;
};

// What a save of `list`, started from `base`, writes over the file `disk`.
std::string saved(const Lines &list, const Lines &base, const std::string &disk)
{
    PlayerFileSave saving(list, base);
    // The save goes over the file twice, once in look() and once in write(), so each pass gets its
    // own source starting at the first byte.
    StringByteSource first(disk), second(disk);
    saving.look(first);
    StringSink out;
    return saving.write(&second, out) ? out.text : std::string("<failed>");
}

// Hands out a file a few bytes at a time, as a slow disk or a pipe would.
class TrickleSource : public ByteSource {
public:
    TrickleSource(std::string_view bytes, std::size_t piece) : m_bytes(bytes), m_piece(piece) {}
    // Hands over the smallest of the room offered, the piece size and what is left. With a piece
    // of 1, "Ann\r\n" takes five reads of one byte, and the sixth returns 0, which marks the end.
    std::size_t read(char *buffer, std::size_t max) override
    {
        const std::size_t count = std::min({max, m_piece, m_bytes.size()});
        m_bytes.copy(buffer, count);
        // Only the view moves on; the text behind it stays as it was. A source can therefore be
        // read through once, and a second pass needs a new one.
        m_bytes.remove_prefix(count);
        return count;
    }

private:
    // A view and not a copy: the text given to the constructor must outlive the source.
    std::string_view m_bytes;
    std::size_t m_piece;
};

// Puts each name in brackets so that empty names and the borders between names count in a
// comparison: {"Ann", "", "Bob"} gives "[Ann][][Bob]", while an empty list gives "".
std::string joined(const Lines &lines)
{
    std::string all;
    for (const std::string &line : lines)
        all += "[" + line + "]";
    return all;
}

void playerFileLinesEndAtCrLfCrOrLf()
{
    const struct {
        const char *what;
        std::string_view bytes;
        Lines names;
    } rows[] = {
        {"CR LF", "Ann\r\nBob\r\n", {"Ann", "Bob"}},
        {"lone LF and lone CR", "Ann\nBob\rCy\r\n", {"Ann", "Bob", "Cy"}},
        {"last line without a line end", "Ann\r\nBob", {"Ann", "Bob"}},
        {"empty lines are empty names", "Ann\r\n\r\n\nBob\r\n", {"Ann", "", "", "Bob"}},
        {"CR CR LF is an empty line", "Ann\r\r\nBob\r\n", {"Ann", "", "Bob"}},
        {"commas, quotes and blanks belong to the name", " \"Ann, Jr.\" \r\n", {" \"Ann, Jr.\" "}},
        {"empty file", "", {}},
        {"bytes above 0x7F kept as they are", "Jos\xE9\r\n\x93\xFA\r\n", {"Jos\xE9", "\x93\xFA"}},
    };
    for (const auto &row : rows) {
        CHECK_ROW(row.what, joined(readPlayerFile(row.bytes).names), joined(row.names));
        // The same, a byte at a time: a CR LF split between two reads is still one line end.
        TrickleSource trickle(row.bytes, 1);
        CHECK_ROW(row.what, joined(readPlayerFile(trickle).names), joined(row.names));
        CHECK_ROW(row.what, readPlayerFile(row.bytes).tooMany, false);
    }
}

// Of 103 lines the first hundred are names and the 102nd is empty. The save below has an empty
// list and the hundred loaded names as its base, so all hundred count as deleted here, and only
// P101 and P103, which were never loaded, remain.
void playerFileTakesAHundredNamesAndKeepsTheRest()
{
    std::string bytes;
    for (int i = 1; i <= 103; ++i)
        bytes += (i == 102 ? std::string() : "P" + std::to_string(i)) + "\r\n";
    const PlayerFileContents contents = readPlayerFile(bytes);
    CHECK_EQ(contents.names.size(), std::size_t(PlayerFileLimit));
    CHECK_EQ(contents.names.back(), std::string("P100"));
    CHECK_EQ(contents.tooMany, true);
    // A save of the list carries the lines past the hundredth after it; the empty line among
    // them is not worth keeping.
    CHECK_EQ(saved({}, contents.names, bytes), std::string("P101\r\nP103\r\n"));

    // Exactly at the limit nothing is left over, so tooMany must stay false.
    std::string hundred;
    for (int i = 1; i <= PlayerFileLimit; ++i)
        hundred += "P" + std::to_string(i) + "\r\n";
    CHECK_EQ(readPlayerFile(hundred).tooMany, false);
    CHECK_EQ(readPlayerFile(hundred).names.size(), std::size_t(PlayerFileLimit));
}

void longLinesAcrossTheReadersChunks()
{
    // The CR of a CR LF ends one chunk of the reader and its LF begins the next; the names before
    // it are as long as a name may be. A longer line is the name of its first NameCap bytes.
    const std::string longest(NameCap, 'a');
    // The longest name, its CR LF and this name add up to ChunkSize - 1 bytes, which puts the
    // following CR on the last byte of the first chunk. The subtraction is unsigned: ChunkSize
    // must be at least NameCap + 3, or it wraps round to a huge length. The result must also be no
    // more than NameCap, or the reader would cut this name too.
    const std::string first(LineReader::ChunkSize - 1 - longest.size() - 2, 'c');
    const std::string second(LineReader::ChunkSize + 10, 'b');
    const std::string bytes = longest + "\r\n" + first + "\r\n" + second + "\r\nCy";
    const PlayerFileContents contents = readPlayerFile(bytes);
    CHECK_EQ(contents.names.size(), std::size_t(4));
    // A failed check does not end the case, so without this test a wrong count would lead to
    // indexing past the end.
    if (contents.names.size() == 4) {
        // CHECK prints just the condition on failure, where CHECK_EQ would print both long names
        // in full.
        CHECK(contents.names[0] == longest);
        CHECK(contents.names[1] == first);
        CHECK(contents.names[2] == second.substr(0, NameCap));
        CHECK_EQ(contents.names[3], std::string("Cy"));
    }
}

void playerFileIsWrittenWithCrLfAndNoEmptyNames()
{
    // The base is an empty list, not a missing one: the file was loaded and held no names. P101 on
    // the disk therefore counts as another writer's addition and is kept after the list. With no
    // base at all it would be dropped, as the "never loaded" row further down shows.
    const std::string bytes = saved({"Ann", "", "Jos\xE9"}, Lines{}, "P101\r\n\r\n");
    CHECK_EQ(bytes, std::string("Ann\r\nJos\xE9\r\nP101\r\n"));
    CHECK_EQ(saved({}, Lines{}, ""), std::string());
    // What is written reads back as the same names.
    CHECK_EQ(joined(readPlayerFile(bytes).names), joined({"Ann", "Jos\xE9", "P101"}));
}

void copiedLinesComeOutAsASaveWritesThem()
{
    // The lines a save carries over, handed to it a byte at a time.
    const struct {
        const char *what;
        std::string past;
        std::string out;
    } rows[] = {
        {"already in form", "Ann\r\nBob\r\n", "Ann\r\nBob\r\n"},
        {"lone LF and lone CR", "Ann\nBob\rCy", "Ann\r\nBob\r\nCy\r\n"},
        {"empty lines go", "\r\nAnn\r\n\n\rBob\r\n", "Ann\r\nBob\r\n"},
        {"a lone CR at the end", "Ann\r", "Ann\r\n"},
        {"nothing", "", ""},
    };
    for (const auto &row : rows) {
        // With both list and base empty, the save adds and deletes nothing, so every line that is
        // not empty has to come from the file through the copying code.
        PlayerFileSave saving({}, Lines{});
        TrickleSource first(row.past, 1), second(row.past, 1);
        saving.look(first);
        StringSink out;
        CHECK(saving.write(&second, out));
        CHECK_ROW(row.what, out.text, row.out);
    }
}

// The header's worked example: the plan's table and the new file it gives, through the pure plan
// and through the save that streams the file.
void theWorkedExampleOfASave()
{
    // Bob was deleted here (in the base, not in the list), Cy was deleted by another writer (in
    // the base and the list, not on the disk), and both sides added Eve. Dee and Zed are the other
    // writer's own additions.
    const Lines list = {"Ann", "Cy", "Eve"}, base = {"Ann", "Bob", "Cy"};
    const Lines now = {"Ann", "Bob", "Dee", "Eve", "Zed"};
    NamesOnDisk onDisk;
    for (const std::string &line : now)
        ++onDisk[line];
    const SavePlan plan = planPlayerFile(list, base, onDisk);
    CHECK(plan.head == (Lines{"Ann", "Eve"}));
    // These are the lines of the file that the plan uses up, and the rest are copied after the
    // head. Bob is counted though he is not in the head, because deleting him uses up his line. Cy
    // has no line on the disk to use up.
    const std::unordered_map<std::string, int> taken = {{"Ann", 1}, {"Bob", 1}, {"Eve", 1}};
    CHECK(plan.taken == taken);
    CHECK(newPlayerFile(list, base, now) == (Lines{"Ann", "Eve", "Dee", "Zed"}));
    CHECK_EQ(saved(list, base, "Ann\r\nBob\r\nDee\r\nEve\r\nZed\r\n"), std::string("Ann\r\nEve\r\nDee\r\nZed\r\n"));
}

// The pure plan and the streaming save agree, case by case.
void thePlanAndTheStreamingSaveAgree()
{
    struct Row {
        const char *what;
        Lines list;
        // Without a value the list was never loaded from the file, and lines on the disk that are
        // not in the list are then not kept.
        std::optional<Lines> base;
        Lines now;
        Lines out;
    };
    // Names are matched by count, not just by presence. In "deleted here, added there" the
    // deletion uses up one X of the two on the disk, and the other stays. In "another writer added
    // a repeat" the head A, B uses up one A, and the second A follows it, giving A, B, A.
    const std::vector<Row> rows = {
        {"nothing changed", {"A", "B"}, Lines{"A", "B"}, {"A", "B"}, {"A", "B"}},
        {"a name added", {"A", "B", "C"}, Lines{"A", "B"}, {"A", "B"}, {"A", "B", "C"}},
        {"a name deleted", {"B"}, Lines{"A", "B"}, {"A", "B"}, {"B"}},
        {"a repeat deleted takes one line", {"A"}, Lines{"A", "A"}, {"A", "A"}, {"A"}},
        {"another writer deleted a name", {"A", "B"}, Lines{"A", "B"}, {"A"}, {"A"}},
        {"another writer added a name", {"A"}, Lines{"A"}, {"A", "X"}, {"A", "X"}},
        {"another writer added a repeat", {"A", "B"}, Lines{"A", "B"}, {"A", "A", "B"}, {"A", "B", "A"}},
        {"both added the same name", {"A", "X"}, Lines{"A"}, {"A", "X"}, {"A", "X"}},
        {"deleted here, added there", {"A"}, Lines{"A", "X"}, {"A", "X", "X"}, {"A", "X"}},
        {"never loaded", {"A", "N"}, std::nullopt, {"A", "B"}, {"A", "N"}},
        {"no file", {"A", "B"}, std::nullopt, {}, {"A", "B"}},
        {"empty names and lines go", {"", "A"}, Lines{"A"}, {"", "A", "", "Z"}, {"A", "Z"}},
    };
    for (const Row &row : rows) {
        CHECK_ROW(row.what, newPlayerFile(row.list, row.base, row.now), row.out);
        // The same row as file bytes: an empty name in `now` becomes a bare CR LF, which the save
        // has to drop.
        std::string disk, expected;
        for (const std::string &line : row.now)
            disk += line + "\r\n";
        for (const std::string &line : row.out)
            expected += line + "\r\n";
        PlayerFileSave saving(row.list, row.base);
        StringByteSource first(disk), second(disk);
        saving.look(first);
        StringSink out;
        CHECK(saving.write(&second, out));
        CHECK_ROW(row.what, out.text, expected);
    }
}

void theSaveChoosesItsWayFirst()
{
    struct Row {
        const char *what;
        // As the rows use them, the four facts are in order: the file exists, it can be read, its
        // folder takes new files, and no rename can replace it.
        SaveFacts facts;
        SaveWay way;
    };
    // Some facts outweigh others. With no file the way is Replace even if the folder takes none,
    // and with an unreadable file it is Append whatever the folder allows.
    const std::vector<Row> rows = {
        {"no file", {false, true, true, false}, SaveWay::Replace},
        {"no file, a folder that takes none", {false, true, false, false}, SaveWay::Replace},
        {"a file", {true, true, true, false}, SaveWay::Replace},
        {"a file in a folder that takes none", {true, true, false, false}, SaveWay::InPlace},
        {"a file no rename replaces", {true, true, true, true}, SaveWay::InPlace},
        {"a file that cannot be read", {true, false, true, false}, SaveWay::Append},
        {"unreadable in a folder that takes none", {true, false, false, false}, SaveWay::Append},
    };
    for (const Row &row : rows)
        CHECK_ROW(row.what, int(chooseSaveWay(row.facts)), int(row.way));
}

// Builds one full record of five lines: the text, three fixed answers and the line with the right
// answer's number.
std::string question(std::string_view text, std::string_view correct)
{
    return std::string(text) + "\r\nA\r\nB\r\nC\r\n" + std::string(correct) + "\r\n";
}

void questionsAreFiveLinesEach()
{
    // The third record ends after two of its five lines, so it must not be counted.
    const std::string bytes = question("One?", "0") + question("Two?", "2") + "Cut short?\r\nA\r\n";
    const QuestionFileContents contents = readQuestionFile(bytes);
    CHECK_EQ(contents.questions.size(), std::size_t(2));
    if (contents.questions.size() == 2) {
        const QuestionRecord &two = contents.questions[1];
        CHECK_EQ(two.Question, std::u16string(u"Two?"));
        CHECK_EQ(two.Answer1, std::u16string(u"A"));
        CHECK_EQ(two.Answer2, std::u16string(u"B"));
        CHECK_EQ(two.Answer3, std::u16string(u"C"));
        CHECK_EQ(two.Correct, std::int16_t(2));
    }
    CHECK_EQ(readQuestionFile("").questions.size(), std::size_t(0));

    std::string many;
    // Five records more than the table holds. The last one kept is numbered QuestionTableSize - 1,
    // as the numbers start at 0.
    for (int i = 0; i < QuestionTableSize + 5; ++i)
        many += question("Q" + std::to_string(i), "1");
    const QuestionFileContents full = readQuestionFile(many);
    CHECK_EQ(full.questions.size(), std::size_t(QuestionTableSize));
    CHECK_EQ(full.questions.back().Question, decodeAnsi("Q" + std::to_string(QuestionTableSize - 1)));
}

void questionTextsAreReadInTheCodePage()
{
    // Only rows of the system's code page apply; on a system whose code page has no rows this case
    // checks nothing.
    for (const CodePageText &row : CodePageTexts) {
        if (row.codePage != systemCodePage())
            continue;
        const QuestionFileContents contents = readQuestionFile(question(row.bytes, "1"));
        CHECK_ROW(row.what, contents.questions.size(), std::size_t(1));
        if (!contents.questions.empty())
            CHECK_ROW(row.what, contents.questions[0].Question, std::u16string(row.text));
    }
}

void rightAnswerReadAsANumber()
{
    // Blanks are skipped even between digits ("1 2" is 12), and reading stops at the first
    // character that does not fit ("3x" is 3, "x3" is 0). Halves go to the even neighbour, so 1.5
    // and 2.5 both give 2 and 0.5 gives 0. D marks an exponent as E does. Values outside 16 bits
    // give -1, the same result as a line that says -1.
    const struct {
        std::string_view line;
        int correct;
    } rows[] = {
        {"0", 0},      {"2", 2},       {" 2 ", 2},    {"\t1", 1},    {"1 2", 12}, {"+3", 3},        {"-1", -1},
        {"3x", 3},     {"x3", 0},      {"", 0},       {"-", 0},      {".", 0},    {"1.5", 2},       {"2.5", 2},
        {"0.5", 0},    {"-0.4", 0},    {"1e1", 10},   {"1D2", 100},  {"2e", 2},   {"32767", 32767}, {"-32768", -32768},
        {"32768", -1}, {"-32769", -1}, {"1e400", -1}, {"1e-400", 0},
    };
    // The line itself names the row, passed through shown() so that blanks and tabs can be seen in
    // the message.
    for (const auto &row : rows)
        CHECK_ROW(shown(row.line), parseCorrectAnswer(row.line), std::int16_t(row.correct));
}

} // namespace

int main()
{
    return runCases(
        "plain_files",
        {
            {"player file lines end at CR LF, CR or LF", playerFileLinesEndAtCrLfCrOrLf},
            {"player file takes a hundred names and keeps the rest", playerFileTakesAHundredNamesAndKeepsTheRest},
            {"long lines across the reader's chunks", longLinesAcrossTheReadersChunks},
            {"player file is written with CR LF and no empty names", playerFileIsWrittenWithCrLfAndNoEmptyNames},
            {"copied lines come out as a save writes them", copiedLinesComeOutAsASaveWritesThem},
            {"the worked example of a save", theWorkedExampleOfASave},
            {"the plan and the streaming save agree", thePlanAndTheStreamingSaveAgree},
            {"the save chooses its way first", theSaveChoosesItsWayFirst},
            {"questions are five lines each", questionsAreFiveLinesEach},
            {"question texts are read in the code page", questionTextsAreReadInTheCodePage},
            {"the right answer is read as a number", rightAnswerReadAsANumber},
        });
}
