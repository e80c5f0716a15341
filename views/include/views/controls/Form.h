// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A secondary window of the game: a dialog with a twip-sized client area, shown modally and hidden
// again, so its controls keep their contents until its own close box unloads it.

#include <QDialog>
#include <QPointer>
#include <functional>

class QPushButton;

namespace rolla::ui {

class Form : public QDialog {
    Q_OBJECT
public:
    enum class Frame {
        Sizable,      // resizable, system menu and close box, no minimise or maximise box
        FixedDialog,  // thin fixed frame with system menu and close box
        NoControlBox, // thin fixed frame, title only: no system menu, no close box
    };

    Form(QWidget *parent, Frame frame, const QString &title, int clientWidthTwips, int clientHeightTwips);

    // Shows the window modally until it is hidden or closed. True when it ended with accepted().
    bool showModal();
    // Ends a modal showing as accepted: hides the window with an accepted result.
    void hideAccepted();

    // Centres the outer window on the screen: left = (screen width - window width) / 2, likewise top.
    void centreOnScreen();

    // True once the close box has unloaded the window; it is deleted after its showing ends and the
    // next use creates it afresh.
    bool isUnloaded() const { return m_unloaded; }

    // The button Esc clicks; without one, Esc does nothing.
    void setCancelButton(QPushButton *button);

protected:
    // Runs when the close box closes a window that has one, before it is unloaded.
    virtual void Form_Unload() {}
    // Runs when the platform closes a window that offers no close box: it just hides by default.
    virtual void closedWithoutCloseBox() { hide(); }

    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void reject() override;

private:
    Frame m_frame;
    bool m_unloaded = false;
    QPointer<QPushButton> m_cancelButton;
};

// Holds a window that is created at its first use and again after its close box unloaded it. The
// slot owns what it made: an unloaded window is deleted when the next use replaces it, and the one
// still loaded when the slot goes.
template <class T>
class FormSlot {
public:
    explicit FormSlot(std::function<T *()> make) : m_make(std::move(make)) {}
    ~FormSlot() { delete m_form.data(); }
    FormSlot(const FormSlot &) = delete;
    FormSlot &operator=(const FormSlot &) = delete;

    T &get()
    {
        if (m_form && m_form->isUnloaded())
            delete m_form.data();
        if (!m_form)
            m_form = m_make();
        return *m_form;
    }
    // The window if it is loaded, else null.
    T *loaded() const { return m_form && !m_form->isUnloaded() ? m_form.data() : nullptr; }

private:
    std::function<T *()> m_make;
    QPointer<T> m_form;
};

} // namespace rolla::ui
