// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

// Renders the game's windows offscreen and saves them as PNG pictures for the README.
//
//   scripts/screenshots                        (builds this and writes docs/*.png)
//   rolla_screenshots DOCS ASSETS              every picture below, into the folder DOCS
//   rolla_screenshots DOCS ASSETS GAME.png [CARD.png]
//                                              only the main window during a game, as GAME.png,
//                                              and the score card beside a later turn, as CARD.png
//
// ASSETS is the folder holding Questions.Txt. The game runs in a scratch working folder, so the
// player file it writes there goes with it. Faces and questions come from a fixed script and the
// clock only moves at waits, so the same source gives the same pictures.

#include "rules/GameState.h"
#include "windows/frmPopQuiz.h"
#include "windows/frmWakDice.h"
#include "windows/MainForm.h"
#include "windows/frmWhosPlaying.h"
#include "scripted/NextModal.h"
#include "scripted/ScriptedPlatform.h"
#include "views/AboutForm.h"
#include "views/Fonts.h"
#include "views/MainFormView.h"
#include "views/ScoreCardView.h"
#include "views/controls/Controls.h"
#include "views/controls/Lists.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <map>

namespace {

// The windows run on the tests' scripted platform: no sound, a clock that jumps to the end of
// every wait, and random numbers from a script. A message box would mean the script went wrong:
// it is recorded, printed at the end and fails the run.
using rolla::testing::onNextModal;
using rolla::testing::ScriptedPlatform;

// Queues a draw of floor(n x r) = value.
void queue(ScriptedPlatform &platform, int value, int n) { platform.randoms.push_back((value + 0.5) / n); }

// Queues the draws of a shake of free dice ending on `faces`: every one of its hundred passes
// draws them, and the last pass counts.
void queueShake(ScriptedPlatform &platform, std::initializer_list<int> faces)
{
    for (int pass = 0; pass < 100; ++pass)
        platform.queueFaces(faces);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: rolla_screenshots DOCS ASSETS [GAME.png [CARD.png]]\n");
        return 2;
    }
    rolla::ui::installFontSubstitutes();
    const QDir out(QDir(QString::fromLocal8Bit(argv[1])).absolutePath());
    const QString questionFile = QStringLiteral("Questions.Txt");
    const QString questions = QDir(QString::fromLocal8Bit(argv[2])).absoluteFilePath(questionFile);
    // The pictures asked for by name, when any are: the game in progress and the score card.
    std::map<QString, QString> onlyNames;
    if (argc > 3)
        onlyNames[QStringLiteral("main-window-game")] = QString::fromLocal8Bit(argv[3]);
    if (argc > 4)
        onlyNames[QStringLiteral("score-card")] = QString::fromLocal8Bit(argv[4]);

    const QString startFolder = QDir::currentPath();
    QTemporaryDir scratch;
    if (!scratch.isValid() || !QFile::copy(questions, QDir(scratch.path()).filePath(questionFile))
        || !QDir::setCurrent(scratch.path())) {
        std::fprintf(stderr, "could not prepare a working folder with %s\n", qPrintable(questions));
        return 1;
    }

    int failures = 0;
    // Saves the picture as `name`.png; when file names were asked for, only the pictures named
    // are saved, under those names.
    auto savePicture = [&](const QPixmap &picture, const char *name) {
        QString file = QString::fromLatin1(name) + QStringLiteral(".png");
        if (!onlyNames.empty()) {
            const auto named = onlyNames.find(QString::fromLatin1(name));
            if (named == onlyNames.end())
                return;
            file = named->second;
        }
        const QString path = out.filePath(file);
        if (picture.save(path)) {
            std::printf("%s\n", qPrintable(path));
        } else {
            std::fprintf(stderr, "could not write %s\n", qPrintable(path));
            ++failures;
        }
    };
    auto save = [&](QWidget *window, const char *name) {
        QCoreApplication::processEvents();
        savePicture(window->grab(), name);
    };
    // Two windows side by side, as they stand on the screen, on a transparent ground.
    auto saveBeside = [&](QWidget *left, QWidget *right, const char *name) {
        QCoreApplication::processEvents();
        const QPixmap first = left->grab();
        const QPixmap second = right->grab();
        const qreal ratio = first.devicePixelRatio();
        constexpr int Gap = 12;
        const QSize size(left->width() + Gap + right->width(), std::max(left->height(), right->height()));
        QPixmap both(size * ratio);
        both.setDevicePixelRatio(ratio);
        both.fill(Qt::transparent);
        QPainter painter(&both);
        painter.drawPixmap(0, 0, first);
        painter.drawPixmap(left->width() + Gap, 0, second);
        painter.end();
        savePicture(both, name);
    };

    ScriptedPlatform services;
    rolla::GameState state;
    rolla::MainForm form(services.platform(), state);
    rolla::ui::MainFormView &view = form.view();
    form.show();
    save(&view, "main-window");

    // Game, New: three players seated, a fourth only remembered.
    onNextModal([&](QDialog *dialog) {
        auto *roster = qobject_cast<rolla::ui::WhosPlayingView *>(dialog);
        if (!roster) {
            std::fprintf(stderr, "Game, New opened something other than the roster\n");
            ++failures;
            dialog->hide();
            return;
        }
        for (const char *name : {"Ann", "Bob", "Cleo", "Dave"}) {
            roster->AvailablePlayers->setText(QString::fromLatin1(name));
            roster->AddNewPlayer->click();
            if (qstrcmp(name, "Dave") != 0)
                roster->AddPlayer->click();
        }
        save(roster, "roster");
        roster->Accept->click();
    });
    // The entry queues its handler; run it now.
    view.mnuNew->action()->trigger();
    QCoreApplication::sendPostedEvents(view.mnuNew, QEvent::MetaCall);

    // Ann shakes, holds her three fives, shakes again and books Three-Of-A-Kind; then it is Bob's
    // turn, his name on the board and Ann's hand still on the table.
    queueShake(services, {5, 5, 2, 5, 6});
    form.Shaker_Click();
    for (int die : {0, 1, 3})
        form.Die_Click(std::int16_t(die));
    queueShake(services, {4, 6});
    form.Shaker_Click();
    view.Scoring->setCurrentIndex(view.Scoring->findText(QStringLiteral("Three-Of-A-Kind")));
    form.EndIt_Click();
    save(&view, "main-window-game");

    // Wak-A-Die, one tick in: the first die up in the strip at the top.
    rolla::ui::WakDiceView &wak = form.wakDice().view();
    wak.show();
    queue(services, 0, 2);       // the die shown
    queue(services, 0, 2);       // the die moved
    queue(services, 2600, 6400); // its left, in twips
    queue(services, 90, 185);    // its top
    wak.DieTimer->tick();
    save(&wak, "wak-a-die");
    wak.hide();

    // Pop Quiz with the file's first question.
    queue(services, 0, rolla::QuestionTableSize);
    rolla::ui::PopQuizView &quiz = form.popQuiz().view();
    quiz.show();
    save(&quiz, "pop-quiz");
    quiz.hide();

    rolla::ui::AboutForm &about = form.aboutForm();
    about.show();
    save(&about, "about");
    about.hide();

    // Three more turns, then Bob's second hand on the table: the score card beside the table, his
    // column previewing what each open row would bring.
    auto turn = [&](std::initializer_list<int> faces, const char *category) {
        queueShake(services, faces);
        form.Shaker_Click();
        view.Scoring->setCurrentIndex(view.Scoring->findText(QString::fromLatin1(category)));
        form.EndIt_Click();
    };
    turn({6, 6, 6, 2, 3}, "Sixes");      // Bob
    turn({1, 1, 2, 2, 3}, "Full House"); // Cleo: a pair uses it up for nothing
    turn({6, 5, 4, 3, 1}, "Chance");     // Ann
    queueShake(services, {4, 4, 4, 4, 1});
    form.Shaker_Click();
    form.mnuScoreCard_Click();
    if (rolla::ui::ScoreCardView *card = form.loadedScoreCard()) {
        saveBeside(&view, card, "score-card");
    } else {
        std::fprintf(stderr, "Info, Score Card opened nothing\n");
        ++failures;
    }

    for (const rolla::testing::ShownBox &box : services.boxes) {
        std::fprintf(stderr, "unexpected message box: %s\n", qPrintable(box.text));
        ++failures;
    }
    // Out of the scratch folder, so it can be removed.
    QDir::setCurrent(startFolder);
    return failures == 0 ? 0 : 1;
}
