// Reads arbitrary bytes as the known-players file, writes the names back and reads them again:
// every non-empty name and overflow line must come back unchanged and in order. Also reads the
// input in small uneven pieces, which must split it into the same lines, and streams it piece by
// piece through the save's line copier, which must write what writePlayerFile writes for its lines.

#include "fuzz/PieceSource.h"
#include "roster/PlayerFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

using rolla::fuzz::PieceSource;
using rolla::fuzz::check;

bool sameContents(const rolla::PlayerFileContents &a, const rolla::PlayerFileContents &b)
{
    return a.names == b.names && a.tooMany == b.tooMany && a.overflow == b.overflow;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const rolla::PlayerFileContents first = rolla::readPlayerFile(bytes);
    check(first.names.size() <= std::size_t(rolla::PlayerFileLimit));
    check(first.tooMany || first.overflow.empty());

    PieceSource pieces(bytes);
    check(sameContents(rolla::readPlayerFile(pieces), first));

    // Writing drops the empty names, so the lines after them move up.
    std::vector<std::string> kept;
    std::copy_if(first.names.begin(), first.names.end(), std::back_inserter(kept),
                 [](const std::string &name) { return !name.empty(); });
    kept.insert(kept.end(), first.overflow.begin(), first.overflow.end());

    const std::string written = rolla::writePlayerFile(first.names, first.overflow);
    const rolla::PlayerFileContents second = rolla::readPlayerFile(written);
    std::vector<std::string> back = second.names;
    back.insert(back.end(), second.overflow.begin(), second.overflow.end());
    check(back == kept);
    check(second.names.size() == std::min(kept.size(), std::size_t(rolla::PlayerFileLimit)));
    check(second.tooMany == (kept.size() > std::size_t(rolla::PlayerFileLimit)));
    check(rolla::writePlayerFile(second.names, second.overflow) == written);

    // The save's copy of the lines past the 100th, streamed in uneven pieces after some lines are
    // passed over: the same bytes as writing those lines, and the reader's offset where they begin.
    {
        PieceSource source(bytes);
        rolla::LineReader lines(source);
        std::vector<std::string> rest;
        rolla::StringByteSource whole(bytes);
        rolla::LineReader wholeLines(whole);
        const std::size_t skip = size % 5;
        for (std::size_t n = 0; n < skip && !lines.atEnd(); ++n) {
            lines.skipLine();
            wholeLines.readLine();
        }
        check(lines.offset() == wholeLines.offset() && lines.offset() <= size);
        while (!wholeLines.atEnd())
            rest.push_back(wholeLines.readLine());
        rolla::LineCopier copier;
        std::string copied;
        for (std::string_view piece = lines.takeChunk(); !piece.empty(); piece = lines.takeChunk())
            copier.feed(piece, copied);
        copier.finish(copied);
        check(copied == rolla::writePlayerFile(rest, {}));
        check(lines.offset() == size);
    }

    // Every byte has a character in the code page and comes back from it.
    for (const std::string &name : kept) {
        std::string encoded;
        check(rolla::encodeAnsi(rolla::decodeAnsi(name), encoded) && encoded == name);
    }
    return 0;
}
