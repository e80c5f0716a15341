/*
 * Builds a window of its own with three read-only tables and refills them from lists the caller
 * hands over. The constructor makes the tables empty; setBest() and setRecords() then replace the
 * rows, making each item with cell(), and end in fit(), which sizes the tables to their content
 * and the window to the tables. The heading and the trouble line show only while they have text,
 * and the computers' table only while it has lines. Texts are shown in the order given: nothing
 * here sorts, and a place is just a position in the list.
 */
#include "views/BestTotalsView.h"

#include "views/Fonts.h"
#include "views/Pictures.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace rolla::ui {

namespace {
const QColor NewEntryGround(255, 208, 128);

// Makes a table with no rows yet; the number of headings fixes the number of columns. Columns stop
// growing at 220 pixels and text does not wrap, so a long name is cut short on screen and the
// tooltips set later carry it in full.
QTableWidget *table(QWidget *parent, const char *name, const QString &accessibleName, const QStringList &columns)
{
    auto *t = new QTableWidget(0, int(columns.size()), parent);
    t->setObjectName(QLatin1String(name));
    t->setAccessibleName(accessibleName);
    t->setHorizontalHeaderLabels(columns);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionMode(QAbstractItemView::NoSelection);
    t->setWordWrap(false);
    t->setCornerButtonEnabled(false);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setHighlightSections(false);
    t->horizontalHeader()->setMaximumSectionSize(220);
    return t;
}

// Plain text is set outright, since a QLabel otherwise guesses, and text with tags in it would be
// drawn as markup.
QLabel *label(QWidget *parent, const QString &text, const char *name, bool bold)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    if (bold)
        l->setFont(smallBoldFont());
    return l;
}

// Enabled is the only flag, so the item can be neither edited nor selected. The caller passes it
// to setItem(), which makes the table its owner. Spoken text is stored only when there is some;
// without it the shown text is what gets read.
QTableWidgetItem *cell(const QString &text, const QString &spoken = QString())
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled);
    if (!spoken.isEmpty())
        item->setData(Qt::AccessibleTextRole, spoken);
    return item;
}

// Sections are fitted first because the size is summed from them. With a frame of 1, a header 24
// high and three rows of 20, the height is 24 + 60 + 2 = 86. The hidden vertical header still
// counts the row heights.
void fitTable(QTableWidget *t)
{
    t->resizeColumnsToContents();
    t->resizeRowsToContents();
    const int frame = 2 * t->frameWidth();
    t->setFixedSize(t->horizontalHeader()->length() + frame,
                    t->horizontalHeader()->sizeHint().height() + t->verticalHeader()->length() + frame);
}
} // namespace

BestTotalsView::BestTotalsView(QWidget *owner) : QWidget(owner, Qt::Window)
{
    setObjectName(QStringLiteral("BestTotals"));
    setWindowTitle(QStringLiteral("Best Totals"));
    setWindowIcon(Pictures::mainIcon());
    auto *layout = new QVBoxLayout(this);
    Heading = label(this, QString(), "Heading", true);
    Trouble = label(this, QString(), "Trouble", false);
    Trouble->hide();
    const QStringList best = {QStringLiteral("Place"), QStringLiteral("Total"), QStringLiteral("Name"),
                              QStringLiteral("Date"), QStringLiteral("Players")};
    PeopleTitle = label(this, QStringLiteral("The ten best totals"), "PeopleTitle", true);
    People = table(this, "People", QStringLiteral("The ten best totals"), best);
    ComputersTitle = label(this, QStringLiteral("Computer players' best totals"), "ComputersTitle", true);
    Computers = table(this, "Computers", QStringLiteral("Computer players' best totals"), best);
    RecordsTitle = label(this, QStringLiteral("Players' records"), "RecordsTitle", true);
    Records = table(this, "Records", QStringLiteral("Players' records"),
                    {QStringLiteral("Name"), QStringLiteral("Played"), QStringLiteral("Won"), QStringLiteral("Best"),
                     QStringLiteral("Average")});
    // The order here is the order from top to bottom in the window.
    for (QWidget *w : std::initializer_list<QWidget *>{Heading, Trouble, PeopleTitle, People, ComputersTitle,
                                                       Computers, RecordsTitle, Records})
        layout->addWidget(w);
    layout->addStretch();
    PeopleTitle->setBuddy(People);
    ComputersTitle->setBuddy(Computers);
    RecordsTitle->setBuddy(Records);
    setTabOrder(People, Computers);
    setTabOrder(Computers, Records);
    ComputersTitle->hide();
    Computers->hide();
}

void BestTotalsView::setHeading(const QString &text)
{
    Heading->setText(text);
    Heading->setAccessibleName(text);
    Heading->setVisible(!text.isEmpty());
}

void BestTotalsView::setTrouble(const QString &text)
{
    Trouble->setText(text);
    Trouble->setAccessibleName(text);
    Trouble->setVisible(!text.isEmpty());
}

// Lowering the row count deletes the surplus items, and setItem() replaces the others, so bold
// type or colour from an earlier filling does not linger.
void BestTotalsView::fillBest(QTableWidget *t, const QList<BestLine> &lines)
{
    t->setRowCount(int(lines.size()));
    for (int row = 0; row < lines.size(); ++row) {
        const BestLine &line = lines[row];
        const QString place = QString::number(row + 1);
        // The first line, if new, shows "1 new" and is spoken as "1, new: this game".
        t->setItem(row, 0, line.isNew ? cell(place + QStringLiteral(" new"), place + QStringLiteral(", new: this game"))
                                      : cell(place));
        t->setItem(row, 1, cell(line.total));
        t->setItem(row, 2, cell(line.name));
        t->setItem(row, 3, cell(line.date));
        t->setItem(row, 4, cell(line.players));
        for (int column = 0; column < t->columnCount(); ++column) {
            QTableWidgetItem *item = t->item(row, column);
            item->setToolTip(column == 2 ? line.name : QString());
            if (line.isNew) {
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
                item->setBackground(NewEntryGround);
            }
        }
    }
}

void BestTotalsView::setBest(const QList<BestLine> &people, const QList<BestLine> &computers)
{
    fillBest(People, people);
    fillBest(Computers, computers);
    ComputersTitle->setVisible(!computers.isEmpty());
    Computers->setVisible(!computers.isEmpty());
    // Comes after the show and hide calls, so that the window is sized without a hidden table.
    fit();
}

void BestTotalsView::setRecords(const QList<RecordLine> &records)
{
    Records->setRowCount(int(records.size()));
    for (int row = 0; row < records.size(); ++row) {
        const RecordLine &line = records[row];
        const QString name = line.computer ? line.name + QStringLiteral(" (computer)") : line.name;
        Records->setItem(row, 0, cell(name));
        Records->item(row, 0)->setToolTip(name);
        // A bare number says little when read aloud, so the spoken text adds its meaning: "12"
        // becomes "12 played".
        Records->setItem(row, 1, cell(line.played, line.played + QStringLiteral(" played")));
        Records->setItem(row, 2, cell(line.won, line.won + QStringLiteral(" won")));
        Records->setItem(row, 3, cell(line.best, QStringLiteral("best ") + line.best));
        Records->setItem(row, 4, cell(line.average, QStringLiteral("average ") + line.average));
    }
    fit();
}

// adjustSize() comes last because the layout's size hint is built from the fixed sizes of the
// tables.
void BestTotalsView::fit()
{
    fitTable(People);
    fitTable(Computers);
    fitTable(Records);
    adjustSize();
}

void BestTotalsView::keyPressEvent(QKeyEvent *event)
{
    // Only a bare Esc closes the window; with a modifier held it goes on to QWidget like other
    // keys.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace rolla::ui
