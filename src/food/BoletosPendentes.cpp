/*
 * Looks up the unpaid bank slips (boletos) of a CNPJ through the web service and prints one.
 * sqlBoletosPendentes builds the query and boletosPendentes turns the returned rows into display
 * records. exibeBoletosPendentes runs the whole step: it checks the web user, shows a wait message
 * while querying, and stops on any failure. Then, by count, it warns that there are none, prints
 * the single one, or opens a modal list whose choice is printed.
 */
#include "food/BoletosPendentes.h"

#include "common/Messages.h"
#include "common/core/Money.h"
#include "common/core/TextHelpers.h"
#include "food/TfrmExbBolPend.h"
#include "platform/Platform.h"
#include "service/TFrmAguaLogin.h"
#include "service/Twc.h"
#include "service/protocol/RecordList.h"

namespace zx::food {

QString sqlBoletosPendentes(const QString &cnpj)
{
    // The CNPJ goes through funcao::SoNumero and is placed in the text unquoted; a slip counts as
    // pending when it has no payment date or a paid value of zero.
    return QStringLiteral("select B.VENCI_BOLET, B.NOSNR_BOLET, B.VALOR_BOLET from boleto B where "
                          "B.CNPJ_BOLET = ")
        + funcao::SoNumero(cnpj)
        + QStringLiteral(" and ((B.DTPGT_BOLET is null)or(B.VLRPG_BOLET = 0)) ")
        + QStringLiteral(" order by B.VENCI_BOLET");
}

QList<BoletoPendente> boletosPendentes(const protocol::TblTemp &linhas)
{
    QList<BoletoPendente> out;
    for (const protocol::TRegist &r : linhas) {
        // Rows without a nosso número are skipped, as that number is what printing takes.
        const QString nosso = protocol::vlrRegByName(r, QStringLiteral("NOSNR_BOLET")).trimmed();
        if (nosso.isEmpty())
            continue;
        const QString valor = protocol::vlrRegByName(r, QStringLiteral("VALOR_BOLET")).trimmed();
        out << BoletoPendente {
            protocol::vlrRegByName(r, QStringLiteral("VENCI_BOLET")).trimmed().section(u' ', 0, 0),
            nosso, Money::parse(valor).value_or(Money()).format(2, true) };
    }
    return out;
}

Pendentes exibeBoletosPendentes(
    Twc &wc, const QString &cnpj, const ImprimeBoleto &imprime, QWidget *parent)
{
    UsuarioWeb u;
    // A failed lookup and an empty login are treated alike.
    if (!wc.obtemUsuarioWeb(true, u) || u.login.isEmpty()) {
        MsgErro(QStringLiteral("Usuário inexistente!!!"));
        return Pendentes::SemUsuario;
    }
    mostraAguarde(QStringLiteral("AGUARDE!!! Buscando na Web..."), wc.corAguarde);
    const QString id = wc.getIDWeb() + QStringLiteral("&&__") + u.login + QStringLiteral("|_|") + u.senha;
    const QString resposta = wc.getDSXML(id, sqlBoletosPendentes(cnpj), true);
    // The wait message is closed before any failure is handled.
    fechaAguarde();
    // Transport failures and the class-error marker are checked before the server's own error
    // text.
    if (wc.ultimaFalha() || resposta.startsWith(Twc::kErroClasse))
        return Pendentes::Falha;
    if (wc.trataErroServidor(resposta, true))
        return Pendentes::Falha;
    protocol::TblTemp linhas;
    protocol::setTblTempXMLSt(resposta, linhas);
    const QList<BoletoPendente> boletos = boletosPendentes(linhas);
    if (boletos.isEmpty()) {
        MsgAtencao(QStringLiteral("Não existe boleto pendente!!!"));
        return Pendentes::Nenhum;
    }
    // A single slip is printed directly, without the list.
    if (boletos.size() == 1) {
        imprime(wc, boletos.first().nossoNumero);
        return Pendentes::Um;
    }
    // The callback captures wc by reference; this holds because the form runs modally within this
    // call.
    TfrmExbBolPend form(boletos, [&](const QString &nosso) { imprime(wc, nosso); }, parent);
    Platform::dialogs().runModal(form);
    return Pendentes::Varios;
}

} // namespace zx::food
