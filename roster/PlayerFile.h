#pragma once

// The known-players file, Rolla.DAT: one name a line, each name the raw bytes of the ANSI code
// page, kept byte for byte (commas, quotes and blanks at either end belong to the name).

#include "app/AnsiCodec.h"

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

} // namespace rolla
