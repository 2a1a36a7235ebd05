/*
 * Maintenance page of the loyalty tab: it searches a card by CPF or card number, shows it through
 * the shared PainelCartao, saves edits to dependent, birth date, mobile and limit, changes the
 * card's status, requests a reprint, sets the user's password and opens the registration card. The
 * panel keeps the last-read values (ultima, limite, ajudaCusto); saving compares them with the
 * edits and turns the differences into server calls. m_pesquisando marks the moments when the code
 * itself writes the fields, so those writes don't enable Save. Status "1", "2" and "3", as sent by
 * unblock, cancel and block, decide which actions are enabled.
 */
#include "loyalty/FidelidManutencao.h"

#include "loyalty/FidelidPesquisa.h"
#include "loyalty/LoyaltyRegistration.h"

#include "cards/PainelCartao.h"
#include "common/Messages.h"
#include "common/TFuncao.h"
#include "common/core/TextHelpers.h"
#include "institution/CardMaintenance.h"
#include "institution/CardMaintenanceCalls.h"
#include "institution/CardSearch.h"
#include "institution/PasswordQueueSender.h"
#include "institution/PasswordRules.h"
#include "localstore/TDM.h"
#include "pagekit/RadioGroup.h"
#include "platform/Platform.h"
#include "service/TFrmAguaLogin.h"
#include "service/Twc.h"
#include "service/protocol/RecordList.h"
#include "service/protocol/TextRules.h"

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

const QString kTipoCartao = QStringLiteral("3"); // loyalty card
// The partner organisation opens its own registration form.
const QString kCnpjParceira = QStringLiteral("68135720000144");
// The network's support line named in the modality message (an installation value).
const QString kTeleFaxSuporte = QStringLiteral("(11) 3000-1000");

// The object name lets the field be found by name. Read-only fields only display what the panel or
// a search wrote.
QLineEdit *campo(const char *nome, bool somenteLeitura = false)
{
    auto *e = new QLineEdit;
    e->setObjectName(QLatin1String(nome));
    e->setReadOnly(somenteLeitura);
    return e;
}

// Every button starts disabled; habilitaAcoes and habilitaSalvar enable them later.
QPushButton *botao(const char *nome, const QString &texto)
{
    auto *b = new QPushButton(texto);
    b->setObjectName(QLatin1String(nome));
    b->setEnabled(false);
    return b;
}

// The text goes through funcao::FmtNr before Money::parse. Text that doesn't parse, blank
// included, gives a default Money instead of failing.
Money valorCampo(const QLineEdit *e)
{
    return Money::parse(funcao::FmtNr(e->text())).value_or(Money());
}

} // namespace

// The panel is shared, so its callbacks are registered with this object as owner. The destructor
// calls esquece so the panel stops calling into a destroyed page.
FidelidManutencao::FidelidManutencao(PageHost &host, QObject *parent)
    : QObject(parent)
    , m_host(host)
    , m_painel(PainelCartao::compartilhado())
{
    setObjectName(QStringLiteral("FidelidManutencao"));
    montaPagina();
    m_painel.aoLimpar(this, [this] { desabilitaAcoes(); });
    m_painel.aoMostrarSituacao(this, [this](const QString &s) { habilitaAcoes(s); });
}

FidelidManutencao::~FidelidManutencao()
{
    m_painel.esquece(this);
}

void FidelidManutencao::montaPagina()
{
    m_tab = new QWidget;
    m_tab->setObjectName(QStringLiteral("TabSheetFid1"));
    auto *v = new QVBoxLayout(m_tab);

    m_rgTpPesq = new RadioGroup(QStringLiteral("rgTpPesqFid"), QStringLiteral("Tipo de &Pesquisa:"),
        { QStringLiteral("através do CPF"), QStringLiteral("do Nº do Cartão") });
    // The stored search kind is clamped to 0..1, so an out-of-range value still selects one of the
    // two buttons.
    m_rgTpPesq->setItemIndex(qBound(0, m_host.state().loyaltySearchKind, 1));
    connect(m_rgTpPesq, &RadioGroup::itemClicked, this, &FidelidManutencao::rgTpPesqFidClick);
    m_lblArg = new QLabel;
    m_lblArg->setObjectName(QStringLiteral("lblArgPesqFid"));
    m_edtArgum = campo("edtArgumFid");
    m_lblArg->setBuddy(m_edtArgum);
    connect(m_edtArgum, &QLineEdit::textChanged, this,
        [this](const QString &t) { m_btnListar->setEnabled(!t.trimmed().isEmpty()); });
    m_btnListar = botao("BtnListarFid", QStringLiteral("&Exibir"));
    connect(m_btnListar, &QPushButton::clicked, this, &FidelidManutencao::BtnListarFidClick);
    auto *busca = new QHBoxLayout;
    busca->addWidget(m_rgTpPesq, 1);
    auto *arg = new QVBoxLayout;
    arg->addWidget(m_lblArg);
    auto *linhaArg = new QHBoxLayout;
    linhaArg->addWidget(m_edtArgum, 1);
    linhaArg->addWidget(m_btnListar);
    arg->addLayout(linhaArg);
    busca->addLayout(arg, 1);
    v->addLayout(busca);

    m_edtNomUs = campo("edtNomUsFid", true);
    m_edtDtNasc = campo("edtDtNascFid");
    m_edtDtNasc->setInputMask(QStringLiteral("99/99/9999;_"));
    m_edtCartao = campo("edtCartaoFid", true);
    m_edtCPF = campo("EdtCPFFidelid", true);
    m_edtDep = campo("edtDepFid");
    // Only the user's typing (textEdited) is upper-cased. The cursor position is restored because
    // setText moves it to the end.
    connect(m_edtDep, &QLineEdit::textEdited, this, [this](const QString &t) {
        const int pos = m_edtDep->cursorPosition();
        m_edtDep->setText(t.toUpper());
        m_edtDep->setCursorPosition(pos);
    });
    m_edtSald = campo("edtSaldFid", true);
    m_edtLimit = campo("edtLimitFid");
    // Accepts digits and points, then at most one comma followed by digits, e.g. "1.234,56";
    // "1,2,3" is refused.
    m_edtLimit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9.]*(,[0-9]*)?")), m_edtLimit));
    for (QLineEdit *e : { m_edtSald, m_edtLimit })
        e->setAlignment(Qt::AlignRight);
    m_edtSituac = campo("EdtSituacFid", true);
    QFont negrito = m_edtSituac->font();
    negrito.setBold(true);
    m_edtSituac->setFont(negrito);
    m_edtSituac->setStyleSheet(QStringLiteral("color: blue"));
    m_edtTelefon = campo("edtTelefonFid", true);
    m_edtCel = campo("EdtCelFid");

    auto *g = new QGridLayout;
    auto rotulo = [g](const QString &t, QWidget *w, int linha, int col, int span = 1) {
        auto *l = new QLabel(t);
        l->setBuddy(w);
        g->addWidget(l, linha, col);
        g->addWidget(w, linha, col + 1, 1, span);
    };
    rotulo(QStringLiteral("Nome do Usuário:"), m_edtNomUs, 0, 0, 3);
    rotulo(QStringLiteral("Dt. Nasc.:"), m_edtDtNasc, 0, 4);
    rotulo(QStringLiteral("Cartão:"), m_edtCartao, 1, 0);
    rotulo(QStringLiteral("CPF:"), m_edtCPF, 1, 2);
    rotulo(QStringLiteral("Situação:"), m_edtSituac, 1, 4);
    rotulo(QStringLiteral("Nome do(a) dependente:"), m_edtDep, 2, 0, 3);
    rotulo(QStringLiteral("Telefone:"), m_edtTelefon, 2, 4);
    rotulo(QStringLiteral("Limite:"), m_edtLimit, 3, 0);
    rotulo(QStringLiteral("Saldo:"), m_edtSald, 3, 2);
    rotulo(QStringLiteral("Celular:"), m_edtCel, 3, 4);
    v->addLayout(g);

    m_btnSalvar = botao("btnSalvAltCadFid", QStringLiteral("&Salvar alterações"));
    m_btnCancelar = botao("btnCancAltCadFid", QStringLiteral("Ca&ncelar alterações"));
    connect(m_btnSalvar, &QPushButton::clicked, this, &FidelidManutencao::btnSalvAltCadFidClick);
    connect(m_btnCancelar, &QPushButton::clicked, this, &FidelidManutencao::btnCancAltCadFidClick);
    auto *salvar = new QHBoxLayout;
    salvar->addWidget(m_btnSalvar);
    salvar->addWidget(m_btnCancelar);
    salvar->addStretch(1);
    v->addLayout(salvar);

    auto *extras = new QGroupBox(QStringLiteral("Opções extras:"));
    extras->setObjectName(QStringLiteral("GroupBoxFid"));
    auto *ex = new QGridLayout(extras);
    m_btnBloq = botao("btnBloqTempFid", QStringLiteral("Bl&oquear temporariamente"));
    m_btnDesb = botao("btnDesbCartFid", QStringLiteral("&Desbloqueio do cartão"));
    m_btnCancDefin = botao("btnCancDefinFid", QStringLiteral("Cancelamento &Definitivo"));
    m_btnReimp = botao("BtnReimpCartaoFid", QStringLiteral("Solicitar reimpressão do Cartão (mesmo número)"));
    m_btnSenha = botao("BtnGerarSenhaFid", QStringLiteral("Gerar a senha do usuário do cartão acima"));
    m_btnCadast = botao("BtnCadastFid", QStringLiteral("Dados Cadastrais"));
    m_btnNovo = botao("BtnNovoCartao", QStringLiteral("Gerar um novo Cartão"));
    m_btnNovo->setEnabled(true); // needs no card shown
    connect(m_btnBloq, &QPushButton::clicked, this, &FidelidManutencao::btnBloqTempFidClick);
    connect(m_btnDesb, &QPushButton::clicked, this, &FidelidManutencao::btnDesbCartFidClick);
    connect(m_btnCancDefin, &QPushButton::clicked, this, &FidelidManutencao::btnCancDefinFidClick);
    connect(m_btnReimp, &QPushButton::clicked, this, &FidelidManutencao::BtnReimpCartaoFidClick);
    connect(m_btnSenha, &QPushButton::clicked, this, &FidelidManutencao::BtnGerarSenhaFidClick);
    connect(m_btnCadast, &QPushButton::clicked, this, &FidelidManutencao::BtnCadastFidClick);
    connect(m_btnNovo, &QPushButton::clicked, this, &FidelidManutencao::BtnNovoCartaoClick);
    // Two buttons per row: index i goes to row i/2 and column i%2. Seven buttons fill rows 0 to 2,
    // and the last one sits alone in row 3.
    int i = 0;
    for (QPushButton *b : { m_btnBloq, m_btnDesb, m_btnCancDefin, m_btnReimp, m_btnSenha, m_btnCadast,
             m_btnNovo }) {
        ex->addWidget(b, i / 2, i % 2);
        ++i;
    }
    v->addWidget(extras);
    v->addStretch(1);

    // Any change to these four editable fields goes through edtDepFidChange, which decides whether
    // Save and Cancel turn on.
    for (QLineEdit *e : { m_edtDtNasc, m_edtCel, m_edtDep, m_edtLimit })
        connect(e, &QLineEdit::textChanged, this, &FidelidManutencao::edtDepFidChange);

    m_host.keys().addFocus(m_edtArgum, { { Qt::Key_Return }, { Qt::Key_Enter } }, [this](QKeyEvent &) {
        if (m_btnListar->isEnabled())
            BtnListarFidClick();
        return true;
    });
    // A typed point is the decimal comma; a second separator is refused.
    m_host.keys().addFocus(m_edtLimit, { { Qt::Key_Period }, { Qt::Key_Comma } }, [this](QKeyEvent &) {
        // The handler returns true for both keys, so a point is never typed: it becomes the comma,
        // and only once.
        if (!m_edtLimit->text().contains(u','))
            m_edtLimit->insert(QStringLiteral(","));
        return true;
    });
    // Run once at build time, so the label matches the restored search kind.
    rgTpPesqFidClick();
}

// The panel is shared, so it is bound to this page's fields again before each search; limpa,
// mostraValores and mostraSituacao then write into these edits.
void FidelidManutencao::ligaPainel()
{
    PainelCartao::Campos c;
    c.cpf = m_edtCPF;
    c.cartao = m_edtCartao;
    c.nascimento = m_edtDtNasc;
    c.telefone = m_edtCel;
    c.nome = m_edtNomUs;
    c.dependente = m_edtDep;
    c.saldo = m_edtSald;
    c.limite = m_edtLimit;
    c.situacao = m_edtSituac;
    m_painel.liga(c);
}

void FidelidManutencao::rgTpPesqFidClick()
{
    // itemIndex can be -1 when no button is checked; qMax turns that into 0, the CPF search.
    const int tipo = qMax(0, m_rgTpPesq->itemIndex());
    m_lblArg->setText(tipo == 1 ? QStringLiteral("Informe o nº do Cartão:") : QStringLiteral("Informe o CPF:"));
    m_host.state().loyaltySearchKind = tipo;
    m_edtArgum->setFocus();
}

void FidelidManutencao::habilitaSalvar(bool sim)
{
    m_btnSalvar->setEnabled(sim);
    m_btnCancelar->setEnabled(sim);
}

// Save turns on only for a real edit: the list button must be enabled (search argument present, no
// search running) and m_pesquisando must be false.
void FidelidManutencao::edtDepFidChange()
{
    if (m_btnListar->isEnabled() && !m_pesquisando)
        habilitaSalvar(true);
}

void FidelidManutencao::desabilitaAcoes()
{
    for (QPushButton *b : { m_btnBloq, m_btnDesb, m_btnCancDefin, m_btnReimp, m_btnSenha, m_btnCadast })
        b->setEnabled(false);
}

// With a card shown: status "1" enables block and cancel but not unblock; "3" enables unblock and
// cancel; "2" leaves only Dados Cadastrais. Reprint and password depend only on the status, not on
// a card being shown.
void FidelidManutencao::habilitaAcoes(const QString &s)
{
    const bool f = !m_edtCartao->text().trimmed().isEmpty();
    m_btnBloq->setEnabled(f && s == u"1");
    m_btnCancDefin->setEnabled(f && s != u"2");
    m_btnDesb->setEnabled(f && s != u"1" && s != u"2");
    m_btnReimp->setEnabled(s != u"2");
    m_btnSenha->setEnabled(s != u"2");
    m_btnCadast->setEnabled(f);
}

void FidelidManutencao::BtnListarFidClick()
{
    const QString argumento = m_edtArgum->text().trimmed();
    if (argumento.isEmpty())
        return;
    Twc &wc = m_host.wc();
    const int tipo = qMax(0, m_rgTpPesq->itemIndex());
    const QString sql = pesquisaFidelidade::sql(tipo, argumento, m_host.state().stationCnpj);
    // Set before the fields are cleared and filled, so their textChanged signals don't enable
    // Save.
    m_pesquisando = true;
    m_btnListar->setEnabled(false);
    mostraAguarde(QStringLiteral("AGUARDE!!! Buscando na Web..."), wc.corAguarde);
    ligaPainel();
    m_painel.limpa();
    m_edtTelefon->clear();
    const QString resposta = wc.getDSXML(wc.getIDWeb(), sql, true);
    fechaAguarde();
    CartaoLido c;
    // After a failed call or a reported server error nothing is parsed and c keeps its default. No
    // card is filled in and the not-found warning isn't shown.
    if (!wc.ultimaFalha() && !wc.trataErroServidor(resposta)) {
        protocol::TblTemp registros;
        if (protocol::setTblTempXMLSt(resposta, registros))
            c = pesquisaCartao::escolhe(registros, m_host.state().institutionType);
        if (c.encontrado) {
            m_painel.limite = c.limite;
            m_painel.acumulado = c.acumulado;
            m_edtCartao->setText(protocol::fmtCartao(c.numero));
            m_edtCPF->setText(funcao::SoNumero(c.cpf));
            m_edtNomUs->setText(c.nome);
            m_edtDep->setText(c.dependente);
            m_edtDtNasc->setText(c.nascimento);
            m_edtCel->setText(funcao::SoNumero(c.telefone));
            m_edtTelefon->setText(pesquisaFidelidade::telefone(registros, c.numero));
            m_painel.mostraValores();
        }
        // Called even when nothing was found, so the next comparison starts from exactly what is
        // displayed.
        guardaLidos();
        if (!c.encontrado)
            Platform::dialogs().message(kCaption,
                QStringLiteral("Nenhum cartão foi encontrado com esse argumento!!!"), MsgIcon::Warning,
                MsgButton::Ok);
    }
    m_btnListar->setEnabled(true);
    habilitaSalvar(false);
    m_pesquisando = false;
    // aoMostrarCartao gets digits only. mostraSituacao makes the panel report the status, which
    // reaches habilitaAcoes.
    if (!m_edtCartao->text().trimmed().isEmpty()) {
        if (aoMostrarCartao)
            aoMostrarCartao(funcao::SoNumero(m_edtCartao->text()), funcao::SoNumero(m_edtCPF->text()));
        m_painel.mostraSituacao(c.situacao);
    }
    m_edtArgum->setFocus();
}

// The values as now edited. The internal status and ajuda come from the panel because this page
// has no field for them.
DadosFuncionario FidelidManutencao::dadosAtuais() const
{
    DadosFuncionario d;
    d.dependente = m_edtDep->text().trimmed();
    d.telefone = m_edtCel->text().trimmed();
    d.nascimento = m_edtDtNasc->text().trimmed();
    d.situacaoInterna = m_painel.ultima.situacaoInterna;
    d.limite = valorCampo(m_edtLimit);
    d.ajuda = m_painel.ajudaCusto;
    return d;
}

// The values at the last read or save, which alteracoes compares with dadosAtuais.
DadosFuncionario FidelidManutencao::dadosLidos() const
{
    const auto &u = m_painel.ultima;
    DadosFuncionario d;
    d.dependente = u.dependente;
    d.telefone = u.telefone;
    d.nascimento = u.nascimento;
    d.situacaoInterna = u.situacaoInterna;
    d.limite = m_painel.limite;
    d.ajuda = m_painel.ajudaCusto;
    return d;
}

void FidelidManutencao::guardaLidos()
{
    auto &u = m_painel.ultima;
    u.dependente = m_edtDep->text().trimmed();
    u.nascimento = m_edtDtNasc->text().trimmed();
    u.telefone = m_edtCel->text().trimmed();
}

// The birth date is checked only when it holds digits, so a blank mask passes. Save and Cancel are
// disabled before any call, and also when nothing changed.
void FidelidManutencao::btnSalvAltCadFidClick()
{
    m_edtDep->setText(funcao::RemoveAcento(m_edtDep->text()));
    if (!funcao::SoNumero(m_edtDtNasc->text()).isEmpty() && !TFuncao::ValData(m_edtDtNasc->text(), true)) {
        MsgErro(QStringLiteral("Data de nascimento inválida!!!"));
        m_edtDtNasc->setFocus();
        return;
    }
    habilitaSalvar(false);
    const DadosFuncionario atual = dadosAtuais();
    const QString cpf = funcao::SoNumero(m_edtCPF->text());
    const ConjuntoAlteracoes mudancas
        = manutencaoCartao::alteracoes(dadosLidos(), atual, m_host.state().stationCnpj, cpf, false);
    if (mudancas.vazio())
        return;
    Twc &wc = m_host.wc();
    bool feito = false;
    // feito is overwritten by each call, so the last call's result decides whether the edits
    // become the new baseline.
    for (const AlteracaoBasica &a : mudancas.basicas)
        feito = chamadasCartao::getAltBasCart(wc, a.tipo, cpf, a.anterior, a.atual)
                    .toUpper()
                    .contains(QStringLiteral("SUCESSO"));
    for (const QString &comando : mudancas.comandos)
        feito = wc.execSQL(wc.getIDWeb(), comando, true);
    if (!feito)
        return;
    // On success the edits become the last-read values, and the new limit goes to the panel so
    // mostraValores shows it.
    guardaLidos();
    m_painel.limite = atual.limite;
    m_pesquisando = true; // rewriting the amounts is no edit
    m_painel.mostraValores();
    m_pesquisando = false;
}

void FidelidManutencao::btnCancAltCadFidClick()
{
    const auto &u = m_painel.ultima;
    // Restores the last-read values; m_pesquisando keeps these writes from turning Save back on.
    m_pesquisando = true; // putting the values back is no edit
    m_edtDep->setText(u.dependente);
    m_edtCel->setText(u.telefone);
    m_edtDtNasc->setText(u.nascimento);
    m_painel.mostraValores();
    m_pesquisando = false;
    habilitaSalvar(false);
}

bool FidelidManutencao::mudaSituacao(const QString &status)
{
    Twc &wc = m_host.wc();
    // The station CNPJ from the page state fills wc.cnpjEstac only when it is empty, before the
    // status call.
    if (wc.cnpjEstac.isEmpty())
        wc.cnpjEstac = m_host.state().stationCnpj;
    const QString resposta = chamadasCartao::getAltStatCart(
        wc, funcao::SoNumero(m_edtCartao->text()), status, false, {}, kTipoCartao);
    // The server's reply is always shown. Success is judged by a case-insensitive "SUCESSO" in it,
    // and only then does the panel show the new status, which re-enables the actions.
    Platform::dialogs().message(kCaption, resposta, MsgIcon::None, MsgButton::Ok);
    if (!resposta.toUpper().contains(QStringLiteral("SUCESSO")))
        return false;
    m_painel.mostraSituacao(status);
    return true;
}

void FidelidManutencao::btnBloqTempFidClick()
{
    // Block and unblock default to Yes; definitive cancel and reprint default to No.
    if (Platform::dialogs().yesNo(kCaption, QStringLiteral("Deseja mesmo bloquear o cartão?"), MsgButton::Yes))
        mudaSituacao(QStringLiteral("3"));
}

void FidelidManutencao::btnDesbCartFidClick()
{
    if (Platform::dialogs().yesNo(kCaption, QStringLiteral("Deseja mesmo desbloquear o cartão?"), MsgButton::Yes))
        mudaSituacao(QStringLiteral("1"));
}

void FidelidManutencao::btnCancDefinFidClick()
{
    // The employer's cancellation term (the employee's debt) has no loyalty counterpart:
    // a loyalty cancellation prints nothing.
    if (Platform::dialogs().yesNo(kCaption, QStringLiteral("Deseja mesmo cancelar definitivamente o cartão?"),
            MsgButton::No))
        mudaSituacao(QStringLiteral("2"));
}

void FidelidManutencao::BtnReimpCartaoFidClick()
{
    const QString cartao = funcao::SoNumero(m_edtCartao->text());
    if (!Platform::dialogs().yesNo(kCaption,
            QStringLiteral("Deseja mesmo solicitar a reemissão do Cartão ") + protocol::fmtCartao(cartao)
                + QStringLiteral("?"),
            MsgButton::No))
        return;
    Twc &wc = m_host.wc();
    // Marks the card for reprinting by setting IMPRE_CARTA to 2. The call's result is not shown to
    // the user.
    wc.execSQL(wc.getIDWeb(),
        QStringLiteral("update KV_CARTAO set IMPRE_CARTA = 2 where NUMER_CARTA = ENCRIP[") + cartao
            + QStringLiteral("]"),
        true);
}

void FidelidManutencao::BtnGerarSenhaFidClick()
{
    Twc &wc = m_host.wc();
    // A blank answer or "SS" ends the request without a message.
    const QString primeira = wc.getEnvUser(QStringLiteral("Solicite a senha do usuário"), true, false);
    if (primeira.trimmed().isEmpty() || primeira == u"SS")
        return;
    // The password is checked against the shown birth date before any confirmation is asked.
    if (senhaCartao::senhaFraca(primeira, m_edtDtNasc->text())) {
        Platform::dialogs().message(kCaption,
            QStringLiteral("Para aumentar a segurança, a SENHA nao pode ser óbvia!!!"), MsgIcon::Warning,
            MsgButton::Ok);
        return;
    }
    const QString segunda = wc.getEnvUser(QStringLiteral("Solicite a confirmação da senha"), false, false);
    if (segunda != primeira) {
        Platform::dialogs().message(kCaption, QStringLiteral("Senhas diferentes. Solicite novamente..."),
            MsgIcon::Warning, MsgButton::Ok);
        return;
    }
    // One pair is queued, the CPF's digits with the password, through the data module's
    // CDSIDEnviar.
    envioSenhas::enviaSenhas(wc, m_host.dm().CDSIDEnviar, { { funcao::SoNumero(m_edtCPF->text()), primeira } });
}

bool FidelidManutencao::parceira() const
{
    // Only the digits of the station CNPJ are compared, so formatting doesn't matter.
    return funcao::SoNumero(m_host.state().stationCnpj) == kCnpjParceira;
}

// Returns the CPF's digits, or an empty string when the dialog is cancelled or CalculaCnpjCpf
// rejects the number.
QString FidelidManutencao::pedeCpf() const
{
    QString cpf;
    if (!Platform::dialogs().input(QStringLiteral("Cartão Fidelidade"), QStringLiteral("Informe o CPF do cliente:"),
            cpf))
        return {};
    cpf = funcao::SoNumero(cpf);
    return TFuncao::CalculaCnpjCpf(cpf, true) ? cpf : QString();
}

void FidelidManutencao::BtnCadastFidClick()
{
    // The shown CPF is used when present. The dialog is asked only when none is shown; an invalid
    // shown CPF stops silently without asking.
    QString cpf = funcao::SoNumero(m_edtCPF->text());
    if (cpf.isEmpty())
        cpf = pedeCpf();
    else if (!TFuncao::CalculaCnpjCpf(cpf, true))
        cpf.clear();
    if (cpf.isEmpty())
        return;
    AberturaFicha abertura;
    abertura.limite = m_edtLimit->text(); // the card shown carries its limit over
    abreFichaCadastral(m_host, cpf, abertura);
}

void FidelidManutencao::BtnNovoCartaoClick()
{
    const QString cpf = pedeCpf();
    if (cpf.isEmpty())
        return;
    // Sending stays enabled only for the partner or when temModalidade is set and returns true;
    // otherwise the user is told before the card opens with sending off.
    if (!parceira() && !(temModalidade && temModalidade()))
        Platform::dialogs().message(kCaption,
            QStringLiteral("Esse estabelecimento não possui essa configuração. O envio\rdas informações "
                           "cadastrais será desabilitado!!!\rDúvidas? Entre em contato através do TeleFax ")
                + kTeleFaxSuporte + QStringLiteral("."),
            MsgIcon::Information, MsgButton::Ok);
    AberturaFicha abertura;
    abertura.envio = parceira() || (temModalidade && temModalidade());
    abreFichaCadastral(m_host, cpf, abertura);
}

} // namespace zx
