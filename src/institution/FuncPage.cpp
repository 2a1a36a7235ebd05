/*
 * Builds the card-maintenance tab of the employees page and drives it. A search by CPF, card or
 * matrícula fills the shared card panel, and edits to the employee fields enable save and undo.
 * The extra buttons change the card's status, request a reprint, anticipate instalments, generate
 * a password and print the term or authorization. The page rebinds its editors to the shared
 * PainelCartao whenever the tab or the employees page is shown, and the panel's clear and
 * situation callbacks disable or enable the action buttons. m_pesquisando marks field changes made
 * by the page itself, so they do not count as edits. The values last read or saved sit in the
 * panel's ultima record, which save compares against and undo restores.
 */
#include "institution/FuncPage.h"

#include "institution/CardMaintenance.h"
#include "institution/CardMaintenanceCalls.h"
#include "institution/ClosingPrinter.h"
#include "institution/MailMerge.h"
#include "institution/PasswordQueueSender.h"
#include "institution/PasswordRules.h"
#include "institution/CompanyName.h"
#include "institution/TFrmSolicCart.h"

#include "cards/PainelCartao.h"
#include "common/Messages.h"
#include "common/TFuncao.h"
#include "common/core/TextHelpers.h"
#include "common/widgets/TFrmTipCancel.h"
#include "localstore/TDM.h"
#include "platform/Platform.h"
#include "service/TFrmAguaLogin.h"
#include "service/Twc.h"
#include "service/protocol/RecordList.h"
#include "service/protocol/TextRules.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace zx {

namespace {

// Sent as the card type in every search and status change made from this page.
const QString kTipoCartao = QStringLiteral("1"); // payroll card

QLineEdit *campo(const char *nome, bool somenteLeitura = false)
{
    auto *e = new QLineEdit;
    e->setObjectName(QLatin1String(nome));
    e->setReadOnly(somenteLeitura);
    return e;
}

// Buttons start disabled and, unless asked otherwise, hidden; callers enable or show them as
// needed.
QPushButton *botao(const char *nome, const QString &texto, bool visivel = false)
{
    auto *b = new QPushButton(texto);
    b->setObjectName(QLatin1String(nome));
    b->setVisible(visivel);
    b->setEnabled(false);
    return b;
}

// Button ids are the item indexes, laid out row by row in the given number of columns, so three
// items in 3 columns make one row. Each button's object name is the group box's name plus its
// index. At least one item is required, because the first is checked so that a choice exists from
// the start.
QButtonGroup *radios(QGroupBox *grupo, const QStringList &itens, int colunas)
{
    auto *g = new QButtonGroup(grupo);
    auto *l = new QGridLayout(grupo);
    for (int i = 0; i < itens.size(); ++i) {
        auto *r = new QRadioButton(itens[i]);
        r->setObjectName(grupo->objectName() + QString::number(i));
        g->addButton(r, i);
        l->addWidget(r, i / colunas, i % colunas);
    }
    g->button(0)->setChecked(true);
    return g;
}

void erro(const QString &texto)
{
    Platform::dialogs().message(kCaption, texto, MsgIcon::Error, MsgButton::Ok);
}

void simples(const QString &texto)
{
    Platform::dialogs().message(kCaption, texto, MsgIcon::None, MsgButton::Ok);
}

// FmtNr normalises the text before parsing, and an empty or unparsable field becomes a
// default-constructed Money.
Money valorCampo(const QLineEdit *e)
{
    return Money::parse(funcao::FmtNr(e->text())).value_or(Money());
}

} // namespace

FuncPage::FuncPage(PageHost &host, QObject *parent)
    : QObject(parent), m_host(host), m_painel(PainelCartao::compartilhado())
{
    setObjectName(QStringLiteral("FuncPage"));
    montaPagina();
    registraTeclas();
    // Both callbacks are registered with this page as owner, and the destructor's esquece(this)
    // removes them so the shared panel no longer calls into the page.
    m_painel.aoLimpar(this, [this] { desabilitaAcoes(); });
    m_painel.aoMostrarSituacao(this, [this](const QString &s) { habilitaAcoes(s); });
}

void FuncPage::registraPassos(PageHost &host)
{
    // The queue is the station's, not the page's: it is sent whether the page was
    // ever opened or not.
    const auto reenvia = [&host] {
        // Only institution stations send the queue; any other station skips it without a message.
        if (host.state().isInstitution())
            envioSenhas::reenviaPendentes(host.wc(), host.dm().CDSIDEnviar);
    };
    // The same resend runs at startup and at close, so entries still queued get a try at both.
    // host is captured by reference and must outlive the hooks.
    host.hooks().add(StartupStep::PasswordQueue, QStringLiteral("reenviaPendentes"), reenvia);
    host.hooks().add(CloseStep::PasswordQueue, QStringLiteral("reenviaPendentes"), reenvia);
}

FuncPage::~FuncPage()
{
    m_painel.esquece(this);
}

void FuncPage::montaPagina()
{
    m_tab = new QWidget;
    m_tab->setObjectName(QStringLiteral("TabSheet3"));
    auto *v = new QVBoxLayout(m_tab);

    // Search.
    m_rgTpPesq = new QGroupBox(QStringLiteral("Tipo de &Pesquisa:"));
    m_rgTpPesq->setObjectName(QStringLiteral("rgTpPesq"));
    m_tpPesq = radios(m_rgTpPesq, {QStringLiteral("através do CPF"), QStringLiteral("do Nº do Cartão"),
                                   QStringLiteral("da Matrícula")}, 3);
    // The last search kind chosen is kept in the shared state. An id with no button leaves the
    // first option checked.
    const int kind = m_host.state().employeeSearchKind;
    if (m_tpPesq->button(kind))
        m_tpPesq->button(kind)->setChecked(true);
    // A click relabels the argument, records the kind and moves the focus to the argument.
    connect(m_tpPesq, &QButtonGroup::idClicked, this, [this] { rgTpPesqClick(); });
    m_lblArgPesq = new QLabel;
    m_lblArgPesq->setObjectName(QStringLiteral("lblArgPesq"));
    m_edtArgum = campo("edtArgum");
    m_lblArgPesq->setBuddy(m_edtArgum);
    // Typing only enables or disables Exibir; the search itself runs on a click or on Enter.
    connect(m_edtArgum, &QLineEdit::textChanged, this, &FuncPage::edtArgumChange);
    m_btnListar = botao("BtnListar", QStringLiteral("&Exibir"), true);
    connect(m_btnListar, &QPushButton::clicked, this, &FuncPage::BtnListarClick);
    auto *busca = new QHBoxLayout;
    busca->addWidget(m_rgTpPesq, 2);
    auto *arg = new QVBoxLayout;
    arg->addWidget(m_lblArgPesq);
    auto *argLinha = new QHBoxLayout;
    argLinha->addWidget(m_edtArgum, 1);
    argLinha->addWidget(m_btnListar);
    arg->addLayout(argLinha);
    busca->addLayout(arg, 1);
    v->addLayout(busca);

    // The panel.
    m_edtMatricCad = campo("edtMatricCad");
    m_edtCPFCad = campo("edtCPFCad", true);
    m_edtCPFCad->setInputMask(QStringLiteral("999.999.999-99;_"));
    m_edtCartaoCad = campo("edtCartaoCad", true);
    m_edtDtNascCad = campo("edtDtNascCad");
    m_edtDtNascCad->setInputMask(QStringLiteral("99/99/9999;_"));
    m_edtTelefonCad = campo("edtTelefonCad");
    m_edtTelefonCad->setInputMask(QStringLiteral("(99)9999-9999;_"));
    m_edtNomUsCad = campo("edtNomUsCad", true);
    m_edtDepCad = campo("edtDepCad");
    // Uppercases the dependant's name as it is typed and puts the cursor back, since setText moves
    // it to the end. textEdited does not fire for this setText, so the handler does not recurse.
    connect(m_edtDepCad, &QLineEdit::textEdited, this, [this](const QString &t) {
        const int pos = m_edtDepCad->cursorPosition();
        m_edtDepCad->setText(t.toUpper());
        m_edtDepCad->setCursorPosition(pos);
    });
    m_edtSaldCad = campo("edtSaldCad", true);
    m_edtAjudCustCad = campo("edtAjudCustCad");
    m_edtLimitCad = campo("edtLimitCad");
    // Accepts digits and points, then at most one comma followed by digits, as in "1.234,56".
    m_edtLimitCad->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9.]*(,[0-9]*)?")), m_edtLimitCad));
    for (QLineEdit *e : {m_edtSaldCad, m_edtAjudCustCad, m_edtLimitCad})
        e->setAlignment(Qt::AlignRight);
    m_edtSituacCad = campo("edtSituacCad", true);
    QFont negrito = m_edtSituacCad->font();
    negrito.setBold(true);
    m_edtSituacCad->setFont(negrito);
    m_edtSituacCad->setStyleSheet(QStringLiteral("color: blue"));

    auto *g = new QGridLayout;
    auto rotulo = [](const QString &t, QWidget *buddy) {
        auto *l = new QLabel(t);
        l->setBuddy(buddy);
        return l;
    };
    int linha = 0;
    g->addWidget(rotulo(QStringLiteral("Matrícula:"), m_edtMatricCad), linha, 0);
    g->addWidget(m_edtMatricCad, linha, 1);
    g->addWidget(rotulo(QStringLiteral("CPF:"), m_edtCPFCad), linha, 2);
    g->addWidget(m_edtCPFCad, linha, 3);
    g->addWidget(rotulo(QStringLiteral("Cartão:"), m_edtCartaoCad), linha, 4);
    g->addWidget(m_edtCartaoCad, linha, 5);
    ++linha;
    g->addWidget(rotulo(QStringLiteral("Nome do Usuário:"), m_edtNomUsCad), linha, 0);
    g->addWidget(m_edtNomUsCad, linha, 1, 1, 3);
    g->addWidget(rotulo(QStringLiteral("Dt. Nasc.:"), m_edtDtNascCad), linha, 4);
    g->addWidget(m_edtDtNascCad, linha, 5);
    ++linha;
    g->addWidget(rotulo(QStringLiteral("Nome do(a) dependente:"), m_edtDepCad), linha, 0);
    g->addWidget(m_edtDepCad, linha, 1, 1, 3);
    g->addWidget(rotulo(QStringLiteral("Telefone:"), m_edtTelefonCad), linha, 4);
    g->addWidget(m_edtTelefonCad, linha, 5);
    ++linha;
    g->addWidget(rotulo(QStringLiteral("Limite:"), m_edtLimitCad), linha, 0);
    g->addWidget(m_edtLimitCad, linha, 1);
    g->addWidget(rotulo(QStringLiteral("Saldo:"), m_edtSaldCad), linha, 2);
    g->addWidget(m_edtSaldCad, linha, 3);
    g->addWidget(rotulo(QStringLiteral("Aj. de Custo:"), m_edtAjudCustCad), linha, 4);
    g->addWidget(m_edtAjudCustCad, linha, 5);
    ++linha;
    g->addWidget(rotulo(QStringLiteral("Situação:"), m_edtSituacCad), linha, 0);
    g->addWidget(m_edtSituacCad, linha, 1, 1, 2);
    v->addLayout(g);

    m_rgSitColab = new QGroupBox(
        QStringLiteral("Situação interna (controle da Instituição/Empresa Conveniada):"));
    m_rgSitColab->setObjectName(QStringLiteral("RGSitColab"));
    m_sitColab = radios(m_rgSitColab, {QStringLiteral("Colaborador ativo"),
                                       QStringLiteral("Colaborador inativo/demitido")}, 2);
    v->addWidget(m_rgSitColab);

    m_btnSalvAltCad = botao("btnSalvAltCad", QStringLiteral("&Salvar alterações"));
    m_btnCancAltCad = botao("btnCancAltCad", QStringLiteral("Ca&ncelar alterações"));
    connect(m_btnSalvAltCad, &QPushButton::clicked, this, &FuncPage::btnSalvAltCadClick);
    connect(m_btnCancAltCad, &QPushButton::clicked, this, &FuncPage::btnCancAltCadClick);
    auto *salvar = new QHBoxLayout;
    salvar->addWidget(m_btnSalvAltCad);
    salvar->addWidget(m_btnCancAltCad);
    salvar->addStretch(1);
    v->addLayout(salvar);

    auto *extras = new QGroupBox(QStringLiteral("Opções extras:"));
    extras->setObjectName(QStringLiteral("GroupBox6"));
    auto *ex = new QVBoxLayout(extras);
    m_btnBloqTemp = botao("btnBloqTemp", QStringLiteral("Bl&oquear temporariamente"));
    m_btnDesbCart = botao("btnDesbCart", QStringLiteral("&Desbloqueio do cartão"));
    m_btnCancEDemit = botao("BtnCancEDemit", QStringLiteral("Cancelamento &Definitivo"));
    m_btnReimpCartao = botao("BtnReimpCartao", QStringLiteral("Solicitar reimpressão do Cartão (mesmo número)"));
    m_btnSolAntecParc = botao("BtnSolAntecParc", QStringLiteral("Antecipar parcelas futuras"));
    m_btnCancDefin = botao("btnCancDefin", QStringLiteral("Cance&lar e solicitar novo"));
    m_btnGerarSenha = botao("BtnGerarSenha", QStringLiteral("Gerar a senha do usuário do cartão acima"), true);
    connect(m_btnBloqTemp, &QPushButton::clicked, this, &FuncPage::btnBloqTempClick);
    connect(m_btnDesbCart, &QPushButton::clicked, this, &FuncPage::btnDesbCartClick);
    connect(m_btnCancEDemit, &QPushButton::clicked, this, &FuncPage::BtnCancEDemitClick);
    connect(m_btnReimpCartao, &QPushButton::clicked, this, &FuncPage::BtnReimpCartaoClick);
    connect(m_btnSolAntecParc, &QPushButton::clicked, this, &FuncPage::BtnSolAntecParcClick);
    connect(m_btnCancDefin, &QPushButton::clicked, this, &FuncPage::btnCancDefinClick);
    connect(m_btnGerarSenha, &QPushButton::clicked, this, &FuncPage::BtnGerarSenhaClick);
    // Card requests need no card shown.
    m_btnSolicCart = botao("BtnSolicCart", QStringLiteral("&Solicitação de Cartões"));
    m_btnSolicCart->setEnabled(true);
    connect(m_btnSolicCart, &QPushButton::clicked, this, &FuncPage::BtnSolicCartClick);
    for (QPushButton *b : {m_btnBloqTemp, m_btnDesbCart, m_btnCancEDemit, m_btnReimpCartao,
                           m_btnSolAntecParc, m_btnSolicCart, m_btnCancDefin, m_btnGerarSenha})
        ex->addWidget(b);
    m_btnTermCanc = botao("btnTermCanc", QStringLiteral("Termo de cancelamento"));
    m_btnImpCont = botao("btnImpCont", QStringLiteral("&Imprimir autorização"));
    connect(m_btnTermCanc, &QPushButton::clicked, this, &FuncPage::btnTermCancClick);
    connect(m_btnImpCont, &QPushButton::clicked, this, &FuncPage::btnImpContClick);
    ex->addWidget(m_btnTermCanc);
    ex->addWidget(m_btnImpCont);
    v->addWidget(extras);
    v->addStretch(1);

    // Every edit of an employee field offers save and undo (not the search's own).
    for (QLineEdit *e : {m_edtMatricCad, m_edtDtNascCad, m_edtTelefonCad, m_edtDepCad,
                         m_edtAjudCustCad, m_edtLimitCad})
        connect(e, &QLineEdit::textChanged, this, &FuncPage::edtDepCadChange);
    // Choosing the other internal situation counts as an edit too.
    connect(m_sitColab, &QButtonGroup::idClicked, this, &FuncPage::edtDepCadChange);

    // Institution types "3" and "4" make limit and allowance read-only and enable the internal
    // situation; any other type does the reverse. The check runs once now and again on every state
    // change, such as after a company switch.
    const auto tipoInstituicao = [this] {
        const QString t = m_host.state().institutionType;
        const bool fixo = t == u"3" || t == u"4";
        m_edtLimitCad->setReadOnly(fixo);
        m_edtAjudCustCad->setReadOnly(fixo);
        m_rgSitColab->setEnabled(fixo);
    };
    tipoInstituicao();
    m_host.state().onChange(tipoInstituicao);

    // The tab is nested in the employees page. Both widgets get this event filter, so a Show of
    // either one can rebind the panel or refresh the search label.
    m_host.addNestedPage(PageId::Func, m_tab, QStringLiteral("M&anutenção do Cartão"));
    m_tab->installEventFilter(this);
    // When the employees page is absent, only the tab is watched.
    if (QWidget *func = m_host.page(PageId::Func))
        func->installEventFilter(this);
    ligaPainel();
    rgTpPesqClick();
}

bool FuncPage::eventFilter(QObject *watched, QEvent *event)
{
    // Only Show events are handled, and every event still goes on to the default handling.
    if (event->type() == QEvent::Show) {
        if (watched == m_host.page(PageId::Func))
            tabFuncShow();
        else if (watched == m_tab)
            rgTpPesqClick();
    }
    return QObject::eventFilter(watched, event);
}

void FuncPage::registraTeclas()
{
    KeyRouter &k = m_host.keys();
    // Enter runs the search only while Exibir is enabled, that is, while the argument is not
    // blank. The key is consumed either way.
    k.addFocus(m_edtArgum, {{Qt::Key_Return}, {Qt::Key_Enter}}, [this](QKeyEvent &) {
        if (m_btnListar->isEnabled())
            BtnListarClick();
        return true;
    });
    // A typed point is the decimal comma; a second separator is refused.
    k.addFocus(m_edtLimitCad, {{Qt::Key_Period}, {Qt::Key_Comma}}, [this](QKeyEvent &) {
        // A read-only limit, or a text that already holds a comma, swallows the key. For example,
        // "12" plus "." gives "12,", and pressing it again does nothing.
        if (!m_edtLimitCad->isReadOnly() && !m_edtLimitCad->text().contains(u','))
            m_edtLimitCad->insert(QStringLiteral(","));
        return true;
    });
    // Ctrl+A / Ctrl+S: recompute the accumulated value of the card shown; each key names
    // the missing card its own way.
    const auto acum = [this](const QString &semCartao) {
        return [this, semCartao](QKeyEvent &) {
            // When the card field has no digits, the key shows its own warning and no server call
            // is made.
            if (funcao::SoNumero(m_edtCartaoCad->text()).isEmpty())
                Platform::dialogs().message(kCaption, semCartao, MsgIcon::Warning, MsgButton::Ok);
            else
                ajustAcumCart();
            return true;
        };
    };
    // The whole employees page, its report tab too, owns these keys.
    QWidget *pagina = m_host.page(PageId::Func) ? m_host.page(PageId::Func) : m_tab;
    k.addPage(pagina, {{Qt::Key_A, Qt::ControlModifier}},
              acum(QStringLiteral("Cartão para atualização inválido!!!")));
    k.addPage(pagina, {{Qt::Key_S, Qt::ControlModifier}},
              acum(QStringLiteral("Cartão do cadastro inválido!!!")));
}

void FuncPage::tabFuncShow()
{
    ligaPainel();
}

void FuncPage::ligaPainel()
{
    PainelCartao::Campos c;
    c.cpf = m_edtCPFCad;
    c.cartao = m_edtCartaoCad;
    c.nascimento = m_edtDtNascCad;
    c.telefone = m_edtTelefonCad;
    c.nome = m_edtNomUsCad;
    c.dependente = m_edtDepCad;
    c.saldo = m_edtSaldCad;
    c.limite = m_edtLimitCad;
    c.situacao = m_edtSituacCad;
    c.ajuda = m_edtAjudCustCad;
    m_painel.liga(c);
}

TipoPesquisa FuncPage::tipoPesquisa() const
{
    // checkedId is clamped to the range 0–2, so -1 (no button checked) reads as a CPF search.
    return TipoPesquisa(qBound(0, m_tpPesq->checkedId(), 2));
}

void FuncPage::rgTpPesqClick()
{
    static const QStringList rotulos{QStringLiteral("Informe o CPF:"), QStringLiteral("Informe o nº do Cartão:"),
                                     QStringLiteral("Informe a Matrícula:")};
    m_lblArgPesq->setText(rotulos.value(int(tipoPesquisa())));
    // Stored so that the next build of the page starts on the same kind.
    m_host.state().employeeSearchKind = int(tipoPesquisa());
    m_edtArgum->setFocus();
}

void FuncPage::edtArgumChange()
{
    // An argument of only spaces keeps Exibir disabled.
    m_btnListar->setEnabled(!m_edtArgum->text().trimmed().isEmpty());
}

void FuncPage::habilitaSalvar(bool sim)
{
    m_btnSalvAltCad->setEnabled(sim);
    m_btnCancAltCad->setEnabled(sim);
}

void FuncPage::edtDepCadChange()
{
    // Edits count only while Exibir is enabled and the page is not filling the fields itself.
    if (m_btnListar->isEnabled() && !m_pesquisando)
        habilitaSalvar(true);
}

void FuncPage::desabilitaAcoes()
{
    // The panel calls this when it clears. The card-request button is left alone, because card
    // requests need no card shown.
    for (QPushButton *b : {m_btnBloqTemp, m_btnDesbCart, m_btnCancDefin, m_btnCancEDemit,
                           m_btnReimpCartao, m_btnSolAntecParc, m_btnGerarSenha})
        b->setEnabled(false);
    m_btnTermCanc->setEnabled(false);
    m_btnImpCont->setEnabled(false);
}

void FuncPage::habilitaAcoes(const QString &situacao)
{
    // manutencaoCartao::acoes decides each button from the situation text and from whether a card
    // number is shown; this method only copies its flags.
    const auto a = manutencaoCartao::acoes(situacao, !m_edtCartaoCad->text().trimmed().isEmpty());
    m_btnBloqTemp->setEnabled(a.bloquear);
    m_btnCancDefin->setEnabled(a.cancelarDefinitivo);
    m_btnDesbCart->setEnabled(a.desbloquear);
    m_btnCancEDemit->setEnabled(a.assistente);
    m_btnReimpCartao->setEnabled(a.reimprimir);
    m_btnGerarSenha->setEnabled(a.senha);
    m_btnSolAntecParc->setEnabled(a.antecipar);
    m_btnTermCanc->setEnabled(a.termo);
    m_btnImpCont->setEnabled(a.imprimirAutorizacao);
}

void FuncPage::BtnListarClick()
{
    const QString argumento = m_edtArgum->text().trimmed();
    if (argumento.isEmpty())
        return;
    // The query is built from the search kind, the argument and the station's CNPJ, with the
    // payroll card type.
    const QString sql = pesquisaCartao::sql(tipoPesquisa(), argumento, m_host.state().stationCnpj,
                                            kTipoCartao);
    // m_pesquisando stays set until the end, so clearing the panel and filling it from the reply
    // do not enable save.
    m_pesquisando = true;
    m_btnListar->setEnabled(false);
    mostraAguarde(QStringLiteral("AGUARDE!!! Buscando na Web..."), wc().corAguarde);
    ligaPainel();
    // The fields are cleared before the call, so a failed search leaves an empty panel.
    m_painel.limpa();
    m_edtMatricCad->clear();
    const QString resposta = wc().getDSXML(wc().getIDWeb(), sql, true);
    fechaAguarde();
    const bool falhou = wc().ultimaFalha().has_value();
    CartaoLido c;
    // When the call failed or the server returned an error text, nothing is filled, the baseline
    // is not updated and no not-found warning appears.
    if (!falhou && !wc().trataErroServidor(resposta)) {
        protocol::TblTemp registros;
        // A reply that does not parse leaves c as constructed, and its encontrado flag then
        // decides what mostraCartao and the warning do.
        if (protocol::setTblTempXMLSt(resposta, registros))
            c = pesquisaCartao::escolhe(registros, m_host.state().institutionType);
        mostraCartao(c);
        // The values just shown become the baseline that save compares against and undo restores.
        guardaLidos();
        if (!c.encontrado)
            Platform::dialogs().message(kCaption,
                                        QStringLiteral("Nenhum cartão foi encontrado com esse argumento!!!"),
                                        MsgIcon::Warning, MsgButton::Ok);
    }
    m_btnListar->setEnabled(true);
    habilitaSalvar(false);
    m_pesquisando = false;
    // The situation, and with it the action buttons, is shown only when a card number is on the
    // panel.
    if (!m_edtCartaoCad->text().trimmed().isEmpty())
        m_painel.mostraSituacao(c.situacao);
    m_edtArgum->setFocus();
    // A read-only limit (types "3" and "4") always shows 0,00 after a search.
    if (m_edtLimitCad->isReadOnly())
        m_edtLimitCad->setText(QStringLiteral("0,00"));
}

void FuncPage::mostraCartao(const CartaoLido &c)
{
    if (!c.encontrado)
        return;
    // The amounts go to the panel, which writes them to the fields in mostraValores; the texts go
    // straight to the fields.
    m_painel.limite = c.limite;
    m_painel.acumulado = c.acumulado;
    m_painel.ajudaCusto = c.ajuda;
    m_edtCartaoCad->setText(protocol::fmtCartao(c.numero));
    m_edtCPFCad->setText(funcao::SoNumero(c.cpf));
    m_edtNomUsCad->setText(c.nome);
    m_edtDepCad->setText(c.dependente);
    m_edtMatricCad->setText(c.matricula);
    m_edtDtNascCad->setText(c.nascimento);
    // Mobile numbers have gained a ninth digit: the field widens for them rather than
    // dropping one.
    const QString fone = funcao::SoNumero(c.telefone);
    // Eleven digits take the nine-digit mask, and ten or fewer take the eight-digit one.
    m_edtTelefonCad->setInputMask(fone.size() > 10 ? QStringLiteral("(99)99999-9999;_")
                                                   : QStringLiteral("(99)9999-9999;_"));
    m_edtTelefonCad->setText(fone);
    // situacaoInterna counts from 1 while button ids count from 0, so 1 checks the active option
    // and 2 the inactive one.
    m_sitColab->button(c.situacaoInterna - 1)->setChecked(true);
    m_painel.mostraValores();
}

DadosFuncionario FuncPage::dadosAtuais() const
{
    // Gives the screen's values in the same shape as dadosLidos, so alteracoes can compare the two
    // field by field. The internal situation goes back to 1-based text.
    DadosFuncionario d;
    d.matricula = m_edtMatricCad->text().trimmed();
    d.dependente = m_edtDepCad->text().trimmed();
    d.telefone = m_edtTelefonCad->text().trimmed();
    d.nascimento = m_edtDtNascCad->text().trimmed();
    d.situacaoInterna = QString::number(m_sitColab->checkedId() + 1);
    d.limite = valorCampo(m_edtLimitCad);
    d.ajuda = valorCampo(m_edtAjudCustCad);
    return d;
}

DadosFuncionario FuncPage::dadosLidos() const
{
    // Built from the baseline that guardaLidos stored, plus the amounts the panel holds.
    const auto &u = m_painel.ultima;
    DadosFuncionario d;
    d.matricula = u.matricula;
    d.dependente = u.dependente;
    d.telefone = u.telefone;
    d.nascimento = u.nascimento;
    d.situacaoInterna = u.situacaoInterna;
    d.limite = m_painel.limite;
    d.ajuda = m_painel.ajudaCusto;
    return d;
}

void FuncPage::guardaLidos()
{
    // The amounts are not stored here; the baseline amounts live in m_painel.limite and
    // ajudaCusto, which a successful save updates.
    auto &u = m_painel.ultima;
    u.matricula = m_edtMatricCad->text().trimmed();
    u.dependente = m_edtDepCad->text().trimmed();
    u.nascimento = m_edtDtNascCad->text().trimmed();
    u.telefone = m_edtTelefonCad->text().trimmed();
    u.situacaoInterna = QString::number(m_sitColab->checkedId() + 1);
}

void FuncPage::btnSalvAltCadClick()
{
    // A blank matrícula stops the save before anything is sent.
    if (m_edtMatricCad->text().trimmed().isEmpty()) {
        erro(QStringLiteral("Matrícula inválida!!!"));
        m_edtMatricCad->setFocus();
        return;
    }
    // Accents are removed from the dependant's name before it is compared and sent.
    m_edtDepCad->setText(funcao::RemoveAcento(m_edtDepCad->text()));
    // A date field holding only mask characters is accepted; any digits must form a valid date.
    if (funcao::SoNumero(m_edtDtNascCad->text()).size() > 0
        && !TFuncao::ValData(m_edtDtNascCad->text(), true)) {
        erro(QStringLiteral("Data de nascimento inválida!!!"));
        m_edtDtNascCad->setFocus();
        return;
    }
    // Save and undo are disabled before any call and stay disabled when nothing changed or the
    // save fails.
    habilitaSalvar(false);
    const DadosFuncionario atual = dadosAtuais();
    const QString cpf = funcao::SoNumero(m_edtCPFCad->text());
    const ConjuntoAlteracoes mudancas = manutencaoCartao::alteracoes(
        dadosLidos(), atual, m_host.state().stationCnpj, cpf, true);
    // When there are no differences, nothing is sent.
    if (mudancas.vazio())
        return;
    // Done when the last card-data operation, or else the last statement, succeeded.
    bool feito = false;
    for (const AlteracaoBasica &a : mudancas.basicas)
        feito = chamadasCartao::getAltBasCart(wc(), a.tipo, cpf, a.anterior, a.atual)
                    .toUpper()
                    .contains(QStringLiteral("SUCESSO"));
    for (const QString &comando : mudancas.comandos)
        feito = wc().execSQL(wc().getIDWeb(), comando, true);
    // On failure the baseline keeps the old values, so undo still restores what was last read.
    if (!feito)
        return;
    guardaLidos();
    m_painel.limite = atual.limite;
    m_painel.ajudaCusto = atual.ajuda;
    m_pesquisando = true; // rewriting the amounts is no edit
    m_painel.mostraValores();
    m_pesquisando = false;
}

void FuncPage::btnCancAltCadClick()
{
    const auto &u = m_painel.ultima;
    m_pesquisando = true; // putting the values back is no edit
    m_edtMatricCad->setText(u.matricula);
    m_edtDepCad->setText(u.dependente);
    m_edtTelefonCad->setText(u.telefone);
    // A stored situation outside 1–2 has no button, and the current choice stays as it is.
    if (QAbstractButton *b = m_sitColab->button(u.situacaoInterna.toInt() - 1))
        b->setChecked(true);
    m_edtDtNascCad->setText(u.nascimento);
    // Limit and allowance come back from the panel's amounts through mostraValores, not from
    // ultima.
    m_painel.mostraValores();
    m_pesquisando = false;
    habilitaSalvar(false);
}

bool FuncPage::mudaSituacao(const QString &status, const QString &tipoCartao, bool novoCartao,
                            bool demissao)
{
    const PainelCartao::Campos c = m_painel.campos();
    // The card is read from the panel's bound field; a missing field gives an empty card number.
    const QString cartao = funcao::SoNumero(c.cartao ? c.cartao->text() : QString());
    QString pedido;
    // Only cancel-and-request-new builds a new-card request, from the matrícula, CPF, limit,
    // dependant and name on screen.
    if (novoCartao)
        pedido = manutencaoCartao::pedidoNovoCartao(
            m_edtMatricCad->text(), c.cpf ? c.cpf->text() : QString(),
            c.limite ? valorCampo(c.limite) : Money(), c.dependente ? c.dependente->text() : QString(),
            c.nome ? c.nome->text() : QString());
    const QString resposta =
        chamadasCartao::getAltStatCart(wc(), cartao, status, demissao, pedido, tipoCartao);
    // The server's reply is always shown. Success is recognised by SUCESSO anywhere in it, in any
    // case.
    simples(resposta);
    if (!resposta.toUpper().contains(QStringLiteral("SUCESSO")))
        return false;
    // The panel's situation display follows the status just set, and the buttons follow it.
    m_painel.mostraSituacao(status);
    return true;
}

void FuncPage::btnBloqTempClick()
{
    // The block button sends status "3", unblock sends "1", and every cancellation sends "2";
    // block and unblock default to Yes.
    if (Platform::dialogs().yesNo(kCaption, QStringLiteral("Deseja mesmo bloquear o cartão?"), MsgButton::Yes))
        mudaSituacao(QStringLiteral("3"), kTipoCartao, false, false);
}

void FuncPage::btnDesbCartClick()
{
    if (Platform::dialogs().yesNo(kCaption, QStringLiteral("Deseja mesmo desbloquear o cartão?"), MsgButton::Yes))
        mudaSituacao(QStringLiteral("1"), kTipoCartao, false, false);
}

void FuncPage::btnCancDefinClick()
{
    // The default here is No, so Enter alone does not cancel.
    if (!Platform::dialogs().yesNo(kCaption, QStringLiteral("Deseja mesmo cancelar definitivamente o cartão?"),
                                   MsgButton::No))
        return;
    mudaSituacao(QStringLiteral("2"), kTipoCartao, false, false);
    // The term is offered whatever mudaSituacao returned; termoAposCancelar looks only at the
    // client's last call.
    termoAposCancelar();
}

void FuncPage::termoAposCancelar()
{
    // Skipped when the client's last call was cancelled or failed.
    if (!wc().ultimaCancelada() && !wc().ultimaFalha())
        btnTermCancClick();
}

void FuncPage::btnTermCancClick()
{
    Twc &w = wc();
    // The client's station CNPJ is filled from the state when it is empty, before the debt report
    // is built.
    if (w.cnpjEstac.isEmpty())
        w.cnpjEstac = m_host.state().stationCnpj;
    // Kind "1" with the card's digits, so the cancellation term can follow the debt summary.
    ClosingPrinter(w, m_host.state().companyName)
        .impDebFunc(QStringLiteral("1"), m_painel.cpfRelatorio(), funcao::SoNumero(m_edtCartaoCad->text()));
}

void FuncPage::btnImpContClick()
{
    const PainelCartao::Campos c = m_painel.campos();
    auto texto = [](const QLineEdit *e) { return e ? e->text() : QString(); };
    // The values go in this order: name, dependant, CPF digits, matrícula and company name.
    MailMerge::exporta({texto(c.nome), texto(c.dependente), funcao::SoNumero(texto(c.cpf)),
                        m_edtMatricCad->text(), m_host.state().companyName});
}

void FuncPage::BtnCancEDemitClick()
{
    TFrmTipCancel f;
    f.setCaption(QStringLiteral("Assitente de cancelamento de cartão"));
    f.setGroupCaption(QStringLiteral("Tipo de Cancelamento:"));
    f.setItems({QStringLiteral("Demissão do funcionário (traz todo o débito do mesmo)"),
                QStringLiteral("Cancelar e solicitar outro cartão"),
                QStringLiteral("Apenas cancelar o cartão")});
    if (Platform::dialogs().runModal(f) != QDialog::Accepted)
        return;
    // Item 0 cancels with the dismissal flag and then offers the term. Item 1 cancels and asks for
    // a new card, and item 2 only cancels.
    switch (f.itemIndex()) {
    case 0:
        mudaSituacao(QStringLiteral("2"), kTipoCartao, false, true);
        termoAposCancelar();
        break;
    case 1:
        mudaSituacao(QStringLiteral("2"), kTipoCartao, true, false);
        break;
    case 2:
        mudaSituacao(QStringLiteral("2"), kTipoCartao, false, false);
        break;
    default:
        break;
    }
}

void FuncPage::BtnReimpCartaoClick()
{
    const QString cartao = m_painel.campos().cartao ? m_painel.campos().cartao->text() : QString();
    if (!Platform::dialogs().yesNo(kCaption,
                                   QStringLiteral("Deseja mesmo solicitar a reemissão do Cartão ")
                                       + protocol::fmtCartao(funcao::SoNumero(cartao)) + QStringLiteral("?"),
                                   MsgButton::No))
        return;
    // Sets IMPRE_CARTA to 2 for the card's digits through a direct statement; no message follows.
    wc().execSQL(wc().getIDWeb(),
                 QStringLiteral("update KV_CARTAO set IMPRE_CARTA = 2 where NUMER_CARTA = ENCRIP[")
                     + funcao::SoNumero(cartao) + QStringLiteral("]"),
                 true);
}

void FuncPage::BtnSolAntecParcClick()
{
    if (!Platform::dialogs().yesNo(kCaption,
                                   QStringLiteral("Deseja mesmo trazer todas as parcelas futuras do Cartão para hoje?"),
                                   MsgButton::No))
        return;
    // The server's reply is shown as it comes.
    const QString r = chamadasCartao::getAntParcCart(wc(), funcao::SoNumero(m_edtCartaoCad->text()));
    simples(r);
}

void FuncPage::ajustAcumCart()
{
    // Card and CPF are sent as digits only.
    chamadasCartao::ajustAcumCart(wc(), funcao::SoNumero(m_edtCartaoCad->text()),
                                  funcao::SoNumero(m_edtCPFCad->text()));
}

void FuncPage::BtnGerarSenhaClick()
{
    const QString primeira = wc().getEnvUser(QStringLiteral("Solicite a senha do usuário"), true, false);
    // A blank answer or "SS" ends the flow without a message.
    if (primeira.trimmed().isEmpty() || primeira == u"SS")
        return;
    const QString nascimento = m_painel.campos().nascimento ? m_painel.campos().nascimento->text() : QString();
    // The birth date on screen is passed to senhaFraca along with the password.
    if (senhaCartao::senhaFraca(primeira, nascimento)) {
        Platform::dialogs().message(kCaption,
                                    QStringLiteral("Para aumentar a segurança, a SENHA nao pode ser óbvia!!!"),
                                    MsgIcon::Warning, MsgButton::Ok);
        return;
    }
    const QString segunda = wc().getEnvUser(QStringLiteral("Solicite a confirmação da senha"), false, false);
    // The confirmation must match the first answer exactly.
    if (segunda != primeira) {
        Platform::dialogs().message(kCaption, QStringLiteral("Senhas diferentes. Solicite novamente..."),
                                    MsgIcon::Warning, MsgButton::Ok);
        return;
    }
    const QString cpf = funcao::SoNumero(m_painel.campos().cpf ? m_painel.campos().cpf->text() : QString());
    // One CPF–password pair is sent through the station's queue, CDSIDEnviar.
    envioSenhas::enviaSenhas(wc(), m_host.dm().CDSIDEnviar, {{cpf, primeira}});
}

void FuncPage::BtnSolicCartClick()
{
    // Fetching the name also holds it in the state before the form opens.
    const QString empresa = empresaEstacao::nome(m_host);
    TFrmSolicCart form(m_host.state().institutionType, m_host.state().stationCnpj, wc(),
                       m_host.frameWindow());
    form.setEmpresa(empresa);
    const PainelCartao::Campos c = m_painel.campos();
    const auto texto = [](const QLineEdit *e) { return e ? e->text() : QString(); };
    // Only a card whose situation is CANCELADO offers to prefill the form with the employee's
    // matrícula, CPF, name, dependant and limit text.
    if (texto(c.situacao).trimmed() == u"CANCELADO"
        && Platform::dialogs().yesNo(kCaption, QStringLiteral("Deseja iniciar o cadastro com o funcionário atual?"),
                                     MsgButton::Yes))
        form.preencheCampos({m_edtMatricCad->text(), texto(c.cpf), texto(c.nome), texto(c.dependente),
                             texto(c.limite)});
    // The form's result is not used here.
    Platform::dialogs().runModal(form);
}

void FuncPage::reenviaPendentes()
{
    // The same institution check as the startup and close hooks.
    if (m_host.state().isInstitution())
        envioSenhas::reenviaPendentes(wc(), m_host.dm().CDSIDEnviar);
}

} // namespace zx
