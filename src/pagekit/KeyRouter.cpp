/*
 * Keeps a list of key actions, each with an owner widget, a scope, the chords it answers and a
 * handler. Each key press is offered to them in a fixed order until one handler returns true.
 * attach installs the router as an application-wide event filter. eventFilter hands a press to
 * route only at the focus widget (or the window when nothing has focus) inside the attached
 * window.
 */
#include "pagekit/KeyRouter.h"

#include <QApplication>
#include <algorithm>

namespace zx {

bool KeyChord::matches(const QKeyEvent &e) const
{
    // Only Ctrl, Alt and Shift are compared, so a keypad or Meta flag on either side does not
    // affect the match.
    const Qt::KeyboardModifiers relevant = Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier;
    return e.key() == key && (e.modifiers() & relevant) == (modifiers & relevant);
}

KeyRouter::KeyRouter(QObject *parent) : QObject(parent) {}

void KeyRouter::add(QWidget *owner, Scope scope, const QList<KeyChord> &chords, Handler handler)
{
    m_actions.append({owner, scope, chords, std::move(handler)});
}

void KeyRouter::addFocus(QWidget *owner, const QList<KeyChord> &chords, Handler handler)
{
    add(owner, Scope::Focus, chords, std::move(handler));
}

void KeyRouter::addPage(QWidget *page, const QList<KeyChord> &chords, Handler handler)
{
    add(page, Scope::Active, chords, std::move(handler));
}

void KeyRouter::addFrame(const QList<KeyChord> &chords, Handler handler)
{
    // Frame actions have no owner. route tests their scope before the null-owner check, so they
    // are never dropped as gone.
    add(nullptr, Scope::Frame, chords, std::move(handler));
}

bool KeyRouter::matches(const Action &a, const QKeyEvent &e)
{
    return std::any_of(a.chords.begin(), a.chords.end(), [&e](const KeyChord &c) { return c.matches(e); });
}

bool KeyRouter::route(QKeyEvent &event, QWidget *focus) const
{
    // Owners around the focus, innermost first: a control's own Enter comes before
    // its page's, and the page's before the frame's.
    auto depth = [focus](const QWidget *owner) {
        // Counts parent steps from the focus up to the owner: 0 when the owner has the focus, 1
        // for its parent, -1 when the owner is not an ancestor.
        int d = 0;
        for (const QWidget *w = focus; w; w = w->parentWidget(), ++d)
            if (w == owner)
                return d;
        return -1;
    };
    QList<std::pair<int, const Action *>> around;
    QList<const Action *> shown;
    QList<const Action *> frame;
    for (const Action &a : m_actions) {
        if (!matches(a, event))
            continue;
        if (a.scope == Scope::Frame) {
            frame << &a;
            continue;
        }
        if (!a.owner)
            continue; // its page or control is gone
        // Any owner containing the focus is ranked by depth whatever its scope. Otherwise a Focus
        // action is dropped, and an Active one counts only while its page is visible.
        const int d = focus ? depth(a.owner) : -1;
        if (d >= 0)
            around.append({d, &a});
        else if (a.scope == Scope::Active && a.owner->isVisible())
            shown << &a;
    }
    // stable_sort keeps registration order among actions at the same depth, so the one added first
    // is asked first.
    std::stable_sort(around.begin(), around.end(),
                     [](const auto &x, const auto &y) { return x.first < y.first; });
    for (const auto &[d, a] : around)
        if (a->handler(event))
            return true;
    for (const Action *a : shown)
        if (a->handler(event))
            return true;
    for (const Action *a : frame)
        if (a->handler(event))
            return true;
    return false;
}

void KeyRouter::attach(QWidget *window)
{
    m_window = window;
    // The filter sees events for every object in the application, which is why eventFilter narrows
    // them to one widget and one window.
    qApp->installEventFilter(this);
}

bool KeyRouter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() && m_window) {
        auto *w = static_cast<QWidget *>(watched);
        // Once per key press: at the control that receives it, inside the window.
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : m_window.data();
        // The window check keeps presses in other top-level windows away from the router.
        if (w == target && w->window() == m_window && route(*static_cast<QKeyEvent *>(event), target))
            return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace zx
