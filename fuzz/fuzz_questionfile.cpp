// Reads arbitrary bytes as the quiz file: never more than the question table holds, and the same
// questions whether the bytes come at once or in small uneven pieces.

#include "bonus/QuestionFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

class PieceSource : public rolla::ByteSource {
public:
    explicit PieceSource(std::string_view bytes) : m_bytes(bytes) {}
    std::size_t read(char *buffer, std::size_t max) override
    {
        m_step = m_step % 7 + 1;
        const std::size_t count = std::min({max, m_step, m_bytes.size()});
        std::copy_n(m_bytes.begin(), count, buffer);
        m_bytes.remove_prefix(count);
        return count;
    }

private:
    std::string_view m_bytes;
    std::size_t m_step = 0;
};

void check(bool condition)
{
    if (!condition)
        std::abort();
}

bool sameQuestion(const rolla::QuestionRecord &a, const rolla::QuestionRecord &b)
{
    return a.Question == b.Question && a.Answer1 == b.Answer1 && a.Answer2 == b.Answer2
           && a.Answer3 == b.Answer3 && a.Correct == b.Correct;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const rolla::QuestionFileContents contents = rolla::readQuestionFile(bytes);
    check(contents.questions.size() <= std::size_t(rolla::QuestionTableSize));

    PieceSource pieces(bytes);
    const rolla::QuestionFileContents again = rolla::readQuestionFile(pieces);
    check(std::equal(contents.questions.begin(), contents.questions.end(),
                     again.questions.begin(), again.questions.end(), sameQuestion));

    // The right-answer reading on its own, over the whole input as one line.
    (void)rolla::parseCorrectAnswer(bytes);
    return 0;
}
