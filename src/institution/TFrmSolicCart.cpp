/*
 * A form where the employer lists employees who need cards and sends the list in one request.
 * Every press of "Inserir na listagem" cleans the name, dependent and CPF fields and hands the
 * five field texts to m_pedido (PedidoCartoes), which decides whether a row joins its list model.
 * That model is shown through ListaAlinhada. m_pedido is built with two callbacks, one reading the
 * institution's limit from the server and one fetching the highest matricula; when they run is up
 * to PedidoCartoes. FormShow runs once, on the first show, and inserts at once when a matricula
 * was already filled. Enviar confirms with the user and sends m_pedido's request text through
 * incCartoes.
 */
#include "institution/TFrmSolicCart.h"

#include "institution/CardMaintenanceCalls.h"

#include "common/Messages.h"
#include "common/core/TextHelpers.h"
#include "platform/Platform.h"
#include "service/Twc.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTreeView>
#include <QVBoxLayout>

namespace zx {

namespace {

// Builds a named line edit; with maiusculas, text typed by the user is uppercased as it is typed.
QLineEdit *campoTexto(const char *nome, bool maiusculas)
{
    auto *e = new QLineEdit;
    e->setObjectName(QLatin1String(nome));
    if (maiusculas)
        QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString &t) {
            // setText moves the cursor to the end, so the position is saved and restored; setText
            // does not emit textEdited, so the handler does not run again for its own change.
            const int pos = e->cursorPosition();
            e->setText(t.toUpper());
            e->setCursorPosition(pos);
        });
    return e;
}

// The limit column is right-aligned, as amounts are.
class ListaAlinhada : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Only the alignment of column 4 changes; every other role and column passes through
        // unchanged.
        if (role == Qt::TextAlignmentRole && index.column() == 4)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return QIdentityProxyModel::data(index, role);
    }
};

} // namespace

TFrmSolicCart::TFrmSolicCart(const QString &tipoInstituicao, const QString &cnpjInstituicao, Twc &wc,
                             QWidget *parent)
    : TFrmFormPadrao(parent), m_wc(wc), m_tipo(tipoInstituicao.trimmed()),
      m_pedido(
          tipoInstituicao, cnpjInstituicao,
          [this, cnpjInstituicao] {
              // Reads LIMIT_LIMIT of the institution whose CNPJ digits appear inside ENCRIP[...];
              // the text returned is what m_pedido receives.
              return m_wc.getVlrUnicoXML(
                  m_wc.getIDWeb(),
                  QStringLiteral("select LIMIT_LIMIT from kv_instituicao where CNPJ_INSTI = ENCRIP[")
                      + funcao::SoNumero(cnpjInstituicao) + QStringLiteral("]"));
          },
          [this] {
              // Fetches the highest matricula while showing the wait message.
              return chamadasCartao::getUltMatric(m_wc,
                                                  QStringLiteral("AGUARDE!!! Buscando a maior matrícula"));
          })
{
    setObjectName(QStringLiteral("FrmSolicCart"));
    setWindowTitle(QStringLiteral("ZENTrix - Solicitação de cartões"));

    m_lblEmpresa = new QLabel;
    m_lblEmpresa->setObjectName(QStringLiteral("LblEmpresa"));
    QFont negrito = m_lblEmpresa->font();
    negrito.setBold(true);
    m_lblEmpresa->setFont(negrito);

    m_edtMatricCad = campoTexto("edtMatricCad", false);
    // CPF, name and dependent are uppercased while typed; matricula and limit are not.
    m_edtCPFCad = campoTexto("edtCPFCad", true);
    m_edtNomUsCad = campoTexto("edtNomUsCad", true);
    m_edtDepCad = campoTexto("edtDepCad", true);
    m_edtLimitCad = campoTexto("edtLimitCad", false);
    m_edtLimitCad->setAlignment(Qt::AlignRight);
    // Accepts digits and points, then at most one comma followed by digits: "1.500,00" passes,
    // while "1,5,0" is refused.
    m_edtLimitCad->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9.]*(,[0-9]*)?")), m_edtLimitCad));
    // When editing ends, the three fields lose accents and surrounding spaces.
    for (QLineEdit *e : {m_edtNomUsCad, m_edtDepCad, m_edtCPFCad})
        connect(e, &QLineEdit::editingFinished, this, &TFrmSolicCart::edtNomUsCadExit);

    m_btnInsListagem = new QPushButton(QStringLiteral("&Inserir na listagem"));
    m_btnInsListagem->setObjectName(QStringLiteral("btnInsListagem"));
    m_btnInsListagem->setAutoDefault(false);
    connect(m_btnInsListagem, &QPushButton::clicked, this, &TFrmSolicCart::btnInsListagemClick);

    m_lista = new QTreeView;
    m_lista->setObjectName(QStringLiteral("Lista"));
    // The proxy is parented to the view and shows m_pedido's list model directly, so rows m_pedido
    // adds appear without further calls.
    auto *alinhada = new ListaAlinhada(m_lista);
    alinhada->setSourceModel(&m_pedido.lista());
    m_lista->setModel(alinhada);
    m_lista->setRootIsDecorated(false);
    m_lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lista->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lista->header()->setStretchLastSection(false);
    // Column 2 takes the spare width; the other columns keep their own sizes.
    m_lista->header()->setSectionResizeMode(2, QHeaderView::Stretch);

    m_btnEnviar = new QPushButton(QStringLiteral("&Enviar"));
    m_btnEnviar->setObjectName(QStringLiteral("BtnEnviar"));
    // Stays disabled until a row is inserted through btnInsListagemClick.
    m_btnEnviar->setEnabled(false);
    m_btnEnviar->setAutoDefault(false);
    connect(m_btnEnviar, &QPushButton::clicked, this, &TFrmSolicCart::BtnEnviarClick);
    m_btnFechar = new QPushButton(QStringLiteral("&Fechar"));
    m_btnFechar->setObjectName(QStringLiteral("BtnFechar"));
    m_btnFechar->setAutoDefault(false);
    connect(m_btnFechar, &QPushButton::clicked, this, &TFrmSolicCart::BtnFecharClick);

    auto *g = new QGridLayout;
    auto rotulo = [](const QString &t, QWidget *buddy) {
        auto *l = new QLabel(t);
        l->setBuddy(buddy);
        return l;
    };
    g->addWidget(rotulo(QStringLiteral("Matrícula:"), m_edtMatricCad), 0, 0);
    g->addWidget(m_edtMatricCad, 0, 1);
    g->addWidget(rotulo(QStringLiteral("CPF:"), m_edtCPFCad), 0, 2);
    g->addWidget(m_edtCPFCad, 0, 3);
    g->addWidget(rotulo(QStringLiteral("Nome do Usuário:"), m_edtNomUsCad), 1, 0);
    g->addWidget(m_edtNomUsCad, 1, 1, 1, 3);
    g->addWidget(rotulo(QStringLiteral("Nome do(a) dependente:"), m_edtDepCad), 2, 0);
    g->addWidget(m_edtDepCad, 2, 1, 1, 3);
    g->addWidget(rotulo(QStringLiteral("Limite:"), m_edtLimitCad), 3, 0);
    g->addWidget(m_edtLimitCad, 3, 1);
    g->addWidget(m_btnInsListagem, 3, 3, Qt::AlignRight);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(m_btnEnviar);
    botoes->addWidget(m_btnFechar);

    auto *v = new QVBoxLayout(this);
    v->addWidget(m_lblEmpresa);
    v->addLayout(g);
    v->addWidget(m_lista, 1);
    v->addLayout(botoes);
    resize(680, 420);
}

void TFrmSolicCart::setEmpresa(const QString &nome)
{
    m_empresa = nome;
    m_lblEmpresa->setText(QStringLiteral("Empresa: ") + nome);
}

void TFrmSolicCart::preencheCampos(const EntradaPedido &e)
{
    m_edtMatricCad->setText(e.matricula);
    m_edtCPFCad->setText(e.cpf);
    m_edtNomUsCad->setText(e.nome);
    m_edtDepCad->setText(e.dependente);
    m_edtLimitCad->setText(e.limite);
}

void TFrmSolicCart::insereLinha(const QString &matricula, const QString &cpf, const Money &limite,
                                const QString &dependente, const QString &nome)
{
    // Adds the row straight to m_pedido, without going through the form's fields.
    m_pedido.insereLinha(matricula, cpf, limite, dependente, nome);
}

QLineEdit *TFrmSolicCart::campo(CampoPedido c) const
{
    switch (c) {
    case CampoPedido::Matricula:
        return m_edtMatricCad;
    case CampoPedido::Cpf:
        return m_edtCPFCad;
    case CampoPedido::Nome:
        return m_edtNomUsCad;
    case CampoPedido::Limite:
        return m_edtLimitCad;
    case CampoPedido::Nenhum:
        break;
    }
    // With no field named, the result is null, and btnInsListagemClick then moves no focus.
    return nullptr;
}

void TFrmSolicCart::showEvent(QShowEvent *event)
{
    TFrmFormPadrao::showEvent(event);
    // m_mostrado limits FormShow to the first show; later showings do not insert again.
    if (!m_mostrado) {
        m_mostrado = true;
        FormShow();
    }
}

void TFrmSolicCart::FormShow()
{
    // A food-card institution's cards carry no limit of their own.
    m_edtLimitCad->setReadOnly(m_tipo == u"3");
    m_edtMatricCad->setFocus();
    // A matricula filled before the first show, for example through preencheCampos, is inserted
    // right away.
    if (!m_edtMatricCad->text().trimmed().isEmpty())
        btnInsListagemClick();
}

void TFrmSolicCart::edtNomUsCadExit()
{
    // The slot is shared by three fields; a direct call with no sending line edit does nothing.
    auto *e = qobject_cast<QLineEdit *>(sender());
    if (!e)
        return;
    const QString limpo = funcao::RemoveAcento(e->text()).trimmed();
    // setText runs only when the text changes, so an unchanged field keeps its cursor.
    if (limpo != e->text())
        e->setText(limpo);
}

void TFrmSolicCart::btnInsListagemClick()
{
    // Upper case also for text that was pasted or set rather than typed.
    for (QLineEdit *e : {m_edtNomUsCad, m_edtDepCad, m_edtCPFCad})
        e->setText(funcao::RemoveAcento(e->text()).trimmed().toUpper());
    EntradaPedido e{m_edtMatricCad->text(), m_edtCPFCad->text(), m_edtNomUsCad->text(),
                    m_edtDepCad->text(), m_edtLimitCad->text()};
    const PedidoCartoes::Resultado r = m_pedido.adiciona(e);
    // When the row is inserted, every field is refilled from e; when it is refused, only the limit
    // field is.
    if (r.inserida) {
        m_btnEnviar->setEnabled(true);
        preencheCampos(e);
        m_lista->scrollToBottom();
        // While m_pedido is numbering, the matricula field is locked, taken out of the focus chain
        // and filled with the next number.
        if (m_pedido.numerando()) {
            m_edtMatricCad->setReadOnly(true);
            m_edtMatricCad->setFocusPolicy(Qt::NoFocus);
            m_edtMatricCad->setText(QString::number(m_pedido.proximaMatricula()));
        }
    } else {
        m_edtLimitCad->setText(e.limite);
    }
    // Focus goes to the field m_pedido names, unless there is none or it cannot take focus, like
    // the locked matricula.
    if (QLineEdit *f = campo(r.foco); f && f->focusPolicy() != Qt::NoFocus)
        f->setFocus();
}

void TFrmSolicCart::BtnEnviarClick()
{
    // The default is No; the company name shown is the one last set through setEmpresa.
    if (!Platform::dialogs().yesNo(kCaption,
                                   QStringLiteral("Deseja mesmo enviar o(s) cartões da Empresa: ") + m_empresa,
                                   MsgButton::No))
        return;
    // Sends the whole request text; the list and the form stay as they are afterwards.
    chamadasCartao::incCartoes(m_wc, m_pedido.textoPedido(), QStringLiteral("1"), false, true);
}

void TFrmSolicCart::BtnFecharClick()
{
    close();
}

} // namespace zx
