// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#include "storage/PlayerStore.h"

#include "rules/AnsiCodec.h"
#include "rules/PlayerFile.h"
#include "storage/DeviceByteSource.h"
#include "storage/PlayerFileGuard.h"
#include "storage/SafeSave.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <utility>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace rolla {

namespace {

using Lines = std::vector<std::string>;

// A file changed by a program that takes no lock while this save planned from it is planned from
// again, this many times at most; then the save gives up as if the lock were held.
constexpr int MostPlans = 5;

class StringSink final : public ByteSink {
public:
    bool write(std::string_view bytes) override
    {
        text.append(bytes);
        return true;
    }
    std::string text;
};

// The marks a file may start with, and what each says.
struct Mark {
    PlayerFileEncoding encoding;
    std::string_view bytes;
};
constexpr Mark Marks[] = {
    {PlayerFileEncoding::Utf8, "\xEF\xBB\xBF"},
    {PlayerFileEncoding::Utf16LE, "\xFF\xFE"},
    {PlayerFileEncoding::Utf16BE, "\xFE\xFF"},
};

std::string_view markOf(PlayerFileEncoding encoding)
{
    for (const Mark &mark : Marks)
        if (mark.encoding == encoding)
            return mark.bytes;
    return {};
}

PlayerFileEncoding encodingOf(std::string_view start)
{
    for (const Mark &mark : Marks)
        if (start.substr(0, mark.bytes.size()) == mark.bytes)
            return mark.encoding;
    return PlayerFileEncoding::Ansi;
}

bool isUtf16(PlayerFileEncoding encoding)
{
    return encoding == PlayerFileEncoding::Utf16LE || encoding == PlayerFileEncoding::Utf16BE;
}

// The file's bytes as the lines are kept: a file of the code page as it is, a marked one without
// its mark and in UTF-8 (UTF-16 is turned into UTF-8 a chunk at a time, so the readers, the line
// ends and the save's plan are the same for every file).
class DecodingSource final : public ByteSource {
public:
    explicit DecodingSource(ByteSource &raw) : m_raw(raw) {}

    PlayerFileEncoding encoding()
    {
        start();
        return m_encoding;
    }

    std::size_t read(char *buffer, std::size_t max) override
    {
        start();
        if (!isUtf16(m_encoding)) {
            if (m_pending.empty())
                return m_raw.read(buffer, max);
            return serve(buffer, max);
        }
        while (m_pending.size() == m_served && !m_ended) {
            m_pending.clear();
            m_served = 0;
            char chunk[LineReader::ChunkSize];
            const std::size_t got = m_raw.read(chunk, sizeof chunk);
            QString text = got > 0 ? m_decoder.decode(QByteArrayView(chunk, qsizetype(got))) : QString();
            if (got == 0) {
                m_ended = true;
                text += m_decoder.decode(QByteArrayView()); // an odd byte at the end
                if (m_decoder.hasError() && text.isEmpty())
                    text = QString(QChar::ReplacementCharacter);
            }
            const QByteArray utf8 = text.toUtf8();
            m_pending.assign(utf8.constData(), std::size_t(utf8.size()));
        }
        return serve(buffer, max);
    }

private:
    void start()
    {
        if (m_started)
            return;
        m_started = true;
        char first[3];
        std::size_t got = 0;
        while (got < sizeof first) {
            const std::size_t n = m_raw.read(first + got, sizeof first - got);
            if (n == 0)
                break;
            got += n;
        }
        const std::string_view start(first, got);
        m_encoding = encodingOf(start);
        const std::size_t markSize = markOf(m_encoding).size();
        if (isUtf16(m_encoding)) {
            m_decoder = QStringDecoder(m_encoding == PlayerFileEncoding::Utf16LE ? QStringDecoder::Utf16LE
                                                                                 : QStringDecoder::Utf16BE);
            const QString text = m_decoder.decode(QByteArrayView(first + markSize, qsizetype(got - markSize)));
            const QByteArray utf8 = text.toUtf8();
            m_pending.assign(utf8.constData(), std::size_t(utf8.size()));
        } else {
            m_pending.assign(start.substr(markSize));
        }
    }

    std::size_t serve(char *buffer, std::size_t max)
    {
        const std::size_t count = std::min(max, m_pending.size() - m_served);
        std::memcpy(buffer, m_pending.data() + m_served, count);
        m_served += count;
        if (m_served == m_pending.size() && !isUtf16(m_encoding)) {
            m_pending.clear();
            m_served = 0;
        }
        return count;
    }

    ByteSource &m_raw;
    bool m_started = false;
    bool m_ended = false;
    PlayerFileEncoding m_encoding = PlayerFileEncoding::Ansi;
    QStringDecoder m_decoder;
    std::string m_pending;
    std::size_t m_served = 0;
};

// The other way: the save's lines, in the kept form, to the file's encoding, its mark first.
class EncodingSink final : public ByteSink {
public:
    EncodingSink(ByteSink &out, PlayerFileEncoding encoding)
        : m_out(out),
          m_encoding(encoding),
          m_utf8(QStringDecoder::Utf8),
          m_encoder(encoding == PlayerFileEncoding::Utf16BE ? QStringEncoder::Utf16BE : QStringEncoder::Utf16LE)
    {}
    // The mark, written even when no line follows: an emptied file stays in its encoding.
    bool begin()
    {
        const std::string_view mark = markOf(m_encoding);
        return mark.empty() || m_out.write(mark);
    }
    bool write(std::string_view bytes) override
    {
        if (!isUtf16(m_encoding))
            return m_out.write(bytes);
        const QString text = m_utf8.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
        const QByteArray wide = m_encoder.encode(text);
        return m_out.write(std::string_view(wide.constData(), std::size_t(wide.size())));
    }

private:
    ByteSink &m_out;
    PlayerFileEncoding m_encoding;
    QStringDecoder m_utf8;
    QStringEncoder m_encoder;
};

// A name's bytes in the file's kept form; false when the file cannot hold it.
bool encodeName(const QString &name, PlayerFileEncoding encoding, std::string &bytes)
{
    if (encoding == PlayerFileEncoding::Ansi)
        return encodeAnsi(name.toStdU16String(), bytes);
    // The code page holds what it holds; UTF-8 and UTF-16 hold every character, but an unpaired
    // surrogate (which no keyboard types) is no character.
    const QByteArray utf8 = name.toUtf8();
    bytes.assign(utf8.constData(), std::size_t(utf8.size()));
    return QString::fromUtf8(utf8) == name;
}

QString decodeName(const std::string &bytes, PlayerFileEncoding encoding)
{
    if (encoding == PlayerFileEncoding::Ansi)
        return QString::fromStdU16String(decodeAnsi(bytes));
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

Lines encoded(const QStringList &names, PlayerFileEncoding encoding)
{
    Lines list;
    list.reserve(std::size_t(names.size()));
    std::string bytes;
    for (const QString &name : names) {
        if (!name.isEmpty() && encodeName(name, encoding, bytes))
            list.push_back(bytes);
    }
    return list;
}

// The lines the roster started from, in the kept form of another encoding: a file turned into
// another encoding since the load still has the same names.
Lines reencoded(const Lines &lines, PlayerFileEncoding from, PlayerFileEncoding to)
{
    if (from == to)
        return lines;
    Lines again;
    std::string bytes;
    for (const std::string &line : lines)
        if (encodeName(decodeName(line, from), to, bytes))
            again.push_back(bytes);
    return again;
}

// The list's names that `base` does not hold, counted with repeats.
Lines addedTo(const std::optional<Lines> &base, const Lines &list)
{
    std::unordered_map<std::string, int> known;
    if (base)
        for (const std::string &name : *base)
            ++known[name];
    Lines added;
    for (const std::string &name : list) {
        int &left = known[name];
        if (left > 0)
            --left;
        else
            added.push_back(name);
    }
    return added;
}

// A Rolla.DAT that may be written but not read: nothing of it was loaded, so the roster can only
// have added names, and they go onto its end, after a line end of their own (the file's last line
// might have none), in the code page (what the file holds cannot be told). Every line already in
// it stays as it was, and a failed write is cut back off.
SaveOutcome appendAdded(const Lines &added)
{
    QFile file(PlayerFileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return systemProblem(file);
    if (added.empty())
        return {};
    const qint64 size = file.size();
    std::string bytes = size > 0 ? "\r\n" : "";
    for (const std::string &name : added)
        bytes.append(name).append("\r\n");
    FileSink sink(file);
    if (sink.write(bytes))
        return {};
    SaveOutcome failed = sink.failure();
    failed.oldFileKept = file.resize(size);
    return failed;
}

#ifndef _WIN32
bool writeAt(int fd, std::string_view bytes)
{
    off_t at = 0;
    while (!bytes.empty()) {
        const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes.remove_prefix(std::size_t(n));
        at += n;
    }
    return true;
}

// Puts `bytes` in the place of the whole file `fd` is open on, and waits for the disk.
bool overwrite(int fd, std::string_view bytes)
{
    return writeAt(fd, bytes) && ::ftruncate(fd, off_t(bytes.size())) == 0 && ::fsync(fd) == 0;
}
#endif

// Where the folder lets no new file be made (or the file is bind-mounted onto its name, which a
// rename cannot replace) but Rolla.DAT itself may be written, the save writes over it in place.
// The new contents are made whole in memory first, from a copy of the old file held in memory too;
// the old bytes go to a journal (SaveJournal) before the first byte of the file is touched, so a
// kill at any point leaves a file that is old, new, or put back to old by the next load; a write
// that fails puts the old bytes back at once.
SaveOutcome writeInPlace(PlayerFileSave &saving, QFile &old, PlayerFileEncoding encoding)
{
    if (!old.seek(0))
        return systemProblem(old);
    const QByteArray oldBytes = old.readAll();
    if (old.error() != QFileDevice::NoError)
        return systemProblem(old);
    const std::string_view oldView(oldBytes.constData(), std::size_t(oldBytes.size()));
    StringByteSource raw(oldView);
    DecodingSource source(raw);
    source.encoding();
    StringSink made;
    EncodingSink sink(made, encoding);
    sink.begin();
    saving.write(&source, sink);
#ifdef _WIN32
    old.close();
    QFile file(PlayerFileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return systemProblem(file);
    if (file.write(made.text.data(), qint64(made.text.size())) == qint64(made.text.size()))
        return {};
    SaveOutcome failed = systemProblem(file);
    failed.oldFileKept = file.resize(0) && file.write(oldBytes) == oldBytes.size();
    return failed;
#else
    const int fd = ::open(QFile::encodeName(PlayerFileName).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        return errnoProblem(error, QString::fromLocal8Bit(std::strerror(error)));
    }
    const FileIdentity opened = FileIdentity::ofDescriptor(fd);
    const FileIdentity planned = FileIdentity::ofDescriptor(old.handle());
    if (opened.device != planned.device || opened.inode != planned.inode) {
        ::close(fd);
        return problem(SaveProblem::Other, QStringLiteral("the file changed while it was saved"));
    }
    SaveJournal journal(fd);
    if (!journal.keep(oldBytes)) {
        ::close(fd);
        return problem(SaveProblem::NoJournal);
    }
    SaveOutcome outcome;
    if (!overwrite(fd, made.text)) {
        const int error = errno;
        outcome = errnoProblem(error, QString::fromLocal8Bit(std::strerror(error)));
        outcome.oldFileKept = overwrite(fd, oldView);
    }
    // A file that could not be put back keeps its journal: the next load puts it back.
    if (outcome.oldFileKept)
        journal.discard();
    ::close(fd);
    return outcome;
#endif
}

// What the system says of the file and of the folder a new file would be made in, asked before
// anything is opened. `made` is a file the lock just made: there was none.
SaveFacts saveFactsNow(bool made)
{
    SaveFacts facts;
    const QFileInfo info(PlayerFileName);
    facts.fileExists = info.exists() && !made;
    if (!facts.fileExists)
        return facts;
#ifndef _WIN32
    // A link's target is what a save replaces, so its folder is the one that must take a new file.
    const QString target = info.canonicalFilePath();
    const QString folder = QFileInfo(target.isEmpty() ? info.absoluteFilePath() : target).absolutePath();
    facts.fileReadable = ::access(QFile::encodeName(PlayerFileName).constData(), R_OK) == 0;
    facts.folderTakesNewFile = ::access(QFile::encodeName(folder).constData(), W_OK) == 0;
#else
    facts.fileReadable = info.isReadable();
#endif
    return facts;
}

} // namespace

PlayerStore::Loaded PlayerStore::LoadPlayerFile()
{
    Loaded loaded;
    m_base = Lines{};
    m_encoding = PlayerFileEncoding::Ansi;
    // A load waits for another copy's save, and puts back the old bytes of one cut off in place.
    // When the lock stays held it reads all the same: a journal then belongs to a live save.
    PlayerFileLock lock;
    if (lock.take(PlayerFileName, LockWaitMs, false) == PlayerFileLock::Result::Taken)
        SaveJournal::restoreIfCutOff(lock.descriptor(), PlayerFileName);
    QFile file(PlayerFileName);
    if (!openForReading(file))
        return loaded;
    DeviceByteSource raw(file);
    DecodingSource source(raw);
    m_encoding = source.encoding();
    PlayerFileContents contents = readPlayerFile(source);
    for (const std::string &name : contents.names)
        loaded.names.append(decodeName(name, m_encoding));
    // A read that broke off looks like the end of the file; what it did not reach is not in the
    // base, so the next save carries it over as it finds it then.
    loaded.tooMany = contents.tooMany && !raw.failed();
    m_base = std::move(contents.names);
    return loaded;
}

SaveOutcome PlayerStore::SavePlayerFile(const QStringList &names)
{
    for (int plan = 0;; ++plan) {
        const QFileInfo info(PlayerFileName);
        if (info.isDir())
            return problem(SaveProblem::FolderInPlace);
        if (info.exists() && !info.isFile())
            return problem(SaveProblem::NotAFile);
        // Two copies of the game saving at once take turns, so the later one applies its changes
        // to the file the earlier one wrote. A lock that stays held is never saved around.
        PlayerFileLock lock;
        switch (lock.take(PlayerFileName, LockWaitMs, true)) {
        case PlayerFileLock::Result::Held: return problem(SaveProblem::Busy);
        case PlayerFileLock::Result::NotAFile: // something took the file's place just now
            return problem(QFileInfo(PlayerFileName).isDir() ? SaveProblem::FolderInPlace : SaveProblem::NotAFile);
        case PlayerFileLock::Result::NoFile: // the save meets what kept the file from opening
        case PlayerFileLock::Result::Taken: break;
        }
        if (lock.isTaken() && !SaveJournal::restoreIfCutOff(lock.descriptor(), PlayerFileName))
            return problem(SaveProblem::NoPermission);
        // Planned again when a program that takes no lock changed the file meanwhile.
        std::optional<SaveOutcome> saved = saveLocked(names, lock.madeFile(), saveFactsNow(lock.madeFile()));
        if (saved && !*saved && lock.madeFile())
            lock.removeMadeFile(PlayerFileName);
        if (saved)
            return *saved;
        if (plan + 1 == MostPlans)
            return problem(SaveProblem::Busy);
    }
}

std::optional<SaveOutcome> PlayerStore::saveLocked(const QStringList &names, bool made, SaveFacts facts)
{
    const SaveWay way = chooseSaveWay(facts);
    QFile old(PlayerFileName);
    const bool haveOld = facts.fileExists && way != SaveWay::Append && openForReading(old);
    if (way == SaveWay::Append || (facts.fileExists && !haveOld)) {
        // Unreadable after all, though the system said otherwise a moment ago: only adding is safe.
        const Lines list = encoded(names, PlayerFileEncoding::Ansi);
        SaveOutcome appended = appendAdded(addedTo(m_base, list));
        if (appended) {
            m_base = list;
            m_encoding = PlayerFileEncoding::Ansi;
        }
        return appended;
    }

    // The file's encoding is the one it has now; what the roster started from is read in it.
    PlayerFileEncoding encoding = PlayerFileEncoding::Ansi;
    const FileIdentity plannedFrom = FileIdentity::ofDescriptor(haveOld ? old.handle() : -1);
    std::optional<Lines> base;
    if (haveOld) {
        DeviceByteSource raw(old);
        encoding = DecodingSource(raw).encoding();
        if (raw.failed() || !old.seek(0))
            return systemProblem(old);
        if (m_base)
            base = reencoded(*m_base, m_encoding, encoding);
    }
    const Lines list = encoded(names, encoding);

    // A file gone since the load leaves nothing to apply the changes to: the list is written whole.
    PlayerFileSave saving(list, base);
    if (haveOld) {
        DeviceByteSource raw(old);
        DecodingSource source(raw);
        saving.look(source);
        if (raw.failed() || !old.seek(0))
            return systemProblem(old);
    }
    const auto unchanged = [&] { return !haveOld || FileIdentity::of(PlayerFileName) == plannedFrom; };
    const auto done = [&](SaveOutcome outcome) {
        if (outcome) {
            m_base = saving.nextBase();
            m_encoding = encoding;
        }
        return outcome;
    };

    if (way == SaveWay::InPlace) {
        if (!unchanged())
            return std::nullopt;
        return done(writeInPlace(saving, old, encoding));
    }
    QSaveFile file(PlayerFileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        SaveOutcome failed = systemProblem(file);
        // QSaveFile refuses a read-only file itself, before the system is asked anything.
        if (facts.fileExists && !QFileInfo(PlayerFileName).isWritable())
            return problem(SaveProblem::NoPermission, file.errorString());
        if (failed.problem != SaveProblem::NoPermission || !haveOld)
            return failed;
        // The folder refused the new file though the system said it would take one (an access
        // rule the question does not see): the file is written in place, from a plan of its own.
        old.close();
        facts.folderTakesNewFile = false;
        return saveLocked(names, made, facts);
    }
    FileSink fileSink(file);
    EncodingSink sink(fileSink, encoding);
    DeviceByteSource raw(old);
    DecodingSource source(raw);
    if (haveOld)
        source.encoding();
    if (!sink.begin() || !saving.write(haveOld ? &source : nullptr, sink)) {
        file.cancelWriting();
        return fileSink.failure();
    }
    if (raw.failed()) {
        file.cancelWriting();
        return systemProblem(old);
    }
    // Nothing is buffered, but a device may still hold back an error until now: the old file is
    // replaced only when neither the flush nor the device reports one.
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        SaveOutcome failed = systemProblem(file);
        file.cancelWriting();
        return failed;
    }
    if (haveOld)
        keepOwnerAndMode(file, old.handle());
    // The last look before the new file takes the old one's place: if the file is not the one
    // this save planned from, what changed it would be lost, so the save plans again.
    if (!unchanged()) {
        file.cancelWriting();
        return std::nullopt;
    }
#ifdef _WIN32
    // The old file closes before the commit: on Windows an open file cannot be replaced.
    old.close();
#endif
    if (!file.commit()) {
        const int error = errno;
        // A file bind-mounted onto the name cannot be replaced by a rename, and only the rename
        // tells: it is written in place, from a plan of its own (this one is spent).
        if (error == EBUSY && haveOld) {
            old.close();
            facts.replaceRefused = true;
            return saveLocked(names, made, facts);
        }
        return errnoProblem(error, file.errorString());
    }
    return done({});
}

} // namespace rolla
