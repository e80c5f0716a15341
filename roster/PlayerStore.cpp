#include "roster/PlayerStore.h"

#include "app/DeviceByteSource.h"
#include "roster/AnsiCodec.h"
#include "roster/PlayerFile.h"

#include <QFile>
#include <QSaveFile>

namespace rolla {

namespace {

SaveFault &saveFault()
{
    static SaveFault fault;
    return fault;
}

bool fails(SaveStep step, int line)
{
    const SaveFault &fault = saveFault();
    return fault && fault(step, line);
}

} // namespace

void PlayerStore::setSaveFault(SaveFault fault)
{
    saveFault() = std::move(fault);
}

PlayerStore::Loaded PlayerStore::LoadPlayerFile()
{
    Loaded loaded;
    m_overflow.clear();
    QFile file(PlayerFileName);
    if (!file.open(QIODevice::ReadOnly))
        return loaded;
    DeviceByteSource source(file);
    PlayerFileContents contents = readPlayerFile(source);
    for (const std::string &name : contents.names) {
        const std::u16string text = decodeAnsi(name);
        loaded.names.append(QString::fromStdU16String(text));
    }
    loaded.tooMany = contents.tooMany;
    m_overflow = std::move(contents.overflow);
    return loaded;
}

bool PlayerStore::SavePlayerFile(const QStringList &names)
{
    std::vector<std::string> lines;
    lines.reserve(std::size_t(names.size()));
    for (const QString &name : names) {
        std::string bytes;
        if (encodeAnsi(name.toStdU16String(), bytes))
            lines.push_back(std::move(bytes));
    }
    const std::string contents = writePlayerFile(lines, m_overflow);

    QSaveFile file(PlayerFileName);
    if (fails(SaveStep::Open, 0) || !file.open(QIODevice::WriteOnly))
        return false;
    // Every line of the contents ends with CR LF, so each write stops just after one.
    int line = 0;
    for (std::size_t start = 0; start < contents.size(); ++line) {
        const std::size_t end = contents.find("\r\n", start) + 2;
        const qint64 size = qint64(end - start);
        if (fails(SaveStep::Write, line) || file.write(contents.data() + start, size) != size) {
            file.cancelWriting();
            return false;
        }
        start = end;
    }
    if (fails(SaveStep::Commit, line))
        file.cancelWriting(); // the commit below then fails and throws the new file away
    return file.commit();
}

} // namespace rolla
