// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/MainForm.h"

#include "platform/Pause.h"
#include "platform/Platform.h"
#include "windows/frmPopQuiz.h"
#include "windows/frmWakDice.h"
#include "rules/Scoring.h"
#include "windows/frmWhosPlaying.h"
#include "storage/PlayerSettings.h"
#include "views/AboutForm.h"
#include "views/BestTotalsView.h"
#include "views/HowToPlay.h"
#include "views/Jokes.h"
#include "views/MainFormView.h"
#include "views/MessageBoard.h"
#include "views/Pictures.h"
#include "views/controls/FramePacer.h"

#include <QDate>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>
#include <QPlainTextEdit>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <algorithm>

namespace rolla {

namespace {
QString qs(std::u16string_view text) { return QString::fromUtf16(text.data(), qsizetype(text.size())); }
QString qs(std::string_view text) { return QString::fromLatin1(text.data(), qsizetype(text.size())); }

// Tells assistive tools the die's face and hold, as its description and its checked state.
void describeDie(ui::DieBox *die, const DieRecord &record)
{
    const QString &text = ui::dieDescription(record.Value, record.Held == True);
    if (die->accessibleDescription() != text)
        die->setAccessibleDescription(text);
    die->setHeld(record.Held == True);
}

// The five faces for a screen reader, in order, the held ones said so: "5, 3 held, 1, 6, 2".
// How often a computer of each level hits a die that shows in Wak-A-Die, or answers a Pop Quiz
// question right.
double roundSkill(Level level)
{
    switch (level) {
    case Level::Best: return 0.8;
    case Level::Steady: return 0.65;
    case Level::Casual: return 0.5;
    case Level::Beginner: return 0.35;
    }
    return 0.5;
}

QString sayDice(const std::array<DieRecord, DiceCount> &dice)
{
    QStringList faces;
    for (const DieRecord &die : dice)
        faces << (die.Held == True ? QStringLiteral("%1 held") : QStringLiteral("%1")).arg(die.Value);
    return faces.join(QStringLiteral(", "));
}

// Why a row's test failed, for the rows whose failed test leaves them open.
QString whyStillOpen(Category category)
{
    switch (category) {
    case Category::ThreeOfAKind: return QStringLiteral("no three alike");
    case Category::FourOfAKind: return QStringLiteral("no four alike");
    case Category::FullHouse: return QStringLiteral("not even a pair");
    default: return QStringLiteral("the dice do not fit it");
    }
}
} // namespace

MainForm::MainForm(const Platform &platform, GameState &state)
    : m_platform(platform),
      m_state(state),
      m_game(state),
      m_view(std::make_unique<ui::MainFormView>()),
      m_whosPlaying([this] { return new frmWhosPlaying(m_platform, m_state, m_view.get()); }),
      m_wakDice([this] {
          return new frmWakDice(
              m_platform, [this](int points) { addToCurrentPlayer(points); }, m_view.get(), m_view->Voice);
      }),
      m_popQuiz([this] {
          return new frmPopQuiz(
              m_platform, m_state, [this](int points) { addToCurrentPlayer(points); }, m_view.get());
      }),
      m_about([this] { return new ui::AboutForm(m_view.get()); }),
      m_howToPlay([this] { return new ui::HowToPlayForm(m_view.get()); }),
      m_card(m_state, m_view.get(), m_view->keys())
{
    // The dice change faster than any screen refreshes during a shake.
    new ui::FramePacer(m_view.get(), m_platform.clock);
    connectEvents();
    Form_Load();
}

MainForm::~MainForm()
{
    // The windows going with the table are no choice of the player's.
    m_leaving = true;
}

frmWhosPlaying &MainForm::whosPlaying() { return m_whosPlaying.get(); }
frmWakDice &MainForm::wakDice() { return m_wakDice.get(); }
frmPopQuiz &MainForm::popQuiz() { return m_popQuiz.get(); }
ui::AboutForm &MainForm::aboutForm() { return m_about.get(); }
ui::HowToPlayForm &MainForm::howToPlay() { return m_howToPlay.get(); }
frmWhosPlaying *MainForm::loadedWhosPlaying() const { return m_whosPlaying.loaded(); }
frmWakDice *MainForm::loadedWakDice() const { return m_wakDice.loaded(); }
frmPopQuiz *MainForm::loadedPopQuiz() const { return m_popQuiz.loaded(); }

void MainForm::show()
{
    m_view->show();
    // The card comes back once the table is on the screen: under a window manager only then are
    // the table's frame and place known, which the card's fitting rules go by.
    if (QWindow *table = m_view->windowHandle()) {
        if (table->isExposed())
            QTimer::singleShot(0, this, &MainForm::restoreChoices);
        else
            table->installEventFilter(this);
    }
}

void MainForm::restoreChoices()
{
    // One look at the settings file (none at a first start); the card comes back only if it was open.
    if (!m_keptCard)
        m_keptCard = PlayerSettings::cardPlace();
    if (!m_keptCard->open)
        return;
    // A window manager tells the table's frame a moment after the table shows; the card waits
    // for it up to a second (offscreen there is none to wait for).
    const QWindow *table = m_view->windowHandle();
    if (table && table->frameMargins().isNull() && QGuiApplication::platformName() != QLatin1String("offscreen")
        && m_frameWaits < 50) {
        ++m_frameWaits;
        QTimer::singleShot(20, this, &MainForm::restoreChoices);
        return;
    }
    refreshCard();
    m_card.showAt(*m_keptCard);
    if (ui::ScoreCardView *card = m_card.loaded())
        card->installEventFilter(this);
}

void MainForm::keepChoices()
{
    if (!m_leaving)
        PlayerSettings::keepCardPlace(m_card.where());
}

bool MainForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view->windowHandle() && event->type() == QEvent::Expose && m_view->windowHandle()->isExposed()) {
        m_view->windowHandle()->removeEventFilter(this);
        QTimer::singleShot(0, this, &MainForm::restoreChoices);
    }
    // The card opened or put away is kept at once: the program ends without closing it.
    if ((event->type() == QEvent::Show || event->type() == QEvent::Hide) && !m_leaving && m_card.isCard(watched)) {
        CardPlace place = m_card.where();
        place.open = event->type() == QEvent::Show;
        PlayerSettings::keepCardPlace(place);
    }
    return QObject::eventFilter(watched, event);
}

void MainForm::connectEvents()
{
    ui::MainFormView &v = *m_view;
    connect(v.Shaker, &ui::Image::Click, this, &MainForm::Shaker_Click);
    for (int i = 0; i < DiceCount; ++i)
        connect(v.Die[i], &ui::PictureBox::Click, this, [this, i] { Die_Click(std::int16_t(i)); });
    connect(v.EndIt, &ui::Button::Click, this, &MainForm::EndIt_Click);
    connect(v.ShakeKey, &QShortcut::activated, this, &MainForm::Shaker_Click);
    for (int i = 0; i < DiceCount; ++i)
        connect(v.HoldKey[i], &QShortcut::activated, this, [this, i] {
            // A digit meant for a bonus round that has just ended holds nothing during the
            // booking's wait; a click on the die still does.
            if (!m_game.booking())
                Die_Click(std::int16_t(i));
        });
    // The row picked is said with what it would bring, whether the list is open or closed.
    connect(v.Scoring, &QComboBox::currentIndexChanged, this, &MainForm::sayPickedRow);
    connect(v.Scoring, &QComboBox::highlighted, this, &MainForm::sayPickedRow);
    connect(v.IntroTimer, &ui::Timer::Tick, this, &MainForm::IntroTimer_Timer);
    connect(v.mnuNew, &ui::MenuEntry::Click, this, &MainForm::mnuNew_Click);
    connect(v.mnuStop, &ui::MenuEntry::Click, this, &MainForm::mnuStop_Click);
    connect(v.mnuAgain, &ui::MenuEntry::Click, this, &MainForm::mnuAgain_Click);
    connect(v.mnuBestTotals, &ui::MenuEntry::Click, this, &MainForm::mnuBestTotals_Click);
    connect(v.mnuExit, &ui::MenuEntry::Click, this, &MainForm::mnuExit_Click);
    connect(v.mnuSound, &ui::MenuEntry::Click, this, &MainForm::mnuSound_Click);
    connect(v.mnuScoreCard, &ui::MenuEntry::Click, this, &MainForm::mnuScoreCard_Click);
    connect(v.mnuCoach, &ui::MenuEntry::Click, this, &MainForm::mnuCoach_Click);
    connect(v.mnuHowToPlay, &ui::MenuEntry::Click, this, &MainForm::mnuHowToPlay_Click);
    connect(v.About, &ui::MenuEntry::Click, this, &MainForm::About_Click);
    connect(v.Scoring, &QComboBox::currentIndexChanged, this, [this] { refreshCard(); });
    m_card.whenMade([this](ui::ScoreCardView &card) { lendKeysTo(card); });
    v.onUnload = [this](std::int16_t &Cancel) { Form_Unload(Cancel); };
}

void MainForm::Form_Load()
{
    m_game.resetShakes();
    m_platform.randomize();
    m_view->adjustSize();
    ui::centreOnScreen(m_view.get());
}

void MainForm::Form_Unload(std::int16_t &Cancel)
{
    if (m_platform.messages.show(QStringLiteral("Go now?"), QStringLiteral("Leaving so soon?"),
                                 MsgBoxFlags::YesNo + MsgBoxFlags::Question)
        == MsgBoxResult::Yes) {
        // Where the card stands now, moved since it opened or not.
        keepChoices();
        m_leaving = true;
        m_platform.terminator.endNow();
        m_leaving = false;
        return;
    }
    Cancel = True;
}

void MainForm::mnuExit_Click()
{
    std::int16_t scratch = 0;
    Form_Unload(scratch);
}

void MainForm::mnuSound_Click()
{
    m_view->mnuSound->setChecked(!m_view->mnuSound->Checked());
    // The menu closes as the entry is chosen, so its new state is said as well.
    m_view->Voice->say(m_view->mnuSound->Checked() ? QStringLiteral("Sound on.") : QStringLiteral("Sound off."));
}

void MainForm::mnuScoreCard_Click()
{
    refreshCard();
    m_card.show();
    m_card.loaded()->installEventFilter(this);
    // Opened by the player: kept open for the next run.
    keepChoices();
}

void MainForm::mnuBestTotals_Click()
{
    m_scores.book();
    showBestTotals({}, {}, m_scores.trouble());
    m_best->raise();
    m_best->activateWindow();
}

void MainForm::showBestTotals(const std::vector<GameResult> &results, const BestPlaces &places, const QString &trouble)
{
    const bool first = !m_best;
    if (first)
        m_best = new ui::BestTotalsView(m_view.get());
    const ScoreBook &book = m_scores.book();
    auto lines = [&](bool computer) {
        QList<ui::BestTotalsView::BestLine> shown;
        const std::vector<BestTotal> &best = book.best(computer);
        for (std::size_t i = 0; i < best.size(); ++i) {
            const BestTotal &entry = best[i];
            ui::BestTotalsView::BestLine line;
            line.total = QString::number(entry.total);
            line.name = QString::fromStdString(entry.name);
            line.date = QString::fromStdString(entry.date);
            line.players = QString::number(entry.players);
            for (std::size_t r = 0; r < results.size() && r < places.size(); ++r)
                line.isNew = line.isNew || (results[r].computer == computer && places[r] == int(i));
            shown << line;
        }
        return shown;
    };
    m_best->setBest(lines(false), lines(true));

    // Every name with a record, and every name the roster knows (with a record of nothing until
    // it plays), in the roster's order; computer players after the people.
    QStringList names = whosPlaying().knownPlayers();
    for (const PlayerTally &tally : book.tallies)
        if (!tally.computer && !names.contains(QString::fromStdString(tally.name)))
            names << QString::fromStdString(tally.name);
    names.removeAll(QString());
    names.removeDuplicates();
    std::stable_sort(names.begin(), names.end(),
                     [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    QList<ui::BestTotalsView::RecordLine> records;
    auto recordLine = [](const QString &name, const PlayerTally *tally, bool computer) {
        ui::BestTotalsView::RecordLine line;
        line.name = name;
        line.computer = computer;
        line.played = QString::number(tally ? tally->played : 0);
        line.won = QString::number(tally ? tally->won : 0);
        line.best = tally ? QString::number(tally->best) : QStringLiteral("-");
        line.average = tally ? QString::number(tally->average(), 'f', 1) : QStringLiteral("-");
        return line;
    };
    for (const QString &name : std::as_const(names))
        records << recordLine(name, book.tallyOf(name.toStdString()), false);
    for (const PlayerTally &tally : book.tallies)
        if (tally.computer)
            records << recordLine(QString::fromStdString(tally.name), &tally, true);
    m_best->setRecords(records);

    m_best->setHeading(m_over && !m_game.running() ? m_overText : QString());
    m_best->setTrouble(trouble);
    if (first)
        ui::placeBeside(m_best, m_view.get());
    if (!m_best->isVisible()) {
        // Shown beside the table, which keeps the keys: Play Again is one key away.
        m_best->setAttribute(Qt::WA_ShowWithoutActivating, true);
        m_best->show();
        m_best->setAttribute(Qt::WA_ShowWithoutActivating, false);
        m_view->activateWindow();
    }
}

void MainForm::recordFinishedGame()
{
    const int winner = m_game.winner();
    const int players = m_game.playerCount();
    const bool wholeNames = m_seated.size() == players;
    std::vector<GameResult> results;
    for (int p = 0; p < players; ++p) {
        const PlayerRecord &record = m_game.player(p);
        GameResult result;
        result.name = (wholeNames ? m_seated[p] : qs(record.trimmedName())).toStdString();
        result.computer = m_game.computerLevel(p).has_value();
        result.total = record.Score;
        result.won = p == winner;
        results.push_back(std::move(result));
    }
    const ScoreStore::Recorded recorded = m_scores.record(results,
                                                          QDate::currentDate().toString(Qt::ISODate).toStdString());
    const QString trouble = recorded.saved
        ? m_scores.trouble()
        : scoresNotSavedMessage(recorded.saved) + QLatin1Char(' ') + m_scores.trouble();
    showBestTotals(results, recorded.places, trouble.trimmed());
}

void MainForm::offerPlayAgain() { m_view->mnuAgain->action()->setEnabled(!m_game.running() && !m_seated.isEmpty()); }

void MainForm::mnuAgain_Click()
{
    // One key starts the next game only between games: a game under way is never thrown away by it.
    if (m_game.running() || m_seated.isEmpty())
        return;
    whosPlaying().seatAgain(m_seated, m_seatedComputers);
    if (!m_game.running() || m_game.playerCount() < 1)
        return;
    m_game.setComputers(m_seatedComputers);
    startGame();
}

void MainForm::lendKeysTo(ui::ScoreCardView &card)
{
    // Ctrl+R, 1 to 5, F2, F3 and F5 are the whole program's already; the table's access keys are its
    // window's own, so the card gets keys of its own that do the same.
    ui::MainFormView *v = m_view.get();
    connect(new QShortcut(QKeySequence(Qt::ALT | Qt::Key_N), &card), &QShortcut::activated, v->EndIt,
            &QPushButton::click);
    for (QMenu *menu : {v->mnuGame, v->Info}) {
        const QKeySequence key = QKeySequence::mnemonic(menu->title());
        connect(new QShortcut(key, &card), &QShortcut::activated, v, [v, menu] {
            v->activateWindow();
            v->menuBar()->setActiveAction(menu->menuAction());
        });
    }
}

void MainForm::refreshCard()
{
    ScoreCard::Moment moment;
    // A running game is somebody's turn; after Stop, it still is while the list lets the hand on
    // the table be booked.
    const bool bookable = m_game.bookable();
    if (m_game.currentRecord() && (m_game.running() || bookable))
        moment.currentPlayer = m_game.current();
    // The preview shows once a shake has ended, until the booking begins.
    moment.handOnTable = moment.currentPlayer >= 0 && bookable && !m_game.busy() && m_game.shakesLeft() < ShakesPerTurn;
    moment.justBooked = m_game.booking();
    Category picked;
    if (categoryFromText(m_view->Scoring->Text().toStdU16String(), picked))
        moment.picked = picked;
    m_card.refresh(moment);
}

void MainForm::mnuHowToPlay_Click()
{
    ui::HowToPlayForm &page = m_howToPlay.get();
    page.centreOnScreen();
    // Every showing starts at the top of the rules, with the keys in them.
    page.Rules->moveCursor(QTextCursor::Start);
    page.Rules->setFocus(Qt::OtherFocusReason);
    page.showModal();
}

void MainForm::sayPickedRow(int index)
{
    ui::DropDownList &list = *m_view->Scoring;
    const PlayerRecord *player = m_game.currentRecord();
    if (index < 0) {
        m_spokenRow.clear();
        return;
    }
    // While the list fills, and during a shake or a booking, a row is no player's pick.
    const QVariant row = list.itemData(index);
    if (!list.isEnabled() || m_game.busy() || !player || !row.isValid())
        return;
    const auto category = static_cast<Category>(row.toInt());
    const QString words = QStringLiteral("%1: %2").arg(list.itemText(index),
                                                       previewWords(category, m_game.dice(), *player));
    if (words == m_spokenRow)
        return;
    m_spokenRow = words;
    m_view->Voice->say(words);
}

void MainForm::About_Click() { m_about.get().showModal(); }

void MainForm::IntroTimer_Timer()
{
    QString text;
    if (ui::nextIntroStep(IntroCount, text))
        m_view->Message_Board->setCaption(text);
}

void MainForm::Die_Click(std::int16_t Index)
{
    // The computer's holds are its own while it plays.
    if (m_computerPlaying)
        return;
    toggleDie(Index);
}

void MainForm::toggleDie(int Index)
{
    m_game.toggleHold(Index);
    const DieRecord &die = m_game.dice()[std::size_t(Index)];
    m_view->Hold[Index]->setVisible(die.Held == True);
    describeDie(m_view->Die[Index], die);
    const QString remark = QStringLiteral("The dice like being touched by your soft hands...");
    m_view->Message_Board->setCaption(remark);
    m_view->Voice->say(QStringLiteral("Die %1 %2. ")
                           .arg(Index + 1)
                           .arg(die.Held == True ? QStringLiteral("held") : QStringLiteral("free"))
                       + remark);
}

void MainForm::Shaker_Click()
{
    // A click while a shake animates or a booking runs is refused, so no shake runs inside another
    // and no half-shaken hand is booked. Holds still toggle meanwhile.
    if (m_game.busy())
        return;
    if (!m_game.running()) {
        ui::showShakerJoke(m_platform.messages, ShakerJokeCount);
        if (ShakerJokeCount < ui::LastJokeStep)
            ++ShakerJokeCount;
        return;
    }
    if (!m_game.canShake() || computerSeat())
        return;
    shakeDice();
    // After the shake, so the card previews the hand it came to rest on.
    refreshCard();
}

void MainForm::shakeDice()
{
    ui::MainFormView &v = *m_view;
    const bool counted = m_game.shake([this](int n) { return m_platform.randomBelow(n); },
                                      [&](int die, int face) {
                                          v.Die[die]->setPicture(ui::Pictures::dieFace(face));
                                          return pause(0.002f);
                                      },
                                      [&] {
                                          // The turn's first shake has let every hold go.
                                          for (int i = 0; i < DiceCount; ++i) {
                                              v.Hold[i]->setVisible(m_game.held(i));
                                              describeDie(v.Die[i], m_game.dice()[std::size_t(i)]);
                                          }
                                          v.Message_Board->setCaption(QStringLiteral("Shake it, baby!"));
                                          v.Voice->say(v.Message_Board->caption());
                                          v.Scoring->setEnabled(true);
                                          refreshCard();
                                          if (v.mnuSound->Checked())
                                              m_platform.sound.play(QStringLiteral("Rolla.wav"), 1);
                                      });
    if (!counted)
        return;
    // The dice describe the faces they came to rest on, once: a screen reader is not flooded with
    // the 500 faces of the animation.
    for (int i = 0; i < DiceCount; ++i)
        describeDie(v.Die[i], m_game.dice()[std::size_t(i)]);
    v.Rolls->setCaption(QStringLiteral("Rolls Left: %1").arg(m_game.shakesLeft()));
    v.Message_Board->setCaption(QStringLiteral("Let's see what we have here..."));
    // What a sighted player sees at a glance: the board, the faces, the shakes left.
    v.Voice->say(v.Message_Board->caption() + QLatin1Char(' ') + sayDice(m_game.dice()) + QStringLiteral(". ")
                 + v.Rolls->caption());
}

bool MainForm::pause(float seconds)
{
    return sameGameAfter([&] { Pause(m_platform, seconds); });
}

void MainForm::addToCurrentPlayer(int points)
{
    m_game.addBonusPoints(points);
    // A bonus round's total grows on the card as the round goes.
    refreshCard();
}

void MainForm::EndIt_Click()
{
    // One booking per turn: presses during the booking (its two-second wait included) and during
    // a shake's animation are refused.
    if (m_game.busy() || computerSeat())
        return;
    m_game.countFaces();
    const int row = m_view->Scoring->ItemData();
    if (row < 0) {
        Game::Handling handling(m_game);
        m_platform.messages.show(QStringLiteral("Pick a scoring criteria, stupid!"), QString(), MsgBoxFlags::OkOnly);
        return;
    }
    if (!m_game.currentRecord())
        return;
    bookRow(static_cast<Category>(row));
}

void MainForm::bookRow(Category category)
{
    Game::Handling handling(m_game);
    const std::optional<Level> computer = m_game.computerLevel(m_game.current());
    auto draw = [this] { return m_platform.random.next(); };
    // Keys pressed from here to the next turn (as a bonus round ends, say) go to End Turn, which
    // ignores them, instead of picking a row or holding a die over what the booking says.
    m_view->EndIt->setFocus(Qt::OtherFocusReason);
    switch (m_game.book(category)) {
    case BookingAction::WakADie:
        refreshCard();
        if (computer)
            m_wakDice.get().playItself(roundSkill(*computer), draw);
        else
            m_wakDice.get().showModal();
        m_game.finishBonus();
        noteRound(category, m_game.bookingPoints());
        break;
    case BookingAction::PopQuiz:
        refreshCard();
        if (computer)
            m_popQuiz.get().playItself(roundSkill(*computer), draw);
        else
            m_popQuiz.get().showModal();
        m_game.finishBonus();
        noteRound(category, m_game.bookingPoints());
        break;
    case BookingAction::Flicker: flickerDice(); break;
    case BookingAction::None: break;
    }
    const PlayerRecord &player = m_game.player(m_game.bookingPlayer());
    m_view->ScrBoard->setCaption(QString::number(player.Score));
    const QString rowName = qs(categoryText(category));
    const QString total = QStringLiteral("Total: %1").arg(player.Score);
    if (player.used(category) == True)
        m_view->Voice->say(QStringLiteral("%1: %2. %3").arg(rowName, pointsText(m_game.bookingPoints()), total));
    else
        m_view->Voice->say(QStringLiteral("%1 stays open: %2. %3").arg(rowName, whyStillOpen(category), total));
    refreshCard();
    if (pause(2.0f))
        NextPlayer();
}

void MainForm::flickerDice()
{
    // 100 quick toggles among the first four dice, with no events in between, then all shown.
    for (int n = 0; n < 100; ++n) {
        ui::PictureBox *die = m_view->Die[m_platform.randomBelow(4)];
        die->setVisible(!die->isVisible());
    }
    for (ui::PictureBox *die : m_view->Die)
        die->setVisible(true);
}

void MainForm::drawClearedTurn()
{
    for (int i = 0; i < DiceCount; ++i) {
        m_view->Hold[i]->hide();
        describeDie(m_view->Die[i], m_game.dice()[std::size_t(i)]);
    }
}

void MainForm::listOpenCategories()
{
    m_spokenRow.clear();
    for (Category c : m_game.openCategories())
        m_view->Scoring->AddItem(qs(categoryText(c)), static_cast<int>(c));
}

void MainForm::mnuNew_Click()
{
    frmWhosPlaying &dialog = m_whosPlaying.get();
    dialog.clearCurrentPlayers();
    if (!dialog.showModal())
        return; // cancelled, closed, or accepted without players: a running game goes on
    if (!m_game.running() || m_game.playerCount() < 1)
        return;
    m_seated = dialog.seatedNames();
    m_seatedComputers = dialog.acceptedComputers();
    m_game.setComputers(m_seatedComputers);
    startGame();
}

void MainForm::startGame()
{
    m_game.start();
    m_over = false;
    offerPlayAgain();
    ui::MainFormView &v = *m_view;
    // The table takes the keys again, whatever window the platform activates after the roster.
    v.activateWindow();
    v.IntroTimer->setEnabled(false);
    drawClearedTurn();
    v.Scoring->Clear();
    v.Scoring->setEnabled(false);
    v.Message_Board->setCaption(qs(m_game.currentRecord()->Name));
    listOpenCategories();
    v.ScrBoard->setCaption(QStringLiteral("0"));
    refreshCard();
    sayWhoseTurn();
    ++m_turnSerial;
    m_seatPlayers.clear();
    scheduleComputerTurn();
}

void MainForm::sayWhoseTurn()
{
    const PlayerRecord *player = m_game.currentRecord();
    if (!player)
        return;
    m_view->Voice->say(QStringLiteral("%1's turn. Total: %2").arg(qs(player->trimmedName())).arg(player->Score));
}

void MainForm::NextPlayer()
{
    ui::MainFormView &v = *m_view;
    m_game.nextPlayer();
    drawClearedTurn();
    if (m_game.playerCount() < 1)
        return;
    const PlayerRecord &player = *m_game.currentRecord();
    v.ScrBoard->setCaption(QString::number(player.Score));
    v.Scoring->Clear();
    v.Scoring->setEnabled(false);
    v.Message_Board->setCaption(qs(player.Name));
    // The winner's Stop may tell the last joke, which starts a new game that listed its own turn.
    if (!sameGameAfter([this] { CheckForWinner(); }))
        return;
    listOpenCategories();
    if (m_game.running())
        sayWhoseTurn();
    refreshCard();
    // The next player starts at the first die, the start of the tab order.
    if (v.Die[0]->isVisible())
        v.Die[0]->setFocus(Qt::OtherFocusReason);
    ++m_turnSerial;
    scheduleComputerTurn();
}

bool MainForm::computerSeat() const
{
    return m_game.currentRecord() && m_game.computerLevel(m_game.current()).has_value();
}

const Strategy &MainForm::strategy()
{
    // About a tenth of a second, at the first computer seat or question to the coach.
    if (!m_strategy)
        m_strategy = std::make_unique<Strategy>(BonusPoints{DefaultBonusPoints, DefaultBonusPoints});
    return *m_strategy;
}

void MainForm::noteRound(Category row, int points)
{
    Rounds &rounds = m_rounds[{m_game.player(m_game.bookingPlayer()).trimmedName(), row}];
    rounds.points += points;
    ++rounds.count;
}

BonusPoints MainForm::bonusFigures() const
{
    const PlayerRecord *player = m_game.currentRecord();
    auto figure = [&](Category row) {
        Rounds own, all;
        for (const auto &[key, rounds] : m_rounds) {
            if (key.second != row)
                continue;
            all.points += rounds.points;
            all.count += rounds.count;
            if (player && key.first == player->trimmedName())
                own = rounds;
        }
        if (own.count > 0)
            return own.points / own.count;
        return all.count > 0 ? all.points / all.count : DefaultBonusPoints;
    };
    return {figure(Category::WakADie), figure(Category::PopQuiz)};
}

namespace {
// "1", "1 and 2", "1, 2 and 4".
QString listed(const QStringList &items)
{
    if (items.size() < 2)
        return items.join(QString());
    return QStringList(items.mid(0, items.size() - 1)).join(QStringLiteral(", ")) + QStringLiteral(" and ")
        + items.last();
}
} // namespace

QString coachAdvice(const Strategy &strategy, const Game &game, BonusPoints figures)
{
    const PlayerRecord *player = game.currentRecord();
    if (!player)
        return QString();
    const RowSet open = openRows(*player);
    // The table weighs the bonus rounds at its own figure; this player's figure changes no choice
    // (each open round is booked once whatever the dice), only the points to come.
    double shift = 0;
    if (open & rowBit(Category::WakADie))
        shift += figures.wakADie - strategy.bonus().wakADie;
    if (open & rowBit(Category::PopQuiz))
        shift += figures.popQuiz - strategy.bonus().popQuiz;
    auto points = [](double value) { return QString::number(value, 'f', 1); };
    const TurnPlan plan = strategy.planTurn(open);
    const Hand &dice = game.dice();
    if (game.firstShake())
        return QStringLiteral("Coach: shake the dice. Expected: %1 more points this game.")
            .arg(points(plan.expected(dice, ShakesPerTurn) + shift));
    if (game.shakesLeft() > 0) {
        const HoldAdvice hold = plan.bestHold(dice, game.shakesLeft());
        if (!hold.bookNow) {
            QStringList held;
            for (int i = 0; i < DiceCount; ++i)
                if (hold.hold[std::size_t(i)])
                    held << QStringLiteral("die %1 (%2)").arg(i + 1).arg(dice[std::size_t(i)].Value);
            const QString what = held.isEmpty() ? QStringLiteral("hold nothing")
                                                : QStringLiteral("hold ") + listed(held);
            return QStringLiteral("Coach: %1 and shake again. Expected: %2 more points this game.")
                .arg(what, points(hold.expected + shift));
        }
    }
    const BookingAdvice book = plan.bestBooking(dice);
    const bool bonus = book.row == Category::WakADie || book.row == Category::PopQuiz;
    const double now = bonus ? (book.row == Category::WakADie ? figures.wakADie : figures.popQuiz) : book.points;
    return QStringLiteral("Coach: book %1 for %2 points%3. Expected: %4 more points this game.")
        .arg(qs(categoryText(book.row)), points(now),
             book.usesRow ? QString() : QStringLiteral(" (the row stays open)"), points(book.expected + shift));
}

void MainForm::mnuCoach_Click()
{
    // While a shake animates or a booking runs, the hand is not the one to advise on.
    if (m_game.busy())
        return;
    // The engine's table is made only for a question it must answer.
    QString advice;
    if (!m_game.currentRecord() || !m_game.running())
        advice = QStringLiteral("Coach: start a game first, then ask me.");
    else if (computerSeat())
        advice = QStringLiteral("Coach: %1 plays without me.").arg(qs(m_game.currentRecord()->trimmedName()));
    else
        advice = coachAdvice(strategy(), m_game, bonusFigures());
    m_view->Message_Board->setCaption(advice);
    m_view->Voice->say(advice);
}

LevelPlayer &MainForm::seatPlayer(int seat)
{
    if (int(m_seatPlayers.size()) <= seat)
        m_seatPlayers.resize(std::size_t(seat) + 1);
    std::unique_ptr<LevelPlayer> &player = m_seatPlayers[std::size_t(seat)];
    if (!player)
        player = std::make_unique<LevelPlayer>(strategy(), m_game.computerLevel(seat).value_or(Level::Best));
    return *player;
}

void MainForm::scheduleComputerTurn()
{
    if (!m_game.computerUp())
        return;
    const unsigned turn = m_turnSerial;
    QTimer::singleShot(0, this, [this, turn] {
        if (turn == m_turnSerial)
            playComputerTurn();
    });
}

bool MainForm::computerPause(float seconds) { return pause(seconds) && m_game.running(); }

void MainForm::playComputerTurn()
{
    if (m_game.busy() || m_computerPlaying || !m_game.computerUp() || m_game.bookable())
        return;
    struct Playing {
        bool &flag;
        explicit Playing(bool &f) : flag(f) { flag = true; }
        ~Playing() { flag = false; }
    } playing(m_computerPlaying);
    const int seat = m_game.current();
    LevelPlayer &me = seatPlayer(seat);
    me.startTurn(openRows(*m_game.currentRecord()));
    auto draw = [this] { return m_platform.random.next(); };
    // Each step waits a moment, so a person can follow; Stop, or a new game, ends the turn there.
    for (;;) {
        if (!computerPause(ComputerThinks) || !m_game.canShake())
            return;
        shakeDice();
        refreshCard();
        if (!m_game.running())
            return;
        if (m_game.shakesLeft() == 0)
            break;
        if (!computerPause(ComputerThinks))
            return;
        const std::array<bool, DiceCount> hold = me.chooseHold(m_game.dice(), m_game.shakesLeft(), draw);
        for (int i = 0; i < DiceCount; ++i) {
            if (hold[i] == m_game.held(i))
                continue;
            toggleDie(i);
            if (!computerPause(ComputerHolds))
                return;
        }
        if (std::all_of(hold.begin(), hold.end(), [](bool h) { return h; }))
            break; // all five held: shaking again changes nothing
    }
    const Category row = me.chooseRow(m_game.dice(), draw);
    ui::DropDownList &list = *m_view->Scoring;
    list.setCurrentIndex(list.findData(int(row)));
    m_view->Voice->say(
        QStringLiteral("%1 picks %2").arg(qs(m_game.currentRecord()->trimmedName()), qs(categoryText(row))));
    if (!computerPause(ComputerThinks))
        return;
    m_view->EndIt->setFocus();
    bookRow(row);
}

void MainForm::CheckForWinner()
{
    if (!m_game.over())
        return;
    // The first of equal totals in turn order wins: the first line of the final standing, which the
    // score card shows while the box is up.
    const PlayerRecord &winner = m_game.player(m_game.winner());
    refreshCard();
    m_platform.messages.show(qs(winner.trimmedName()) + QStringLiteral(" wins! Haha, sweet victory!"),
                             QStringLiteral("We have a wiener! Uh, winner!"),
                             MsgBoxFlags::OkOnly + MsgBoxFlags::Critical);
    mnuStop_Click();
    // The table's controls show the next player, as after every turn; the game says it is over
    // elsewhere: the card's heading, the best totals' heading, and a line for the screen reader.
    m_over = true;
    const QString over =
        QStringLiteral("Game over: %1 wins with %2 points. ").arg(qs(winner.trimmedName())).arg(winner.Score)
        + PlayAgainHint;
    m_overText = over;
    recordFinishedGame();
    m_view->Voice->say(over);
}

void MainForm::mnuStop_Click()
{
    if (m_game.running()) {
        m_game.stop();
        offerPlayAgain();
        refreshCard();
        m_view->Voice->say(m_view->Scoring->isEnabled()
                               ? QStringLiteral("Game stopped. The hand on the table may still be booked.")
                               : QStringLiteral("Game stopped."));
        return;
    }
    ui::showStopJoke(m_platform.messages, StopJokeCount, [this] { mnuNew_Click(); });
    if (StopJokeCount < ui::LastJokeStep)
        ++StopJokeCount;
}

} // namespace rolla
