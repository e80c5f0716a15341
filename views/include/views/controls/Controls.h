// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The thin control layer: Qt widgets offering the operations the game's windows use, in the shape
// the windows were designed with (twip rectangles, captions, a Click per single mouse click).

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

namespace rolla::ui {

// Places a control at a twip rectangle of its window's client area.
void place(QWidget *control, int left, int top, int width, int height);

// Centres a top-level window's outer frame on its screen: left = (screen width - window width) / 2,
// likewise top. The native window is made first so the frame's size is known.
void centreOnScreen(QWidget *window);

// Where a window of outer size `size` opens so that it leaves the outer frame `owner` uncovered: to
// its right when the screen area `screen` has room there, else to its left; with room on neither
// side, against the screen's edge on the roomier side (the right one when even), covering as little
// of the owner as the screen allows. Its top is the owner's top, moved up as far as needed to keep
// the window on the screen.
QPoint besidePosition(const QRect &owner, const QSize &size, const QRect &screen);

// The frame a top-level window has, or a few pixels all round while the window manager has not
// told it yet; and the window's outer rectangle from its client area and that frame.
constexpr int UnknownFrame = 8;
QMargins frameOf(const QWidget *window);
QRect outerFrame(const QWidget *window);

// Moves a top-level window beside another top-level window by that rule, on the owner's screen.
void placeBeside(QWidget *window, const QWidget *owner);

// Fills a widget's ground with a solid colour.
void setGround(QWidget *widget, const QColor &colour);

// As much of `text` as could ever show in `control` at its size and font: a character is taken to
// be at least a pixel wide and a line the font's line spacing high. Handing a control no more than
// this keeps its layout and painting cost bounded by its size, whatever the length of the text.
QString showable(QStringView text, const QWidget *control);

// Shows its caption as plain text: markup in a name or a question is shown, not obeyed.
class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(QWidget *parent);
    // The caption is kept as given; trailing blanks are not drawn, so a name padded to its field
    // stays centred, as the board shows it.
    void setCaption(const QString &text);
    QString caption() const { return m_caption; }
    void setColours(const QColor &ground, const QColor &text);
    void setSunken();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void showCaption();

    QString m_caption;
};

// A label that is its window's status bar for assistive tools: where its Announcer speaks, and
// what a screen reader reads out when asked for the status.
class StatusBoard : public Label {
    Q_OBJECT
public:
    using Label::Label;
};

// What the game says as it happens, for screen readers. Each say() is a notification in the status
// bar the announcer sits in, which a screen reader speaks wherever
// the focus is; nothing is drawn.
class Announcer : public QWidget {
    Q_OBJECT
public:
    explicit Announcer(QWidget *owner);
    void say(const QString &text);
    QString lastSaid() const { return accessibleName(); }

signals:
    // Every text said, as it is said.
    void said(const QString &text);
};

// Turns mouse presses and releases into the Click of a single click: the button goes down and up
// over the control. The second click of a double click is a double click, not a Click.
class ClickTracker {
public:
    void press(QMouseEvent *event);
    void doublePress(QMouseEvent *event);
    bool release(QMouseEvent *event, const QRect &area);

private:
    bool m_down = false;
    bool m_double = false;
};

// A child window that shows a picture at its own size inside an optional one-pixel flat border,
// takes the clicks that land on it, and carries its own mouse pointer.
class PictureBox : public QFrame {
    Q_OBJECT
public:
    explicit PictureBox(QWidget *parent);
    void setPicture(const QPixmap &picture);
    const QPixmap &picture() const { return m_picture; }
    bool hasPicture() const { return !m_picture.isNull(); }
    void setFlatBorder(bool on);

signals:
    void Click();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool fillsContents() const;

    QPixmap m_picture;
    ClickTracker m_clicks;
};

// A die of the game table: a picture box that is held or free. A click, Space or Enter while it has
// the focus, and the Toggle action of assistive tools all report a Click; the handler decides the
// hold and shows it with setHeld, which assistive tools see as the die's checked state.
class DieBox : public PictureBox {
    Q_OBJECT
public:
    explicit DieBox(QWidget *parent);
    bool isHeld() const { return m_held; }
    void setHeld(bool on);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_held = false;
};

// A picture drawn on its window's surface, at its own size or scaled to the control; reports clicks.
class Image : public QWidget {
    Q_OBJECT
public:
    explicit Image(QWidget *parent);
    void setPicture(const QPixmap &picture);
    const QPixmap &picture() const { return m_picture; }
    void setStretch(bool on);
    void setFlatBorder(bool on);
    // A pressable picture is a push button for assistive tools, whose Press action clicks it.
    void setPressable(bool on) { m_pressable = on; }
    bool isPressable() const { return m_pressable; }
    // The Click of a Press action: it runs from the event loop, so the caller (an assistive tool
    // waiting for its answer) is not held up by a long shake or a message box. Nothing happens
    // when the picture is hidden or disabled by then.
    void pressLater();

signals:
    void Click();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPixmap m_picture;
    bool m_stretch = false;
    bool m_border = false;
    bool m_pressable = false;
    ClickTracker m_clicks;
};

class Button : public QPushButton {
    Q_OBJECT
public:
    // An ampersand in `caption` marks the access key.
    Button(const QString &caption, QWidget *parent);
    void setCaption(const QString &text);
    // Shows `text` as written, a text from a file: an ampersand is shown, not an access key.
    void setPlainCaption(const QString &text);
    // The caption as given.
    QString caption() const { return m_caption; }

signals:
    void Click();

protected:
    // A caption wider than the button wraps onto more lines, as the windows were designed.
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void showCaption();

    QString m_caption;
    bool m_plain = false;
};

// A list to choose from, with nothing to type. Entries stay in the order they are added, and adding
// an entry never chooses one: the chosen text is empty until the player picks.
//
// The open list (Qt's popup, its list view and selection) is built when it is first needed: at the
// first opening, or when an assistive tool first asks for the entries. Until then nothing of it
// exists, and a window that never opens its list never pays for one.
class DropDownList : public QComboBox {
    Q_OBJECT
public:
    explicit DropDownList(QWidget *parent);
    void Clear() { clear(); }
    void AddItem(const QString &text);
    // An entry that stands for `number` (the caller's, 0 or more).
    void AddItem(const QString &text, int number);
    // The chosen entry's text; empty when none is chosen.
    QString Text() const;
    // The chosen entry's number; -1 when none is chosen or the entry has none.
    int ItemData() const;

    // The open list's view, built now if it was not yet.
    QAbstractItemView *list();
    // Whether the open list shows; false while it was never built.
    bool isListShown() const;
    // The colours of the open list and of the frame around it, given to it when it is built.
    void setListPalette(const QPalette &palette);
    void showPopup() override;

private:
    // Keeps the entries' selection, which assistive tools read and toggle, the same as the chosen
    // entry while the list is closed.
    void selectChosen();
    void chooseSelected();
    bool m_syncing = false;
    bool m_listBuilt = false;
    QPalette m_listPalette;
    bool m_hasListPalette = false;
};

// A timer with a millisecond interval whose ticks arrive as the Tick signal. A test fires a tick
// with tick() instead of waiting for it; a stopped timer does not tick.
class Timer : public QObject {
    Q_OBJECT
public:
    Timer(int intervalMs, QObject *parent);
    void setEnabled(bool on);
    bool isEnabled() const { return m_timer.isActive(); }
    int interval() const { return m_timer.interval(); }
    void tick()
    {
        if (m_timer.isActive())
            emit Tick();
    }

signals:
    void Tick();

private:
    QTimer m_timer;
};

// A menu entry. Its Click comes with the check mark as it was: the handler decides what the mark
// becomes (Qt would otherwise flip a checkable entry before any handler runs). The Click runs from
// the event loop once the choice is made, so whoever chose the entry (the menu, or an assistive
// tool waiting for its answer) is not held up while a window it opens is shown modally.
class MenuEntry : public QObject {
    Q_OBJECT
public:
    explicit MenuEntry(QAction *action);
    QAction *action() const { return m_action; }
    bool Checked() const;
    void setChecked(bool on);

signals:
    void Click();

private:
    QAction *m_action;
};

} // namespace rolla::ui
