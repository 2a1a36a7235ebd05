#pragma once
// The monthly-debit subscription assistant a station of segment 12 runs in place of a
// sale: include the card's holder in the merchant's monthly debit (and charge the first
// instalment at once if asked), or cancel the subscription. A subscription row is kept
// when cancelled and switched on again when the holder comes back, never inserted twice.
#include <QColor>
#include <QString>
#include <functional>

namespace zx {

class Twc;

namespace debitoMensal {

// The card's holder and subscription state at the merchant (both CNPJs and the card as
// digits).
QString sqlConsulta(const QString &cnpjEstacao, const QString &cartao);
// State "1" for a holder whose row exists, a new row in state "1" otherwise.
QString sqlReativa(const QString &cnpjEstacao, const QString &cpf, const QString &cnpjInsti);
QString sqlInclui(const QString &cnpjEstacao, const QString &cpf, const QString &cnpjInsti);
QString sqlCancela(const QString &cnpjEstacao, const QString &cpf, const QString &cnpjInsti);

} // namespace debitoMensal

class DebitoMensal {
public:
    // `geraParcela` sends the first instalment as a sale of the card (password "SS",
    // sale type "0"); `corAguarde` is the colour of the window's status panel.
    DebitoMensal(Twc &wc, QString cnpjEstacao, QColor corAguarde,
        std::function<void()> geraParcela);

    // Runs the assistant for the card's digits.
    void executa(const QString &cartao);

private:
    Twc &m_wc;
    QString m_cnpj;
    QColor m_cor;
    std::function<void()> m_geraParcela;
};

} // namespace zx
