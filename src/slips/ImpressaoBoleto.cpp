/*
 * Fetches one slip record from the web service and checks it. It then fills and prepares the slip
 * engine and wraps the result, with its printable row, in a preview form.
 */
#include "slips/ImpressaoBoleto.h"

#include "common/Messages.h"
#include "service/TFrmAguaLogin.h"
#include "service/Twc.h"
#include "service/protocol/RecordList.h"
#include "slips/EBoleto.h"
#include "slips/PreenchimentoBoleto.h"
#include "slips/RegistroBoleto.h"

namespace zx {

std::optional<TFrmVisuBoleto> preparaBoleto(Twc &wc, const QString &nossoNumero)
{
    mostraAguarde(QStringLiteral("AGUARDE!!! Buscando na Web..."), wc.corAguarde);
    const QString reply = wc.getDSXML(wc.getIDWeb(), RegistroBoleto::sql(nossoNumero), true);
    // The waiting box is closed before any of the messages below can appear.
    fechaAguarde();
    std::optional<protocol::TRegist> row;
    // The row is parsed only when the request did not fail and the reply carries no server error.
    // A failure, or a reply without a single record, ends in the no-slip warning.
    if (!wc.ultimaFalha() && !wc.trataErroServidor(reply))
        row = protocol::montRegUnicoXML(reply);
    if (!row) {
        MsgAtencao(kMsgSemBoleto);
        return std::nullopt;
    }
    const RegistroBoleto registro = RegistroBoleto::deLinha(*row);
    const QString recusa = recusaBoleto(registro);
    if (!recusa.isEmpty()) {
        MsgErro(recusa);
        return std::nullopt;
    }
    TBoleto boleto;
    preencheBoleto(boleto, registro, nossoNumero);
    try {
        boleto.Preparar();
    } catch (const EBoleto &e) {
        MsgErro(e.message());
        return std::nullopt;
    }
    return TFrmVisuBoleto(boleto, LinhaBoleto::calcula(boleto, textosSacado(registro)));
}

bool imprimeBoleto(Twc &wc, const QString &nossoNumero)
{
    const std::optional<TFrmVisuBoleto> form = preparaBoleto(wc, nossoNumero);
    if (!form)
        return false;
    form->preview();
    return true;
}

} // namespace zx
