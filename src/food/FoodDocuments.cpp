/*
 * Routes the employer's report options to the food documents: abreDocumento chooses by option
 * number and institution type, while notaFiscalEstacao prints the invoice directly. Both first
 * make sure the Twc carries the station's CNPJ.
 */
#include "food/FoodDocuments.h"

#include "food/BoletosPendentes.h"
#include "food/ExtratosAlimentacao.h"
#include "food/FoodSql.h"
#include "food/NotaFiscalPdf.h"
#include "pagekit/PageHost.h"
#include "service/Twc.h"
#include "slips/ImpressaoBoleto.h"

namespace zx::food {

namespace {

// Fills cnpjEstac only when it is empty, so a value already set is kept.
Twc &clienteDaEstacao(PageHost &host)
{
    Twc &wc = host.wc();
    if (wc.cnpjEstac.isEmpty())
        wc.cnpjEstac = host.state().stationCnpj;
    return wc;
}

} // namespace

bool abreDocumento(PageHost &host, int opcao, const QString &competencia, const QString &cpf)
{
    const QString tipo = host.state().institutionType;
    const QString cnpj = host.state().stationCnpj;
    Twc &wc = clienteDaEstacao(host);
    // Options 1 and 2 are refused for type "4", and options 4 and 5 need participa to accept the
    // type. Any other number returns false. True means the option was handled, even if the
    // document then printed nothing.
    switch (opcao) {
    case 1:
        if (tipo == u"4")
            return false;
        exibeBoletosPendentes(
            wc, cnpj, [](Twc &w, const QString &nosso) { return imprimeBoleto(w, nosso); },
            host.frameWindow());
        return true;
    case 2:
        if (tipo == u"4")
            return false;
        // Prints the invoice of the competence that competenciaSeguinte derives from the one
        // given.
        imprimeNfe(wc, cnpj, competenciaSeguinte(competencia));
        return true;
    case 4:
        if (!participa(tipo))
            return false;
        ExtratosAlimentacao(wc, host.state().companyName).impAlFcMes(cnpj, tipo, cpf, competencia);
        return true;
    case 5:
        if (!participa(tipo))
            return false;
        ExtratosAlimentacao(wc, host.state().companyName).impResFcAl(cnpj, cpf);
        return true;
    default:
        return false;
    }
}

void notaFiscalEstacao(PageHost &host, const QString &competencia)
{
    imprimeNfe(clienteDaEstacao(host), host.state().stationCnpj, competencia);
}

} // namespace zx::food
