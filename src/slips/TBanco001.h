#pragma once
// Banco do Brasil (001): the free field and slip number by the length of the payee's
// agreement (4, 6 or 7 digits).
#include "slips/TClasseBanco.h"

namespace zx {

class TBanco001 : public TClasseBanco {
public:
    QString GetCampoLivre(const TBoleto &boleto) const override;
    QString GetCodigoBanco(const TBoleto &boleto) const override;
    QString GetCodigoBancoComDigito(const TBoleto &boleto) const override;
    QString FormataAgencCodigoCedente(const TBoleto &boleto) const override;
    QString GetDigitoNossoNum(const TBoleto &boleto) const override;
    QString GetNumeroBancario(const TBoleto &boleto) const override;
    QString GetNomeBanco(const TBoleto &boleto) const override;
    void ChecarDadosIniciais(const TBoleto &boleto) const override;
    void InicializaDadosPadroes(TBoleto &boleto) const override;

    // Registers the class under "TBanco001" (once).
    static void registraClasse();
};

} // namespace zx
