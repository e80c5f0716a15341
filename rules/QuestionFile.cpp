// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rules/QuestionFile.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace rolla {

namespace {

// Turns the bytes of a question file into records of five lines each: the question, three answers
// and the number of the correct one. The text lines go through decodeAnsi and the fifth through
// parseCorrectAnswer, which reads as much of a number as it can and fits it into 16 bits, with
// decimalMagnitude settling what a double cannot hold. Reading stops at a full table or at the end
// of the bytes, and only whole questions are kept.
constexpr int LinesPerQuestion = 5;
// The result for a number outside 16 bits; a line without digits gives 0 instead. A line that says
// "-1" reads as this same value.
constexpr std::int16_t NoAnswer = -1;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The power of ten of a number's first significant digit: "123.4" gives 2, "0.05" gives -2.
// Used only for a number too large or too small for a double, so the magnitude's sign is enough.
long long decimalMagnitude(std::string_view mantissa, long long exponent)
{
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t first = mantissa.find_first_not_of("0.");
    if (first == std::string_view::npos)
        return 0;
    const auto position = first < point ? static_cast<long long>(point - first) - 1
                                        : -static_cast<long long>(first - point);
    return position + exponent;
}

} // namespace

// Sorts the characters into sign, mantissa and exponent, then has from_chars read the text rebuilt
// from them. Blanks are skipped wherever they stand, so "1 2" reads as 12; D marks an exponent as
// E does, so "1d2" gives 100; the first character that does not fit ends the number, so "3x" gives
// 3.
std::int16_t parseCorrectAnswer(std::string_view line)
{
    enum class Stage { Sign, Mantissa, Fraction, ExponentSign, Exponent };
    // Past this the exponent only decides between "too large" and "too small" anyway.
    constexpr long long ExponentCap = 1'000'000'000;

    Stage stage = Stage::Sign;
    bool negative = false;
    bool exponentNegative = false;
    long long exponent = 0;
    std::string mantissa;
    bool anyDigit = false;

    for (const char c : line) {
        if (c == ' ' || c == '\t')
            continue;
        if (stage == Stage::Sign) {
            // Any first character ends this stage: a sign is used up here, anything else goes on
            // to the mantissa test below.
            stage = Stage::Mantissa;
            if (c == '+' || c == '-') {
                negative = c == '-';
                continue;
            }
        }
        if (stage == Stage::Mantissa || stage == Stage::Fraction) {
            if (isDigit(c)) {
                mantissa += c;
                anyDigit = true;
                continue;
            }
            if (c == '.' && stage == Stage::Mantissa) {
                mantissa += c;
                stage = Stage::Fraction;
                continue;
            }
            if (c == 'e' || c == 'E' || c == 'd' || c == 'D') {
                stage = Stage::ExponentSign;
                continue;
            }
            break;
        }
        if (stage == Stage::ExponentSign) {
            stage = Stage::Exponent;
            if (c == '+' || c == '-') {
                exponentNegative = c == '-';
                continue;
            }
        }
        if (!isDigit(c))
            break;
        // Capped at each digit, so no run of digits can overflow the long long.
        exponent = std::min(exponent * 10 + (c - '0'), ExponentCap);
    }
    if (!anyDigit)
        return 0;
    if (exponentNegative)
        exponent = -exponent;

    // from_chars rather than strtod: the reading must not follow the user's locale.
    const std::string text = mantissa + 'e' + std::to_string(exponent);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    (void)end;
    if (error == std::errc::result_out_of_range)
        return decimalMagnitude(mantissa, exponent) > 0 ? NoAnswer : 0;
    if (error != std::errc())
        return 0;

    // In the default rounding mode halves go to the even neighbour: "2.5" gives 2, "3.5" gives 4.
    // The range is tested after rounding, so "32767.4" still fits and "32767.5" gives NoAnswer.
    const double rounded = std::nearbyint(negative ? -value : value);
    if (!std::isfinite(rounded) || rounded < -32768.0 || rounded > 32767.0)
        return NoAnswer;
    return static_cast<std::int16_t>(rounded);
}

QuestionFileContents readQuestionFile(ByteSource &source)
{
    QuestionFileContents contents;
    LineReader reader(source);
    while (contents.questions.size() < static_cast<std::size_t>(QuestionTableSize) && !reader.atEnd()) {
        std::array<std::string, LinesPerQuestion> lines;
        for (std::string &line : lines) {
            if (reader.atEnd())
                return contents;
            line = reader.readLine();
        }
        // Added only once all five lines are in hand, so a file that ends inside a question leaves
        // no half-filled record.
        QuestionRecord &question = contents.questions.emplace_back();
        question.Question = decodeAnsi(lines[0]);
        question.Answer1 = decodeAnsi(lines[1]);
        question.Answer2 = decodeAnsi(lines[2]);
        question.Answer3 = decodeAnsi(lines[3]);
        question.Correct = parseCorrectAnswer(lines[4]);
    }
    return contents;
}

QuestionFileContents readQuestionFile(std::string_view bytes)
{
    StringByteSource source(bytes);
    return readQuestionFile(source);
}

} // namespace rolla
