// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The score card: a window of its own beside the game table, with a column for every player of the
// game, a row for each category and the total, a legend of its marks, the final standing once the
// game is over, and the keys of the game, folded until asked for. It fits the room it is given:
// names are cut short in the middle, columns narrow down to a least width and then scroll
// sideways, and what does not fit below the card's rows scrolls. It only shows what core/ScoreCard
// gives it.

#include "rules/GameState.h"

#include <QList>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;
class QScrollArea;
class QTableWidget;
class QTableWidgetItem;

namespace rolla::ui {

class Announcer;

// A key of the game and what it does, as the card lists it.
struct KeyHelp {
    QString keys;
    QString does;
};

class ScoreCardView : public QWidget {
    Q_OBJECT
public:
    // A top-level window owned by `owner`, which it never covers when it opens (see placeBeside).
    explicit ScoreCardView(QWidget *owner);

    // The card's rows: the thirteen categories in their order, then the total.
    static constexpr int TotalRow = CategoryCount;
    static constexpr int RowCount = CategoryCount + 1;
    // The least outer width a card of one player takes without scrolling sideways.
    static constexpr int NarrowestWidth = 200;

    // How a cell looks: an open row is empty, booked points are plain, the points a row would bring
    // now are set apart (italic, blue, as the legend says), the total is bold.
    enum class Look { Open, Booked, Preview, Total };

    struct StandingLine {
        QString place;
        QString name;
        QString total;
        bool winner = false;
        QString tip;
    };

    QScrollArea *Scroll = nullptr;
    QLabel *Status = nullptr;
    QTableWidget *Card = nullptr;
    QLabel *Legend = nullptr;
    QLabel *StandingTitle = nullptr;
    QTableWidget *Standing = nullptr;
    QLabel *KeysTitle = nullptr;
    // Unfolds the keys below it, and folds them again.
    QPushButton *ShowKeys = nullptr;
    QTableWidget *Keys = nullptr;
    // Says the card's heading, the status line, when the card is opened.
    Announcer *Voice = nullptr;

    // The outer size the card may take, its frame included (`frame` is what the window system
    // adds around the client area). It is as large as its contents need up to that, and scrolls
    // past it.
    void fitWithin(const QSize &most, const QMargins &frame);
    QSize mostClientSize() const { return m_most; }

    // One column a player, in this order, headed by the names. The columns are made afresh only when
    // the names differ from the ones shown.
    void setPlayers(const QStringList &names);
    // A cell's text as shown, the words a screen reader says for it, and its tool tip.
    void setCell(int row, int column, const QString &text, Look look, const QString &spoken,
                 const QString &tip = QString());
    Look lookOf(int row, int column) const;
    // The column of the player whose turn it is, the row just booked and the row picked in the
    // table's Scoring Options stand out; -1 for none.
    void setCurrentColumn(int column);
    void setMarkedRow(int row);
    void setPickedRow(int row);
    int currentColumn() const { return m_currentColumn; }
    int markedRow() const { return m_markedRow; }
    int pickedRow() const { return m_pickedRow; }
    // The final standing, best first; none hides it.
    void setStanding(const QList<StandingLine> &lines);
    void setStatus(const QString &text);
    void setKeys(const QList<KeyHelp> &keys);

    // The rule of a row in the words of the README's table, as its tool tip tells it.
    static QString ruleOf(Category category);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildCard();
    void buildStanding();
    void buildKeys();
    void restyle();
    void styleItem(QTableWidgetItem *item, int row, int column);
    void fitToContents();
    void fitCard(int width);
    void fitKeys(int width);

    QStringList m_names;
    int m_currentColumn = -1;
    int m_markedRow = -1;
    int m_pickedRow = -1;
    // The client area's largest size; empty until fitWithin gives one.
    QSize m_most;
};

} // namespace rolla::ui
