// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/MainForm.h"

#include "platform/Pause.h"
#include "platform/Platform.h"
#include "windows/frmPopQuiz.h"
#include "windows/frmWakDice.h"
#include "rules/Scoring.h"
#include "windows/frmWhosPlaying.h"
#include "views/AboutForm.h"
#include "views/Jokes.h"
#include "views/MainFormView.h"
#include "views/MessageBoard.h"
#include "views/Pictures.h"

#include <QMenu>
#include <QMenuBar>
#include <QShortcut>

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
      m_card(m_state, m_view.get(), m_view->keys())
{
    connectEvents();
    Form_Load();
}

MainForm::~MainForm() = default;

frmWhosPlaying &MainForm::whosPlaying() { return m_whosPlaying.get(); }
frmWakDice &MainForm::wakDice() { return m_wakDice.get(); }
frmPopQuiz &MainForm::popQuiz() { return m_popQuiz.get(); }
ui::AboutForm &MainForm::aboutForm() { return m_about.get(); }
frmWhosPlaying *MainForm::loadedWhosPlaying() const { return m_whosPlaying.loaded(); }
frmWakDice *MainForm::loadedWakDice() const { return m_wakDice.loaded(); }
frmPopQuiz *MainForm::loadedPopQuiz() const { return m_popQuiz.loaded(); }

void MainForm::show() { m_view->show(); }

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
    connect(v.mnuExit, &ui::MenuEntry::Click, this, &MainForm::mnuExit_Click);
    connect(v.mnuSound, &ui::MenuEntry::Click, this, &MainForm::mnuSound_Click);
    connect(v.mnuScoreCard, &ui::MenuEntry::Click, this, &MainForm::mnuScoreCard_Click);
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
        m_platform.terminator.endNow();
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
}

void MainForm::lendKeysTo(ui::ScoreCardView &card)
{
    // Ctrl+R, 1 to 5 and F2 are the whole program's already; the table's access keys are its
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
    if (!m_game.canShake())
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
    if (m_game.busy())
        return;
    Game::Handling handling(m_game);
    m_game.countFaces();
    const int row = m_view->Scoring->ItemData();
    if (row < 0) {
        m_platform.messages.show(QStringLiteral("Pick a scoring criteria, stupid!"), QString(), MsgBoxFlags::OkOnly);
        return;
    }
    if (!m_game.currentRecord())
        return;
    const auto category = static_cast<Category>(row);
    // Keys pressed from here to the next turn (as a bonus round ends, say) go to End Turn, which
    // ignores them, instead of picking a row or holding a die over what the booking says.
    m_view->EndIt->setFocus(Qt::OtherFocusReason);
    switch (m_game.book(category)) {
    case BookingAction::WakADie:
        refreshCard();
        m_wakDice.get().showModal();
        m_game.finishBonus();
        break;
    case BookingAction::PopQuiz:
        refreshCard();
        m_popQuiz.get().showModal();
        m_game.finishBonus();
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
    startGame();
}

void MainForm::startGame()
{
    m_game.start();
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
}

void MainForm::mnuStop_Click()
{
    if (m_game.running()) {
        m_game.stop();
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
