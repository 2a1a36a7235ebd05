#pragma once
// How a slip record of the network becomes a slip: the refusals, the engine's data
// (with the network's own payee), the payer's texts and the instructions.
#include "common/core/Money.h"
#include "slips/RegistroBoleto.h"
#include "slips/TBoleto.h"

#include <QString>

namespace zx {

// The payee of every slip of the network, as printed on them.
inline const QString kNomeCedente = QStringLiteral("ZENTRIX ADMNISTRAÇÃO LTDA");
// Taken when the record leaves them blank.
inline const QString kAgenciaPadrao = QStringLiteral("6802X");
inline const QString kContaPadrao = QStringLiteral("731945");
inline const QString kConvenioPadrao = QStringLiteral("4470362");

// The payer's texts printed on the slip.
struct TextosSacado {
    QString nome; // "e_e" back to "&"
    QString cnpj; // formatted
    QString endereco1; // street, number ("S/N" when blank) - district
    QString endereco2; // "CEP: " postal code - municipality/state
};

// Why a record cannot be printed (another bank, not yet sent to the bank), or empty.
QString recusaBoleto(const RegistroBoleto &r);

// Empties the engine and fills it from the record; the slip number is the one asked for.
void preencheBoleto(TBoleto &boleto, const RegistroBoleto &r, const QString &nossoNumero);

TextosSacado textosSacado(const RegistroBoleto &r);

// Interest per day after the due date: 6.06 % a month over 30 days, to four decimals.
Money jurosDiarios(const Money &valor);

// The instruction lines: the observation alone for group "4", otherwise the
// observation, the daily interest and the automatic protest.
QString instrucoesBoleto(const TBoleto &boleto);

} // namespace zx
