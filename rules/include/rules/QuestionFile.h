// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The quiz file, Questions.Txt: five lines a question (the question, answers 1 to 3, and the
// 0-based number of the right answer), the texts in the ANSI code page.

#include "rules/GameState.h"
#include "rules/AnsiCodec.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace rolla {

struct QuestionFileContents {
    // At most QuestionTableSize questions, in file order.
    std::vector<QuestionRecord> questions;
};

// Reads questions until the table is full or the file ends; a question cut short by the end of the
// file is dropped. Nothing after the last question the table takes is read.
QuestionFileContents readQuestionFile(ByteSource &source);
QuestionFileContents readQuestionFile(std::string_view bytes);

// The right-answer line as a number the way BASIC's Val reads it, rounded half to even into a
// 16-bit integer: blanks and tabs anywhere are skipped, reading stops at the first character that
// cannot go on the number, no number gives 0, and a value outside the 16-bit range gives -1.
std::int16_t parseCorrectAnswer(std::string_view line);

} // namespace rolla
