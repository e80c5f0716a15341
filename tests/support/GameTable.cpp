// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/GameTable.h"

#include "rules/GameState.h"
#include "windows/frmPopQuiz.h"
#include "windows/frmWakDice.h"
#include "windows/frmWhosPlaying.h"
#include "views/AboutForm.h"
#include "support/GuiTest.h"
#include "views/MainFormView.h"
#include "views/ScoreCardView.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace rolla::testing {

// The old directory and XDG_CONFIG_HOME are taken in the initializers, before the body replaces
// both, so the destructor can put them back.
ScratchFolder::ScratchFolder() : m_previous(QDir::currentPath()), m_previousConfig(qgetenv("XDG_CONFIG_HOME"))
{
    m_valid = m_dir.isValid() && QDir::setCurrent(m_dir.path());
    // The player's settings are the folder's too, so no test sees another's choices.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configPath()));
}

ScratchFolder::~ScratchFolder()
{
    // The working directory moves out before m_dir, destroyed after this body, removes the folder.
    QDir::setCurrent(m_previous);
    // Null means the variable was not set at all, so it is unset again rather than left behind
    // empty.
    if (m_previousConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", m_previousConfig);
}

QString ScratchFolder::configPath() const
{
    return m_dir.path() + QStringLiteral("/config");
}

bool ScratchFolder::write(const QString &name, const QByteArray &bytes) const
{
    QFile file(QDir(m_dir.path()).filePath(name));
    // WriteOnly cuts an existing file down first; a write shorter than `bytes` counts as failure.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Members are built in the order of their declaration: the scratch folder comes first, so the
// working directory is already the test's own when the main window is made, and it is destroyed
// last.
GameTable::GameTable() : form(platform.platform(), state), view(form.view()), table(form, platform)
{
    form.show();
    m_ready = folder.isValid() && QTest::qWaitForWindowExposed(&view);
}

bool TableTest::openTable()
{
    // Call closeTable() before opening another table: this assignment builds the new one before
    // destroying the old, whose scratch folder would then put back the directory under the new
    // one. The plain pointers below lead into the fixture and dangle once it is reset.
    fixture = std::make_unique<GameTable>();
    platform = &fixture->platform;
    form = &fixture->form;
    view = &fixture->view;
    table = &fixture->table;
    return fixture->isReady();
}

bool GameTable::addShippedQuestions() const
{
    QFile questions(QStringLiteral(ROLLA_SOURCE_DIR "/assets/Questions.Txt"));
    return questions.open(QIODevice::ReadOnly) && folder.write(QStringLiteral("Questions.Txt"), questions.readAll());
}

QWidget *GameTable::showWindow(const QString &name)
{
    // Any name not matched below, "main" included, gives the main window.
    QWidget *shown = &view;
    if (name == QLatin1String("roster"))
        shown = &form.whosPlaying().view();
    else if (name == QLatin1String("Wak-A-Die"))
        shown = &form.wakDice().view();
    else if (name == QLatin1String("Pop Quiz"))
        shown = &form.popQuiz().view();
    else if (name == QLatin1String("About"))
        shown = &form.aboutForm();
    else if (name == QLatin1String("Score Card")) {
        // The menu handler runs first, and the score card is asked for only afterwards.
        form.mnuScoreCard_Click();
        shown = form.loadedScoreCard();
    }
    shown->show();
    return QTest::qWaitForWindowExposed(shown) ? shown : nullptr;
}

// The platform is borrowed and must outlive this object, since the form is built on it and the
// destructor still writes to it.
GameUnderWay::GameUnderWay(ScriptedPlatform &p) : platform(p), form(p.platform(), state)
{
    GameState &g = state;
    g.Players.resize(2);
    g.Players[0].setName(u"Ann");
    g.Players[0].Score = 7;
    g.Players[1].setName(u"Bob");
    g.Players[1].Score = 3;
    g.NumPlayers = 2;
    g.GameOn = 1;
    form.show();
    exposed = QTest::qWaitForWindowExposed(&form.view());
    // The callback captures this object, so the destructor has to clear it.
    platform.onWait = [this] { shownDuringWait = form.view().ScrBoard->caption(); };
}

GameUnderWay::~GameUnderWay() { platform.onWait = nullptr; }

void GameUnderWay::book(const QString &category, std::function<void(QDialog *)> steps)
{
    // A failed QVERIFY returns from book() alone; the calling test goes on to its next statement.
    QVERIFY(exposed);
    ui::MainFormView &view = form.view();
    Category row = Category::Ones;
    QVERIFY(categoryFromText(category.toStdU16String(), row));
    if (view.Scoring->findText(category) < 0)
        view.Scoring->AddItem(category, static_cast<int>(row));
    // Looked up by text again, so the choice is right wherever AddItem put the row.
    view.Scoring->setCurrentIndex(view.Scoring->findText(category));
    bool ran = false;
    duringNextModal(std::move(steps), &ran);
    clickThroughWindow(view.EndIt, QPoint(10, 10));
    QVERIFY(ran);
}

} // namespace rolla::testing
