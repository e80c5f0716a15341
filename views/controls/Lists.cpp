// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#include "views/controls/Lists.h"

#include "rules/AnsiCodec.h"
#include "views/controls/Accessible.h"

#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QLineEdit>
#include <QToolTip>
#include <QValidator>

namespace rolla::ui {

namespace {

// Refuses any edit that would put a character into the field that the player file cannot hold,
// and has the field say so.
class NameValidator final : public QValidator {
public:
    // The box is both the validator's parent and the object it asks, so the pointer stays good for
    // as long as the validator lives.
    explicit NameValidator(ComboBox *box) : QValidator(box), m_box(box) {}
    State validate(QString &input, int &) const override
    {
        // Line breaks are refused before the box is asked what it takes, so they are kept out even
        // where any character is allowed, and without a tip.
        if (input.contains(QLatin1Char('\r')) || input.contains(QLatin1Char('\n')))
            return Invalid;
        if (m_box->takesAnyCharacter())
            return Acceptable;
        // Character by character, a pair of surrogates (an emoji) being one.
        for (qsizetype i = 0; i < input.size();) {
            // "a" followed by an emoji has size 3 and is walked in two steps, 1 then 2 units. A
            // high surrogate at the very end counts as one unit, so mid() never reaches past the
            // text.
            const qsizetype length = input.at(i).isHighSurrogate() && i + 1 < input.size() ? 2 : 1;
            const QString character = input.mid(i, length);
            if (!isAnsiEncodable(character.toStdU16String())) {
                // Only the first character that cannot be stored is named; the rest of the input
                // is not looked at.
                m_box->refuse(character);
                return Invalid;
            }
            i += length;
        }
        return Acceptable;
    }

private:
    ComboBox *m_box;
};

} // namespace

// A binary search for the first entry that sorts after `text`, so the entries must already be in
// case-insensitive order. An equal entry sends the search to the right, which puts a duplicate
// after its equals: "bob" into Ann, Bob, Carl gives 2. An empty list gives 0.
int sortedPlace(const QAbstractItemModel &entries, const QString &text)
{
    int low = 0;
    int high = entries.rowCount();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        const QString entry = entries.index(middle, 0).data(Qt::DisplayRole).toString();
        if (QString::compare(entry, text, Qt::CaseInsensitive) <= 0)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

// Letters, digits and F1 to F12 are runs without gaps in Qt's numbering, so an offset is enough:
// Key_C gives 65 + 2 = 67. A key not covered here gives 0.
int classicKeyCode(int qtKey)
{
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return 65 + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return 48 + (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
        return 112 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Backspace: return 8;
    // Qt reports Shift+Tab as Backtab; both give 9, and the shift is told apart by classicShift.
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: return 0;
    }
}

// The modifiers add up as bits: Shift with Alt gives 1 + 4 = 5.
int classicShift(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? 1 : 0) + (modifiers & Qt::ControlModifier ? 2 : 0)
        + (modifiers & Qt::AltModifier ? 4 : 0);
}

ComboBox::ComboBox(QWidget *parent) : QComboBox(parent)
{
    installAccessibleInterfaces();
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    // lineEdit() is null until setEditable(true) has run, so the validator and the connections to
    // the field must come after it.
    lineEdit()->setValidator(new NameValidator(this));
    // When the field loses the focus or takes Enter, Qt makes an entry spelled like the field the
    // current one; typing alone must never choose an entry, so that step is cut off.
    disconnect(lineEdit(), &QLineEdit::editingFinished, this, nullptr);
    // Qt emits activated only for a choice the user makes, so the setCurrentIndex(-1) calls below
    // leave m_chosen alone.
    connect(this, &QComboBox::activated, this, &ComboBox::chosen);
    connect(lineEdit(), &QLineEdit::textEdited, this, &ComboBox::edited);
}

QString ComboBox::refusedTip(const QString &character)
{
    return QStringLiteral("No can do: Rolla.DAT can't keep \"%1\". The file holds the letters of Western "
                          "Europe only (Windows-1252), so that older copies of Rolla can still read it.")
        .arg(character);
}

void ComboBox::refuse(const QString &character)
{
    QLineEdit *field = lineEdit();
    QToolTip::showText(field->mapToGlobal(QPoint(0, field->height())), refusedTip(character), field);
}

QString ComboBox::Text() const { return lineEdit()->text(); }

void ComboBox::setText(const QString &text)
{
    setEditText(text);
    // textEdited is not emitted for text set by code, so the check on the chosen entry is made by
    // hand here.
    edited(text);
}

// This is the entry the user chose, not Qt's current one. The persistent index moves with its
// entry: with row 2 chosen, an entry added at row 0 makes this 3, and removing the chosen entry
// makes it -1.
int ComboBox::ListIndex() const { return m_chosen.isValid() ? m_chosen.row() : -1; }

void ComboBox::chosen(int index)
{
    m_chosen = index >= 0 ? QPersistentModelIndex(model()->index(index, modelColumn())) : QPersistentModelIndex();
}

void ComboBox::edited(const QString &text)
{
    // The comparison is exact, case included. Once the choice is dropped, typing the same text
    // again does not bring it back.
    if (m_chosen.isValid() && itemText(m_chosen.row()) != text)
        m_chosen = QPersistentModelIndex();
}

void ComboBox::AddItem(const QString &text)
{
    // Taken before the insert, since both the insert and setCurrentIndex(-1) can change the field;
    // what the user has typed is put back at the end.
    const QString field = Text();
    const bool noneCurrent = currentIndex() < 0;
    insertItem(placeOf(text), text);
    // Qt makes the first entry of an empty box current and shows it in the field.
    if (noneCurrent && currentIndex() >= 0)
        setCurrentIndex(-1);
    if (Text() != field)
        setEditText(field);
}

int ComboBox::placeOf(const QString &text) const { return sortedPlace(*model(), text); }

void ComboBox::RemoveItem(int index)
{
    if (index < 0 || index >= count())
        return;
    const QString field = Text();
    // Must be read before the removal, after which currentIndex() may already name a neighbour.
    const bool wasCurrent = currentIndex() == index;
    removeItem(index);
    // Qt moves to a neighbour of a removed current entry and shows it in the field.
    if (wasCurrent)
        setCurrentIndex(-1);
    if (Text() != field)
        setEditText(field);
}

ListBox::ListBox(QWidget *parent) : QListWidget(parent) { setSelectionMode(QAbstractItemView::SingleSelection); }

void ListBox::AddItem(const QString &text)
{
    const int row = sortedPlace(*model(), text);
    insertItem(row, text);
    notifyRowAdded(this, row);
}

QString ListBox::List(int index) const
{
    const QListWidgetItem *entry = item(index);
    return entry ? entry->text() : QString();
}

int ListBox::ListIndex() const
{
    // Goes by the selection, not the current item, which can exist without being selected. Single
    // selection leaves at most one row here.
    const QModelIndexList rows = selectionModel()->selectedIndexes();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void ListBox::RemoveItem(int index)
{
    if (index < 0 || index >= count())
        return;
    // Stays true through the selection changes that the next three calls can set off, and returns
    // to its former value when the method ends.
    QScopedValueRollback removing(m_removing, true);
    // takeItem gives the item up to the caller, so it has to be deleted here.
    delete takeItem(index);
    // Taking out the current row can make a neighbour current and selected; clearing both makes
    // ListIndex give -1 after a removal.
    setCurrentItem(nullptr);
    clearSelection();
}

void ListBox::keyPressEvent(QKeyEvent *event)
{
    // Emitted before the list acts on the key, so a handler still sees the selection as it was
    // before an arrow key moves it.
    emit KeyDown(classicKeyCode(event->key()), classicShift(event->modifiers()));
    QListWidget::keyPressEvent(event);
}

} // namespace rolla::ui
