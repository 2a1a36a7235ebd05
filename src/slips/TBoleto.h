#pragma once
// One bank slip: payee, payer, due date, amount and the payee's slip number, and what
// preparing it computes (bar code, digitable line and the texts of the slip's boxes)
// following the collection standard and the rules of the payee's bank.
#include "common/core/Money.h"
#include "slips/TCedente.h"
#include "slips/TSacado.h"

#include <QChar>
#include <QDate>
#include <QString>
#include <QStringList>

namespace zx {

// What Preparar computed.
struct TDadosGerados {
    QString CodigoBarras; // 44 digits
    QString LinhaDigitavel; // "BBBMC.CCCCD CCCCC.CCCCCD CCCCC.CCCCCD K FFFFVVVVVVVVVV"
    QString AgenciaCodigoCedente;
    QString NomeBanco;
    QString NossoNumeroFormatado;
    QString CodigoBancoComDigito;
};

class TBoleto {
public:
    TCedente Cedente;
    TSacado Sacado;
    QDate Vencimento; // null: not given
    QChar Moeda = QLatin1Char('9'); // real
    Money Valor;
    QString NossoNumero;
    QString LocalPagamento;
    QDate DataDocumento;
    QString Documento;
    QString Especie; // "R$" when empty at preparation
    QString EspecieDoc;
    QString Aceite; // "N" when empty at preparation
    QString Carteira; // "18" when empty at preparation
    QStringList Mensagem;
    QString UsoDoBanco;
    QString ObservTQB; // carried for the print form
    QChar GrupTQB;
    QString AuxNN1, AuxNN2;

    // Checks and computes everything; raises EBoleto on invalid data and then leaves
    // the results of an earlier preparation as they were.
    void Preparar();
    // Empties the slip's own data (not the payee nor the payer); "9" back in Moeda.
    void Limpar();
    // Limpar, and also empties the payee and the payer.
    void LimparTudo();

    // The four-digit due-date factor; raises EBoleto for a due date missing or before
    // 7 October 1997.
    QString FatorVencimento() const;
    // The factor of a date as a number (days since 7 October 1997, restarting at 1000
    // after 9999); raises like FatorVencimento.
    static int fatorDe(const QDate &vencimento);

    // The amount in whole cents, fractions of a cent cut; raises EBoleto when it does
    // not fit the bar code's ten digits.
    QString valorCodigoBarras() const;

    QString CampoLivre() const { return m_campoLivre; }
    const TDadosGerados &DadosGerados() const { return m_dados; }

private:
    QString m_campoLivre; // 25 digits after a preparation
    TDadosGerados m_dados;
};

} // namespace zx
