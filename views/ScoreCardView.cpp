// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#include "views/ScoreCardView.h"

#include "views/Fonts.h"
#include "views/Pictures.h"
#include "views/controls/Controls.h"
#include "views/controls/FocusRing.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QTextLayout>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace rolla::ui {

namespace {
const QColor CurrentColumnGround(255, 255, 192);
const QColor MarkedRowGround(255, 208, 128);
const QColor PickedRowGround(200, 224, 255);
const QColor PreviewText(0, 0, 255);
// A column is at least wide enough for a five-digit total and the widest preview word, and a long
// name is cut short in the middle of its header, so names that differ at the end still differ (the
// tool tip has it whole).
constexpr int MinimumColumnWidth = 48;
constexpr int MaximumColumnWidth = 160;
// Room left and right of a cell's text.
constexpr int CellPadding = 8;
constexpr int PageMargin = 6;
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
    // Tab leaves the table for the next one, so every table of the card can be reached by keys.
    table->setTabKeyNavigation(false);
    table->setTextElideMode(Qt::ElideMiddle);
    table->horizontalHeader()->setTextElideMode(Qt::ElideMiddle);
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

// The legend: one wrapped paragraph whose marks look as the card's cells do (blue italic) or stand
// on the grounds of the card's rows and column. It is laid out and drawn as a rich-text label lays
// out and draws the same marks, pixel for pixel, with QTextLayout and its format ranges: a rich-text
// label would load Qt's HTML parser and text document for them (see bench/MEASUREMENTS.md). Its
// text is the plain words, as a screen reader and text() give them.
class LegendLabel final : public QLabel {
public:
    explicit LegendLabel(QWidget *parent) : QLabel(parent)
    {
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
        const QString space(QChar::Nbsp);
        const struct {
            QString text;
            bool blueItalic;
            QColor ground;
        } pieces[] = {
            {QStringLiteral("Blue italic"), true, {}},
            {QStringLiteral(": what a row brings if booked now; "), false, {}},
            {QStringLiteral("open"), true, {}},
            {QStringLiteral(": nothing, and the row stays open; "), false, {}},
            {QStringLiteral("0"), true, {}},
            {QStringLiteral(": nothing, and the row is used up. "), false, {}},
            {space + QStringLiteral("Blue") + space, false, PickedRowGround},
            {QStringLiteral(": the row picked in Scoring Options. "), false, {}},
            {space + QStringLiteral("Orange") + space, false, MarkedRowGround},
            {QStringLiteral(": the row just booked. "), false, {}},
            {space + QStringLiteral("Yellow") + space, false, CurrentColumnGround},
            {QStringLiteral(": whose turn it is."), false, {}},
        };
        QString text;
        for (const auto &piece : pieces) {
            if (piece.blueItalic || piece.ground.isValid()) {
                QTextLayout::FormatRange mark;
                mark.start = int(text.size());
                mark.length = int(piece.text.size());
                if (piece.blueItalic) {
                    mark.format.setFontItalic(true);
                    mark.format.setForeground(PreviewText);
                }
                if (piece.ground.isValid())
                    mark.format.setBackground(piece.ground);
                m_marks << mark;
            }
            text += piece.text;
        }
        setText(text);
    }

    int heightForWidth(int width) const override
    {
        QTextLayout layout;
        return int(std::ceil(layOut(layout, width)));
    }
    QSize sizeHint() const override { return {width(), heightForWidth(width())}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // The label's own colour, as a rich-text label draws its plain runs.
        painter.setPen(palette().color(foregroundRole()));
        QTextLayout layout;
        layOut(layout, width());
        layout.draw(&painter, QPointF(0, 0));
    }

private:
    // Breaks the text into lines of `width` as a rich-text label's document does, and gives the
    // height they take: each line steps down by its height with the font's leading, a negative
    // leading taken off, and the last line ends at its own height.
    qreal layOut(QTextLayout &layout, int width) const
    {
        layout.setText(text());
        layout.setFont(font());
        QTextOption option(Qt::AlignLeft);
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.setFormats(m_marks);
        layout.beginLayout();
        qreal top = 0, bottom = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLeadingIncluded(true);
            line.setLineWidth(width);
            line.setPosition(QPointF(0, top));
            bottom = top + line.height();
            top += line.leading() < 0 ? std::ceil(line.ascent() + line.descent() + line.leading()) : line.height();
        }
        layout.endLayout();
        return bottom;
    }

    QList<QTextLayout::FormatRange> m_marks;
};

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
    // A table drawn past its room scrolls sideways, its rows all shown.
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

ScoreCardView::ScoreCardView(QWidget *owner) : QWidget(owner, Qt::Dialog)
{
    installFocusRing();
    setObjectName(QStringLiteral("ScoreCard"));
    setWindowTitle(QStringLiteral("Score Card"));
    setWindowIcon(Pictures::mainIcon());
    // Title, system menu and close box; closing only hides it, as for any window that is not deleted.
    // A dialog of the table's, never modal: a tiling window manager floats it beside the table
    // rather than giving it a tile behind it (sway, through XWayland, filled the screen with it).
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setFont(defaultFont());

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    Scroll = new QScrollArea(this);
    // A frame around the card, not a stop of its own: Tab goes to the tables and the button in it,
    // and the area scrolls to whichever has the focus.
    Scroll->setFocusPolicy(Qt::NoFocus);
    Scroll->setObjectName(QStringLiteral("Scroll"));
    Scroll->setFrameShape(QFrame::NoFrame);
    Scroll->setWidgetResizable(false);
    Scroll->setAccessibleName(QStringLiteral("Score card window"));
    Scroll->viewport()->setAccessibleName(QStringLiteral("Score card view"));
    outer->addWidget(Scroll);
    auto *page = new QWidget(Scroll);
    page->setObjectName(QStringLiteral("Page"));
    page->setAccessibleName(QStringLiteral("Scores, legend and keys"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(PageMargin, PageMargin, PageMargin, PageMargin);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    Status = new QLabel(page);
    Status->setObjectName(QStringLiteral("Status"));
    Status->setTextFormat(Qt::PlainText);
    Status->setFont(smallBoldFont());
    Status->setWordWrap(true);
    layout->addWidget(Status);
    Voice = new Announcer(this);

    buildCard();
    layout->addWidget(Card, 0, Qt::AlignLeft);
    Legend = new LegendLabel(page);
    Legend->setObjectName(QStringLiteral("Legend"));
    Legend->setAccessibleName(QStringLiteral("Legend"));
    layout->addWidget(Legend);
    buildStanding();
    layout->addWidget(StandingTitle);
    layout->addWidget(Standing, 0, Qt::AlignLeft);
    buildKeys();
    layout->addWidget(ShowKeys, 0, Qt::AlignLeft);
    layout->addWidget(KeysTitle);
    layout->addWidget(Keys, 0, Qt::AlignLeft);
    Scroll->setWidget(page);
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
    QFont bold = Card->font();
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
    // What a key does wraps inside the card's width.
    Keys->setWordWrap(true);
    Keys->setTextElideMode(Qt::ElideNone);
    // Folded at first: the card is about the scores, and the keys would make it twice as tall.
    ShowKeys = new QPushButton(QStringLiteral("Show the &keys"), this);
    ShowKeys->setObjectName(QStringLiteral("ShowKeys"));
    ShowKeys->setCheckable(true);
    // Tab goes from the button to the keys it shows, as they lie under it.
    setTabOrder(ShowKeys, Keys);
    KeysTitle->hide();
    Keys->hide();
    connect(ShowKeys, &QPushButton::toggled, this, [this](bool shown) {
        ShowKeys->setText(shown ? QStringLiteral("Hide the &keys") : QStringLiteral("Show the &keys"));
        KeysTitle->setVisible(shown);
        Keys->setVisible(shown);
        fitToContents();
        if (shown)
            Scroll->ensureWidgetVisible(Keys);
    });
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
    // Said with its row and its player, as a sighted player reads it off the card's edges.
    const QTableWidgetItem *rowHeader = Card->verticalHeaderItem(row);
    const QString player = column < m_names.size() ? m_names[column] : QString();
    cell->setData(Qt::AccessibleTextRole,
                  QStringLiteral("%1, %2: %3").arg(rowHeader ? rowHeader->text() : QString(), player, spoken));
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

void ScoreCardView::setPickedRow(int row)
{
    if (row == m_pickedRow)
        return;
    m_pickedRow = row;
    restyle();
}

void ScoreCardView::styleItem(QTableWidgetItem *cell, int row, int column)
{
    if (row == m_markedRow)
        cell->setBackground(MarkedRowGround);
    else if (row == m_pickedRow)
        cell->setBackground(PickedRowGround);
    else if (column == m_currentColumn)
        cell->setBackground(CurrentColumnGround);
    else
        cell->setBackground(QBrush());
}

void ScoreCardView::restyle()
{
    for (int column = 0; column < Card->columnCount(); ++column) {
        if (QTableWidgetItem *header = Card->horizontalHeaderItem(column)) {
            // From the card's face: an item's own font() is the application's default face.
            QFont font = Card->font();
            font.setBold(column == m_currentColumn);
            header->setFont(font);
        }
        for (int row = 0; row < RowCount; ++row)
            if (QTableWidgetItem *cell = Card->item(row, column))
                styleItem(cell, row, column);
    }
    for (int row = 0; row < CategoryCount; ++row) {
        QTableWidgetItem *header = Card->verticalHeaderItem(row);
        QFont font = Card->font();
        font.setBold(row == m_markedRow || row == m_pickedRow);
        header->setFont(font);
        header->setBackground(row == m_markedRow       ? QBrush(MarkedRowGround)
                                  : row == m_pickedRow ? QBrush(PickedRowGround)
                                                       : QBrush());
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

void ScoreCardView::fitWithin(const QSize &most, const QMargins &frame)
{
    m_most = QSize(std::max(1, most.width() - frame.left() - frame.right()),
                   std::max(1, most.height() - frame.top() - frame.bottom()));
    fitToContents();
}

void ScoreCardView::fitCard(int width)
{
    Card->resizeColumnsToContents();
    Card->resizeRowsToContents();
    const int columns = Card->columnCount();
    if (columns > 0) {
        const QFontMetrics italic = [this] {
            QFont font = Card->font();
            font.setItalic(true);
            return QFontMetrics(font);
        }();
        QFont bold = Card->font();
        bold.setBold(true);
        const int least = std::max({MinimumColumnWidth, italic.horizontalAdvance(QStringLiteral("open")) + CellPadding,
                                    QFontMetrics(bold).horizontalAdvance(QStringLiteral("-32768")) + CellPadding});
        const int side = Card->verticalHeader()->sizeHint().width();
        const int room = width - side - 2 * Card->frameWidth();
        int natural = 0;
        for (int column = 0; column < columns; ++column)
            natural += std::max(least, Card->columnWidth(column));
        // Wider than the room: every column alike, as narrow as the room asks but never less than
        // the least width; past that the card scrolls sideways.
        const int each = natural > room ? std::max(least, room / columns) : 0;
        for (int column = 0; column < columns; ++column)
            Card->setColumnWidth(column, each ? each : std::max(least, Card->columnWidth(column)));
    }
    const int frame = 2 * Card->frameWidth();
    const int cardWidth = Card->verticalHeader()->sizeHint().width() + Card->horizontalHeader()->length() + frame;
    int height = Card->horizontalHeader()->sizeHint().height() + Card->verticalHeader()->length() + frame;
    if (cardWidth > width)
        height += Card->horizontalScrollBar()->sizeHint().height();
    Card->setFixedSize(std::min(cardWidth, width), height);
}

void ScoreCardView::fitKeys(int width)
{
    Keys->resizeColumnsToContents();
    const int frame = 2 * Keys->frameWidth();
    if (Keys->horizontalHeader()->length() + frame > width)
        Keys->setColumnWidth(1, std::max(MinimumColumnWidth, width - frame - Keys->columnWidth(0)));
    Keys->resizeRowsToContents();
    const int tableWidth = Keys->horizontalHeader()->length() + frame;
    Keys->setFixedSize(std::min(tableWidth, width),
                       Keys->horizontalHeader()->sizeHint().height() + Keys->verticalHeader()->length() + frame);
}

void ScoreCardView::fitToContents()
{
    // Without a size of its own, as wide as most of the screen and as tall as it.
    QSize most = m_most;
    if (most.isEmpty()) {
        const QScreen *shownOn = screen();
        const QRect area = shownOn ? shownOn->availableGeometry() : QRect(0, 0, 1280, 1024);
        most = QSize(area.width() * 3 / 4, area.height());
    }
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, Scroll);
    QWidget *page = Scroll->widget();
    // Laid out once without a scroll bar beside it, and again with one when it is too tall.
    for (const int reserved : {0, bar}) {
        const int inner = std::max(MinimumColumnWidth, most.width() - 2 * PageMargin - reserved);
        fitCard(inner);
        const int width = std::max(Card->width(), std::min(inner, 200));
        fitTable(Standing, width);
        fitKeys(width);
        for (QLabel *label : {Status, Legend})
            label->setFixedSize(width, std::max(0, label->heightForWidth(width)));
        page->layout()->activate();
        page->adjustSize();
        if (page->height() <= most.height())
            break;
    }
    const bool tall = page->height() > most.height();
    resize(std::min(page->width() + (tall ? bar : 0), most.width()), std::min(page->height(), most.height()));
}

void ScoreCardView::keyPressEvent(QKeyEvent *event)
{
    // Esc puts the card away, as its close box does.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        // The table takes the keys again, also where no window manager hands them back.
        if (QWidget *owner = parentWidget())
            owner->window()->activateWindow();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace rolla::ui
