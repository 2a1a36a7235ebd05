/*
 * Builds and drives the calculator window: a keypad panel holding the display, with an optional
 * tape below it, over a CalculadoraFita that holds all the arithmetic state. The event filter
 * catches each key press in the window and, like each button, turns it into a call on m_estado
 * followed by atualiza(), which redraws the display and the tape from that state. An invisible
 * line edit holds the keyboard focus so typing always reaches the filter. The one open window
 * lives in a shared QPointer that abre() reuses or replaces and closeEvent() clears, and the owner
 * form is watched so the field to transport into is known.
 */
#include "common/widgets/TFrmCalculadora.h"

#include "common/Messages.h"
#include "common/widgets/TEDTVLR.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextOption>
#include <QVBoxLayout>

namespace zx {

namespace {
// A QPointer turns null by itself when its window is deleted, so a calculator deleted on close is
// never handed back.
QPointer<TFrmCalculadora> &unica()
{
    static QPointer<TFrmCalculadora> calculadora;
    return calculadora;
}

bool operadorTecla(QChar c)
{
    return c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('*')
        || c == QLatin1Char('/');
}
} // namespace

TFrmCalculadora *TFrmCalculadora::abre(QWidget *form)
{
    // With no form, the active window is the owner; when that window is the calculator itself, the
    // check below matches and brings it forward instead of opening a second one.
    QWidget *dono = form ? form->window() : QApplication::activeWindow();
    TFrmCalculadora *atual = unica();
    if (atual && (atual->m_dono == dono || atual == dono)) {
        atual->show();
        atual->raise();
        atual->activateWindow();
        return atual;
    }
    // The old window is closed while unica() still holds it, so its closeEvent clears the pointer
    // before the new one is stored; WA_DeleteOnClose then deletes it.
    if (atual)
        atual->close();
    auto *nova = new TFrmCalculadora(dono);
    unica() = nova;
    nova->show();
    nova->activateWindow();
    return nova;
}

TFrmCalculadora *TFrmCalculadora::instancia()
{
    return unica();
}

TFrmCalculadora::TFrmCalculadora(QWidget *dono)
    : QDialog(dono)
    , m_dono(dono)
{
    setObjectName(QStringLiteral("FrmCalculadora"));
    setWindowTitle(QStringLiteral("Calculadora"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
        | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    // montaTeclas() must run here: it adds the keypad to this layout and creates m_display, which
    // the focus proxy below needs.
    montaTeclas();

    m_fita = new QPlainTextEdit(this);
    m_fita->setObjectName(QStringLiteral("edtFita"));
    m_fita->setReadOnly(true);
    m_fita->setToolTip(QStringLiteral("Fita de impressão"));
    QFont courier(QStringLiteral("Courier"));
    courier.setStyleHint(QFont::TypeWriter);
    courier.setPixelSize(13);
    courier.setBold(true);
    m_fita->setFont(courier);
    QTextOption direita = m_fita->document()->defaultTextOption();
    direita.setAlignment(Qt::AlignRight);
    m_fita->document()->setDefaultTextOption(direita);
    // The tape is as tall as the keypad, so showing it doubles the window (see BtnFitaClick).
    m_fita->setFixedHeight(kAltura);
    m_fita->hide();
    v->addWidget(m_fita);

    // Takes the keyboard whenever the display would: the display only shows.
    m_foco = new QLineEdit(this);
    m_foco->setObjectName(QStringLiteral("EdtFoco"));
    // Zero size and lowered behind the keypad, so it is never seen yet can still hold the focus.
    m_foco->setGeometry(0, 0, 0, 0);
    m_foco->lower();
    m_display->setFocusProxy(m_foco);
    setFocusProxy(m_foco);
    setTabOrder(m_foco, m_fita);

    setFixedSize(kLargura, kAltura);
    // The window sees every key first.
    installEventFilter(this);
    // Installed after every child exists; widgets added later would not be filtered.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);

    // The owner is watched only for losing activation, which is when its focused field is
    // recorded.
    if (m_dono) {
        m_dono->installEventFilter(this);
        registraAlvo();
    }
    // Opens at the top-left corner of the usable area of the owner's screen, or of the primary
    // screen.
    if (QScreen *s = (m_dono ? m_dono->screen() : QGuiApplication::primaryScreen()))
        move(s->availableGeometry().topLeft());
}

QPushButton *TFrmCalculadora::botao(const char *name, const QString &caption, const QString &hint)
{
    // Created without a parent; the grid layout reparents it when it is added.
    auto *b = new QPushButton(caption);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    // Clicks leave the keyboard where it was; Alt+letter still presses.
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    // Ignored policies let the row and column stretches alone decide the button sizes.
    b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    return b;
}

void TFrmCalculadora::montaTeclas()
{
    auto *teclado = new QWidget(this);
    teclado->setObjectName(QStringLiteral("PnlTeclas"));
    teclado->setFixedSize(kLargura, kAltura);
    auto *g = new QGridLayout(teclado);
    g->setContentsMargins(4, 4, 4, 4);
    g->setSpacing(2);

    m_display = new TEDTVLR(teclado);
    m_display->setObjectName(QStringLiteral("EdtDisplay"));
    m_display->setReadOnly(true);
    m_display->setText(m_estado.visor());
    m_display->setFocusPolicy(Qt::NoFocus);
    m_display->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_fonteVisor = m_display->font();
    m_fonteVisor.setPointSize(m_fonteVisor.pointSize() + 3);
    m_fonteVisor.setBold(true);
    m_display->setFont(m_fonteVisor);
    g->addWidget(m_display, 0, 0, 1, 4);

    m_back = botao("BtnBack", QStringLiteral("Backspace"), QStringLiteral("Voltar uma posição"));
    connect(m_back, &QPushButton::clicked, this, &TFrmCalculadora::BtnBackClick);
    auto *ce = botao("btnHClear", QStringLiteral("CE"),
        QStringLiteral("Limpa o buffer de variável da calculadora"));
    connect(ce, &QPushButton::clicked, this, &TFrmCalculadora::btnHClearClick);
    m_limpa = botao("btnLClear", QStringLiteral("C"),
        QStringLiteral("Limpa somente os displays da calculadora"));
    connect(m_limpa, &QPushButton::clicked, this, &TFrmCalculadora::btnLClearClick);
    g->addWidget(m_back, 1, 0, 1, 2);
    g->addWidget(ce, 1, 2);
    g->addWidget(m_limpa, 1, 3);

    // Digits and the comma go the way typed keys go.
    struct Tecla {
        const char *name;
        char c;
        int row, col;
    };
    const Tecla teclas[] = {
        { "btnSete", '7', 2, 0 },
        { "btnOito", '8', 2, 1 },
        { "btnNove", '9', 2, 2 },
        { "btnQuatro", '4', 3, 0 },
        { "btnCinco", '5', 3, 1 },
        { "btnSeis", '6', 3, 2 },
        { "btnUm", '1', 4, 0 },
        { "btnDois", '2', 4, 1 },
        { "btnTres", '3', 4, 2 },
        { "btnZero", '0', 5, 0 },
        { "btnVirgula", ',', 5, 1 },
    };
    for (const Tecla &t : teclas) {
        QPushButton *b = botao(t.name, QString(QLatin1Char(t.c)));
        const QChar c = QLatin1Char(t.c);
        // Focusing the display passes the focus through its proxy to m_foco before the digit is
        // handled.
        connect(b, &QPushButton::clicked, this, [this, c] {
            m_display->setFocus();
            caractere(c);
        });
        g->addWidget(b, t.row, t.col);
    }

    const Tecla operadores[] = {
        { "btnDivizao", '/', 2, 3 },
        { "btnMultiplicacao", '*', 3, 3 },
        { "btnSubtacao", '-', 4, 3 },
        { "btnSoma", '+', 5, 3 },
    };
    for (const Tecla &t : operadores) {
        QPushButton *b = botao(t.name, QString(QLatin1Char(t.c)));
        const QChar op = QLatin1Char(t.c);
        connect(b, &QPushButton::clicked, this, [this, op] { operador(op); });
        g->addWidget(b, t.row, t.col);
    }

    m_perc = botao("BtnPerc", QStringLiteral("%"));
    connect(m_perc, &QPushButton::clicked, this, &TFrmCalculadora::BtnPercClick);
    g->addWidget(m_perc, 5, 2);

    m_igual = botao("btnIgual", QStringLiteral("= ENTER"));
    connect(m_igual, &QPushButton::clicked, this, &TFrmCalculadora::btnIgualClick);
    m_botaoFita = botao("BtnFita", QStringLiteral("&Fita"),
        QStringLiteral("Mostrar/Esconder a fita de valores digitados"));
    connect(m_botaoFita, &QPushButton::clicked, this, &TFrmCalculadora::BtnFitaClick);
    m_transp = botao("BtnTransp", QStringLiteral("&Transportar"),
        QStringLiteral("Transportar o total para o campo que estava em foco ao chamar a "
                       "calculadora"));
    connect(m_transp, &QPushButton::clicked, this, &TFrmCalculadora::BtnTranspClick);
    g->addWidget(m_igual, 6, 0, 1, 2);
    g->addWidget(m_botaoFita, 6, 2, 1, 2);
    g->addWidget(m_transp, 7, 0, 1, 4);

    // Rows 0 to 7 and the four columns get equal stretch, so the fixed-size keypad is divided
    // evenly.
    for (int r = 0; r < g->rowCount(); ++r)
        g->setRowStretch(r, 1);
    for (int c = 0; c < g->columnCount(); ++c)
        g->setColumnStretch(c, 1);
    static_cast<QVBoxLayout *>(layout())->addWidget(teclado);
}

// ---- keys

bool TFrmCalculadora::eventFilter(QObject *watched, QEvent *event)
{
    // Returning false lets the owner handle all of its own events.
    if (watched == m_dono) {
        // The owner loses the focus (to this window or any other): remember where it was.
        if (event->type() == QEvent::WindowDeactivate)
            registraAlvo();
        return false;
    }
    // Only key presses on widgets of this window are taken; tecla() decides whether they are
    // consumed.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->window() == this)
        return tecla(static_cast<QKeyEvent *>(event));
    return QDialog::eventFilter(watched, event);
}

bool TFrmCalculadora::tecla(QKeyEvent *key)
{
    // Alt+letter presses a button by its underlined letter; Ctrl+C copies from the tape.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // On the tape, Enter takes the keyboard back to m_foco instead of computing.
        if (m_fita->hasFocus())
            m_foco->setFocus();
        else
            m_igual->click();
        return true;
    case Qt::Key_Backspace:
        m_back->click();
        return true;
    case Qt::Key_Escape:
        // Escape hides an open tape first; only a second Escape closes the window.
        if (m_fitaVisivel)
            BtnFitaClick();
        else
            close();
        return true;
    default:
        break;
    }
    const QString texto = key->text();
    if (texto.isEmpty() || !texto.at(0).isPrint())
        return false; // arrows, Tab, page keys: the tape scrolls, the focus moves
    const QChar c = texto.at(0);
    // Typed operators call teclaOperador(), while the operator buttons call operador().
    if (operadorTecla(c)) {
        m_estado.teclaOperador(c);
        atualiza();
    } else if (c == QLatin1Char('%')) {
        m_perc->click();
    } else if (c.toUpper() == QLatin1Char('C')) {
        m_limpa->click();
    } else if (c.toUpper() == QLatin1Char('F')) {
        m_botaoFita->click();
    } else if (c.toUpper() == QLatin1Char('T')) {
        m_transp->click();
    } else {
        caractere(c);
    }
    return true;
}

void TFrmCalculadora::caractere(QChar c)
{
    // The window is redrawn only when digita() accepts the character.
    if (m_estado.digita(c))
        atualiza();
}

void TFrmCalculadora::operador(QChar op)
{
    m_estado.operador(op);
    atualiza();
}

// ---- buttons

void TFrmCalculadora::btnIgualClick()
{
    m_estado.igual();
    atualiza();
}

void TFrmCalculadora::BtnPercClick()
{
    m_estado.percentual();
    atualiza();
}

void TFrmCalculadora::btnHClearClick()
{
    m_estado.limpaEntrada();
    atualiza();
}

void TFrmCalculadora::btnLClearClick()
{
    m_estado.limpa();
    atualiza();
}

void TFrmCalculadora::BtnBackClick()
{
    m_estado.volta();
    atualiza();
}

void TFrmCalculadora::BtnFitaClick()
{
    m_fitaVisivel = !m_fitaVisivel;
    // m_alturaNormal is the height at the first show, with the tape hidden; before any show,
    // kAltura is used.
    const int normal = m_alturaNormal > 0 ? m_alturaNormal : kAltura;
    m_fita->setVisible(m_fitaVisivel);
    setFixedSize(kLargura, m_fitaVisivel ? 2 * normal : normal);
    // A hidden tape must not keep the focus, so it goes back to m_foco.
    if (!m_fitaVisivel && m_fita->hasFocus())
        m_foco->setFocus();
}

void TFrmCalculadora::BtnTranspClick()
{
    const std::optional<Money> valor = m_estado.valorVisor();
    // An unreadable or zero display transports nothing and shows no message.
    if (!valor || valor->isZero())
        return;
    // The owner's focus may have moved since it last lost activation, so the target is read again.
    registraAlvo();
    auto *campo = qobject_cast<QLineEdit *>(m_alvo.data());
    // Only a QLineEdit that is editable and enabled receives the value; anything else gets a
    // warning.
    if (!campo || campo->isReadOnly() || !campo->isEnabled()) {
        MsgAtencao(QStringLiteral("O Campo que está em foco não poderá receber o Valor!!!"));
        return;
    }
    // As the program writes amounts: two decimals, thousands points (1.234,56).
    campo->setText(valor->format(2, true));
    // The owner's window is activated and the field focused before the question, so the value is
    // seen where it went.
    campo->window()->activateWindow();
    campo->setFocus(Qt::OtherFocusReason);
    if (Platform::dialogs().yesNo(
            QStringLiteral("Confirmação"), QStringLiteral("Deseja fechar a calculadora?")))
        close();
}

// ---- window

void TFrmCalculadora::atualiza()
{
    // A long number gets a smaller type rather than losing its first digits.
    const QString visor = m_estado.visor();
    // Text wider than the display less 8 pixels shrinks the type one point at a time, down to no
    // less than 7 points.
    const int largura = m_display->contentsRect().width() - 8;
    QFont f = m_fonteVisor;
    while (f.pointSize() > 7 && QFontMetrics(f).horizontalAdvance(visor) > largura)
        f.setPointSize(f.pointSize() - 1);
    m_display->setFont(f);
    m_display->setText(visor);
    m_display->end(false);
    const QStringList &linhas = m_estado.fita();
    // The lines are compared first, so the tape is rewritten only when they change.
    if (linhas != m_linhasNaFita) {
        // A change of mind rewrites the last line, so the whole tape is written again.
        m_linhasNaFita = linhas;
        // The right alignment is read before setPlainText and set again after it, so the new text
        // stays right-aligned.
        const QTextOption direita = m_fita->document()->defaultTextOption();
        m_fita->setPlainText(linhas.join(QLatin1Char('\n')));
        m_fita->document()->setDefaultTextOption(direita);
        // Scrolled to the end so the newest line is visible.
        m_fita->verticalScrollBar()->setValue(m_fita->verticalScrollBar()->maximum());
    }
}

void TFrmCalculadora::registraAlvo()
{
    if (!m_dono)
        return;
    QWidget *f = m_dono->focusWidget();
    // Only a widget in the owner's own window becomes the target; with no focus widget, or one in
    // another window such as this calculator, the previous target stays.
    if (f && f != m_alvo && f->window() == m_dono)
        m_alvo = f;
}

void TFrmCalculadora::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Recorded once, on the first show, while the tape is still hidden.
    if (m_alturaNormal == 0)
        m_alturaNormal = height();
    m_foco->setFocus();
}

void TFrmCalculadora::closeEvent(QCloseEvent *event)
{
    // The shared pointer is cleared only while it still holds this window.
    if (unica() == this)
        unica() = nullptr;
    // Stops watching the owner, which may outlive this window.
    if (m_dono)
        m_dono->removeEventFilter(this);
    QDialog::closeEvent(event);
}

} // namespace zx
