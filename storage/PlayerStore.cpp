#include "storage/PlayerStore.h"

#include "rules/AnsiCodec.h"
#include "storage/DeviceByteSource.h"
#include "rules/PlayerFile.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>

#include <cerrno>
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
#endif

namespace rolla {

namespace {

using Lines = std::vector<std::string>;

constexpr int LockWaitMs = 5000;

// The error the system gave for the file operation that failed just now, in the game's terms.
// Read before anything else can change it.
SaveOutcome systemProblem(const QFileDevice &device)
{
    SaveOutcome outcome;
    outcome.systemText = device.errorString();
#ifdef _WIN32
    switch (GetLastError()) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        outcome.problem = SaveProblem::NoSpace;
        break;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_SHARING_VIOLATION:
        outcome.problem = SaveProblem::NoPermission;
        break;
    default:
        outcome.problem = SaveProblem::Other;
    }
#else
    switch (errno) {
    case ENOSPC:
    case EDQUOT:
        outcome.problem = SaveProblem::NoSpace;
        break;
    case EACCES:
    case EPERM:
    case EROFS:
        outcome.problem = SaveProblem::NoPermission;
        break;
    case EISDIR:
        outcome.problem = SaveProblem::FolderInPlace;
        break;
    default:
        outcome.problem = SaveProblem::Other;
    }
#endif
    return outcome;
}

SaveOutcome problem(SaveProblem kind, QString text = {})
{
    SaveOutcome outcome;
    outcome.problem = kind;
    outcome.systemText = std::move(text);
    return outcome;
}

// A save's bytes into a file opened unbuffered, so that every write reaches the system at once and
// a failing one is seen, with the system's error, where it happens.
class FileSink final : public ByteSink {
public:
    explicit FileSink(QFileDevice &file) : m_file(file) {}
    bool write(std::string_view bytes) override
    {
        if (m_file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size()))
            return true;
        m_failure = systemProblem(m_file);
        return false;
    }
    const SaveOutcome &failure() const { return m_failure; }

private:
    QFileDevice &m_file;
    SaveOutcome m_failure = problem(SaveProblem::Other);
};

class StringSink final : public ByteSink {
public:
    bool write(std::string_view bytes) override
    {
        text.append(bytes);
        return true;
    }
    std::string text;
};

Lines encoded(const QStringList &names)
{
    Lines list;
    list.reserve(std::size_t(names.size()));
    std::string bytes;
    for (const QString &name : names) {
        if (!name.isEmpty() && encodeAnsi(name.toStdU16String(), bytes))
            list.push_back(bytes);
    }
    return list;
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
// might have none). Every line already in it stays as it was, and a failed write is cut back off.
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

// Where the folder lets no new file be made but Rolla.DAT itself may be written, the save writes
// over it in place (QSaveFile's direct-write fallback). That gives up the all-or-nothing of the
// temporary file: a crash or a lost disk part-way through would leave the file short. To keep that
// window small the new contents are made whole in memory first, from a copy of the old file held
// in memory too, and a write that fails puts the old bytes back.
SaveOutcome writeInPlace(PlayerFileSave &saving, QFile &old)
{
    if (!old.seek(0))
        return systemProblem(old);
    const QByteArray oldBytes = old.readAll();
    if (old.error() != QFileDevice::NoError)
        return systemProblem(old);
    old.close();
    const std::string_view oldView(oldBytes.constData(), std::size_t(oldBytes.size()));
    StringByteSource source(oldView);
    StringSink made;
    saving.write(&source, made);

    QSaveFile file(PlayerFileName);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return systemProblem(file);
    FileSink sink(file);
    if (sink.write(made.text) && file.flush() && file.error() == QFileDevice::NoError && file.commit())
        return {};
    SaveOutcome failed = sink.failure();
    file.cancelWriting();
    file.commit();
    QFile back(PlayerFileName);
    failed.oldFileKept = back.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)
        && back.write(oldBytes) == oldBytes.size();
    return failed;
}

} // namespace

PlayerStore::Loaded PlayerStore::LoadPlayerFile()
{
    Loaded loaded;
    m_base = Lines{};
    QFile file(PlayerFileName);
    if (!openForReading(file))
        return loaded;
    DeviceByteSource source(file);
    PlayerFileContents contents = readPlayerFile(source);
    for (const std::string &name : contents.names)
        loaded.names.append(QString::fromStdU16String(decodeAnsi(name)));
    // A read that broke off looks like the end of the file; what it did not reach is not in the
    // base, so the next save carries it over as it finds it then.
    loaded.tooMany = contents.tooMany && !source.failed();
    m_base = std::move(contents.names);
    return loaded;
}

SaveOutcome PlayerStore::SavePlayerFile(const QStringList &names)
{
    // Two copies of the game saving at once take turns, so the later one applies its changes to
    // the file the earlier one wrote. Where the lock cannot be had (a folder that takes no new
    // file, a full disk) or is held for longer than any save takes, the save goes ahead without it.
    QLockFile lock(PlayerFileName + QStringLiteral(".lock"));
    lock.tryLock(LockWaitMs);
    const Lines list = encoded(names);
    const QFileInfo info(PlayerFileName);
    if (info.isDir())
        return problem(SaveProblem::FolderInPlace);
    if (info.exists() && !info.isFile())
        return problem(SaveProblem::NotAFile);

    QFile old(PlayerFileName);
    const bool haveOld = info.exists() && openForReading(old);
    if (info.exists() && !haveOld) {
        SaveOutcome appended = appendAdded(addedTo(m_base, list));
        if (appended)
            m_base = list;
        return appended;
    }

    // A file gone since the load leaves nothing to apply the changes to: the list is written whole.
    PlayerFileSave saving(list, haveOld ? m_base : std::nullopt);
    if (haveOld) {
        DeviceByteSource source(old);
        saving.look(source);
        if (source.failed() || !old.seek(0))
            return systemProblem(old);
    }

    QSaveFile file(PlayerFileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        SaveOutcome failed = systemProblem(file);
        // QSaveFile refuses a read-only file itself, before the system is asked anything.
        if (info.exists() && !QFileInfo(PlayerFileName).isWritable())
            return problem(SaveProblem::NoPermission, file.errorString());
        if (failed.problem != SaveProblem::NoPermission || !haveOld)
            return failed;
        const SaveOutcome inPlace = writeInPlace(saving, old);
        if (inPlace)
            m_base = saving.nextBase();
        return inPlace;
    }
    FileSink sink(file);
    DeviceByteSource source(old);
    if (!saving.write(haveOld ? &source : nullptr, sink)) {
        file.cancelWriting();
        return sink.failure();
    }
    if (source.failed()) {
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
    // The old file closes before the commit: on Windows an open file cannot be replaced.
    old.close();
    if (!file.commit())
        return systemProblem(file);
    m_base = saving.nextBase();
    return {};
}

} // namespace rolla
