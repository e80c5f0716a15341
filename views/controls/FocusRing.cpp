// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#include "views/controls/FocusRing.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>

namespace rolla::ui {

namespace {

// The strips lie inside outer and overlap at the corners, which does no harm with an opaque
// colour. An empty rectangle, as is left once the outer rings have used up a tiny control, draws
// nothing.
void fillFrame(QPainter &painter, const QRect &outer, int width, const QColor &colour)
{
    const int w = outer.width(), h = outer.height();
    if (w <= 0 || h <= 0)
        return;
    // Four filled strips: a stroked rectangle straddles its line and blurs at scale factors above 1.
    painter.fillRect(QRect(outer.left(), outer.top(), w, width), colour);
    // QRect::bottom() is the last row inside: with top 0, height 20 and width 2 it is 19, so the
    // strip starts at 18 and covers rows 18 and 19.
    painter.fillRect(QRect(outer.left(), outer.bottom() + 1 - width, w, width), colour);
    painter.fillRect(QRect(outer.left(), outer.top(), width, h), colour);
    painter.fillRect(QRect(outer.right() + 1 - width, outer.top(), width, h), colour);
}

// Follows the application's focus and filters the paint events of one widget at a time, the canvas
// of the focused control.
class FocusRing final : public QObject {
public:
    FocusRing() : QObject(qApp)
    {
        connect(qApp, &QApplication::focusChanged, this, &FocusRing::follow);
        // focusChanged tells only of later changes, so a control that already has the focus is
        // taken up here.
        follow(nullptr, QApplication::focusWidget());
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || !m_canvas || watched != m_canvas.data())
            return false;
        // The control paints itself first, then the ring goes over its edge.
        QObject *receiver = watched;
        // Calling event() directly passes by the event filters, so this does not come back here.
        // It goes through QObject because QWidget::event() is protected.
        receiver->event(event);
        QPainter painter(m_canvas);
        QRect r = m_canvas->rect();
        fillFrame(painter, r, FocusRingOuterWhite, Qt::white);
        r.adjust(FocusRingOuterWhite, FocusRingOuterWhite, -FocusRingOuterWhite, -FocusRingOuterWhite);
        fillFrame(painter, r, FocusRingBlack, Qt::black);
        r.adjust(FocusRingBlack, FocusRingBlack, -FocusRingBlack, -FocusRingBlack);
        fillFrame(painter, r, FocusRingInnerWhite, Qt::white);
        // The paint is already done: returning false would have the control paint again, over the
        // ring.
        return true;
    }

private:
    static bool wantsRing(const QWidget *widget)
    {
        if (!widget || widget->focusPolicy() == Qt::NoFocus)
            return false;
        if (qobject_cast<const QMenu *>(widget) || qobject_cast<const QMenuBar *>(widget))
            return false;
        return widget->window()->windowType() != Qt::Popup;
    }

    void follow(QWidget *, QWidget *now)
    {
        // Null when the last canvas has been destroyed. Otherwise the repaint, now unfiltered,
        // wipes off the old ring.
        if (m_canvas) {
            m_canvas->removeEventFilter(this);
            m_canvas->update();
        }
        // These connections run from scroll bar to canvas and would outlive the focus, adding
        // another pair at each return.
        for (const QMetaObject::Connection &c : std::as_const(m_scrolls))
            disconnect(c);
        m_scrolls.clear();
        // Cleared before the early return, so a control that wants no ring leaves no old canvas
        // behind.
        m_canvas = nullptr;
        if (!wantsRing(now))
            return;
        QWidget *canvas = focusRingCanvas(now);
        if (auto *area = qobject_cast<QAbstractScrollArea *>(now)) {
            // Scrolling moves the pixels drawn, ring included: the whole viewport is drawn again.
            for (QScrollBar *bar : {area->horizontalScrollBar(), area->verticalScrollBar()})
                m_scrolls << connect(bar, &QScrollBar::valueChanged, canvas, qOverload<>(&QWidget::update));
        }
        m_canvas = canvas;
        canvas->installEventFilter(this);
        canvas->update();
    }

    QPointer<QWidget> m_canvas;
    QList<QMetaObject::Connection> m_scrolls;
};

} // namespace

QWidget *focusRingCanvas(QWidget *focused)
{
    // A list or a table paints its entries on its viewport, which covers all but its frame.
    if (auto *area = qobject_cast<QAbstractScrollArea *>(focused))
        return area->viewport();
    // An editable box's line edit is a child painted over it and would cover part of a ring drawn
    // on the box.
    if (auto *box = qobject_cast<QComboBox *>(focused); box && box->isEditable() && box->lineEdit())
        return box->lineEdit();
    return focused;
}

void installFocusRing()
{
    // The ring is a child of qApp and dies with it; the QPointer then turns null instead of
    // dangling. Repeated calls keep the one ring.
    static QPointer<FocusRing> ring;
    if (!ring && qApp)
        ring = new FocusRing;
}

} // namespace rolla::ui
