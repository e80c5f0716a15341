#include "support/GameTable.h"

#include "app/GameState.h"
#include "ui/MainFormView.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace rolla::testing {

ScratchFolder::ScratchFolder() : m_previous(QDir::currentPath())
{
    m_valid = m_dir.isValid() && QDir::setCurrent(m_dir.path());
}

ScratchFolder::~ScratchFolder()
{
    QDir::setCurrent(m_previous);
}

bool ScratchFolder::write(const QString &name, const QByteArray &bytes) const
{
    QFile file(QDir(m_dir.path()).filePath(name));
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

namespace {
// Runs first, before the window is built: every table starts from the program's initial state.
const Platform &clearedState(const ScriptedPlatform &platform)
{
    game() = GameState{};
    return platform.platform();
}
} // namespace

GameTable::GameTable()
    : form(clearedState(platform)), view(form.view()), table(form, platform)
{
    form.show();
    m_ready = folder.isValid() && QTest::qWaitForWindowExposed(&view);
}

} // namespace rolla::testing
