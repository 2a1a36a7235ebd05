#pragma once
// The check-digit and padding functions of the slip engine (collection standard).
#include <QChar>
#include <QString>

namespace zx {

// The trimmed text left-padded with fill to length, or its first length characters
// when longer.
QString FormatarComZeros(const QString &text, int length, QChar fill = QLatin1Char('0'));

// Check digit by modulus 10: weights 2, 1, 2, ... from the last digit, products of 10
// or more count as product - 9; 10 - rest, "0" for rest 0.
QString Modulo10(const QString &digits);

// Check digit by modulus 11: weights 2 up to maxWeight from the last digit, then back
// to 2; 11 - rest, "0" for rest 0 or 1. With wantRest, the rest itself.
QString Modulo11(const QString &digits, int maxWeight = 9, bool wantRest = false);

// The general check digit of a 44-digit bar code (its fifth position is skipped):
// weights 2 to 9 from the last digit, 11 - rest, "1" for rest 0, 1 or 10.
QChar DigitoCodigoBarras(const QString &codigo);

} // namespace zx
