#pragma once

// The known-players file, Rolla.DAT: one name a line, each name the raw bytes of the ANSI code
// page, kept byte for byte (commas, quotes and blanks at either end belong to the name).

#include "formats/AnsiCodec.h"

#include <string>
#include <string_view>
#include <vector>

namespace rolla {

constexpr int PlayerFileLimit = 100;

struct PlayerFileContents {
    // The first PlayerFileLimit lines; an empty line is kept as an empty name.
    std::vector<std::string> names;
    // True when the file holds more lines than that.
    bool tooMany = false;
    // The non-empty lines after the first PlayerFileLimit, kept so that writing loses none.
    std::vector<std::string> overflow;
};

PlayerFileContents readPlayerFile(ByteSource &source);
PlayerFileContents readPlayerFile(std::string_view bytes);

// Each non-empty name, then each non-empty overflow line, in order, each ended by CR LF.
// A name must not hold a CR or LF.
std::string writePlayerFile(const std::vector<std::string> &names,
                            const std::vector<std::string> &overflow);

// Rewrites lines as every save writes them, the way writePlayerFile writes its lines: each
// non-empty line ended by CR LF, empty lines gone. Fed piece by piece (a save streams the lines
// past the 100th from the old file), so a line or a CR LF may span pieces. Runs of lines already
// in that form, the usual case, go out as they came in.
class LineCopier {
public:
    // Appends the rewritten form of `in` to `out`.
    void feed(std::string_view in, std::string &out);
    // After the last piece: a last line without a line end gets one.
    void finish(std::string &out);

private:
    bool m_inLine = false;    // a non-empty line has begun and not ended
    bool m_crWritten = false; // the last piece ended with the CR of a non-empty line, written
};

} // namespace rolla
