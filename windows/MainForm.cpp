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

#include <QScopedValueRollback>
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

bool hasOpenCategory(const PlayerRecord &player)
{
    for (Category c : AllCategories)
        if (player.used(c) == False)
            return true;
    return false;
}
} // namespace

MainForm::MainForm(const Platform &platform, GameState &state)
    : m_platform(platform),
      m_state(state),
      m_view(std::make_unique<ui::MainFormView>()),
      m_whosPlaying([this] { return new frmWhosPlaying(m_platform, m_state, m_view.get()); }),
      m_wakDice([this] {
          return new frmWakDice(m_platform, [this](int points) { addToCurrentPlayer(points); },
                                m_view.get());
      }),
      m_popQuiz([this] {
          return new frmPopQuiz(m_platform, m_state,
                                [this](int points) { addToCurrentPlayer(points); }, m_view.get());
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

void MainForm::show()
{
    m_view->show();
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
        connect(v.HoldKey[i], &QShortcut::activated, this, [this, i] { Die_Click(std::int16_t(i)); });
    connect(v.IntroTimer, &ui::Timer::Tick, this, &MainForm::IntroTimer_Timer);
    connect(v.mnuNew, &ui::MenuEntry::Click, this, &MainForm::mnuNew_Click);
    connect(v.mnuStop, &ui::MenuEntry::Click, this, &MainForm::mnuStop_Click);
    connect(v.mnuExit, &ui::MenuEntry::Click, this, &MainForm::mnuExit_Click);
    connect(v.mnuSound, &ui::MenuEntry::Click, this, &MainForm::mnuSound_Click);
    connect(v.mnuScoreCard, &ui::MenuEntry::Click, this, &MainForm::mnuScoreCard_Click);
    connect(v.About, &ui::MenuEntry::Click, this, &MainForm::About_Click);
    v.onUnload = [this](std::int16_t &Cancel) { Form_Unload(Cancel); };
}

void MainForm::Form_Load()
{
    m_state.Turn.RollsLeft = ShakesPerTurn;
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
}

void MainForm::mnuScoreCard_Click()
{
    refreshCard();
    m_card.show();
}

void MainForm::refreshCard()
{
    const GameState &g = m_state;
    ScoreCard::Moment moment;
    // A running game is somebody's turn; after Stop, it still is while the list lets the hand on
    // the table be booked.
    const bool bookable = m_view->Scoring->isEnabled();
    if (currentRecord() && (g.GameOn == 1 || bookable))
        moment.currentPlayer = CurrentPlayer;
    // The preview shows once a shake has ended, until the booking begins.
    moment.handOnTable = moment.currentPlayer >= 0 && bookable && !m_shaking && !m_booking
                         && g.Turn.RollsLeft < ShakesPerTurn;
    moment.justBooked = m_booked;
    m_card.refresh(moment);
}

void MainForm::About_Click()
{
    m_about.get().showModal();
}

void MainForm::IntroTimer_Timer()
{
    QString text;
    if (ui::nextIntroStep(IntroCount, text))
        m_view->Message_Board->setCaption(text);
}

void MainForm::Die_Click(std::int16_t Index)
{
    DieRecord &die = m_state.Dice[Index];
    die.Held = static_cast<std::int16_t>(~die.Held);
    m_view->Hold[Index]->setVisible(die.Held == True);
    describeDie(m_view->Die[Index], die);
    const QString remark = QStringLiteral("The dice like being touched by your soft hands...");
    m_view->Message_Board->setCaption(remark);
    m_view->Voice->say(QStringLiteral("Die %1 %2. ").arg(Index + 1).arg(die.Held == True ? QStringLiteral("held") : QStringLiteral("free"))
                       + remark);
}

void MainForm::Shaker_Click()
{
    // Decided here: a click while a shake animates or a booking runs is ignored, so no shake runs
    // inside another and no half-shaken hand is booked. Holds still toggle meanwhile.
    if (isBusy())
        return;
    GameState &g = m_state;
    if (g.GameOn == 0) {
        ui::showShakerJoke(m_platform.messages, ShakerJokeCount);
        if (ShakerJokeCount < ui::LastJokeStep)
            ++ShakerJokeCount;
        return;
    }
    if (g.Turn.RollsLeft <= 0)
        return;
    shakeDice();
    // After the shake, so the card previews the hand it came to rest on.
    refreshCard();
}

void MainForm::shakeDice()
{
    GameState &g = m_state;
    QScopedValueRollback shaking(m_shaking, true);
    const unsigned serial = m_gameSerial;
    ui::MainFormView &v = *m_view;
    v.Message_Board->setCaption(QStringLiteral("Shake it, baby!"));
    v.Voice->say(v.Message_Board->caption());
    v.Scoring->setEnabled(true);
    refreshCard();
    if (v.mnuSound->Checked())
        m_platform.sound.play(QStringLiteral("Rolla.wav"), 1);
    for (int pass = 0; pass < 100; ++pass) {
        for (int i = 0; i < DiceCount; ++i) {
            if (g.Dice[i].Held != False)
                continue;
            const int value = m_platform.randomBelow(6) + 1;
            v.Die[i]->setPicture(ui::Pictures::dieFace(value));
            g.Dice[i].Value = static_cast<std::int16_t>(value);
            Pause(m_platform, 0.002f);
            // A new game accepted during the animation has prepared its own first turn.
            if (serial != m_gameSerial)
                return;
        }
    }
    // The dice describe the faces they came to rest on, once: a screen reader is not flooded with
    // the 500 faces of the animation.
    for (int i = 0; i < DiceCount; ++i)
        describeDie(v.Die[i], g.Dice[i]);
    --g.Turn.RollsLeft;
    v.Rolls->setCaption(QStringLiteral("Rolls Left: %1").arg(g.Turn.RollsLeft));
    v.Message_Board->setCaption(QStringLiteral("Let's see what we have here..."));
    // What a sighted player sees at a glance: the board, the faces, the shakes left.
    v.Voice->say(v.Message_Board->caption() + QLatin1Char(' ') + sayDice(g.Dice) + QStringLiteral(". ")
                 + v.Rolls->caption());
}

PlayerRecord *MainForm::currentRecord()
{
    GameState &g = m_state;
    if (CurrentPlayer < 0 || CurrentPlayer >= std::int16_t(g.Players.size()))
        return nullptr;
    return &g.Players[CurrentPlayer];
}

const PlayerRecord *MainForm::currentRecord() const
{
    return const_cast<MainForm *>(this)->currentRecord();
}

void MainForm::addToCurrentPlayer(int points)
{
    if (PlayerRecord *player = currentRecord())
        addPoints(player->Score, points);
    // A bonus round's total grows on the card as the round goes.
    refreshCard();
}

void MainForm::EndIt_Click()
{
    // Decided here: one booking per turn. Presses during the booking (its two-second wait
    // included) and during a shake's animation are ignored.
    if (isBusy())
        return;
    QScopedValueRollback booking(m_booking, true);
    GameState &g = m_state;
    countFaces(g.Dice, g.Turn);
    const QString text = m_view->Scoring->Text();
    if (text.isEmpty()) {
        m_platform.messages.show(QStringLiteral("Pick a scoring criteria, stupid!"), QString(),
                                 MsgBoxFlags::OkOnly);
        return;
    }
    Category category;
    if (!categoryFromText(text.toStdU16String(), category) || !currentRecord())
        return;
    const unsigned serial = m_gameSerial;
    const std::int16_t player = CurrentPlayer;
    const int before = g.Players[player].Score;
    m_booked = category;
    refreshCard();
    switch (bookCategory(category, g.Dice, g.Turn, g.Players[player])) {
    case BookingAction::WakADie:
        m_wakDice.get().showModal();
        g.Players[player].WakADieUsed = True;
        break;
    case BookingAction::PopQuiz:
        m_popQuiz.get().showModal();
        g.Players[player].PopQuizUsed = True;
        break;
    case BookingAction::Flicker:
        flickerDice();
        break;
    case BookingAction::None:
        break;
    }
    // What the row brought, bonus points and the stop at 32767 included, for the score card.
    if (g.Players[player].used(category) == True)
        noteBooked(g, player, category, g.Players[player].Score - before);
    m_view->ScrBoard->setCaption(QString::number(g.Players[player].Score));
    m_view->Voice->say(QStringLiteral("%1: %2 points. Total: %3")
                           .arg(text)
                           .arg(g.Players[player].Score - before)
                           .arg(g.Players[player].Score));
    refreshCard();
    Pause(m_platform, 2.0f);
    // A new game accepted during the wait has prepared its own first turn: leave it alone.
    if (serial == m_gameSerial) {
        m_booked.reset();
        NextPlayer();
    }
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

void MainForm::clearTurn()
{
    GameState &g = m_state;
    for (int face = 1; face <= 6; ++face)
        g.Turn.count(face) = 0;
    for (int i = 0; i < DiceCount; ++i) {
        g.Dice[i].Held = False;
        m_view->Hold[i]->hide();
        describeDie(m_view->Die[i], g.Dice[i]);
    }
}

void MainForm::listOpenCategories()
{
    if (const PlayerRecord *player = currentRecord())
        for (Category c : AllCategories)
            if (player->used(c) == False)
                m_view->Scoring->AddItem(qs(categoryText(c)));
}

void MainForm::mnuNew_Click()
{
    frmWhosPlaying &dialog = m_whosPlaying.get();
    dialog.clearCurrentPlayers();
    if (!dialog.showModal())
        return; // cancelled, closed, or accepted without players: a running game goes on
    if (m_state.GameOn != 1 || m_state.NumPlayers < 1)
        return;
    startGame();
}

void MainForm::startGame()
{
    ++m_gameSerial;
    ui::MainFormView &v = *m_view;
    // The table takes the keys again, whatever window the platform activates after the roster.
    v.activateWindow();
    v.IntroTimer->setEnabled(false);
    CurrentPlayer = 0;
    clearTurn();
    m_state.Turn.RollsLeft = ShakesPerTurn;
    v.Scoring->Clear();
    v.Scoring->setEnabled(false);
    v.Message_Board->setCaption(qs(m_state.Players[0].Name));
    listOpenCategories();
    v.ScrBoard->setCaption(QStringLiteral("0"));
    m_state.Booked.assign(m_state.Players.size(), RowPoints{});
    m_booked.reset();
    refreshCard();
    sayWhoseTurn();
}

void MainForm::sayWhoseTurn()
{
    const PlayerRecord *player = currentRecord();
    if (!player)
        return;
    m_view->Voice->say(QStringLiteral("%1's turn. Total: %2").arg(qs(player->trimmedName())).arg(player->Score));
}

void MainForm::NextPlayer()
{
    GameState &g = m_state;
    ui::MainFormView &v = *m_view;
    clearTurn();
    if (g.NumPlayers < 1)
        return;
    auto advance = [&] {
        if (++CurrentPlayer >= g.NumPlayers)
            CurrentPlayer = 0;
    };
    advance();
    // Mended: a player with a full card while others still play is passed over, so the turn moves
    // on and the game can end.
    const bool anyOpen = std::any_of(g.Players.begin(), g.Players.begin() + g.NumPlayers, hasOpenCategory);
    for (int n = 0; anyOpen && n < g.NumPlayers && !hasOpenCategory(g.Players[CurrentPlayer]); ++n)
        advance();
    g.Turn.RollsLeft = ShakesPerTurn;
    v.ScrBoard->setCaption(QString::number(g.Players[CurrentPlayer].Score));
    v.Scoring->Clear();
    v.Scoring->setEnabled(false);
    v.Message_Board->setCaption(qs(g.Players[CurrentPlayer].Name));
    const unsigned serial = m_gameSerial;
    CheckForWinner();
    // The winner's Stop may tell the last joke, which starts a new game that listed its own turn.
    if (serial != m_gameSerial)
        return;
    listOpenCategories();
    if (g.GameOn != 0)
        sayWhoseTurn();
    refreshCard();
}

void MainForm::CheckForWinner()
{
    const GameState &g = m_state;
    if (!allCardsFull(g.Players, g.NumPlayers))
        return;
    // The first of equal totals in turn order wins: the first line of the final standing, which the
    // score card shows while the box is up.
    const PlayerRecord &winner = g.Players[std::size_t(finalStanding(g.Players, g.NumPlayers).front().player)];
    refreshCard();
    m_platform.messages.show(qs(winner.trimmedName()) + QStringLiteral(" wins! Haha, sweet victory!"),
                             QStringLiteral("We have a wiener! Uh, winner!"),
                             MsgBoxFlags::OkOnly + MsgBoxFlags::Critical);
    mnuStop_Click();
}

void MainForm::mnuStop_Click()
{
    if (m_state.GameOn != 0) {
        m_state.GameOn = 0;
        refreshCard();
        return;
    }
    ui::showStopJoke(m_platform.messages, StopJokeCount, [this] { mnuNew_Click(); });
    if (StopJokeCount < ui::LastJokeStep)
        ++StopJokeCount;
}

} // namespace rolla
