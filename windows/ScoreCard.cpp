// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windows/ScoreCard.h"

#include "rules/Scoring.h"
#include "views/controls/Controls.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QStringList>
#include <QWindow>

namespace rolla {

namespace {
QString qs(std::u16string_view text) { return QString::fromUtf16(text.data(), qsizetype(text.size())); }
QString qs(std::string_view text) { return QString::fromLatin1(text.data(), qsizetype(text.size())); }

int playersOfGame(const GameState &state) { return std::clamp(int(state.NumPlayers), 0, int(state.Players.size())); }

QString nameOf(const GameState &state, int player) { return qs(state.Players[std::size_t(player)].trimmedName()); }

bool isBonusRound(Category c) { return c == Category::WakADie || c == Category::PopQuiz; }

struct PreviewCell {
    QString text, spoken, tip;
};

PreviewCell previewCell(Category category, const BookingPreview &preview)
{
    const QString row = qs(categoryText(category));
    switch (preview.kind) {
    case BookingPreview::Kind::Bonus:
        return {QStringLiteral("bonus"), QStringLiteral("bonus round if booked now"),
                QStringLiteral("Booking %1 now opens its bonus round").arg(row)};
    case BookingPreview::Kind::Nothing:
        // Two kinds of nothing, told apart as the legend tells them: "0" like any row that would be
        // used up for no points, "open" where the row would stay open for a later turn.
        if (preview.usesRow)
            return {QStringLiteral("0"), QStringLiteral("nothing if booked now, and the row is used up"),
                    QStringLiteral("Booking %1 now brings nothing and uses the row up").arg(row)};
        return {QStringLiteral("open"), QStringLiteral("nothing if booked now, and the row stays open"),
                QStringLiteral("Booking %1 now brings nothing: the row stays open").arg(row)};
    case BookingPreview::Kind::Points: break;
    }
    return {QString::number(preview.points), QStringLiteral("%1 if booked now").arg(pointsText(preview.points)),
            QStringLiteral("Booking %1 now brings %2").arg(row, pointsText(preview.points))};
}
} // namespace

QString pointsText(int points)
{
    return points == 1 || points == -1 ? QStringLiteral("%1 point").arg(points)
                                       : QStringLiteral("%1 points").arg(points);
}

QString previewWords(Category category, const std::array<DieRecord, DiceCount> &dice, const PlayerRecord &player)
{
    const BookingPreview preview = previewBooking(category, dice, player);
    switch (preview.kind) {
    case BookingPreview::Kind::Bonus: return QStringLiteral("bonus round if booked now");
    case BookingPreview::Kind::Nothing:
        return preview.usesRow ? QStringLiteral("nothing if booked now, and the row is used up")
                               : QStringLiteral("nothing if booked now: the row stays open");
    case BookingPreview::Kind::Points: break;
    }
    return QStringLiteral("%1 if booked now").arg(pointsText(preview.points));
}

ScoreCard::ScoreCard(GameState &state, QWidget *owner, QList<ui::KeyHelp> keys)
    : m_state(state), m_owner(owner), m_keys(std::move(keys))
{}

bool ScoreCard::make()
{
    if (m_view)
        return false;
    m_view = new ui::ScoreCardView(m_owner);
    m_viewObject = m_view.data();
    m_view->setKeys(m_keys);
    if (m_made)
        m_made(*m_view);
    return true;
}

void ScoreCard::show()
{
    const bool first = make();
    fill();
    // The first time it opens beside the table, where it hides nothing of the game; after that it
    // comes back where the player left it.
    if (first)
        place();
    m_view->show();
    m_view->raise();
    m_view->activateWindow();
    m_view->Voice->say(QStringLiteral("Score card. ") + m_view->Status->text());
}

void ScoreCard::place()
{
    const QScreen *screen = m_owner->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QRect table = ui::outerFrame(m_owner);
    // The card's frame is not known before it is shown; the table's, drawn by the same window
    // system, is the best guess for it.
    const QMargins frame = ui::frameOf(m_owner);
    const int room = std::max(area.right() - table.right(), table.left() - area.left());
    // Where the room beside the table is too narrow for even one player's column,
    // the card takes what the screen gives but never more than half its width, at the screen's
    // edge on the roomier side: it then covers a part of the table, the half with the dice stays
    // free, and F2 and a click on the table bring either window to the front.
    const int width = room >= ui::ScoreCardView::NarrowestWidth ? room : area.width() / 2;
    m_view->fitWithin(QSize(width, area.height()), frame);
    ui::placeBeside(m_view, m_owner);
}

void ScoreCard::showAt(const CardPlace &kept)
{
    const bool first = make();
    fill();
    if (first)
        place();
    // The kept place counts only on the very screen, at the very scale, it was kept on, and only
    // while the whole card is on that screen; otherwise the first showing's rule places it.
    if (kept.frame) {
        for (QScreen *screen : QGuiApplication::screens()) {
            if (screen->geometry() == kept.screen && qFuzzyCompare(screen->devicePixelRatio(), kept.scale)
                && screen->availableGeometry().contains(*kept.frame)) {
                // The client area goes inside the kept frame's corner, as placeBeside() puts it: the
                // card's own frame is not known before it is shown, the table's stands in for it.
                m_view->winId();
                const QWindow *handle = m_view->windowHandle();
                const QMargins margins = handle && !handle->frameMargins().isNull() ? handle->frameMargins()
                                                                                    : ui::frameOf(m_owner);
                m_view->setGeometry(
                    QRect(kept.frame->topLeft() + QPoint(margins.left(), margins.top()), m_view->size()));
                break;
            }
        }
    }
    m_view->setAttribute(Qt::WA_ShowWithoutActivating, true);
    m_view->show();
    m_view->setAttribute(Qt::WA_ShowWithoutActivating, false);
}

CardPlace ScoreCard::where() const
{
    CardPlace place;
    if (!m_view)
        return place;
    place.open = m_view->isVisible();
    if (const QScreen *screen = m_view->screen()) {
        place.frame = m_view->frameGeometry();
        place.screen = screen->geometry();
        place.scale = screen->devicePixelRatio();
    }
    return place;
}

void ScoreCard::refresh(const Moment &moment)
{
    m_moment = moment;
    if (m_view)
        fill();
}

void ScoreCard::fill()
{
    const int players = playersOfGame(m_state);
    QStringList names;
    for (int p = 0; p < players; ++p)
        names << nameOf(m_state, p);
    m_view->setPlayers(names);
    for (int p = 0; p < players; ++p)
        fillColumn(p);
    const bool current = m_moment.currentPlayer >= 0 && m_moment.currentPlayer < players;
    m_view->setCurrentColumn(current ? m_moment.currentPlayer : -1);
    m_view->setMarkedRow(current && m_moment.justBooked ? static_cast<int>(*m_moment.justBooked) : -1);
    m_view->setPickedRow(current && m_moment.picked && !m_moment.justBooked ? static_cast<int>(*m_moment.picked) : -1);
    fillStanding();
    m_view->setStatus(status());
}

void ScoreCard::fillColumn(int player)
{
    using Look = ui::ScoreCardView::Look;
    const PlayerRecord &record = m_state.Players[std::size_t(player)];
    const bool previewing = m_moment.handOnTable && player == m_moment.currentPlayer;
    for (Category c : AllCategories) {
        const int row = static_cast<int>(c);
        if (const std::optional<int> points = bookedPoints(m_state, player, c)) {
            m_view->setCell(row, player, QString::number(*points), Look::Booked, QString::number(*points),
                            QStringLiteral("Booked for %1").arg(pointsText(*points)));
        } else if (previewing) {
            const PreviewCell cell = previewCell(c, previewBooking(c, m_state.Dice, record));
            m_view->setCell(row, player, cell.text, Look::Preview, cell.spoken, cell.tip);
        } else {
            m_view->setCell(row, player, QString(), Look::Open, QStringLiteral("open"));
        }
    }
    const QString total = QString::number(record.Score);
    m_view->setCell(ui::ScoreCardView::TotalRow, player, total, Look::Total, total);
}

void ScoreCard::fillStanding()
{
    QList<ui::ScoreCardView::StandingLine> lines;
    // The standing shows once the last booking's wait is over, as the winner is announced.
    if (!m_moment.justBooked && allCardsFull(m_state.Players, m_state.NumPlayers)) {
        // The same ranking the winner's box takes its winner from: its first line.
        const std::vector<StandingPlace> standing = finalStanding(m_state.Players, m_state.NumPlayers);
        for (std::size_t i = 0; i < standing.size(); ++i) {
            const StandingPlace &place = standing[i];
            ui::ScoreCardView::StandingLine line;
            line.winner = i == 0;
            line.place = line.winner ? QStringLiteral("Winner") : QString::number(place.place);
            line.name = nameOf(m_state, place.player);
            line.total = QString::number(m_state.Players[std::size_t(place.player)].Score);
            if (!line.winner && place.place == 1)
                line.tip = QStringLiteral("Level with the winner, who comes first in turn order");
            lines << line;
        }
    }
    m_view->setStanding(lines);
}

QString ScoreCard::status() const
{
    const int players = playersOfGame(m_state);
    if (players == 0)
        return QStringLiteral("No game yet. Game, New starts one.");
    const int player = m_moment.currentPlayer;
    const bool someonesTurn = player >= 0 && player < players;
    // The booking under way speaks first, the last one of the game too.
    if (someonesTurn && m_moment.justBooked) {
        const QString name = nameOf(m_state, player);
        const Category booked = *m_moment.justBooked;
        const QString row = qs(categoryText(booked));
        if (const std::optional<int> points = bookedPoints(m_state, player, booked))
            return QStringLiteral("%1 booked %2: %3.").arg(name, row, pointsText(*points));
        if (isBonusRound(booked))
            return QStringLiteral("%1 plays %2.").arg(name, row);
        return QStringLiteral("%1's %2 did not count: the row stays open.").arg(name, row);
    }
    if (allCardsFull(m_state.Players, m_state.NumPlayers)) {
        const StandingPlace winner = finalStanding(m_state.Players, m_state.NumPlayers).front();
        const QString over = QStringLiteral("Game over: %1 wins with %2.")
                                 .arg(nameOf(m_state, winner.player),
                                      pointsText(m_state.Players[std::size_t(winner.player)].Score));
        // Once the winner is announced, the table waits for the next game.
        return m_state.GameOn == 0 ? over + QLatin1Char(' ') + PlayAgainHint : over;
    }
    if (!someonesTurn)
        return QStringLiteral("Game stopped.");
    const QString name = nameOf(m_state, player);
    if (m_state.GameOn == 0)
        return QStringLiteral("Game stopped. %1 may still book this hand.").arg(name);
    return QStringLiteral("%1's turn.").arg(name);
}

} // namespace rolla
