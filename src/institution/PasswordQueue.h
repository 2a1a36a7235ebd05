#pragma once
// The local queue IDENVIAR of card-holder passwords that did not reach the server:
// one row per holder (CPF scrambled, the key), the station's CNPJ scrambled, and the
// password, scrambled too because the data folder is shared. Rows an older program
// wrote with the password in clear are still read.
#include <QList>
#include <QString>

namespace zx {

class DbfTable;

struct SenhaPendente {
    QString cpf; // digits
    QString senha;
};

class PasswordQueue {
public:
    explicit PasswordQueue(DbfTable &tabela) : m_t(tabela) {}

    // Keeps the latest password of each holder. False when the table failed.
    bool enfileira(const QString &cnpj, const QList<SenhaPendente> &senhas);
    // Drops the holders' rows (after the server confirmed).
    bool remove(const QList<SenhaPendente> &senhas);
    QList<SenhaPendente> pendentes();

    // How OBS holds a password; a value without the mark is a clear one.
    static QString guardaSenha(const QString &senha);
    static QString leSenha(const QString &obs);

private:
    DbfTable &m_t;
};

} // namespace zx
