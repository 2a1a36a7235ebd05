/*
 * Builds the SQL that looks up a card's holder and their monthly-debit state at this station's
 * merchant, and runs the assistant that includes, re-activates or cancels that subscription.
 * executa asks for one of three choices and reads the holder's row with sqlConsulta. From
 * SITUA_MENSA it picks an insert, a re-activation or a cancellation, confirms it with the operator
 * and sends it through Twc. After a successful inclusion it can call the instalment callback.
 * State "1" is treated as active, "2" is written on cancellation, and an empty state means the
 * left join found no subscription row.
 */
#include "loyalty/DebitoMensal.h"

#include "common/Messages.h"
#include "common/core/TextHelpers.h"
#include "common/widgets/TFrmTipCancel.h"
#include "platform/Platform.h"
#include "service/TFrmAguaLogin.h"
#include "service/Twc.h"

namespace zx {

namespace debitoMensal {

namespace {

// The where clause shared by re-activation and cancellation picks the row by station CNPJ, holder
// CPF and institution CNPJ, each wrapped in ENCRIP[...].
QString condicao(const QString &cnpjEstacao, const QString &cpf, const QString &cnpjInsti)
{
    return QStringLiteral(" where CNPJ_FORNE = ENCRIP[") + cnpjEstacao
        + QStringLiteral("] and CPF_FUNCI = ENCRIP[") + cpf
        + QStringLiteral("] and CNPJ_INSTI = ENCRIP[") + cnpjInsti + QStringLiteral("]");
}

} // namespace

// The left join keeps holders with no subscription at this station: their row comes back with an
// empty SITUA_MENSA instead of no row. Only the card's match in KV_CARTAO and KV_FUNCIONARIO can
// make the query return nothing.
QString sqlConsulta(const QString &cnpjEstacao, const QString &cartao)
{
    return QStringLiteral(
               "select C.CPF_FUNCI, C.CNPJ_INSTI, FC.DESCR_FUNCI, AM.SITUA_MENSA from KV_CARTAO C "
               "join KV_FUNCIONARIO FC on C.CPF_FUNCI = FC.CPF_FUNCI and C.CNPJ_INSTI = "
               "FC.CNPJ_INSTI left join KV_ASSMENSAL AM on C.CPF_FUNCI = AM.CPF_FUNCI and "
               "C.CNPJ_INSTI = AM.CNPJ_INSTI and AM.CNPJ_FORNE = ENCRIP[")
        + cnpjEstacao + QStringLiteral("] where C.NUMER_CARTA = ENCRIP[") + cartao
        + QStringLiteral("]");
}

QString sqlReativa(const QString &cnpjEstacao, const QString &cpf, const QString &cnpjInsti)
{
    return QStringLiteral("update KV_ASSMENSAL set SITUA_MENSA = ENCRIP[1]")
        + condicao(cnpjEstacao, cpf, cnpjInsti);
}

QString sqlInclui(const QString &cnpjEstacao, const QString &cpf, const QString &cnpjInsti)
{
    return QStringLiteral("insert into KV_ASSMENSAL (CNPJ_FORNE, CPF_FUNCI, CNPJ_INSTI, SITUA_MENSA ) "
                          "values (ENCRIP[")
        + cnpjEstacao + QStringLiteral("], ENCRIP[") + cpf + QStringLiteral("], ENCRIP[") + cnpjInsti
        + QStringLiteral("], ENCRIP[1])");
}

QString sqlCancela(const QString &cnpjEstacao, const QString &cpf, const QString &cnpjInsti)
{
    return QStringLiteral("update KV_ASSMENSAL set SITUA_MENSA = ENCRIP[2]")
        + condicao(cnpjEstacao, cpf, cnpjInsti);
}

} // namespace debitoMensal

// The station CNPJ is reduced to digits once here, and every statement executa builds uses that
// form.
DebitoMensal::DebitoMensal(Twc &wc, QString cnpjEstacao, QColor corAguarde,
    std::function<void()> geraParcela)
    : m_wc(wc)
    , m_cnpj(funcao::SoNumero(cnpjEstacao))
    , m_cor(std::move(corAguarde))
    , m_geraParcela(std::move(geraParcela))
{
}

void DebitoMensal::executa(const QString &cartao)
{
    Dialogs &d = Platform::dialogs();
    TFrmTipCancel f;
    f.setCaption(QStringLiteral("Lançamento de Débito Mensal"));
    f.setGroupCaption(QStringLiteral("Selecione uma opção do Sistema:"));
    f.setItems({ QStringLiteral("Inclusão do Usuário no Convênio com Débito Mensal"),
        QStringLiteral("Cancelamento da Assinatura Mensal"),
        QStringLiteral("Finalizar o assistente") });
    const bool ok = d.runModal(f) == QDialog::Accepted;
    // Closing the dialog without OK goes on as a cancellation.
    const int item = ok ? f.itemIndex() : 1;
    // Index 0 is inclusion, 1 is cancellation and 2 is finish. Finish ends here, before any query.
    if (item == 2)
        return;
    const bool inclusao = item == 0;

    const auto linha = m_wc.getRegUnicoXML(m_wc.getIDWeb(),
        debitoMensal::sqlConsulta(m_cnpj, funcao::SoNumero(cartao)));
    // When no row comes back, "nonexistent user" is shown only if ultimaFalha() reports nothing,
    // so a failed query is not presented as an unknown card.
    if (!linha) {
        if (!m_wc.ultimaFalha())
            d.message(kCaption, QStringLiteral("Usuário inexistente!!!"), MsgIcon::None, MsgButton::Ok);
        return;
    }
    // Reads a named column from the single row returned.
    auto campo = [&linha](const char *n) {
        return protocol::vlrRegByName(*linha, QLatin1String(n));
    };
    const QString cpf = campo("CPF_FUNCI").trimmed();
    const QString insti = campo("CNPJ_INSTI").trimmed();
    const QString nome = campo("DESCR_FUNCI");
    const QString s = campo("SITUA_MENSA").trimmed();
    const QString cr = QStringLiteral("\r");

    // Cancellation needs the state to be exactly "1". A state of "2", or no subscription row at
    // all, is refused.
    if (!inclusao && s != u"1") {
        d.message(kCaption,
            QStringLiteral("Não foi localizado convenio ativo para: ") + nome + QStringLiteral(",") + cr
                + QStringLiteral("portanto, o sistema anulará a solicitação!!!"),
            MsgIcon::Error, MsgButton::Ok);
        return;
    }
    // Inclusion of a holder who is already active is refused with an information message, not an
    // error.
    if (inclusao && s == u"1") {
        d.message(kCaption, QStringLiteral("Já existe um convenio ativo para: ") + nome + QStringLiteral("!!!"),
            MsgIcon::Information, MsgButton::Ok);
        return;
    }
    QString pergunta, comando;
    if (inclusao) {
        pergunta = QStringLiteral("Deseja incluir o usuário: ") + nome + cr
            + QStringLiteral("no convênio com Débito Mensal?");
        // An empty state means no row exists, so one is inserted. Any other state, for example "2"
        // after a cancellation, means the row exists and is updated back to "1". This keeps a
        // single row per holder and station.
        comando = s.isEmpty() ? debitoMensal::sqlInclui(m_cnpj, cpf, insti)
                              : debitoMensal::sqlReativa(m_cnpj, cpf, insti);
    } else {
        pergunta = QStringLiteral("Deseja cancelar a assinatura de: ") + nome + cr
            + QStringLiteral("do convênio com Débito Mensal?");
        comando = debitoMensal::sqlCancela(m_cnpj, cpf, insti);
    }
    // Yes is the default button, and answering No leaves the server untouched.
    if (!d.yesNo(kCaption, pergunta, MsgButton::Yes))
        return;
    mostraAguarde(QStringLiteral("AGUARDE!!! enviando para a Web..."), m_cor);
    const bool feito = m_wc.execSQL(m_wc.getIDWeb(), comando, true);
    // The wait panel is closed before the result is checked, so it also closes when the send
    // fails. A failed send returns without a message of its own.
    fechaAguarde();
    if (!feito)
        return;
    if (!inclusao) {
        d.message(kCaption, QStringLiteral("Assinatura cancelada com sucesso!!!"), MsgIcon::Information,
            MsgButton::Ok);
        return;
    }
    // The first instalment is offered only after a successful inclusion. If no callback was given,
    // answering Yes does nothing and no message appears.
    if (d.yesNo(kCaption, QStringLiteral("Deseja gerar a primeira parcela agora?"), MsgButton::Yes)) {
        if (m_geraParcela)
            m_geraParcela();
    } else {
        d.message(kCaption, QStringLiteral("A mensalidade será cobrada no próximo mês!!!"),
            MsgIcon::Information, MsgButton::Ok);
    }
}

} // namespace zx
