/*
 * A base dialog that gives each form the same keyboard handling and placement. An application-wide
 * event filter, installed in the constructor, sees key presses before their targets. Those meant
 * for this form or a widget inside it go to handleKey(), which consumes Escape, Enter, Down, Up
 * and F7 and lets the rest through. One F7 opener is shared by all forms; setVisible() fixes the
 * size at the first show and showEvent() centres the window.
 */
#include "common/widgets/TFrmFormPadrao.h"

#include "common/widgets/FocusChain.h"
#include "common/widgets/TFrmCalculadora.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>

namespace zx {

namespace {
// Shared by every form; empty until setCalculatorOpener() installs one.
TFrmFormPadrao::CalculatorOpener &calculator()
{
    static TFrmFormPadrao::CalculatorOpener opener;
    return opener;
}

// True when w or any ancestor is an item view, so cells and editors inside a grid keep their arrow
// and Enter keys.
bool isGridOrList(const QWidget *w)
{
    for (; w; w = w->parentWidget())
        if (qobject_cast<const QAbstractItemView *>(w))
            return true;
    return false;
}

// The nearest text editor up the chain decides: an editable one keeps its keys, a read-only one
// does not.
bool isMultiLineText(const QWidget *w)
{
    for (; w; w = w->parentWidget()) {
        if (auto *t = qobject_cast<const QTextEdit *>(w))
            return !t->isReadOnly();
        if (auto *p = qobject_cast<const QPlainTextEdit *>(w))
            return !p->isReadOnly();
    }
    return false;
}
} // namespace

TFrmFormPadrao::TFrmFormPadrao(QWidget *parent)
    : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
        | Qt::MSWindowsFixedSizeDialogHint);
    // Application-wide, so key presses reach this filter before the focused control.
    qApp->installEventFilter(this);
}

void TFrmFormPadrao::setCalculatorOpener(CalculatorOpener opener)
{
    calculator() = std::move(opener);
}

bool TFrmFormPadrao::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto *w = static_cast<QWidget *>(watched);
        // isAncestorOf() is false for widgets in another window, so the calculator and other child
        // windows keep their own keys.
        if ((w == this || isAncestorOf(w)) && handleKey(static_cast<QKeyEvent *>(event)))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool TFrmFormPadrao::handleKey(QKeyEvent *key)
{
    // The keypad flag is ignored so the keypad's Enter counts too; any real modifier lets the key
    // pass.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if (mods != Qt::NoModifier)
        return false;
    QWidget *focus = QApplication::focusWidget();
    switch (key->key()) {
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A focused button is pressed by Enter; a multi-line text takes its new line.
        if (qobject_cast<QPushButton *>(focus) || isMultiLineText(focus))
            return false;
        // An Enter not let through above is handled as Down.
        [[fallthrough]];
    case Qt::Key_Down:
        // Inside a grid or list neither Enter nor Down moves the focus; Down also stays inside a
        // multi-line text.
        if (isGridOrList(focus) || (key->key() == Qt::Key_Down && isMultiLineText(focus)))
            return false;
        moveFocus(this, true);
        return true;
    case Qt::Key_Up:
        if (isGridOrList(focus) || isMultiLineText(focus))
            return false;
        moveFocus(this, false);
        return true;
    case Qt::Key_F7:
        // An installed opener takes precedence over the built-in calculator.
        if (calculator())
            calculator()(this);
        else
            TFrmCalculadora::abre(this);
        return true;
    default:
        return false;
    }
}

void TFrmFormPadrao::setVisible(bool visible)
{
    // Runs only on the change from hidden to shown: a size set with resize() is kept, otherwise
    // the layout's size is taken, and the size is then fixed.
    if (visible && !isVisible()) {
        if (!testAttribute(Qt::WA_Resized))
            adjustSize();
        setFixedSize(size());
    }
    QDialog::setVisible(visible);
}

void TFrmFormPadrao::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centred on the main window (the owner, or the window that was active).
    QWidget *owner = parentWidget() ? parentWidget()->window() : QApplication::activeWindow();
    // A form with no parent may itself be the active window; the screen is used instead.
    if (owner == this)
        owner = nullptr;
    QRect area;
    if (owner && owner->isVisible())
        area = owner->frameGeometry();
    else if (QScreen *s = screen())
        area = s->availableGeometry();
    if (area.isValid())
        move(area.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
}

} // namespace zx
