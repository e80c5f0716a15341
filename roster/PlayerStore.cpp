#include "roster/PlayerStore.h"

#include "formats/AnsiCodec.h"
#include "formats/DeviceByteSource.h"
#include "roster/PlayerFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <string>
#include <string_view>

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

// True when a line of `file` begins at `offset`: at the start, or just after a line end that is
// not the CR of a CR LF.
bool lineStartsAt(QFile &file, qint64 offset)
{
    if (offset == 0)
        return true;
    char around[2] = {0, 0};
    if (!file.seek(offset - 1))
        return false;
    const qint64 got = file.read(around, 2);
    if (got < 1 || (around[0] != '\r' && around[0] != '\n'))
        return false;
    return !(got == 2 && around[0] == '\r' && around[1] == '\n');
}

// Writes the non-empty lines of the old file that the list does not hold into `out`, a chunk at a
// time. They begin at `restOffset` while the file is the one last loaded or saved (`sameFile`) and a
// line begins there; otherwise someone else changed the file, and they are the lines past its
// 100th. A file gone since gives nothing to copy; one that cannot be read fails the save.
bool copyRest(QSaveFile &out, bool sameFile, qint64 restOffset)
{
    if (!QFileInfo::exists(PlayerFileName))
        return true;
    QFile old(PlayerFileName);
    if (!openForReading(old))
        return false;
    const bool atPlace = sameFile && lineStartsAt(old, restOffset);
    const qint64 start = atPlace ? restOffset : 0;
    if (!old.seek(start))
        return false;
    DeviceByteSource source(old);
    LineReader lines(source);
    if (!atPlace) {
        for (int n = 0; n < PlayerFileLimit && !lines.atEnd(); ++n)
            lines.skipLine();
    }
    LineCopier copier;
    std::string bytes;
    int chunk = 0;
    while (!lines.atEnd()) {
        bytes.clear();
        copier.feed(lines.takeChunk(), bytes);
        if (lines.atEnd())
            copier.finish(bytes);
        if (source.failed() || fails(SaveStep::Copy, chunk++))
            return false;
        if (!bytes.empty() && out.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()))
            return false;
    }
    // The old file closes here, before the commit: on Windows an open file cannot be replaced.
    return !source.failed();
}

} // namespace

void PlayerStore::setSaveFault(SaveFault fault)
{
    saveFault() = std::move(fault);
}

PlayerStore::Loaded PlayerStore::LoadPlayerFile()
{
    Loaded loaded;
    // Size and time are taken before reading, so a change made while the file is read shows too.
    const QFileInfo info(PlayerFileName);
    m_seen = Seen{true, info.exists(), info.size(), info.lastModified(), 0};
    QFile file(PlayerFileName);
    // A file that is there but cannot be opened keeps its place 0: the saves carry it over whole,
    // or fail while it cannot be read, rather than throw away names nobody could see.
    if (!openForReading(file))
        return loaded;
    DeviceByteSource source(file);
    LineReader lines(source, LineReader::Whole);
    while (loaded.names.size() < PlayerFileLimit && !lines.atEnd()) {
        const qint64 start = qint64(lines.offset());
        const std::string line = lines.readLine();
        if (source.failed()) {
            // A read broke off at this line: the saves carry the file over from that line on.
            m_seen.restOffset = start;
            return loaded;
        }
        loaded.names.append(QString::fromStdU16String(decodeAnsi(line)));
    }
    // One more chunk at most tells whether a 101st line follows.
    loaded.tooMany = loaded.names.size() == PlayerFileLimit && !lines.atEnd() && !source.failed();
    m_seen.restOffset = qint64(lines.offset());
    return loaded;
}

bool PlayerStore::SavePlayerFile(const QStringList &names)
{
    QSaveFile file(PlayerFileName);
    if (fails(SaveStep::Open, 0) || !file.open(QIODevice::WriteOnly))
        return false;
    int line = 0;
    qint64 listBytes = 0;
    std::string bytes;
    for (const QString &name : names) {
        if (name.isEmpty() || !encodeAnsi(name.toStdU16String(), bytes))
            continue;
        bytes.append("\r\n");
        const qint64 size = qint64(bytes.size());
        if (fails(SaveStep::Write, line) || file.write(bytes.data(), size) != size) {
            file.cancelWriting();
            return false;
        }
        ++line;
        listBytes += size;
    }

    const QFileInfo now(PlayerFileName);
    const bool sameFile = m_seen.known && m_seen.exists && now.exists() && now.size() == m_seen.size
        && now.lastModified() == m_seen.modified;
    if (!copyRest(file, sameFile, m_seen.restOffset)) {
        file.cancelWriting();
        return false;
    }
    if (fails(SaveStep::Commit, line))
        file.cancelWriting(); // the commit below then fails and throws the new file away
    if (!file.commit())
        return false;

    // The file is now the list followed by what was carried over: the next save starts there.
    const QFileInfo saved(PlayerFileName);
    m_seen = Seen{true, saved.exists(), saved.size(), saved.lastModified(), listBytes};
    return true;
}

} // namespace rolla
