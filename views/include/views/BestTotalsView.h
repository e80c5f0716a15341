#pragma once

// The best totals: a window of its own beside the game table with the ten best totals of people,
// those of computer players apart (shown only when there are any), and the records of the players.
// A heading says where the game stands (over, and how to play again), a line under it what is wrong
// with the scores file, if anything. It only shows what windows/BestTotals gives it.

#include <QList>
#include <QString>
#include <QWidget>

class QLabel;
class QTableWidget;

namespace rolla::ui {

class BestTotalsView : public QWidget {
    Q_OBJECT
public:
    explicit BestTotalsView(QWidget *owner);

    struct BestLine {
        QString total, name, date, players;
        bool isNew = false; // the entry of the game just finished: set apart and said so
    };
    struct RecordLine {
        QString name, played, won, best, average;
        bool computer = false;
    };

    QLabel *Heading = nullptr;
    QLabel *Trouble = nullptr;
    QLabel *PeopleTitle = nullptr;
    QTableWidget *People = nullptr;
    QLabel *ComputersTitle = nullptr;
    QTableWidget *Computers = nullptr;
    QLabel *RecordsTitle = nullptr;
    QTableWidget *Records = nullptr;

    void setHeading(const QString &text);
    void setTrouble(const QString &text);
    void setBest(const QList<BestLine> &people, const QList<BestLine> &computers);
    void setRecords(const QList<RecordLine> &records);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void fillBest(QTableWidget *table, const QList<BestLine> &lines);
    void fit();
};

} // namespace rolla::ui
