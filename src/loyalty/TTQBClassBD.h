#pragma once
// A server table as the registration cards see it: its name and its bound columns in
// order. Builds the statements of SQL over the service that keep the server in step
// with the controls: the change set (only what differs from the stored values), the
// full rewrite, the insert; and finds the first required column left blank. Plain
// code: the card hands in the controls' current values, keyed by column name.
#include "loyalty/TTQBField.h"

#include <QHash>
#include <QList>
#include <QString>

namespace zx::fidelidade {

class TTQBClassBD {
public:
    // Current value of each column that has a control, by column name.
    using Atuais = QHash<QString, QString>;

    TTQBClassBD() = default;
    TTQBClassBD(QString tabela, QList<TTQBField> campos);

    const QString &tabela() const { return m_tabela; }
    const QList<TTQBField> &campos() const { return m_campos; }
    TTQBField *campo(const QString &nome);
    const TTQBField *campo(const QString &nome) const;
    void setValor(const QString &nome, const QString &valor);

    // The current value of a column: its control's value, or the stored one when it
    // has no control (or the control's value was not handed in).
    QString atual(const TTQBField &c, const Atuais &atuais) const;

    // "update T set A=ENCRIP[x],... where K1=ENCRIP[k1] and K2=ENCRIP[k2] " for the
    // columns whose current value differs from the stored one, then the extras; empty
    // when nothing is to be sent.
    QString alteracoes(const Atuais &atuais, const QList<ValorExtra> &extras = {}) const;
    // The same statement with every non-key column and the extras: rewrites the row
    // whatever the server holds.
    QString regravacao(const Atuais &atuais, const QList<ValorExtra> &extras = {}) const;
    // "insert into T (A,B,...) values (ENCRIP[a],ENCRIP[b],...)" with the stored values.
    QString insercao(const QList<ValorExtra> &extras = {}) const;
    // Index of the first required column whose current value is blank; -1 when none.
    int primeiroObrigatorioVazio(const Atuais &atuais) const;
    // Stored values take the current ones (after the server accepted them).
    void confirma(const Atuais &atuais);

private:
    QString atualizacao(const QStringList &atribuicoes) const;

    QString m_tabela;
    QList<TTQBField> m_campos;
};

} // namespace zx::fidelidade
