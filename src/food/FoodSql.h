#pragma once
// The SQL texts of the food-card tab, by institution type: type "3" invoices are found
// through their slip's company, the others through the invoice's own CNPJ.
#include <QString>

namespace zx::food {

// Types "3" and "4" take part in the food card.
bool participa(const QString &tipoInsti);

// A key as the server gave it, or an empty text when it is not a positive number (a key
// is written bare into the SQL, so nothing else may pass).
QString chaveValida(const QString &chave);

QString sqlUltimaFatura(const QString &tipo, const QString &cnpj);
QString sqlSituacaoFatura(const QString &chave);
QString sqlItensFatura(const QString &tipo, const QString &chave);
// The invoices to choose from, leaving out the one shown (when there is one).
QString sqlFaturas(const QString &tipo, const QString &cnpj, const QString &chaveExibida);

} // namespace zx::food
