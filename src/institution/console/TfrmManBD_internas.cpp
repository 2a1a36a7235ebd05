// "Configurações Internas": logins, instalments, employee name and grace period,
// authorization details, the local company list, institution status and contract.
#include "institution/console/TfrmManBD.h"

#include "institution/console/ConsoleChecks.h"
#include "institution/console/ConsoleSettings.h"
#include "institution/console/ConsoleSql.h"

#include "common/Messages.h"
#include "common/core/Identifiers.h"
#include "common/core/TextHelpers.h"
#include "institution/TfrmMultiInsti.h"
#include "pagekit/RadioGroup.h"
#include "platform/Platform.h"
#include "service/TFrmAguaLogin.h"
#include "service/protocol/RecordList.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace zx {

// ---- logins

void TfrmManBD::BtnListarClick()
{
    // Both login actions are disabled and the list is emptied before the search. They are only
    // turned back on when the reply yields at least one login.
    BtnAltLoginAtual->setEnabled(false);
    BtnZerSenha->setEnabled(false);
    ListaLogin->setRowCount(0);
    mostraAguarde(QStringLiteral("AGUARDE!!! buscando na Web..."), m_wc.corAguarde);
    const QString reply = m_wc.getDSXML(id(), ConsoleSql::listaLogins(digitos()), true);
    protocol::TblTemp rows;
    // Rows are parsed only from a non-blank reply that is not a connection error and that
    // trataErroServidor does not flag. In any other case the list stays empty.
    if (!reply.trimmed().isEmpty() && !reply.startsWith(Twc::kErroClasse)
        && !m_wc.trataErroServidor(reply, true))
        protocol::setTblTempXMLSt(reply, rows);
    fechaAguarde();
    if (reply.startsWith(Twc::kErroClasse))
        return; // the connection message was shown
    // Each record adds one row, with its LOGIN_USUAR value in column 0.
    for (const protocol::TRegist &r : rows) {
        const int at = ListaLogin->rowCount();
        ListaLogin->insertRow(at);
        ListaLogin->setItem(at, 0,
            new QTableWidgetItem(protocol::vlrRegByName(r, QStringLiteral("LOGIN_USUAR"))));
    }
    // Selecting the first row gives loginSelecionado a current row for the two login actions,
    // which are enabled here.
    if (ListaLogin->rowCount() > 0) {
        ListaLogin->selectRow(0);
        ListaLogin->setCurrentCell(0, 0);
        ListaLogin->setFocus();
        BtnAltLoginAtual->setEnabled(true);
        BtnZerSenha->setEnabled(true);
        return;
    }
    // An empty list offers to create one login with the default password hash from
    // ConsoleSettings.
    if (!confirma(QStringLiteral("Empresa sem login. Deseja forçar a criação de um?")))
        return;
    mostraAguarde(QStringLiteral("AGUARDE!!! criando usuário no Servidor..."), m_wc.corAguarde);
    const bool ok = m_wc.execSQL(id(), ConsoleSql::criaLogin(digitos(), ConsoleSettings::senhaPadraoMd5()), true);
    fechaAguarde();
    if (ok) {
        // The list is reloaded before the success message, so the new login is already listed.
        BtnListarClick();
        sucesso(QStringLiteral("Login incluído com sucesso!!!"));
    } else {
        falha(QStringLiteral("Não foi incluído o login. Verifique..."));
    }
}

namespace {
QString loginSelecionado(QTableWidget *lista)
{
    // Falls back to row 0 when nothing is current. When that cell does not exist, as in an empty
    // list, the result is an empty string.
    const int r = lista->currentRow() >= 0 ? lista->currentRow() : 0;
    const QTableWidgetItem *it = lista->item(r, 0);
    return it ? it->text() : QString();
}
} // namespace

void TfrmManBD::BtnAltLoginAtualClick()
{
    const QString atual = loginSelecionado(ListaLogin);
    QString novo = atual;
    if (!perguntaTexto(QStringLiteral("Alteração de login"), QStringLiteral("Informe o novo LOGIN:"), novo))
        return;
    // recusaLogin gets both the new and the current login. A non-empty result is the refusal text,
    // and nothing is sent.
    if (const QString r = ConsoleChecks::recusaLogin(novo, atual); !r.isEmpty()) {
        recusa(r);
        return;
    }
    const std::optional<QString> emUso = valorUnico(ConsoleSql::loginEmUso(novo));
    if (!emUso)
        return; // the look-up failed: nothing is changed on a guess
    // Any non-blank value from the look-up means another record already uses the login. An empty
    // value means it is free.
    if (!emUso->trimmed().isEmpty()) {
        recusa(QStringLiteral("Esse login já está sendo utilizado!!!"));
        return;
    }
    if (!confirma(QStringLiteral("Deseja mesmo alterar o login de ") + atual + QStringLiteral(" para ")
            + novo + QLatin1Char('?')))
        return;
    // Only after the server accepts the change is the list reloaded, so it shows the new login.
    if (enviaAlteracao(ConsoleSql::alteraLogin(digitos(), atual, novo))) {
        BtnListarClick();
        sucesso(QStringLiteral("Login alterado com sucesso!!!"));
    } else {
        falha(QStringLiteral("Não houve alteração no login. Verifique..."));
    }
}

void TfrmManBD::BtnZerSenhaClick()
{
    const QString login = loginSelecionado(ListaLogin);
    if (!confirma(QStringLiteral("Deseja mesmo zerar a senha do login: ") + login + QLatin1Char('?')))
        return;
    // The selected login's password is set to the same default hash that a forced login creation
    // uses.
    if (enviaAlteracao(ConsoleSql::zeraSenha(digitos(), login, ConsoleSettings::senhaPadraoMd5())))
        sucesso(QStringLiteral("Login alterado com sucesso!!!"));
    else
        falha(QStringLiteral("Não houve alteração no login. Verifique..."));
}

// ---- maximum instalments

void TfrmManBD::BtnAltParcelClick()
{
    // The current count is read through inteiroOuUm. A failed read stops before the prompt, so the
    // confirmation never shows a guessed count.
    const int atual = ConsoleChecks::inteiroOuUm(m_wc.getVlrUnicoXML(id(), ConsoleSql::leParcelas(digitos())));
    if (m_wc.ultimaFalha())
        return;
    QString resposta = QString::number(atual);
    if (!perguntaTexto(QStringLiteral("Alteração de Parcelas"), QStringLiteral("Informe a nova Quantidade:"),
            resposta))
        return;
    int nova = 0;
    // recusaParcelas checks the answer against the current count and writes the accepted number
    // into nova. A non-empty result is the refusal.
    if (const QString r = ConsoleChecks::recusaParcelas(resposta, atual, &nova); !r.isEmpty()) {
        recusa(r);
        return;
    }
    if (!confirma(QStringLiteral("Deseja mesmo alterar o número de parcelas de ") + QString::number(atual)
            + QStringLiteral(" para ") + QString::number(nova) + QLatin1Char('?')))
        return;
    if (enviaAlteracao(ConsoleSql::alteraParcelas(digitos(), nova)))
        sucesso(QStringLiteral("Quantidade de parcelas alterada com sucesso!!!"));
    else
        falha(QStringLiteral("Não houve alteração na quantidade de parcela. Verifique..."));
}

// ---- employee name and grace period

void TfrmManBD::rgTpPesqClick()
{
    // The label follows the chosen search type. Focus moves only when the argument field is
    // visible.
    lblArgPesq->setText(ConsoleChecks::rotuloArgumento(rgTpPesq->itemIndex()));
    if (edtArgum->isVisible())
        edtArgum->setFocus();
}

void TfrmManBD::edtArgumChange()
{
    BtnExibNome->setEnabled(!edtArgum->text().trimmed().isEmpty());
}

void TfrmManBD::BtnExibNomeClick()
{
    // argumento turns the search type and the typed text into the column and value used by the
    // query.
    const ConsoleChecks::Argumento a = ConsoleChecks::argumento(rgTpPesq->itemIndex(), edtArgum->text());
    // The button is disabled and the three fields are cleared, so a failed or empty search leaves
    // no earlier employee on screen.
    BtnExibNome->setEnabled(false);
    edtNomUsCad->clear();
    EdtCNPJInsti->clear();
    edtCPFCad->clear();
    const auto row = m_wc.getRegUnicoXML(id(), ConsoleSql::buscaFuncionario(a.coluna, a.valor));
    // Kept so that the "not found" warning is not added on top of a failure that was already
    // reported.
    const bool falhou = m_wc.ultimaFalha().has_value();
    if (row) {
        edtCPFCad->setText(protocol::vlrRegByName(*row, QStringLiteral("CPF_FUNCI")));
        edtNomUsCad->setText(protocol::vlrRegByName(*row, QStringLiteral("DESCR_FUNCI")));
        EdtCNPJInsti->setText(protocol::vlrRegByName(*row, QStringLiteral("CNPJ_INSTI")));
    }
    // Turns the search button back on from the argument text, undoing the disable above.
    edtArgumChange();
    // An employee counts as found only when the name is non-empty. The name change and the grace
    // period both depend on that.
    const bool achou = !edtNomUsCad->text().isEmpty();
    BtnAltNomAtual->setEnabled(achou);
    BtnInserCarenc->setEnabled(achou);
    if (!achou && !falhou)
        Platform::dialogs().message(kCaption,
            QStringLiteral("Nenhum nome foi encontrado com esse argumento!!!"), MsgIcon::Warning);
    edtArgum->setFocus();
}

void TfrmManBD::BtnAltNomAtualClick()
{
    const QString atual = edtNomUsCad->text();
    QString novo = atual;
    if (!perguntaTexto(QStringLiteral("Alteração do nome"), QStringLiteral("Informe o novo NOME:"), novo))
        return;
    // recusaTexto gets one message for a blank name and another for an unchanged one. A non-empty
    // result is the refusal.
    if (const QString r = ConsoleChecks::recusaTexto(novo, atual,
            QStringLiteral("Não é permitido nome em branco!!!"), QStringLiteral("O nome não foi modificado!!!"));
        !r.isEmpty()) {
        recusa(r);
        return;
    }
    if (!confirma(QStringLiteral("Deseja mesmo alterar o nome de ") + atual + QStringLiteral(" para ")
            + novo + QLatin1Char('?')))
        return;
    // The change is keyed by the CPF's digits and sends the trimmed name. The search then runs
    // again to show the stored name.
    if (enviaAlteracao(ConsoleSql::alteraNome(funcao::SoNumero(edtCPFCad->text()), novo.trimmed()))) {
        BtnExibNomeClick();
        sucesso(QStringLiteral("Nome alterado com sucesso!!!"));
    } else {
        falha(QStringLiteral("Não houve alteração no nome. Verifique..."));
    }
}

void TfrmManBD::BtnInserCarencClick()
{
    if (!confirma(QStringLiteral("Deseja mesmo gerar uma carência para o cartão?")))
        return;
    // The button stays disabled while the look-up and the write are out. Every path after this
    // point turns it back on.
    BtnInserCarenc->setEnabled(false);
    // The grace period ends 30 days after today, in yyyy-MM-dd form.
    const QString ate = Platform::clock().today().addDays(30).toString(QStringLiteral("yyyy-MM-dd"));
    const QString cpf = funcao::SoNumero(edtCPFCad->text());
    const QString insti = funcao::SoNumero(EdtCNPJInsti->text());
    const std::optional<QString> existente = valorUnico(ConsoleSql::leCarencia(cpf, insti));
    if (!existente) {
        // Without knowing whether a row exists, a second one could be added.
        BtnInserCarenc->setEnabled(true);
        return;
    }
    // A non-empty value means a grace row already exists for this CPF and institution, so it is
    // updated. An empty value inserts a new row.
    const bool altera = !existente->isEmpty();
    const bool ok = enviaAlteracao(altera ? ConsoleSql::alteraCarencia(cpf, insti, ate)
                                          : ConsoleSql::incluiCarencia(cpf, insti, ate));
    BtnInserCarenc->setEnabled(true);
    if (!ok)
        falha(QStringLiteral("Não foi gravada a carência do cartão. Verifique..."));
    else if (altera)
        sucesso(QStringLiteral("Período alterado com sucesso!!!"));
    else
        sucesso(QStringLiteral("Período incluído com sucesso!!!"));
}

// ---- authorization details

void TfrmManBD::BtnDetAutorClick()
{
    // The normalized number is written back, so the field shows exactly what was searched.
    const QString numero = ConsoleChecks::autorizacao(EdtNrAutDadAut->text());
    EdtNrAutDadAut->setText(numero);
    const auto row = m_wc.getRegUnicoXML(
        id(), ConsoleSql::detalhaAutorizacao(numero, funcao::SoNumero(EdtCNPJDadAut->text())));
    if (m_wc.ultimaFalha())
        return;
    // A successful call with no row is reported as a null return, not as a failure.
    if (!row) {
        Platform::dialogs().message(kCaption, QStringLiteral("Retorno nulo"), MsgIcon::None);
        return;
    }
    MsgAtencao(ConsoleChecks::detalhesAutorizacao(*row));
}

// ---- local company list

void TfrmManBD::BtnManMultInstiClick()
{
    TfrmMultiInsti::abre(m_dm, this);
}

// ---- institution status

void TfrmManBD::BtnVerSituacClick()
{
    const QString legenda = BtnVerSituac->text();
    // The caption doubles as state. "Bloquear" or "Desbloquear" means the status is known, and a
    // click toggles it. Any other caption means the status has not been read yet, so a click reads
    // SITUA_INSTI instead.
    if (legenda == u"Bloquear" || legenda == u"Desbloquear") {
        if (confirma(QStringLiteral("Deseja mesmo alterar O Status da Instituição?"))) {
            const bool bloquear = legenda == u"Bloquear";
            if (enviaAlteracao(ConsoleSql::alteraSituacao(digitos(), bloquear))) {
                // After a successful change, the caption flips to the opposite action.
                BtnVerSituac->setText(bloquear ? QStringLiteral("Desbloquear") : QStringLiteral("Bloquear"));
                sucesso(QStringLiteral("Status alterado com sucesso!!!"));
            } else {
                falha(QStringLiteral("Não houve alteração no Status. Verifique..."));
            }
        }
    } else {
        const auto row = m_wc.getRegUnicoXML(id(), ConsoleSql::leSituacao(digitos()));
        // A failed read or a missing row leaves the caption as it was.
        if (row)
            BtnVerSituac->setText(
                ConsoleChecks::legendaSituacao(protocol::vlrRegByName(*row, QStringLiteral("SITUA_INSTI"))));
    }
    // The status label follows the caption on every path, including a declined confirmation.
    LblStatus->setText(ConsoleChecks::textoStatus(BtnVerSituac->text()));
}

// ---- contract number

void TfrmManBD::btnConsContratClick()
{
    // The change button stays disabled until a contract row is found.
    btnAltContrato->setEnabled(false);
    const auto row = m_wc.getRegUnicoXML(id(), ConsoleSql::leContrato(m_empresa));
    if (m_wc.ultimaFalha())
        return;
    if (row) {
        edtNrContrato->setText(protocol::vlrRegByName(*row, QStringLiteral("NUMER_CONTRA")));
        btnAltContrato->setEnabled(true);
    } else {
        Platform::dialogs().message(kCaption,
            QStringLiteral("Nenhum registro foi encontrado com o CNPJ: ") + funcao::FmtCNPJ_CPF(m_empresa)
                + QStringLiteral("!!!"),
            MsgIcon::Warning);
    }
}

void TfrmManBD::btnAltContratoClick()
{
    const QString atual = edtNrContrato->text();
    QString novo = atual;
    if (!perguntaTexto(QStringLiteral("Alteração do Contrato"), QStringLiteral("Informe o novo Nº do  Contrato:"),
            novo))
        return;
    if (const QString r = ConsoleChecks::recusaTexto(novo, atual,
            QStringLiteral("Não é permitido contrato em branco!!!"), QStringLiteral("O Contrato não foi modificado!!!"));
        !r.isEmpty()) {
        recusa(r);
        return;
    }
    if (!confirma(QStringLiteral("Deseja mesmo alterar o contrato de ") + atual + QStringLiteral(" para ")
            + novo + QLatin1Char('?')))
        return;
    // The contract is read again after the change, which also re-enables the change button.
    if (enviaAlteracao(ConsoleSql::alteraContrato(m_empresa, novo.trimmed()))) {
        btnConsContratClick();
        sucesso(QStringLiteral("Contrato alterado com sucesso!!!"));
    } else {
        falha(QStringLiteral("Não houve alteração no Contrato. Verifique..."));
    }
}

} // namespace zx
