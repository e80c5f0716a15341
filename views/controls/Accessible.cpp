// SPDX-FileCopyrightText: 2026 zorbix
// SPDX-License-Identifier: GPL-3.0-or-later

#include "views/controls/Accessible.h"

#include "views/controls/Controls.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>

namespace rolla::ui {

namespace {

// A held die is a checked check box; Toggle clicks it, as Space does.
class DieAccessible final : public QAccessibleWidget {
public:
    explicit DieAccessible(DieBox *die) : QAccessibleWidget(die, QAccessible::CheckBox) {}

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        // Read from the die at each query, so no copy of the held state can go stale.
        s.checked = die()->isHeld();
        return s;
    }
    QStringList actionNames() const override
    {
        QStringList names;
        // Toggle is listed only while the die can be used, and doAction relies on this same list
        // as its guard.
        if (die()->isEnabled() && die()->isVisible())
            names << toggleAction();
        return names + QAccessibleWidget::actionNames();
    }
    void doAction(const QString &name) override
    {
        // A caller may ask by name without reading the list first, or after the die was hidden or
        // disabled, so the list is rebuilt and checked here. The held state is not set directly:
        // the Click signal leaves that to whoever is connected to it.
        if (name == toggleAction() && actionNames().contains(name))
            emit die()->Click();
        else
            QAccessibleWidget::doAction(name);
    }

private:
    DieBox *die() const { return static_cast<DieBox *>(widget()); }
};

// A picture that answers clicks is a push button; any other is a plain graphic.
class ImageAccessible final : public QAccessibleWidget {
public:
    explicit ImageAccessible(Image *image) : QAccessibleWidget(image) {}

    QAccessible::Role role() const override
    {
        // Worked out at each query, because an image can be made pressable after it was
        // constructed, as WakDiceView does with its dice.
        return image()->isPressable() ? QAccessible::Button : QAccessible::Graphic;
    }
    QStringList actionNames() const override
    {
        QStringList names;
        // All three conditions must hold. A die in WakDiceView is pressable from the start but
        // hidden, so it offers no Press until it is shown.
        if (image()->isPressable() && image()->isEnabled() && image()->isVisible())
            names << pressAction();
        return names + QAccessibleWidget::actionNames();
    }
    void doAction(const QString &name) override
    {
        if (name == pressAction() && actionNames().contains(name))
            image()->pressLater();
        else
            QAccessibleWidget::doAction(name);
    }

private:
    Image *image() const { return static_cast<Image *>(widget()); }
};

// The message board as the window's status bar, named by what it shows.
class StatusBoardAccessible final : public QAccessibleWidget {
public:
    explicit StatusBoardAccessible(StatusBoard *board) : QAccessibleWidget(board, QAccessible::StatusBar) {}

    QString text(QAccessible::Text t) const override
    {
        // An accessible name set on the board wins. Without one, the text is read at the time of
        // the query, so the name follows the message shown.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<Label *>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

// A drop-down list or combo box. Qt names it on Linux by the entry it shows, which is its value;
// here its name is its own accessible name, else the text of the label it is the buddy of.
class ComboAccessible final : public QAccessibleWidget {
public:
    explicit ComboAccessible(QComboBox *box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name: return name();
        // An editable box reports what stands in its field, which need not match an entry of the
        // list.
        case QAccessible::Value: return box()->isEditable() ? box()->lineEdit()->text() : box()->currentText();
        default: return QAccessibleWidget::text(t);
        }
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        // Computed the same way as in doAction, so the reported state and the effect of the action
        // agree.
        s.expanded = listShown();
        s.editable = box()->isEditable();
        return s;
    }
    // The entries (the list the box opens), then the text field of an editable box.
    int childCount() const override { return box()->isEditable() ? 2 : 1; }
    QAccessibleInterface *child(int index) const override
    {
        // The numbering here (0 for the entries, 1 for the field) must stay in step with
        // childCount and indexOfChild, since callers go from one to the other.
        if (index == 0)
            return QAccessible::queryAccessibleInterface(entries());
        if (index == 1 && box()->isEditable())
            return QAccessible::queryAccessibleInterface(box()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child)
            return -1;
        // Children are compared by the object behind them, not by interface pointer, so any
        // interface for the same widget is recognised.
        if (child->object() == entries())
            return 0;
        if (box()->isEditable() && child->object() == box()->lineEdit())
            return 1;
        return -1;
    }
    QAccessibleInterface *focusChild() const override
    {
        // Only the text field counts as a focused child; focus anywhere else, an open list
        // included, gives null.
        if (box()->isEditable() && box()->lineEdit()->hasFocus())
            return child(1);
        return nullptr;
    }
    QStringList actionNames() const override
    {
        QStringList names;
        if (box()->isEnabled())
            names << showMenuAction() << pressAction();
        return names + QAccessibleWidget::actionNames();
    }
    void doAction(const QString &name) override
    {
        // Both action names do the same thing. On a disabled box they too go to the base class, so
        // the list can't be opened this way.
        if (!box()->isEnabled() || (name != showMenuAction() && name != pressAction())) {
            QAccessibleWidget::doAction(name);
            return;
        }
        // The action toggles: a second call closes the list that the first one opened.
        if (listShown())
            box()->hidePopup();
        else
            box()->showPopup();
    }

private:
    QComboBox *box() const { return static_cast<QComboBox *>(widget()); }
    // The entries' list; a drop-down list builds its own at this first question.
    QAbstractItemView *entries() const
    {
        if (auto *list = qobject_cast<DropDownList *>(box()))
            return list->list();
        return box()->view();
    }
    bool listShown() const
    {
        // A drop-down list is asked directly and not through entries(), which would build its list
        // merely to report a state.
        if (auto *list = qobject_cast<DropDownList *>(box()))
            return list->isListShown();
        return box()->view()->isVisible();
    }
    QString name() const
    {
        if (!widget()->accessibleName().isEmpty())
            return widget()->accessibleName();
        // Reached only when the box has no accessible name of its own. The first label that has an
        // interface gives its name; with no such label the name is empty.
        const auto labels = relations(QAccessible::Label);
        for (const auto &[label, relation] : labels)
            if (label)
                return label->text(QAccessible::Name);
        return QString();
    }
};

// A checkable menu entry: a menu item of its menu (the menu counts only those and separators among
// its children, so any other role would leave the entry without a place in it), checkable, and
// checked while it carries its mark.
class CheckableEntryAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // Both objects are held by QPointer, which turns null when its object is destroyed. This
    // interface can outlive either, so the methods that use them check first, and isValid turns
    // false.
    CheckableEntryAccessible(QAction *action, QMenu *menu) : m_action(action), m_menu(menu) {}

    bool isValid() const override { return m_action && m_menu; }
    QObject *object() const override { return m_action; }
    QWindow *window() const override { return m_menu ? m_menu->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_menu.data()); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    QString text(QAccessible::Text t) const override
    {
        if (!m_action)
            return QString();
        switch (t) {
        case QAccessible::Name: {
            QString caption = m_action->text();
            // Removes each "&" that is not followed by another one. "&Sound" becomes "Sound", and
            // in "A && B" only the second "&" goes, leaving "A & B", as the menu draws it.
            return caption.remove(QRegularExpression(QStringLiteral("&(?!&)")));
        }
        case QAccessible::Accelerator: return m_action->shortcut().toString(QKeySequence::NativeText);
        default: return QString();
        }
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        if (!m_menu || !m_action)
            return QRect();
        // The geometry is relative to the menu while a screen position is wanted, so the corner is
        // mapped and the size kept.
        const QRect inMenu = m_menu->actionGeometry(m_action);
        return QRect(m_menu->mapToGlobal(inMenu.topLeft()), inMenu.size());
    }
    QAccessible::Role role() const override { return QAccessible::MenuItem; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        // With the action or the menu gone, the state is returned with no flags set.
        if (!m_action || !m_menu)
            return s;
        s.invisible = !m_menu->isVisible() || !m_action->isVisible();
        s.disabled = !m_action->isEnabled();
        s.focusable = true;
        // A menu can keep an active action while closed, so it must also be visible for the entry
        // to count as focused.
        s.focused = m_menu->isVisible() && m_menu->activeAction() == m_action;
        s.hotTracked = s.focused;
        s.checkable = true;
        s.checked = m_action->isChecked();
        return s;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast to the second base class has to happen here: the result is a void pointer, so
        // the caller can't adjust it afterwards. Other interface types are answered with null.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }
    QStringList actionNames() const override
    {
        if (!m_action || !m_action->isEnabled())
            return {};
        // Two names for one effect: triggering a checkable action is also what flips its mark.
        return {toggleAction(), pressAction()};
    }
    void doAction(const QString &name) override
    {
        // The list is empty once the action is destroyed or disabled, so this test also keeps
        // trigger() from being called through a null pointer.
        if (actionNames().contains(name))
            m_action->trigger();
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QPointer<QAction> m_action;
    QPointer<QMenu> m_menu;
};

// An action can be attached to several objects, such as a toolbar and a menu; the first menu found
// is taken. Null means it is in no menu, and the factory then makes no entry for it.
QMenu *menuOf(QAction *action)
{
    const QList<QObject *> owners = action->associatedObjects();
    for (QObject *owner : owners)
        if (auto *menu = qobject_cast<QMenu *>(owner))
            return menu;
    return nullptr;
}

// Qt passes the class name from the object's meta-object and, when it gets null, goes on to other
// factories and then to the base classes. The names must therefore match exactly, namespace
// included: a renamed class would quietly fall back to Qt's standard interface.
QAccessibleInterface *factory(const QString &className, QObject *object)
{
    if (className == QLatin1String("rolla::ui::DieBox"))
        return new DieAccessible(static_cast<DieBox *>(object));
    if (className == QLatin1String("rolla::ui::Image"))
        return new ImageAccessible(static_cast<Image *>(object));
    if (className == QLatin1String("rolla::ui::Announcer"))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Notification);
    if (className == QLatin1String("rolla::ui::StatusBoard"))
        return new StatusBoardAccessible(static_cast<StatusBoard *>(object));
    if (className == QLatin1String("rolla::ui::DropDownList") || className == QLatin1String("rolla::ui::ComboBox"))
        return new ComboAccessible(static_cast<QComboBox *>(object));
    if (className == QLatin1String("QAction")) {
        auto *action = static_cast<QAction *>(object);
        // Plain entries, separators and actions outside a menu fall through to null and keep Qt's
        // own handling.
        if (action->isCheckable() && !action->isSeparator())
            if (QMenu *menu = menuOf(action))
                return new CheckableEntryAccessible(action, menu);
    }
    return nullptr;
}

} // namespace

void installAccessibleInterfaces()
{
    // A function-local static is initialised once, so repeated calls don't install the factory
    // again.
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
}

void notifyCheckedChanged(QAction *action)
{
    // With no assistive tool listening, no interface is created just to send an event.
    if (!QAccessible::isActive())
        return;
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(action);
    if (!face)
        return;
    QAccessible::State changed;
    // In a state change event a set flag means "this changed", not "this is now on", so it is true
    // for unchecking as well. The listener reads the new value from state(), so call this after
    // the action has changed.
    changed.checked = true;
    QAccessibleStateChangeEvent event(face, changed);
    QAccessible::updateAccessibility(&event);
}

void notifyRowAdded(QWidget *list, int row)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(list);
    if (!face)
        return;
    // The entry is looked up by its place in the list, so the row must be inserted before this
    // call. If no interface comes back, nothing is announced.
    QAccessibleInterface *entry = face->child(row);
    if (!entry)
        return;
    QAccessibleEvent created(entry, QAccessible::ObjectCreated);
    QAccessible::updateAccessibility(&created);
}

} // namespace rolla::ui
