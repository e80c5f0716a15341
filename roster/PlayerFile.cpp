#include "roster/PlayerFile.h"

#include <utility>

namespace rolla {

PlayerFileContents readPlayerFile(ByteSource &source)
{
    PlayerFileContents contents;
    LineReader reader(source);
    while (!reader.atEnd()) {
        if (contents.names.size() == static_cast<std::size_t>(PlayerFileLimit)) {
            contents.tooMany = true;
            while (!reader.atEnd()) {
                std::string line = reader.readLine();
                if (!line.empty())
                    contents.overflow.push_back(std::move(line));
            }
            break;
        }
        contents.names.push_back(reader.readLine());
    }
    return contents;
}

PlayerFileContents readPlayerFile(std::string_view bytes)
{
    StringByteSource source(bytes);
    return readPlayerFile(source);
}

std::string writePlayerFile(const std::vector<std::string> &names,
                            const std::vector<std::string> &overflow)
{
    std::string bytes;
    for (const auto *lines : {&names, &overflow}) {
        for (const std::string &line : *lines) {
            if (!line.empty())
                bytes.append(line).append("\r\n");
        }
    }
    return bytes;
}

} // namespace rolla
