/*
 * Shows the loyalty customer's registration card on top of FichaCadastral. It lays out the holder,
 * professional, reference, spouse and credit groups from fields made by campo, then loads the
 * record. It also supplies the steps the load and send use: approval and limit after loading,
 * CREID_COMPL extras, the credit check, the web user check on a new approval, and the follow-up
 * after sending. m_aprovado holds the approval as last loaded or sent, and only that state enables
 * printing the adhesion term, whose contract number is fetched once and then kept.
 */
#include "loyalty/TFrmCadFidelid.h"

#include "loyalty/CreditoFicha.h"
#include "loyalty/DescritoresFicha.h"
#include "loyalty/SqlFicha.h"
#include "loyalty/TermoAdesao.h"

#include "common/Messages.h"
#include "common/TFuncao.h"
#include "common/core/TextHelpers.h"
#include "merchant/CardText.h"
#include "pagekit/RadioGroup.h"
#include "platform/Platform.h"
#include "printing/Report.h"
#include "printing/ReportDataFile.h"
#include "service/Twc.h"

#include <QDir>
#include <utility>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zx {

using namespace fidelidade;

namespace {

// Label + edit pairs, row by row; a span stretches the edit over the next columns.
struct Grade {
    // Puts the label in column col and the edit in col + 1, stretched over span columns, with the
    // label set as the edit's buddy.
    QGridLayout *g;
    void par(int row, int col, const QString &rotulo, QLineEdit *e, int span = 1)
    {
        auto *l = new QLabel(rotulo);
        l->setBuddy(e);
        g->addWidget(l, row, col);
        g->addWidget(e, row, col + 1, 1, span);
    }
};

// Returns the box and gives back its grid through g, so the caller can fill it using Grade.
QGroupBox *grupo(QWidget *pai, const QString &titulo, QGridLayout *&g)
{
    auto *box = new QGroupBox(titulo, pai);
    g = new QGridLayout(box);
    g->setContentsMargins(6, 4, 6, 4);
    g->setVerticalSpacing(2);
    return box;
}

} // namespace

TFrmCadFidelid::TFrmCadFidelid(const QString &cnpj, const QString &cpf, Twc &wc, TDM &dm,
                               QWidget *parent)
    : FichaCadastral(cnpj, cpf, wc, dm, parent)
{
    setObjectName(QStringLiteral("FrmCadFidelid"));
    // Wider than the design's 583 pixels: the card's thirty-odd fields stay legible
    // at today's fonts.
    resize(900, 546);

    QGridLayout *gt = nullptr;
    QGroupBox *titular = grupo(this, QStringLiteral("Dados Cadastrais do Titular:"), gt);
    Grade t{gt};
    t.par(0, 0, QStringLiteral("Nome:"), campo("edtNome"), 3);
    t.par(0, 4, QStringLiteral("Apelido:"), campo("EdtApelido"));
    t.par(1, 0, QStringLiteral("Endereço:"), campo("edtLograrTit"), 3);
    t.par(1, 4, QStringLiteral("Nº:"), campo("edtNumerTit"));
    t.par(2, 0, QStringLiteral("Bairro:"), campo("EdtBairroTit"));
    t.par(2, 2, QStringLiteral("Cidade:"), campo("EdtCidadTit"));
    t.par(2, 4, QStringLiteral("UF:"), campo("edtEstadTit"));
    t.par(3, 0, QStringLiteral("CEP:"), campo("EdtCepTit"));
    t.par(3, 2, QStringLiteral("Fone 1:"), campo("edtFone1Tit"));
    t.par(3, 4, QStringLiteral("Fone 2:"), campo("edtFone2Tit"));
    t.par(4, 0, QStringLiteral("Celular:"), campo("EdtCelTit"));
    t.par(4, 2, QStringLiteral("E-mail:"), campo("EdtEmailTit", false), 3);
    t.par(5, 0, QStringLiteral("CPF:"), campo("edtCPFCad"));
    t.par(5, 2, QStringLiteral("Nascimento:"), campo("edtDtNascCad"));
    t.par(5, 4, QStringLiteral("Identidade:"), campo("EdtIdentid"));
    t.par(6, 0, QStringLiteral("Renda Mensal:"), campo("EdtRenda", false));

    QGridLayout *gp = nullptr;
    QGroupBox *prof = grupo(this, QStringLiteral("Dados Profissionais:"), gp);
    Grade p{gp};
    p.par(0, 0, QStringLiteral("Empresa:"), campo("edtNomEmpr"), 3);
    p.par(0, 4, QStringLiteral("Admissão:"), campo("EdtDtAdmiss"));
    p.par(1, 0, QStringLiteral("Cargo:"), campo("EdtCargoFunc"));
    p.par(1, 2, QStringLiteral("Fone 1:"), campo("edtFone1Empr"));
    p.par(1, 4, QStringLiteral("Fone 2:"), campo("edtFone2Empr"));
    p.par(2, 0, QStringLiteral("Fax:"), campo("EdtFaxEmpre"));

    QGridLayout *gr = nullptr;
    QGroupBox *refs = grupo(this, QStringLiteral("Referências Comerciais/Pessoais:"), gr);
    Grade r{gr};
    r.par(0, 0, QStringLiteral("1ª:"), campo("EdtRef1"));
    r.par(0, 2, QStringLiteral("Fone:"), campo("EdtFoneRef1"));
    r.par(1, 0, QStringLiteral("2ª:"), campo("EdtRef2"));
    r.par(1, 2, QStringLiteral("Fone:"), campo("EdtFoneRef2"));
    r.par(2, 0, QStringLiteral("3ª:"), campo("EdtRef3"));
    r.par(2, 2, QStringLiteral("Fone:"), campo("EdtFoneRef3"));

    QGridLayout *gc = nullptr;
    QGroupBox *conj = grupo(this, QStringLiteral("Cônjuge:"), gc);
    Grade c{gc};
    c.par(0, 0, QStringLiteral("Nome:"), campo("EdtNomConj"), 3);
    c.par(1, 0, QStringLiteral("CPF:"), campo("EdtCpfConj"));
    c.par(1, 2, QStringLiteral("Identidade:"), campo("EdtIdentConj"));
    c.par(2, 0, QStringLiteral("Nascimento:"), campo("EdtDtNasConj"));

    QGridLayout *gk = nullptr;
    QGroupBox *cred = grupo(this, QStringLiteral("Dados do Crédito:"), gk);
    Grade k{gk};
    QLineEdit *limite = campo("EdtLimitMens", false);
    // The income field was already placed in the holder's group. Here only its alignment is set.
    QLineEdit *renda = edit(QStringLiteral("EdtRenda"));
    QLineEdit *venc = campo("EdtVencMens", false);
    limite->setAlignment(Qt::AlignRight);
    renda->setAlignment(Qt::AlignRight);
    venc->setMaxLength(2);
    k.par(0, 0, QStringLiteral("Limite de Crédito:"), limite);
    k.par(0, 2, QStringLiteral("Dia do Vencimento:"), venc);
    m_rgCredAprov = new RadioGroup(QStringLiteral("RGCredAprov"),
                                   QStringLiteral("O Cadastro do cliente foi APROVADO?"),
                                   {QStringLiteral("Sim"), QStringLiteral("Não")}, cred);
    // Starts at "Não" until a loaded record says otherwise.
    m_rgCredAprov->setItemIndex(1);
    gk->addWidget(m_rgCredAprov, 1, 0, 1, 4);

    QGroupBox *patr = grupoPatrocinador();
    m_btnImpContr = new QPushButton(QStringLiteral("Imprimir Termo de Adesão"), this);
    m_btnImpContr->setObjectName(QStringLiteral("BtnImpContr"));
    m_btnImpContr->setAutoDefault(false);
    connect(m_btnImpContr, &QPushButton::clicked, this, &TFrmCadFidelid::BtnImpContrClick);

    auto *direita = new QVBoxLayout;
    direita->addWidget(refs);
    direita->addWidget(conj);
    direita->addWidget(cred);
    auto *esquerda = new QVBoxLayout;
    esquerda->addWidget(titular);
    esquerda->addWidget(prof);
    auto *colunas = new QHBoxLayout;
    colunas->addLayout(esquerda, 3);
    colunas->addLayout(direita, 2);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(botaoEnviar());
    botoes->addWidget(m_btnImpContr);
    auto *v = new QVBoxLayout(this);
    v->addLayout(colunas);
    v->addWidget(patr);
    v->addLayout(botoes);

    // The fields and descriptors exist before loading. The term button then follows the approval
    // as loaded.
    setDescritores(descritorFuncionario(cnpj), descritorDadComp(cnpj));
    carrega();
    m_aprovado = aprovadoAgora();
    m_btnImpContr->setEnabled(m_aprovado);
}

void TFrmCadFidelid::setLimite(const QString &texto)
{
    edit(QStringLiteral("EdtLimitMens"))->setText(texto);
}

bool TFrmCadFidelid::aprovadoAgora() const
{
    return m_rgCredAprov->itemIndex() == 0;
}

void TFrmCadFidelid::aposCarga(const protocol::TRegist &row)
{
    // The limit of an existing customer cannot be edited.
    if (m_existe)
        edit(QStringLiteral("EdtLimitMens"))->setReadOnly(true);
    const QString cred = protocol::vlrRegByName(row, QStringLiteral("CREID_COMPL")).trimmed();
    // Only CREID_COMPL "1" shows as approved. Any other value, empty included, shows "Não".
    m_rgCredAprov->setItemIndex(cred == u"1" ? 0 : 1);
    m_maximo = limitePermitido(protocol::vlrRegByName(row, QStringLiteral("LIMIT_LIMIT")));
}

QList<ValorExtra> TFrmCadFidelid::extrasAlteracao() const
{
    // Approved is sent as "1", anything else as "2".
    return {{QStringLiteral("CREID_COMPL"), aprovadoAgora() ? QStringLiteral("1") : QStringLiteral("2")}};
}

QList<ValorExtra> TFrmCadFidelid::extrasInsercao() const
{
    // An insertion sends the same approval plus CNPJ3_REFER.
    return extrasAlteracao() << ValorExtra{QStringLiteral("CNPJ3_REFER"), QStringLiteral("17/05/2009")};
}

bool TFrmCadFidelid::confereCredito()
{
    // The limit and due day are checked only when the record is marked approved.
    if (!aprovadoAgora())
        return true;
    QLineEdit *limite = edit(QStringLiteral("EdtLimitMens"));
    Money lido;
    const FalhaCredito f = fidelidade::confereCredito(limite->text(), m_maximo,
                                                      edit(QStringLiteral("EdtVencMens"))->text(), lido);
    // A limit failure stops before the field is touched. Otherwise the limit is rewritten with two
    // decimals, even if the due day then fails.
    if (f == FalhaCredito::Limite || f == FalhaCredito::LimiteMaximo) {
        erro(mensagemCredito(f), limite);
        return false;
    }
    limite->setText(lido.format(2, true));
    if (f == FalhaCredito::Vencimento) {
        erro(mensagemCredito(f), edit(QStringLiteral("EdtVencMens")));
        return false;
    }
    return true;
}

bool TFrmCadFidelid::aprovaUsuario()
{
    m_usuarioValidado = false;
    // The flag is reset on every call. A web user is asked for only when a record not yet approved
    // is being approved now.
    if (m_aprovado || !aprovadoAgora())
        return true;
    QString login;
    if (!m_wc.valUserWeb(login))
        return false;
    m_usuarioValidado = true;
    return true;
}

QString TFrmCadFidelid::limitePedido() const
{
    // A limit that does not parse is printed as zero.
    return Money::parse(funcao::FmtNr(edit(QStringLiteral("EdtLimitMens"))->text()))
        .value_or(Money())
        .format(2, true);
}

void TFrmCadFidelid::aposEnvio()
{
    m_aprovado = aprovadoAgora();
    m_btnImpContr->setEnabled(m_aprovado);
    // Reads and clears the flag, so the offer to print comes once, only after a send that the web
    // user approved.
    const bool validado = std::exchange(m_usuarioValidado, false);
    if (validado && m_aprovado && perguntaSim(QStringLiteral("Deseja imprimir o termo de adesão agora?")))
        BtnImpContrClick();
}

bool TFrmCadFidelid::buscaContrato()
{
    // After the first successful look-up, the contract is kept for the life of the form.
    if (!m_contrato.isEmpty())
        return true;
    const std::optional<protocol::TRegist> r
        = m_wc.getRegUnicoXML(m_wc.getIDWeb(), sql::contrato(m_cnpj, m_cpf));
    // With no record the number is empty and the method returns. The record is dereferenced below
    // only when it exists.
    const QString numero = r ? protocol::vlrRegByName(*r, QStringLiteral("NUMER_CARTA")).trimmed() : QString();
    if (numero.isEmpty()) {
        erro(QStringLiteral("Erro ao tentar buscar o número do contrato!!!"));
        return false;
    }
    m_contrato = numero;
    // The emission date and today's date both go to dataContrato to give the date printed on the
    // term.
    m_dataContrato = dataContrato(protocol::vlrRegByName(*r, QStringLiteral("EMISS_CARTA")),
                                  Platform::clock().now().date());
    return true;
}

void TFrmCadFidelid::BtnImpContrClick()
{
    if (!m_aprovado) {
        erro(QStringLiteral("Esse cartão não tem limite aprovado!!!"));
        return;
    }
    if (!buscaContrato())
        return;
    DadosTermo d;
    d.estabelecimento = m_wc.nomeEstab;
    d.cnpjEstab = TFuncao::FmtCNPJ_CPF(funcao::SoNumero(m_cnpj));
    d.dataCadastro = m_dataContrato;
    d.cliente = edit(QStringLiteral("edtNome"))->text().trimmed();
    d.cpfCliente = TFuncao::FmtCNPJ_CPF(m_cpf);
    d.nascimento = edit(QStringLiteral("edtDtNascCad"))->text();
    d.logradouro = valor(QStringLiteral("edtLograrTit"));
    d.numero = valor(QStringLiteral("edtNumerTit"));
    d.cidade = valor(QStringLiteral("EdtCidadTit"));
    d.uf = valor(QStringLiteral("edtEstadTit"));
    d.cep = TFuncao::fmtCEP(valor(QStringLiteral("EdtCepTit")));
    d.bairro = valor(QStringLiteral("EdtBairroTit"));
    d.contrato = m_contrato;
    d.diaVencimento = valor(QStringLiteral("EdtVencMens"));
    d.limite = limitePedido();

    ReportDataFile arquivo(QDir(Platform::paths().programFolder()).filePath(QStringLiteral("rel.txt")));
    // Two identical records give two copies of the term.
    arquivo.addRecord(camposTermo(d)); // one line per copy
    arquivo.addRecord(camposTermo(d));
    if (!arquivo.save()) {
        erro(arquivo.errorString());
        return;
    }
    Report termo(rptTermoAdesao());
    termo.setDataFile(arquivo.path());
    // The place-and-date line reads as the city, a comma, the date in words and a full stop.
    termo.setLabel(QStringLiteral("lblLocalData"),
                   d.cidade + QStringLiteral(", ") + dataPorExtenso(m_dataContrato) + QLatin1Char('.'));
    termo.preview();
}

bool TFrmCadFidelid::eventFilter(QObject *watched, QEvent *event)
{
    // The amount fields take only amount keys: digits and one decimal comma (the form
    // already sees every key before the focused control).
    auto *e = qobject_cast<QLineEdit *>(watched);
    // Only the limit and income fields are filtered. Every other control's keys go straight to the
    // base filter.
    if (e && event->type() == QEvent::KeyPress
        && (e == edit(QStringLiteral("EdtLimitMens")) || e == edit(QStringLiteral("EdtRenda")))) {
        auto *k = static_cast<QKeyEvent *>(event);
        const QString t = k->text();
        // Keys that are not a single printable character, or that carry Ctrl or Alt, pass through,
        // so editing and shortcuts keep working.
        if (t.size() == 1 && t.at(0).isPrint() && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            QString atual = e->text();
            // The selected text is removed first, so the key is judged against the text as it
            // would be after typing over the selection.
            if (e->hasSelectedText())
                atual.remove(e->selectionStart(), e->selectedText().size());
            const QChar ch = cartao::teclaValor(atual, t.at(0));
            // A null answer swallows the key. A different character is inserted in its place, and
            // the same character falls through to the base filter.
            if (ch.isNull())
                return true;
            if (ch != t.at(0)) {
                e->insert(QString(ch));
                return true;
            }
        }
    }
    return FichaCadastral::eventFilter(watched, event);
}

} // namespace zx
