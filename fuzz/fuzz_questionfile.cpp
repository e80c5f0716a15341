// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

// Reads arbitrary bytes as the quiz file: never more than the question table holds, and the same
// questions whether the bytes come at once or in small uneven pieces.

#include "PieceSource.h"
#include "rules/QuestionFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

using rolla::fuzz::check;
using rolla::fuzz::PieceSource;

bool sameQuestion(const rolla::QuestionRecord &a, const rolla::QuestionRecord &b)
{
    return a.Question == b.Question && a.Answer1 == b.Answer1 && a.Answer2 == b.Answer2 && a.Answer3 == b.Answer3
        && a.Correct == b.Correct;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const rolla::QuestionFileContents contents = rolla::readQuestionFile(bytes);
    check(contents.questions.size() <= std::size_t(rolla::QuestionTableSize));

    PieceSource pieces(bytes);
    const rolla::QuestionFileContents again = rolla::readQuestionFile(pieces);
    check(std::equal(contents.questions.begin(), contents.questions.end(), again.questions.begin(),
                     again.questions.end(), sameQuestion));

    // The right-answer reading on its own, over the whole input as one line.
    (void)rolla::parseCorrectAnswer(bytes);
    return 0;
}
