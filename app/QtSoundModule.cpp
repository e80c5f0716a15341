// The sound back end: Qt Multimedia behind two plain functions. It is built as a module that
// QtSound opens at the first sound, so the multimedia and audio libraries are neither loaded nor
// paid for in memory and start-up time before the first shake.

#include <QAudioDevice>
#include <QHash>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QString>
#include <QUrl>

namespace {

// One sound effect per file, kept for the rest of the run: a shake replays the loaded sound.
QHash<QString, QSoundEffect *> &effects()
{
    static QHash<QString, QSoundEffect *> cache;
    return cache;
}

} // namespace

extern "C" {

// Plays the wave file at the absolute path given (UTF-16, length in code units) without waiting;
// the caller has checked that the file is there. Returns false, quietly, on a machine without
// audio output: the back end would otherwise print a warning at every shake.
Q_DECL_EXPORT bool rolla_sound_play(const char16_t *path, qsizetype length)
{
    const QString fileName(reinterpret_cast<const QChar *>(path), length);
    if (QMediaDevices::audioOutputs().isEmpty())
        return false;
    QSoundEffect *&effect = effects()[fileName];
    if (!effect) {
        effect = new QSoundEffect;
        effect->setSource(QUrl::fromLocalFile(fileName));
    }
    effect->play();
    return true;
}

// Lets go of every sound effect while the application object still exists.
Q_DECL_EXPORT void rolla_sound_release()
{
    qDeleteAll(effects());
    effects().clear();
}

} // extern "C"
