// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#include "views/ScoreCardView.h"

#include "views/Fonts.h"
#include "views/Pictures.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace rolla::ui {

namespace {
const QColor CurrentColumnGround(255, 255, 192);
const QColor MarkedRowGround(255, 208, 128);
const QColor PreviewText(0, 0, 255);
// A column is at least wide enough for a five-digit total, and a long name is cut short in its
// header (the tool tip has it whole).
constexpr int MinimumColumnWidth = 56;
constexpr int MaximumColumnWidth = 160;
constexpr int LookRole = Qt::UserRole;

QString qs(std::string_view text) { return QString::fromLatin1(text.data(), qsizetype(text.size())); }

QTableWidget *plainTable(QWidget *parent, const char *name, const QString &accessibleName)
{
    auto *table = new QTableWidget(parent);
    table->setObjectName(QLatin1String(name));
    table->setAccessibleName(accessibleName);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The arrow keys walk the cells and a screen reader reads each; nothing is selected.
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setWordWrap(false);
    table->setCornerButtonEnabled(false);
    table->horizontalHeader()->setHighlightSections(false);
    table->verticalHeader()->setHighlightSections(false);
    table->horizontalHeader()->setMinimumSectionSize(MinimumColumnWidth);
    table->horizontalHeader()->setMaximumSectionSize(MaximumColumnWidth);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return table;
}

QLabel *title(QWidget *parent, const QString &text, const char *name)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setFont(smallBoldFont());
    return label;
}

QTableWidgetItem *item(const QString &text)
{
    auto *cell = new QTableWidgetItem(text);
    cell->setFlags(Qt::ItemIsEnabled);
    return cell;
}

// Sizes a table to show every cell without scrolling, as far as `maxWidth` allows; past it, the
// table scrolls sideways.
void fitTable(QTableWidget *table, int maxWidth)
{
    table->resizeColumnsToContents();
    table->resizeRowsToContents();
    const int frame = 2 * table->frameWidth();
    const QHeaderView *top = table->horizontalHeader();
    const QHeaderView *side = table->verticalHeader();
    const int sideWidth = side->isHidden() ? 0 : side->sizeHint().width();
    const int topHeight = top->isHidden() ? 0 : top->sizeHint().height();
    int width = sideWidth + top->length() + frame;
    int height = topHeight + side->length() + frame;
    if (width > maxWidth) {
        width = maxWidth;
        height += table->horizontalScrollBar()->sizeHint().height();
    }
    table->setFixedSize(width, height);
}
} // namespace

QString ScoreCardView::ruleOf(Category category)
{
    const std::string_view rule = categoryRule(category);
    return QString::fromLatin1(rule.data(), qsizetype(rule.size()));
}

ScoreCardView::ScoreCardView(QWidget *owner) : QWidget(owner, Qt::Window)
{
    setObjectName(QStringLiteral("ScoreCard"));
    setWindowTitle(QStringLiteral("Score Card"));
    setWindowIcon(Pictures::mainIcon());
    // Title, system menu and close box; closing only hides it, as for any window that is not deleted.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setFont(defaultFont());

    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    Status = new QLabel(this);
    Status->setObjectName(QStringLiteral("Status"));
    Status->setTextFormat(Qt::PlainText);
    Status->setFont(smallBoldFont());
    Status->setWordWrap(true);
    layout->addWidget(Status);

    buildCard();
    layout->addWidget(Card, 0, Qt::AlignLeft);
    buildStanding();
    layout->addWidget(StandingTitle);
    layout->addWidget(Standing, 0, Qt::AlignLeft);
    buildKeys();
    layout->addWidget(KeysTitle);
    layout->addWidget(Keys, 0, Qt::AlignLeft);
    layout->addStretch();
    fitToContents();
}

void ScoreCardView::buildCard()
{
    Card = plainTable(this, "Card", QStringLiteral("Score card"));
    Card->setRowCount(RowCount);
    for (Category c : AllCategories) {
        QTableWidgetItem *header = item(qs(categoryText(c)));
        const QString tip = header->text() + QStringLiteral(": ") + ruleOf(c);
        header->setToolTip(tip);
        header->setData(Qt::AccessibleDescriptionRole, tip);
        Card->setVerticalHeaderItem(static_cast<int>(c), header);
    }
    QTableWidgetItem *total = item(QStringLiteral("Total"));
    total->setToolTip(QStringLiteral("Total: every point so far, bonus rounds included"));
    total->setData(Qt::AccessibleDescriptionRole, total->toolTip());
    QFont bold = total->font();
    bold.setBold(true);
    total->setFont(bold);
    Card->setVerticalHeaderItem(TotalRow, total);
    Card->verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette palette = Card->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    Card->setPalette(palette);
}

void ScoreCardView::buildStanding()
{
    StandingTitle = title(this, QStringLiteral("Final standing"), "StandingTitle");
    Standing = plainTable(this, "Standing", QStringLiteral("Final standing"));
    Standing->setColumnCount(3);
    Standing->setHorizontalHeaderLabels({QStringLiteral("Place"), QStringLiteral("Player"), QStringLiteral("Total")});
    Standing->verticalHeader()->hide();
    StandingTitle->hide();
    Standing->hide();
}

void ScoreCardView::buildKeys()
{
    KeysTitle = title(this, QStringLiteral("Keys"), "KeysTitle");
    Keys = plainTable(this, "Keys", QStringLiteral("Keys of the game"));
    Keys->setColumnCount(2);
    Keys->setHorizontalHeaderLabels({QStringLiteral("Key"), QStringLiteral("What it does")});
    Keys->horizontalHeader()->setMaximumSectionSize(4 * MaximumColumnWidth);
    Keys->verticalHeader()->hide();
}

void ScoreCardView::setPlayers(const QStringList &names)
{
    if (names == m_names && Card->columnCount() == names.size())
        return;
    m_names = names;
    Card->clearContents();
    Card->setColumnCount(int(names.size()));
    for (int column = 0; column < names.size(); ++column) {
        QTableWidgetItem *header = item(names[column]);
        header->setToolTip(names[column]);
        Card->setHorizontalHeaderItem(column, header);
        for (int row = 0; row < RowCount; ++row)
            setCell(row, column, QString(), Look::Open, QString());
    }
    restyle();
    fitToContents();
}

void ScoreCardView::setCell(int row, int column, const QString &text, Look look, const QString &spoken,
                            const QString &tip)
{
    QTableWidgetItem *cell = Card->item(row, column);
    if (!cell) {
        cell = item(text);
        cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Card->setItem(row, column, cell);
    }
    cell->setText(text);
    cell->setData(LookRole, static_cast<int>(look));
    cell->setData(Qt::AccessibleTextRole, spoken);
    cell->setToolTip(tip);
    cell->setData(Qt::AccessibleDescriptionRole, tip);
    QFont font = Card->font();
    font.setItalic(look == Look::Preview);
    font.setBold(look == Look::Total);
    cell->setFont(font);
    cell->setForeground(look == Look::Preview ? QBrush(PreviewText) : QBrush(Qt::black));
    styleItem(cell, row, column);
}

ScoreCardView::Look ScoreCardView::lookOf(int row, int column) const
{
    const QTableWidgetItem *cell = Card->item(row, column);
    return cell ? static_cast<Look>(cell->data(LookRole).toInt()) : Look::Open;
}

void ScoreCardView::setCurrentColumn(int column)
{
    if (column == m_currentColumn)
        return;
    m_currentColumn = column;
    restyle();
}

void ScoreCardView::setMarkedRow(int row)
{
    if (row == m_markedRow)
        return;
    m_markedRow = row;
    restyle();
}

void ScoreCardView::styleItem(QTableWidgetItem *cell, int row, int column)
{
    if (row == m_markedRow)
        cell->setBackground(MarkedRowGround);
    else if (column == m_currentColumn)
        cell->setBackground(CurrentColumnGround);
    else
        cell->setBackground(QBrush());
}

void ScoreCardView::restyle()
{
    for (int column = 0; column < Card->columnCount(); ++column) {
        if (QTableWidgetItem *header = Card->horizontalHeaderItem(column)) {
            QFont font = header->font();
            font.setBold(column == m_currentColumn);
            header->setFont(font);
        }
        for (int row = 0; row < RowCount; ++row)
            if (QTableWidgetItem *cell = Card->item(row, column))
                styleItem(cell, row, column);
    }
    for (int row = 0; row < CategoryCount; ++row) {
        QTableWidgetItem *header = Card->verticalHeaderItem(row);
        QFont font = header->font();
        font.setBold(row == m_markedRow);
        header->setFont(font);
    }
}

void ScoreCardView::setStanding(const QList<StandingLine> &lines)
{
    Standing->setRowCount(int(lines.size()));
    for (int row = 0; row < lines.size(); ++row) {
        const StandingLine &line = lines[row];
        const QString texts[] = {line.place, line.name, line.total};
        for (int column = 0; column < 3; ++column) {
            QTableWidgetItem *cell = item(texts[column]);
            QFont font = Standing->font();
            font.setBold(line.winner);
            cell->setFont(font);
            cell->setToolTip(line.tip);
            if (column == 2)
                cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            Standing->setItem(row, column, cell);
        }
    }
    const bool shown = !lines.isEmpty();
    if (!shown && Standing->isHidden())
        return;
    StandingTitle->setVisible(shown);
    Standing->setVisible(shown);
    fitToContents();
}

void ScoreCardView::setStatus(const QString &text) { Status->setText(text); }

void ScoreCardView::setKeys(const QList<KeyHelp> &keys)
{
    Keys->setRowCount(int(keys.size()));
    for (int row = 0; row < keys.size(); ++row) {
        Keys->setItem(row, 0, item(keys[row].keys));
        Keys->setItem(row, 1, item(keys[row].does));
    }
    fitToContents();
}

void ScoreCardView::fitToContents()
{
    // As wide as the card needs, but never wider than most of the screen: many players scroll.
    const QScreen *shownOn = screen();
    const int maxWidth = shownOn ? shownOn->availableGeometry().width() * 3 / 4 : 1024;
    fitTable(Card, maxWidth);
    fitTable(Standing, maxWidth);
    fitTable(Keys, maxWidth);
    adjustSize();
}

void ScoreCardView::keyPressEvent(QKeyEvent *event)
{
    // Esc puts the card away, as its close box does.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace rolla::ui
