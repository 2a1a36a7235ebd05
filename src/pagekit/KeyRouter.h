#pragma once
// Routed keys: every key action belongs to a page or a widget (or to the frame) and
// says whether it handled the key. The control with the focus and the pages around it
// are asked first, then the other active pages, then the frame's own table, so two
// pages can claim the same key and each gets it only while it is in use.
#include <QKeyEvent>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

namespace zx {

// One key with its Ctrl/Alt/Shift state (the keypad flag does not count).
struct KeyChord {
    int key = 0;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;

    bool matches(const QKeyEvent &e) const;
};

class KeyRouter : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<bool(QKeyEvent &)>;

    enum class Scope {
        Focus, // only while the owner (a control or a panel) has or contains the focus
        Active, // while the owner (a page) is shown
        Frame, // the frame's own table: asked last
    };

    explicit KeyRouter(QObject *parent = nullptr);

    // A control's key: asked while the control (or something inside it) has the focus.
    void addFocus(QWidget *owner, const QList<KeyChord> &chords, Handler handler);
    // A page's key: asked while the page is shown.
    void addPage(QWidget *page, const QList<KeyChord> &chords, Handler handler);
    // The frame's own keys.
    void addFrame(const QList<KeyChord> &chords, Handler handler);

    // Offers one key press to the actions, in routing order; true when one handled it.
    bool route(QKeyEvent &event, QWidget *focus) const;

    // Routes every key press delivered to a control inside `window` (once per press,
    // before the control sees it). The frame calls this for itself.
    void attach(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Action {
        QPointer<QWidget> owner;
        Scope scope;
        QList<KeyChord> chords;
        Handler handler;
    };
    void add(QWidget *owner, Scope scope, const QList<KeyChord> &chords, Handler handler);
    static bool matches(const Action &a, const QKeyEvent &e);

    QList<Action> m_actions;
    QPointer<QWidget> m_window;
};

} // namespace zx
