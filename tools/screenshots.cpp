// Renders the game's five windows offscreen and saves them as PNG pictures for the README.
//
//   scripts/screenshots                        (builds this and writes docs/*.png)
//   rolla_screenshots DOCS ASSETS              every picture below, into the folder DOCS
//   rolla_screenshots DOCS ASSETS NAME.png     only the main window during a game, as NAME.png
//
// ASSETS is the folder holding Questions.Txt. The game runs in a scratch working folder, so the
// player file it writes there goes with it. Faces and questions come from a fixed script and the
// clock only moves at waits, so the same source gives the same pictures.

#include "app/GameState.h"
#include "app/Platform.h"
#include "bonus/frmPopQuiz.h"
#include "bonus/frmWakDice.h"
#include "core/MainForm.h"
#include "roster/frmWhosPlaying.h"
#include "ui/AboutForm.h"
#include "ui/Fonts.h"
#include "ui/MainFormView.h"
#include "ui/controls/Controls.h"
#include "ui/controls/Lists.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <deque>
#include <functional>
#include <initializer_list>

namespace {

// The services the windows are handed: no sound, a clock that jumps to the end of every wait, and
// random numbers from a script. A message box would mean the script went wrong: it is counted
// and printed instead of shown.
class ScriptedServices final : rolla::MessageBoxes, rolla::Sound, rolla::Clock, rolla::Random,
                               rolla::EventPump, rolla::Terminator {
public:
    ScriptedServices() : m_platform{*this, *this, *this, *this, *this, *this} {}
    const rolla::Platform &platform() const { return m_platform; }

    // Queues a draw of floor(n x r) = value.
    void queue(int value, int n) { m_randoms.push_back((value + 0.5) / n); }
    // Queues the draws of a shake of free dice ending on `faces`: only the last pass counts.
    void queueShake(std::initializer_list<int> faces)
    {
        for (int pass = 0; pass < 99; ++pass)
            for (int face : faces)
                queue(face - 1, 6);
        for (int face : faces)
            queue(face - 1, 6);
    }

    int boxes = 0;

private:
    int show(const QString &text, const QString &, int) override
    {
        ++boxes;
        std::fprintf(stderr, "unexpected message box: %s\n", qPrintable(text));
        return rolla::MsgBoxResult::Ok;
    }
    bool play(const QString &, std::uint32_t) override { return true; }
    void beep() override {}
    float timeOfDay() override { return 43200.0f; }
    double monotonic() override { return m_now; }
    void seed(float) override {}
    double next() override
    {
        if (m_randoms.empty())
            return 0.5;
        const double r = m_randoms.front();
        m_randoms.pop_front();
        return r;
    }
    void processEvents() override { QCoreApplication::processEvents(); }
    void waitUntil(double deadline) override
    {
        QCoreApplication::processEvents();
        m_now = std::max(m_now, deadline);
    }
    void endNow() override {}

    double m_now = 1000.0;
    std::deque<double> m_randoms;
    rolla::Platform m_platform;
};

// Runs `action` inside the next modal window's own event loop, once it is up.
void onNextModal(std::function<void(QDialog *)> action)
{
    auto *poll = new QTimer(qApp);
    poll->setInterval(0);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, action = std::move(action)] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        action(dialog);
    });
    poll->start();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: rolla_screenshots DOCS ASSETS [NAME.png]\n");
        return 2;
    }
    rolla::ui::installFontSubstitutes();
    const QDir out(QDir(QString::fromLocal8Bit(argv[1])).absolutePath());
    const QString questionFile = QStringLiteral("Questions.Txt");
    const QString questions = QDir(QString::fromLocal8Bit(argv[2])).absoluteFilePath(questionFile);
    const QString onlyName = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();

    const QString startFolder = QDir::currentPath();
    QTemporaryDir scratch;
    if (!scratch.isValid() || !QFile::copy(questions, QDir(scratch.path()).filePath(questionFile))
        || !QDir::setCurrent(scratch.path())) {
        std::fprintf(stderr, "could not prepare a working folder with %s\n", qPrintable(questions));
        return 1;
    }

    int failures = 0;
    // Saves the window's picture as `name`.png; when one file name was asked for, only the main
    // window during a game is saved, under that name.
    auto save = [&](QWidget *window, const char *name) {
        QCoreApplication::processEvents();
        QString file = QString::fromLatin1(name) + QStringLiteral(".png");
        if (!onlyName.isEmpty()) {
            if (qstrcmp(name, "main-window-game") != 0)
                return;
            file = onlyName;
        }
        const QString path = out.filePath(file);
        if (window->grab().save(path)) {
            std::printf("%s\n", qPrintable(path));
        } else {
            std::fprintf(stderr, "could not write %s\n", qPrintable(path));
            ++failures;
        }
    };

    ScriptedServices services;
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
    view.mnuNew->action()->trigger();

    // Ann shakes, holds her three fives, shakes again and books Three-Of-A-Kind; then it is Bob's
    // turn, his name on the board and Ann's hand still on the table.
    services.queueShake({5, 5, 2, 5, 6});
    form.Shaker_Click();
    for (int die : {0, 1, 3})
        form.Die_Click(std::int16_t(die));
    services.queueShake({4, 6});
    form.Shaker_Click();
    view.Scoring->setCurrentIndex(view.Scoring->findText(QStringLiteral("Three-Of-A-Kind")));
    form.EndIt_Click();
    save(&view, "main-window-game");

    // Wak-A-Die, one tick in: the first die up in the strip at the top.
    rolla::ui::WakDiceView &wak = form.wakDice().view();
    wak.show();
    services.queue(0, 2);       // the die shown
    services.queue(0, 2);       // the die moved
    services.queue(2600, 6400); // its left, in twips
    services.queue(90, 185);    // its top
    wak.DieTimer->tick();
    save(&wak, "wak-a-die");
    wak.hide();

    // Pop Quiz with the file's first question.
    services.queue(0, rolla::QuestionTableSize);
    rolla::ui::PopQuizView &quiz = form.popQuiz().view();
    quiz.show();
    save(&quiz, "pop-quiz");
    quiz.hide();

    rolla::ui::AboutForm &about = form.aboutForm();
    about.show();
    save(&about, "about");
    about.hide();

    if (services.boxes != 0)
        ++failures;
    // Out of the scratch folder, so it can be removed.
    QDir::setCurrent(startFolder);
    return failures == 0 ? 0 : 1;
}
