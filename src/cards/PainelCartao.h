#pragma once
// The current card panel: one set of references to the controls that show a card
// (CPF, card number, birth date, phone, name, dependant, balance, limit) and what the
// window keeps about the card shown. The employee page and the loyalty page each bind
// their own controls when shown, so search, display, saving and status changes are
// written once against the panel.
#include "common/core/Money.h"

#include <QPointer>
#include <QString>

class QLineEdit;

namespace zx {

class PainelCartao {
public:
    // The eight controls of the page in use.
    struct Campos {
        QLineEdit *cpf = nullptr;
        QLineEdit *cartao = nullptr;
        QLineEdit *nascimento = nullptr;
        QLineEdit *telefone = nullptr;
        QLineEdit *nome = nullptr;
        QLineEdit *dependente = nullptr;
        QLineEdit *saldo = nullptr;
        QLineEdit *limite = nullptr;
    };

    // Last read (or saved) values: they decide what counts as changed when saving.
    struct UltimaLeitura {
        QString matricula, dependente, telefone, nascimento;
        QString situacaoInterna = QStringLiteral("1");
    };

    // Points the panel at a page's controls.
    void liga(const Campos &campos);
    bool ligado() const { return m_cpf != nullptr; }
    // The bound controls, null when the page's control is gone.
    Campos campos() const;

    // The card's limit and accumulated value and the employee's cost allowance; the
    // balance shown is always limit − accumulated.
    Money limite;
    Money acumulado;
    Money ajudaCusto;
    UltimaLeitura ultima;
    Money saldo() const { return limite - acumulado; }

    // Writes balance and limit into the bound controls (1.234,56).
    void mostraValores() const;
    // Empties the eight controls and forgets the card: amounts 0, last-read values
    // blank, internal situation "1".
    void limpa();

private:
    QPointer<QLineEdit> m_cpf, m_cartao, m_nascimento, m_telefone, m_nome, m_dependente, m_saldo, m_limite;
};

} // namespace zx
