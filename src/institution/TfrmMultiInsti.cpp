/*
 * Edits the rows of a TabelaMultiInsti taken from the TDM through a grid, four navigator buttons,
 * three fields and a two-item type group. The table holds the state. A row change in the grid
 * moves the table's cursor, field edits go to altera, and the buttons call insere, exclui, grava
 * and cancela. After each of these, mostraLinhas or mostraRegistro redraws from the table. The
 * m_carregando flag marks those redraws so the signals they fire are not taken as user changes.
 * The table is opened on a show while it is closed, and closed again in done.
 */
#include "institution/TfrmMultiInsti.h"

#include "common/Messages.h"
#include "localstore/TDM.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zx {

namespace {

// Builds one 36-pixel navigator button whose text is a symbol and whose tooltip gives its meaning;
// auto-default stays off so Enter does not press it.
QPushButton *botaoNavegador(const char *nome, const QString &simbolo, const QString &dica)
{
    auto *b = new QPushButton(simbolo);
    b->setObjectName(QLatin1String(nome));
    b->setToolTip(dica);
    b->setAutoDefault(false);
    b->setFixedWidth(36);
    return b;
}

// The radio items and the types they store.
const QStringList kTipos{QStringLiteral("2"), QStringLiteral("3")};

} // namespace

TfrmMultiInsti::TfrmMultiInsti(TDM &dm, QWidget *parent)
    : QDialog(parent), m_tabela(dm.CDSMultiInsti)
{
    setObjectName(QStringLiteral("frmMultiInsti"));
    setWindowTitle(QStringLiteral("Manutenção de Instituições"));

    m_grade = new QTableWidget(0, 3);
    m_grade->setObjectName(QStringLiteral("ListaInsti"));
    m_grade->setHorizontalHeaderLabels(
        {QStringLiteral("CNPJ"), QStringLiteral("Identificação local"), QStringLiteral("Descrição da Empresa")});
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grade->verticalHeader()->hide();
    m_grade->horizontalHeader()->setStretchLastSection(true);
    m_grade->setColumnWidth(0, 130);
    m_grade->setColumnWidth(1, 200);
    // Only the new row is used. Changes during a redraw, a row below zero and a move onto the
    // table's current row are ignored, so the table moves only when the user picks another row.
    connect(m_grade, &QTableWidget::currentCellChanged, this, [this](int linha) {
        if (m_carregando || linha < 0 || linha == m_tabela.atual())
            return;
        // On a failed move the table's error is shown and the grid is not redrawn.
        if (!m_tabela.vaiPara(linha)) {
            falhou();
            return;
        }
        mostraLinhas();
    });

    m_btnInsere = botaoNavegador("nbInsert", QStringLiteral("+"), QStringLiteral("Nova Instituição"));
    m_btnExclui = botaoNavegador("nbDelete", QStringLiteral("−"), QStringLiteral("Excluir Instituição atual"));
    m_btnGrava = botaoNavegador("nbPost", QStringLiteral("✓"), QStringLiteral("Salvar Alterações"));
    m_btnCancela = botaoNavegador("nbCancel", QStringLiteral("✗"), QStringLiteral("Cancelar Alterações"));
    connect(m_btnInsere, &QPushButton::clicked, this, &TfrmMultiInsti::novo);
    connect(m_btnExclui, &QPushButton::clicked, this, &TfrmMultiInsti::exclui);
    connect(m_btnGrava, &QPushButton::clicked, this, &TfrmMultiInsti::grava);
    connect(m_btnCancela, &QPushButton::clicked, this, &TfrmMultiInsti::cancela);
    auto *navegador = new QWidget;
    navegador->setObjectName(QStringLiteral("DBNavigator1"));
    auto *nav = new QHBoxLayout(navegador);
    nav->setContentsMargins(0, 0, 0, 0);
    nav->setSpacing(0);
    for (QPushButton *b : {m_btnInsere, m_btnExclui, m_btnGrava, m_btnCancela})
        nav->addWidget(b);
    nav->addStretch(1);

    m_edtCnpj = new QLineEdit;
    m_edtCnpj->setObjectName(QStringLiteral("DBEdit1"));
    // Fourteen characters fit a CNPJ written as digits only, and eventFilter enforces the digits
    // while typing.
    m_edtCnpj->setMaxLength(14);
    m_edtCnpj->installEventFilter(this);
    m_edtApelido = new QLineEdit;
    m_edtApelido->setObjectName(QStringLiteral("DBEdit2"));
    m_edtApelido->setMaxLength(60);
    m_edtNome = new QLineEdit;
    m_edtNome->setObjectName(QStringLiteral("DBEdit3"));
    m_edtNome->setMaxLength(60);
    for (QLineEdit *e : {m_edtCnpj, m_edtApelido, m_edtNome})
        connect(e, &QLineEdit::textEdited, this, &TfrmMultiInsti::campoAlterado);

    auto *grupo = new QGroupBox(QStringLiteral("Tipo de Instituição:"));
    grupo->setObjectName(QStringLiteral("DBRadioGroup1"));
    auto *gl = new QHBoxLayout(grupo);
    m_tipo = new QButtonGroup(grupo);
    const QStringList itens{QStringLiteral("Consignação"), QStringLiteral("Alimentação")};
    for (int i = 0; i < itens.size(); ++i) {
        auto *r = new QRadioButton(itens[i]);
        r->setObjectName(QStringLiteral("DBRadioGroup1_%1").arg(i));
        m_tipo->addButton(r, i);
        gl->addWidget(r);
    }
    // idClicked likewise fires only on a click, not on the setChecked calls in mostraRegistro.
    connect(m_tipo, &QButtonGroup::idClicked, this, &TfrmMultiInsti::campoAlterado);

    auto *campos = new QVBoxLayout;
    const auto rotulo = [](const QString &t, QWidget *buddy) {
        auto *l = new QLabel(t);
        l->setBuddy(buddy);
        return l;
    };
    campos->addWidget(rotulo(QStringLiteral("CNPJ:"), m_edtCnpj));
    campos->addWidget(m_edtCnpj);
    campos->addWidget(rotulo(QStringLiteral("Identificação local (Texto livre):"), m_edtApelido));
    campos->addWidget(m_edtApelido);
    campos->addWidget(rotulo(QStringLiteral("Descrição da Empresa (conforme cadastro no servidor ZENTrix):"),
                             m_edtNome));
    campos->addWidget(m_edtNome);
    campos->addWidget(grupo);

    auto *v = new QVBoxLayout(this);
    v->addWidget(m_grade, 1);
    v->addWidget(navegador);
    v->addLayout(campos);
    resize(620, 480);
    // This runs before the table is opened, so with the table closed the four navigator buttons
    // start disabled.
    estadoBotoes();
}

TfrmMultiInsti::~TfrmMultiInsti() = default;

int TfrmMultiInsti::abre(TDM &dm, QWidget *parent)
{
    // The form lives on the stack for the modal run only; done closes its table when the dialog
    // finishes.
    TfrmMultiInsti form(dm, parent);
    return Platform::dialogs().runModal(form);
}

void TfrmMultiInsti::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only a closed table is opened, so showing the form again does not reopen it; the grid is
    // drawn even when opening fails.
    if (m_tabela.estado() == TabelaMultiInsti::Estado::Fechada) {
        if (!m_tabela.abre())
            falhou();
        mostraLinhas();
    }
}

void TfrmMultiInsti::done(int r)
{
    // Both accept and reject end here, so the table is closed before the result is set.
    m_tabela.fecha();
    QDialog::done(r);
}

void TfrmMultiInsti::falhou()
{
    MsgErro(m_tabela.erro());
}

void TfrmMultiInsti::mostraLinhas()
{
    // setRowCount and setCurrentCell fire currentCellChanged; the flag stops the grid handler from
    // moving the table during the redraw.
    m_carregando = true;
    const auto &linhas = m_tabela.linhas();
    m_grade->setRowCount(linhas.size());
    for (int i = 0; i < linhas.size(); ++i) {
        const EmpresaLocal &l = linhas[i];
        const QStringList textos{l.cnpj, l.apelido, l.nome};
        for (int c = 0; c < textos.size(); ++c)
            m_grade->setItem(i, c, new QTableWidgetItem(textos[c]));
    }
    if (m_tabela.atual() >= 0)
        m_grade->setCurrentCell(m_tabela.atual(), m_grade->currentColumn() < 0 ? 0 : m_grade->currentColumn());
    m_carregando = false;
    mostraRegistro();
}

void TfrmMultiInsti::mostraRegistro()
{
    m_carregando = true;
    const EmpresaLocal r = m_tabela.registroAtual();
    m_edtCnpj->setText(r.cnpj);
    m_edtApelido->setText(r.apelido);
    m_edtNome->setText(r.nome);
    // A type the group does not offer ("4") shows no item.
    const int item = kTipos.indexOf(r.tipo);
    // An exclusive group will not uncheck its checked button, so exclusivity is turned off while
    // every item is cleared and turned back on before the matching one is checked.
    m_tipo->setExclusive(false);
    for (QAbstractButton *b : m_tipo->buttons())
        b->setChecked(false);
    m_tipo->setExclusive(true);
    if (item >= 0)
        m_tipo->button(item)->setChecked(true);
    m_carregando = false;
    estadoBotoes();
}

void TfrmMultiInsti::campoAlterado()
{
    if (m_carregando)
        return;
    // The whole current record is rebuilt from the three fields each time, so altera always
    // receives every field; when no item is checked, the type keeps the value read from the table.
    EmpresaLocal r = m_tabela.registroAtual();
    r.cnpj = m_edtCnpj->text();
    r.apelido = m_edtApelido->text();
    r.nome = m_edtNome->text();
    if (m_tipo->checkedId() >= 0)
        r.tipo = kTipos.value(m_tipo->checkedId());
    m_tabela.altera(r);
    estadoBotoes();
}

void TfrmMultiInsti::estadoBotoes()
{
    const auto e = m_tabela.estado();
    // Only the edit and insert states count as pending changes. Save and cancel are enabled only
    // then, and a new row can be started only when nothing is pending.
    const bool editando = e == TabelaMultiInsti::Estado::Edicao || e == TabelaMultiInsti::Estado::Insercao;
    const bool aberta = e != TabelaMultiInsti::Estado::Fechada;
    m_btnInsere->setEnabled(aberta && !editando);
    // Delete acts on a pending row, or on any current row of an open table.
    m_btnExclui->setEnabled(aberta && (editando || m_tabela.atual() >= 0));
    m_btnGrava->setEnabled(editando);
    m_btnCancela->setEnabled(editando);
    const bool temRegistro = editando || m_tabela.atual() >= 0;
    for (QWidget *w : {static_cast<QWidget *>(m_edtCnpj), static_cast<QWidget *>(m_edtApelido),
                       static_cast<QWidget *>(m_edtNome)})
        w->setEnabled(temRegistro);
    for (QAbstractButton *b : m_tipo->buttons())
        b->setEnabled(temRegistro);
}

void TfrmMultiInsti::novo()
{
    // After insere, the fields show the table's new current record and the CNPJ field takes focus.
    m_tabela.insere();
    mostraRegistro();
    m_edtCnpj->setFocus();
}

void TfrmMultiInsti::exclui()
{
    // No is the default answer, so Enter alone does not delete.
    if (!Platform::dialogs().yesNo(kCaption, QStringLiteral("Excluir registro?"), MsgButton::No))
        return;
    if (!m_tabela.exclui())
        falhou();
    // The grid is redrawn from the table even after a failure, so it shows what the table holds.
    mostraLinhas();
}

void TfrmMultiInsti::grava()
{
    if (!m_tabela.grava())
        falhou();
    // As in exclui, the grid is redrawn whether or not the save succeeded.
    mostraLinhas();
}

void TfrmMultiInsti::cancela()
{
    m_tabela.cancela();
    // Cancel redraws only the fields; the grid rows stay as they were last drawn.
    mostraRegistro();
}

bool TfrmMultiInsti::eventFilter(QObject *watched, QEvent *event)
{
    // The CNPJ field takes digits and backspace only; anything else typed beeps.
    if (watched == m_edtCnpj && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        const QString t = k->text();
        // Keys with empty text, such as arrows, pass, and so does Backspace. A single ASCII digit
        // also passes; isDigit alone would let digits from other scripts through.
        if (!t.isEmpty() && k->key() != Qt::Key_Backspace && !(t.size() == 1 && t[0].isDigit()
                                                               && t[0] >= u'0' && t[0] <= u'9')) {
            // Non-printing characters, such as the text of Enter or Tab, are passed on; only
            // printable ones are swallowed with a beep.
            if (t[0].isPrint()) {
                QApplication::beep();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zx
