#pragma once
// The payee of a slip: its name and bank account, and the fields that only some
// banks' rules read.
#include <QChar>
#include <QString>

namespace zx {

// Fields of bank 151's rules (carried; no rule reads them yet).
struct TCamposBanco151 {
    QString ModalidadeConta;
};

// Fields of bank 001's rules: the agreement number with Banco do Brasil.
struct TCamposBanco001 {
    QString Convenio;
};

struct TCedente {
    QString Nome;
    QString CodigoBanco; // three digits, "001"
    QString Agencia; // without its check character
    QString CodigoCedente; // the payee's account code at the bank
    QString ContaCorrente;
    QChar DigitoContaCorrente;
    TCamposBanco151 Banco151;
    TCamposBanco001 Banco001;
};

} // namespace zx
