/*
 * A base window for a loyalty registration card. It creates line edits bound by objectName to the
 * columns of two table descriptors, loads the customer's row from the server, and then sends
 * either the changed columns or a full new registration. It calls the hooks confereCredito,
 * aprovaUsuario, limitePedido, extrasInsercao, extrasAlteracao, aposCarga and aposEnvio at fixed
 * points. carrega needs edtCPFCad and the sponsor widgets to exist already, because it uses them
 * without checks. m_edits, the map from objectName to edit, is what reading, filling, the required
 * check and focusing all go through. Whether the sponsor edit is visible decides whether sending
 * registers a new card or updates an existing one.
 */
#include "loyalty/FichaCadastral.h"

#include "loyalty/DescritoresFicha.h"
#include "loyalty/SqlFicha.h"

#include "common/Messages.h"
#include "common/TFuncao.h"
#include "common/core/TextHelpers.h"
#include "institution/CardMaintenanceCalls.h"
#include "institution/CardRequest.h"
#include "localstore/TDM.h"
#include "platform/Platform.h"
#include "service/TFrmAguaLogin.h"
#include "service/Twc.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zx {

using namespace fidelidade;

namespace {

// This text is shown in the blue wait panel around every send.
const QString kEnviando = QStringLiteral("Aguarde enviando a informação...");
// The required check's own caption.
const QString kCaptionObrig = QStringLiteral("ZENTRIX");

} // namespace

// The CPF is kept as digits only, and it is the value the CPF key and every query use. The CNPJ is
// kept as passed in.
FichaCadastral::FichaCadastral(const QString &cnpj, const QString &cpf, Twc &wc, TDM &dm,
                               QWidget *parent)
    : TFrmFormPadrao(parent), m_wc(wc), m_dm(dm), m_cnpj(cnpj), m_cpf(funcao::SoNumero(cpf))
{
    setWindowTitle(QStringLiteral("Ficha Cadastral"));
}

// Every edit is registered in m_edits under its objectName. A second edit with the same name would
// replace the first in the map.
QLineEdit *FichaCadastral::campo(const char *nome, bool maiusculas)
{
    auto *e = new QLineEdit(this);
    const QString n = QLatin1String(nome);
    e->setObjectName(n);
    if (const MascaraCampo *m = mascaraDoControle(n)) {
        // Mobiles have eleven digits; the other phones grow to eleven when typed so.
        e->setInputMask(n == u"EdtCelTit" ? kMascaraFone11.qt : m->qt);
    } else if (n == u"EdtEmailTit") {
        // setText moves the cursor to the end, so the position is restored so that typing in the
        // middle stays in place. textEdited fires only for user edits, so this setText does not
        // trigger the slot again. Masked controls never reach these branches.
        connect(e, &QLineEdit::textEdited, e, [e](const QString &t) {
            const int pos = e->cursorPosition();
            e->setText(t.toLower());
            e->setCursorPosition(pos);
        });
    } else if (maiusculas) {
        connect(e, &QLineEdit::textEdited, e, [e](const QString &t) {
            const int pos = e->cursorPosition();
            e->setText(t.toUpper());
            e->setCursorPosition(pos);
        });
    }
    m_edits.insert(n, e);
    return e;
}

QGroupBox *FichaCadastral::grupoPatrocinador()
{
    auto *g = new QGroupBox(QStringLiteral("Cliente indicado por:"), this);
    g->setObjectName(QStringLiteral("GrpPatrocinador"));
    // The fixed height fits the label row at y 20 and the edit row at y 38.
    g->setFixedHeight(64);
    // Placed as the card's design places them: a new customer's code field moves.
    m_lblCNPJPatr = new QLabel(QStringLiteral("CPF/CNPJ:"), g);
    m_lblCNPJPatr->setObjectName(QStringLiteral("LblCNPJPatr"));
    m_lblCNPJPatr->setGeometry(8, 20, 300, 18);
    // The edit is created through campo so that it is in m_edits and bound to CPFID_COMPL. It is
    // then moved into the group.
    m_edtCPFPAtr = campo("EdtCPFPAtr", false);
    m_edtCPFPAtr->setParent(g);
    m_edtCPFPAtr->setGeometry(8, 38, 160, 20);
    // Leaving the edit strips its text to digits.
    connect(m_edtCPFPAtr, &QLineEdit::editingFinished, this, &FichaCadastral::EdtCPFPAtrExit);
    m_lblNomPatr = new QLabel(g);
    m_lblNomPatr->setObjectName(QStringLiteral("LBLNomPatr"));
    m_lblNomPatr->setGeometry(180, 38, 370, 18);
    return g;
}

QPushButton *FichaCadastral::botaoEnviar()
{
    m_btnEnviarDados = new QPushButton(QStringLiteral("Enviar os dados ao servidor ZENTrix"), this);
    m_btnEnviarDados->setObjectName(QStringLiteral("BtnEnviarDados"));
    m_btnEnviarDados->setAutoDefault(false);
    connect(m_btnEnviarDados, &QPushButton::clicked, this, &FichaCadastral::BtnEnviarDadosClick);
    return m_btnEnviarDados;
}

void FichaCadastral::setDescritores(TTQBClassBD funcionario, TTQBClassBD dadComp)
{
    // Both descriptors hold the stored values that later change sets are compared against, so they
    // must be set before carrega.
    m_funcionario = std::move(funcionario);
    m_dadComp = std::move(dadComp);
}

// An unknown control gives an empty value. Otherwise the text is passed to valorControle with the
// mask's delphi form, or with an empty mask for plain fields.
QString FichaCadastral::valor(const QString &controle) const
{
    const QLineEdit *e = m_edits.value(controle);
    if (!e)
        return {};
    const MascaraCampo *m = mascaraDoControle(controle);
    return valorControle(e->text(), m ? m->delphi : QString());
}

TTQBClassBD::Atuais FichaCadastral::atuais(const TTQBClassBD &d) const
{
    TTQBClassBD::Atuais a;
    // Fields without a control, or whose control was never created, are left out. The map is keyed
    // by column name.
    for (const fidelidade::TTQBField &c : d.campos())
        if (!c.controle.isEmpty() && m_edits.contains(c.controle))
            a.insert(c.nome, valor(c.controle));
    return a;
}

// A null edit is ignored, and an unmasked edit takes the value as it is.
void FichaCadastral::preenche(QLineEdit *e, const QString &v)
{
    if (!e)
        return;
    const MascaraCampo *m = mascaraDoControle(e->objectName());
    if (!m) {
        e->setText(v);
        return;
    }
    // A phone of eleven digits keeps its ninth digit.
    const qsizetype digitos = funcao::SoNumero(v).size();
    // Ten digits choose the ten-digit phone mask and eleven the eleven-digit one, so "11987654321"
    // keeps its ninth digit. Any other count keeps the current mask.
    if (m == &kMascaraFone && (digitos == 10 || digitos == 11))
        e->setInputMask(digitos == 11 ? kMascaraFone11.qt : kMascaraFone.qt);
    // The value is set once so that the mask takes it, then replaced by valor() of the masked
    // text.
    e->setText(v);
    e->setText(valor(e->objectName()));
}

void FichaCadastral::erro(const QString &texto, QWidget *foco)
{
    Platform::dialogs().message(kCaption, texto, MsgIcon::Error, MsgButton::Ok);
    if (foco)
        foco->setFocus();
}

bool FichaCadastral::perguntaSim(const QString &texto)
{
    return Platform::dialogs().yesNo(kCaption, texto);
}

void FichaCadastral::carrega()
{
    // The CPF field shows the card's own CPF and cannot be edited.
    m_edits.value(QStringLiteral("edtCPFCad"))->setText(m_cpf);
    m_edits.value(QStringLiteral("edtCPFCad"))->setReadOnly(true);
    const std::optional<protocol::TRegist> row
        = m_wc.getRegUnicoXML(m_wc.getIDWeb(), sql::carga(m_cnpj, m_cpf));
    m_existe = false;
    if (row) {
        // Each column present in the row becomes the descriptor's stored value, which is the
        // baseline for alteracoes, and also fills its control. Columns missing from the row leave
        // both untouched.
        for (TTQBClassBD *d : {&m_funcionario, &m_dadComp}) {
            for (const fidelidade::TTQBField &c : d->campos()) {
                if (!row->campos.contains(c.nome))
                    continue;
                const QString v = protocol::vlrRegByName(*row, c.nome);
                d->setValor(c.nome, v);
                if (!c.controle.isEmpty())
                    preenche(m_edits.value(c.controle), v);
            }
        }
        // A row counts as an existing customer only if its name is not blank, so a row with an
        // empty name is treated as a new registration.
        m_existe = !protocol::vlrRegByName(*row, QStringLiteral("DESCR_FUNCI")).trimmed().isEmpty();
        aposCarga(*row);
        QString nome, codigo;
        // The sponsor is looked up by CPF using the code just loaded into EdtCPFPAtr. When found,
        // its name is shown in the name label.
        if (!buscaPatrocinador(true, nome, codigo))
            erro(QStringLiteral("Erro ao tentar buscar o Patrocinador. Verifique..."));
    }
    m_edtCPFPAtr->setReadOnly(m_existe);
    // For an existing customer the sponsor edit is hidden and the label shows the formatted
    // CPF/CNPJ. For a new one the label becomes the code caption and moves onto the edit's row,
    // the edit shifts to x 149 at half its width (160 becomes 80), and the name label is hidden.
    if (m_existe) {
        m_edtCPFPAtr->hide();
        m_lblCNPJPatr->setText(QStringLiteral("CPF/CNPJ:") + QLatin1Char(' ')
                               + TFuncao::FmtCNPJ_CPF(funcao::SoNumero(m_edtCPFPAtr->text())));
    } else {
        m_lblCNPJPatr->setText(QStringLiteral("Código do Patrocinador:"));
        m_lblCNPJPatr->setGeometry(8, 38, 140, 20);
        const QRect r = m_edtCPFPAtr->geometry();
        m_edtCPFPAtr->setGeometry(149, r.y(), r.width() / 2, r.height());
        m_lblNomPatr->hide();
    }
}

void FichaCadastral::showEvent(QShowEvent *event)
{
    TFrmFormPadrao::showEvent(event);
    // FormShow runs only on the first show and not on later re-shows.
    if (!m_mostrado) {
        m_mostrado = true;
        FormShow();
    }
}

void FichaCadastral::FormShow()
{
    // If the send button is already disabled when the card is first shown, every edit is emptied
    // and made read-only.
    if (!m_btnEnviarDados->isEnabled()) {
        for (QLineEdit *e : std::as_const(m_edits)) {
            e->clear();
            e->setReadOnly(true);
        }
    }
    // The establishment name is loaded from the first row of CDSParamet only while it is blank.
    // The table is closed before opening, so it is read again from its start.
    if (m_wc.nomeEstab.trimmed().isEmpty()) {
        DbfTable &t = m_dm.CDSParamet;
        t.close();
        if (t.open()) {
            t.first();
            if (!t.eof())
                m_wc.nomeEstab = t.asString(QStringLiteral("DESCR_FORN")).trimmed();
            t.close();
        }
    }
}

void FichaCadastral::EdtCPFPAtrExit()
{
    m_edtCPFPAtr->setText(funcao::SoNumero(m_edtCPFPAtr->text()));
}

bool FichaCadastral::eventFilter(QObject *watched, QEvent *event)
{
    // A digit typed after the tenth of a phone switches to the eleven-digit mask
    // instead of being refused.
    auto *e = qobject_cast<QLineEdit *>(watched);
    // Every condition must hold: the edit is this card's own, it is a phone control still under
    // the ten-digit mask, it is editable and nothing is selected. A selection is left to normal
    // editing.
    if (e && event->type() == QEvent::KeyPress && m_edits.value(e->objectName()) == e
        && mascaraDoControle(e->objectName()) == &kMascaraFone && e->inputMask() == kMascaraFone.qt
        && !e->isReadOnly() && !e->hasSelectedText()) {
        const QString t = static_cast<QKeyEvent *>(event)->text();
        const QString digitos = funcao::SoNumero(e->text());
        // For example, with ten digits "1123456789" already typed, typing '9' switches the mask,
        // sets "11234567899" and puts the cursor at the end. The key is consumed so the old mask
        // cannot refuse it.
        if (t.size() == 1 && t.at(0).isDigit() && digitos.size() == 10) {
            e->setInputMask(kMascaraFone11.qt);
            e->setText(digitos + t);
            e->end(false);
            return true;
        }
    }
    return TFrmFormPadrao::eventFilter(watched, event);
}

bool FichaCadastral::buscaPatrocinador(bool porCpf, QString &nome, QString &codigo)
{
    const QString digitos = funcao::SoNumero(m_edtCPFPAtr->text());
    bool achou = false;
    // The administrator's CNPJ is answered locally, without a server query.
    if (digitos == kCnpjAdministradora) {
        nome = kNomeAdministradora;
        codigo = digitos;
        achou = true;
    } else {
        const QString id = m_wc.getIDWeb();
        std::optional<protocol::TRegist> r = m_wc.getRegUnicoXML(
            id, porCpf ? sql::patrocinadorPorCpf(digitos) : sql::patrocinadorPorCartao(digitos));
        if (r) {
            nome = protocol::vlrRegByName(*r, QStringLiteral("DESCR_FUNCI"));
            codigo = protocol::vlrRegByName(*r, QStringLiteral("CPF_FUNCI"));
            achou = true;
        } else if ((r = m_wc.getRegUnicoXML(id, sql::patrocinadorPessoa(m_edtCPFPAtr->text())))) {
            nome = protocol::vlrRegByName(*r, QStringLiteral("DESCR_PESSO"));
            codigo = protocol::vlrRegByName(*r, QStringLiteral("CNPJ_PESSO"));
            achou = true;
        }
    }
    if (achou)
        m_lblNomPatr->setText(QStringLiteral("Nome: ") + nome);
    return achou;
}

bool FichaCadastral::confereObrigatorios(const TTQBClassBD &d)
{
    // The result is the index of the first required field that is empty, or negative when all are
    // filled. Focus goes to that field's control, if it has one.
    const int i = d.primeiroObrigatorioVazio(atuais(d));
    if (i < 0)
        return true;
    Platform::dialogs().message(kCaptionObrig,
                                QStringLiteral("Esse campo não poderá ficar sem preenchimento!!!"),
                                MsgIcon::Error, MsgButton::Ok);
    if (QLineEdit *e = m_edits.value(d.campos().at(i).controle))
        e->setFocus();
    return false;
}

bool FichaCadastral::executa(const QString &sqlTexto)
{
    mostraAguarde(kEnviando, QColor(0, 0, 255));
    // The send is wrapped in the blue wait panel, which closes whether it succeeds or fails.
    const bool ok = m_wc.execSQL(m_wc.getIDWeb(), sqlTexto, false);
    fechaAguarde();
    return ok;
}

void FichaCadastral::BtnEnviarDadosClick()
{
    // The sponsor code is reduced to digits before the change sets are built, so formatting alone
    // never counts as a change.
    EdtCPFPAtrExit();
    const QString alterFunc = m_funcionario.alteracoes(atuais(m_funcionario));
    const QString alterDad = m_dadComp.alteracoes(atuais(m_dadComp), extrasAlteracao());

    // Checks run in this order: birth date, credit, required fields of the customer table,
    // required fields of the complementary table, then approval. The first failure stops the send.
    QLineEdit *nasc = m_edits.value(QStringLiteral("edtDtNascCad"));
    if (!TFuncao::ValData(nasc->text(), false)) {
        erro(QStringLiteral("Data de nascimento inválida!!!"), nasc);
        return;
    }
    if (!confereCredito())
        return;
    if (!confereObrigatorios(m_funcionario) || !confereObrigatorios(m_dadComp))
        return;
    if (!aprovaUsuario())
        return;

    // A visible sponsor edit means carrega found no existing customer, so sending registers a new
    // card.
    const bool novo = !m_edtCPFPAtr->isHidden();
    if (novo) {
        QString nome, codigo;
        // A new card's sponsor is looked up by card number. The typed code is then replaced by the
        // CPF/CNPJ found, so that value is what CPFID_COMPL stores.
        if (!buscaPatrocinador(false, nome, codigo)) {
            erro(QStringLiteral("Patrocinador inválido!!!"));
            return;
        }
        if (!perguntaSim(QStringLiteral("Confirma o cadastramento do usuário indicado por:\r") + nome
                         + QLatin1Char('?'))) {
            m_edits.value(QStringLiteral("edtCPFCad"))->setFocus();
            return;
        }
        m_edtCPFPAtr->setText(codigo);
        m_edtCPFPAtr->hide();
        m_lblCNPJPatr->setGeometry(8, 20, 540, 18);
        m_lblCNPJPatr->setText(QStringLiteral("CPF/CNPJ ") + TFuncao::FmtCNPJ_CPF(codigo)
                               + QLatin1Char(' ') + nome);
    } else if (alterFunc.isEmpty() && alterDad.isEmpty()) {
        return; // nothing changed and nothing travels with the record
    } else if (!perguntaSim(QStringLiteral("Confirma o envio das informações?"))) {
        return;
    }

    // The button is disabled during the send so a second click cannot start another one, and it is
    // enabled again whatever the outcome.
    m_btnEnviarDados->setEnabled(false);
    const bool ok = novo ? enviaNovo() : enviaExistente(alterFunc, alterDad);
    m_btnEnviarDados->setEnabled(true);
    if (ok)
        aposEnvio();
}

bool FichaCadastral::enviaExistente(const QString &alterFunc, const QString &alterDad)
{
    bool ok = true;
    // The complementary data is sent only if the customer data went through. Both error messages
    // then appear one after the other.
    if (!alterFunc.isEmpty() && !executa(alterFunc)) {
        erro(QStringLiteral("Não foi possível enviar os dados básicos ao servidor. Verifique a "
                            "internet!!!"));
        ok = false;
    }
    if (ok && !alterDad.isEmpty() && !executa(alterDad)) {
        erro(QStringLiteral("Não foi possível enviar os dados complementares ao servidor. "
                            "Verifique a conexão!!!"));
        ok = false;
    }
    if (!ok) {
        erro(QStringLiteral("As alterações não foram enviadas. Verifique a conexão"));
        return false;
    }
    // The baselines are confirmed only after every send succeeds, so a failed attempt sends the
    // same changes again on the next click.
    m_funcionario.confirma(atuais(m_funcionario));
    m_dadComp.confirma(atuais(m_dadComp));
    Platform::dialogs().message(kCaption, QStringLiteral("Informações cadastrais alteradas com sucesso!!!"),
                                MsgIcon::Information, MsgButton::Ok);
    return true;
}

bool FichaCadastral::enviaNovo()
{
    const QString nome = m_edits.value(QStringLiteral("edtNome"))->text().trimmed();
    bool ok = true;
    {
        // Step one is a card request of type "4" with one "FD" line carrying the CPF, the limit
        // from limitePedido and the name. Limit text that does not read gives a default Money().
        PedidoCartoes pedido(QStringLiteral("4"), m_cnpj);
        const Money limite = Money::parse(funcao::FmtNr(limitePedido())).value_or(Money());
        pedido.insereLinha(QStringLiteral("FD"), m_cpf, limite, QString(), nome);
        mostraAguarde(kEnviando, QColor(0, 0, 255));
        ok = chamadasCartao::incCartoes(m_wc, pedido.textoPedido(), QStringLiteral("3"), false, false);
        fechaAguarde();
        if (!ok)
            erro(QStringLiteral("Não foi possível enviar os dados ao servidor. Verifique a internet!!!"));
    }
    if (ok) {
        const TTQBClassBD::Atuais dados = atuais(m_dadComp);
        // The complementary baseline is confirmed with the current values before the insert.
        m_dadComp.confirma(dados);
        // The record may already be on the server (an earlier registration of the same
        // CPF): then it is rewritten whole, as the stored values already match the
        // controls and a change set would carry nothing.
        ok = executa(m_dadComp.insercao(extrasInsercao()))
            || executa(m_dadComp.regravacao(dados, extrasAlteracao()));
        if (!ok)
            erro(QStringLiteral("Não foi possível enviar os dados complementares ao servidor. "
                                "Verifique a internet!!!"));
    }
    if (ok) {
        // Step three sends the birth date as typed and the mobile number as valor() reads it. Each
        // step runs only if the one before succeeded.
        ok = executa(sql::nascimentoCelular(m_edits.value(QStringLiteral("edtDtNascCad"))->text(),
                                            valor(QStringLiteral("EdtCelTit")), m_cnpj, m_cpf));
        if (!ok)
            erro(QStringLiteral("Não foi possível enviar os dados extras ao servidor. Verifique a "
                                "internet!!!"));
    }
    if (!ok) {
        erro(QStringLiteral("O Cartão não foi incluído!!!"));
        return false;
    }
    // After a full success the card counts as existing and the sponsor code is locked.
    m_funcionario.confirma(atuais(m_funcionario));
    m_existe = true;
    m_edtCPFPAtr->setReadOnly(true);
    if (perguntaSim(QStringLiteral("Cartão incluído com sucesso. Deseja exibir o número agora?"))) {
        const std::optional<protocol::TRegist> r
            = m_wc.getRegUnicoXML(m_wc.getIDWeb(), sql::numeroCartao(m_cnpj, m_cpf));
        // Leading zeros are removed from the card number. A missing row or an empty number shows
        // the empty-reply message.
        const QString numero = r ? funcao::RemZerEsq(protocol::vlrRegByName(*r, QStringLiteral("NUMER_CARTA")))
                                 : QString();
        Platform::dialogs().message(kCaption,
                                    numero.isEmpty() ? QStringLiteral("Retorno vazio. Verifique...")
                                                     : QStringLiteral("Código do usuário: ") + numero,
                                    MsgIcon::Information, MsgButton::Ok);
    }
    return true;
}

} // namespace zx
