// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The score card: a window of its own beside the game table, with a column for every player of the
// game, a row for each category and the total, the final standing once the game is over, and the
// keys of the game. It only shows what core/ScoreCard gives it.

#include "rules/GameState.h"

#include <QList>
#include <QString>
#include <QWidget>

class QLabel;
class QTableWidget;
class QTableWidgetItem;

namespace rolla::ui {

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

    // How a cell looks: an open row is empty, booked points are plain, the points a row would bring
    // now are set apart (italic, blue), the total is bold.
    enum class Look { Open, Booked, Preview, Total };

    struct StandingLine {
        QString place;
        QString name;
        QString total;
        bool winner = false;
        QString tip;
    };

    QLabel *Status = nullptr;
    QTableWidget *Card = nullptr;
    QLabel *StandingTitle = nullptr;
    QTableWidget *Standing = nullptr;
    QLabel *KeysTitle = nullptr;
    QTableWidget *Keys = nullptr;

    // One column a player, in this order, headed by the names. The columns are made afresh only when
    // the names differ from the ones shown.
    void setPlayers(const QStringList &names);
    // A cell's text as shown, the words a screen reader says for it, and its tool tip.
    void setCell(int row, int column, const QString &text, Look look, const QString &spoken,
                 const QString &tip = QString());
    Look lookOf(int row, int column) const;
    // The column of the player whose turn it is and the row just booked stand out; -1 for none.
    void setCurrentColumn(int column);
    void setMarkedRow(int row);
    int currentColumn() const { return m_currentColumn; }
    int markedRow() const { return m_markedRow; }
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

    QStringList m_names;
    int m_currentColumn = -1;
    int m_markedRow = -1;
};

} // namespace rolla::ui
