// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#include "views/controls/Controls.h"

#include "views/Twips.h"
#include "views/controls/Accessible.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include <algorithm>

namespace rolla::ui {

void place(QWidget *control, int left, int top, int width, int height)
{
    control->setGeometry(twipsRect(left, top, width, height));
}

void centreOnScreen(QWidget *window)
{
    // The platform window is made for its frame margins, and only that: winId() would mark the
    // window native, and Qt then makes every child of its parent window native as well (on
    // Wayland, subsurfaces whose repaints reach the screen in the wrong place).
    window->createWinId();
    const QScreen *screen = window->screen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    QSize outer = window->size();
    if (const QWindow *handle = window->windowHandle())
        outer = outer.grownBy(handle->frameMargins());
    window->move(area.topLeft() + QPoint((area.width() - outer.width()) / 2, (area.height() - outer.height()) / 2));
}

QPoint besidePosition(const QRect &owner, const QSize &size, const QRect &screen)
{
    const int roomRight = screen.right() - owner.right();
    const int roomLeft = owner.left() - screen.left();
    int left = 0;
    if (roomRight >= size.width())
        left = owner.right() + 1;
    else if (roomLeft >= size.width())
        left = owner.left() - size.width();
    else if (roomRight >= roomLeft)
        left = screen.right() + 1 - size.width();
    else
        left = screen.left();
    int top = std::min(owner.top(), screen.bottom() + 1 - size.height());
    // A window taller or wider than the screen keeps its title bar and left edge on it.
    top = std::max(top, screen.top());
    left = std::max(left, screen.left());
    return QPoint(left, top);
}

QMargins frameOf(const QWidget *window)
{
    const QWindow *handle = window->windowHandle();
    const QMargins known = handle ? handle->frameMargins() : QMargins();
    // Until the window manager has told it, a frame is taken to be a few pixels all round.
    return known.isNull() ? QMargins(UnknownFrame, UnknownFrame, UnknownFrame, UnknownFrame) : known;
}

QRect outerFrame(const QWidget *window)
{
    // The client area grown by the frame: Qt's own frame rectangle may lag behind the window
    // manager's answers.
    return window->geometry().marginsAdded(frameOf(window));
}

void placeBeside(QWidget *window, const QWidget *owner)
{
    window->winId();
    const QScreen *screen = owner->screen();
    if (!screen)
        return;
    // A window not shown yet has no frame on X11; the owner's, from the same window manager,
    // stands in for it.
    const QWindow *handle = window->windowHandle();
    const QMargins frame = handle && !handle->frameMargins().isNull() ? handle->frameMargins() : frameOf(owner);
    const QSize outer = window->size().grownBy(frame);
    // The client area is placed inside the frame's corner: move() would take the corner for the
    // client's where the window's own frame is not known yet.
    const QPoint corner = besidePosition(outerFrame(owner), outer, screen->availableGeometry());
    window->setGeometry(QRect(corner + QPoint(frame.left(), frame.top()), window->size()));
}

void setGround(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

QString showable(QStringView text, const QWidget *control)
{
    const qsizetype lines = control->height() / std::max(1, control->fontMetrics().lineSpacing()) + 1;
    qsizetype most = qsizetype(control->width() + 1) * lines;
    if (text.size() <= most)
        return text.toString();
    // Never half a surrogate pair at the cut.
    if (text[most - 1].isHighSurrogate())
        --most;
    return text.left(most).toString();
}

Label::Label(QWidget *parent) : QLabel(parent)
{
    installAccessibleInterfaces();
    // A centred label is drawn from its top, centred across and wrapping inside, so a text of
    // more lines than fit loses its last lines, never its first.
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setTextFormat(Qt::PlainText);
}

void Label::setCaption(const QString &text)
{
    m_caption = text;
    showCaption();
}

void Label::showCaption()
{
    qsizetype end = m_caption.size();
    while (end > 0 && m_caption[end - 1] == QLatin1Char(' '))
        --end;
    const QString shown = showable(QStringView(m_caption).left(end), this);
    if (shown != text())
        setText(shown);
}

void Label::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    showCaption();
}

void Label::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        showCaption();
}

void Label::setColours(const QColor &ground, const QColor &text)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ground);
    palette.setColor(QPalette::WindowText, text);
    setPalette(palette);
    setAutoFillBackground(true);
}

void Label::setSunken()
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
}

Announcer::Announcer(QWidget *owner) : QWidget(owner)
{
    installAccessibleInterfaces();
    setObjectName(QStringLiteral("Announcer"));
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void Announcer::say(const QString &text)
{
    // The name carries the words; the showing event is what makes a screen reader speak a
    // notification. The name is set even when nobody listens, so it can be read later.
    // Hidden first, then shown: a screen reader skips a "showing" that follows another one of the
    // same object with nothing between, so back-to-back remarks would go unsaid.
    QAccessibleEvent hidden(this, QAccessible::ObjectHide);
    QAccessible::updateAccessibility(&hidden);
    setAccessibleName(text);
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
    emit said(text);
}

void ClickTracker::press(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_down = true;
        m_double = false;
    }
    event->accept();
}

void ClickTracker::doublePress(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_down = true;
        m_double = true;
    }
    event->accept();
}

bool ClickTracker::release(QMouseEvent *event, const QRect &area)
{
    event->accept();
    if (event->button() != Qt::LeftButton || !m_down)
        return false;
    m_down = false;
    return !m_double && area.contains(event->position().toPoint());
}

PictureBox::PictureBox(QWidget *parent) : QFrame(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::ArrowCursor);
}

void PictureBox::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    // A die is repainted at every frame of a shake: once its picture fills it inside the border,
    // filling its background first is work nobody sees.
    setAttribute(Qt::WA_OpaquePaintEvent,
                 autoFillBackground() && palette().brush(backgroundRole()).isOpaque() && fillsContents());
    update();
}

bool PictureBox::fillsContents() const
{
    return !m_picture.isNull() && m_picture.deviceIndependentSize() == QSizeF(contentsRect().size());
}

void PictureBox::setFlatBorder(bool on)
{
    setFrameStyle(on ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
    setLineWidth(1);
}

void PictureBox::paintEvent(QPaintEvent *event)
{
    // At a fractional ratio the style's outline falls between device pixels its own way: it is
    // left to draw it.
    const qreal ratio = devicePixelRatioF();
    const bool strips = frameStyle() == (QFrame::Box | QFrame::Plain) && lineWidth() == 1 && ratio == std::floor(ratio);
    // Without its background fill (see setPicture) the box paints every pixel only with the strips
    // and a picture that fills it; otherwise it fills its background itself, as Qt would.
    if (testAttribute(Qt::WA_OpaquePaintEvent) && !(strips && fillsContents()))
        QPainter(this).fillRect(rect(), palette().brush(backgroundRole()));
    if (!strips) {
        QFrame::paintEvent(event);
        if (!m_picture.isNull())
            QPainter(this).drawPixmap(contentsRect().topLeft(), m_picture);
        return;
    }
    // The flat border as four filled strips, the pixels the style's plain box gives: a die is
    // repainted at every frame of a shake, and a stroked outline costs many times a fill.
    QPainter painter(this);
    if (!m_picture.isNull())
        painter.drawPixmap(contentsRect().topLeft(), m_picture);
    const QColor edge = palette().color(foregroundRole());
    const int w = width(), h = height();
    for (const QRect &strip :
         {QRect(0, 0, w, 1), QRect(0, h - 1, w, 1), QRect(0, 1, 1, h - 2), QRect(w - 1, 1, 1, h - 2)})
        painter.fillRect(strip, edge);
}

void PictureBox::mousePressEvent(QMouseEvent *event) { m_clicks.press(event); }
void PictureBox::mouseDoubleClickEvent(QMouseEvent *event) { m_clicks.doublePress(event); }
void PictureBox::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_clicks.release(event, rect()))
        emit Click();
}

DieBox::DieBox(QWidget *parent) : PictureBox(parent) { installAccessibleInterfaces(); }

void DieBox::setHeld(bool on)
{
    if (m_held == on)
        return;
    m_held = on;
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

void DieBox::keyPressEvent(QKeyEvent *event)
{
    // Space and Enter click the focused die, as they would a check box.
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!event->isAutoRepeat() && event->modifiers() == Qt::NoModifier) {
            event->accept();
            emit Click();
            return;
        }
        break;
    default: break;
    }
    PictureBox::keyPressEvent(event);
}

namespace {
// Draws a picture at its own size in bands of at most 64 device rows. Qt's raster engine hands a
// taller blit to its pool of threads, which a picture this small gains nothing from, and the threads
// it starts stay up and wake again half a minute later.
void drawInBands(QPainter &painter, QPoint at, const QPixmap &picture)
{
    constexpr int Band = 64;
    const qreal ratio = picture.devicePixelRatio();
    for (int top = 0; top < picture.height(); top += Band) {
        const int rows = std::min(Band, picture.height() - top);
        painter.drawPixmap(QPointF(at) + QPointF(0, top / ratio), picture, QRectF(0, top, picture.width(), rows));
    }
}
} // namespace

Image::Image(QWidget *parent) : QWidget(parent) { installAccessibleInterfaces(); }

void Image::pressLater()
{
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (isVisible() && isEnabled())
                emit Click();
        },
        Qt::QueuedConnection);
}

void Image::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    update();
}

void Image::setStretch(bool on)
{
    m_stretch = on;
    update();
}

void Image::setFlatBorder(bool on)
{
    m_border = on;
    update();
}

void Image::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect inside = m_border ? rect().adjusted(1, 1, -1, -1) : rect();
    if (!m_picture.isNull()) {
        if (m_stretch)
            painter.drawPixmap(inside, m_picture);
        else
            drawInBands(painter, inside.topLeft(), m_picture);
    }
    if (m_border) {
        // Four filled strips rather than a stroked rectangle: a stroke straddles the edge, and at
        // device pixel ratios above 1 it would leave the border uneven and cover the picture's edge.
        const int w = width(), h = height();
        for (const QRect &strip : {QRect(0, 0, w, 1), QRect(0, h - 1, w, 1), QRect(0, 0, 1, h), QRect(w - 1, 0, 1, h)})
            painter.fillRect(strip, Qt::black);
    }
}

void Image::mousePressEvent(QMouseEvent *event) { m_clicks.press(event); }
void Image::mouseDoubleClickEvent(QMouseEvent *event) { m_clicks.doublePress(event); }
void Image::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_clicks.release(event, rect()))
        emit Click();
}

Button::Button(const QString &caption, QWidget *parent) : QPushButton(parent), m_caption(caption)
{
    showCaption();
    connect(this, &QPushButton::clicked, this, &Button::Click);
}

void Button::setCaption(const QString &text)
{
    m_caption = text;
    m_plain = false;
    showCaption();
}

void Button::setPlainCaption(const QString &text)
{
    m_caption = text;
    m_plain = true;
    showCaption();
}

void Button::showCaption()
{
    QString shown = showable(m_caption, this);
    if (m_plain)
        shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    if (shown != text())
        setText(shown);
}

void Button::resizeEvent(QResizeEvent *event)
{
    QPushButton::resizeEvent(event);
    showCaption();
}

void Button::changeEvent(QEvent *event)
{
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        showCaption();
}

void Button::paintEvent(QPaintEvent *event)
{
    QStyleOptionButton option;
    initStyleOption(&option);
    const int room = width() - 8;
    if (fontMetrics().horizontalAdvance(option.text) <= room) {
        QPushButton::paintEvent(event);
        return;
    }
    const QString caption = option.text;
    option.text.clear();
    QStylePainter painter(this);
    painter.drawControl(QStyle::CE_PushButton, option);
    int flags = Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;
    if (!style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this))
        flags |= Qt::TextHideMnemonic;
    painter.drawItemText(rect().adjusted(4, 1, -4, -1), flags, palette(), isEnabled(), caption, QPalette::ButtonText);
}

DropDownList::DropDownList(QWidget *parent) : QComboBox(parent)
{
    installAccessibleInterfaces();
    setEditable(false);
    setInsertPolicy(QComboBox::InsertAtBottom);
    connect(this, &QComboBox::currentIndexChanged, this, &DropDownList::selectChosen);
}

QAbstractItemView *DropDownList::list()
{
    QAbstractItemView *entries = view();
    if (m_listBuilt)
        return entries;
    m_listBuilt = true;
    if (m_hasListPalette) {
        entries->window()->setPalette(m_listPalette);
        entries->setPalette(m_listPalette);
    }
    connect(entries->selectionModel(), &QItemSelectionModel::selectionChanged, this, &DropDownList::chooseSelected);
    selectChosen();
    return entries;
}

bool DropDownList::isListShown() const { return m_listBuilt && const_cast<DropDownList *>(this)->view()->isVisible(); }

void DropDownList::setListPalette(const QPalette &palette)
{
    m_listPalette = palette;
    m_hasListPalette = true;
    if (m_listBuilt) {
        view()->window()->setPalette(palette);
        view()->setPalette(palette);
    }
}

void DropDownList::showPopup()
{
    list();
    QComboBox::showPopup();
}

void DropDownList::selectChosen()
{
    if (m_syncing || !m_listBuilt || view()->isVisible())
        return;
    QScopedValueRollback guard(m_syncing, true);
    QItemSelectionModel *selection = view()->selectionModel();
    if (currentIndex() < 0)
        selection->clearSelection();
    else
        selection->select(model()->index(currentIndex(), modelColumn()), QItemSelectionModel::ClearAndSelect);
}

void DropDownList::chooseSelected()
{
    // An entry selected while the list is closed was selected by an assistive tool's Toggle:
    // it is chosen, as a pick from the open list would be; unselecting it leaves none chosen.
    // While the list is open, the selection is only the entry under the keys or the pointer.
    if (m_syncing || view()->isVisible())
        return;
    QScopedValueRollback guard(m_syncing, true);
    const QModelIndexList rows = view()->selectionModel()->selectedRows(modelColumn());
    setCurrentIndex(rows.isEmpty() ? -1 : rows.first().row());
}

void DropDownList::AddItem(const QString &text)
{
    // QComboBox chooses its first entry when it is added; the list must keep nothing chosen.
    const int chosen = currentIndex();
    addItem(text);
    setCurrentIndex(chosen);
}

void DropDownList::AddItem(const QString &text, int number)
{
    const int chosen = currentIndex();
    addItem(text, number);
    setCurrentIndex(chosen);
}

QString DropDownList::Text() const { return currentIndex() < 0 ? QString() : currentText(); }

int DropDownList::ItemData() const
{
    bool ok = false;
    const int number = currentIndex() < 0 ? -1 : currentData().toInt(&ok);
    return ok ? number : -1;
}

Timer::Timer(int intervalMs, QObject *parent) : QObject(parent)
{
    m_timer.setInterval(intervalMs);
    connect(&m_timer, &QTimer::timeout, this, &Timer::Tick);
}

void Timer::setEnabled(bool on)
{
    if (on)
        m_timer.start();
    else
        m_timer.stop();
}

MenuEntry::MenuEntry(QAction *action) : QObject(action), m_action(action)
{
    installAccessibleInterfaces();
    connect(action, &QAction::triggered, this, [this] {
        if (m_action->isCheckable())
            m_action->setChecked(!m_action->isChecked());
        QMetaObject::invokeMethod(this, &MenuEntry::Click, Qt::QueuedConnection);
    });
}

bool MenuEntry::Checked() const { return m_action->isChecked(); }

void MenuEntry::setChecked(bool on)
{
    if (m_action->isChecked() == on)
        return;
    m_action->setChecked(on);
    notifyCheckedChanged(m_action);
}

} // namespace rolla::ui
