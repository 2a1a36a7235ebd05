#pragma once
// What the calculator window does with its keys, without the window: the pending
// expression, the number being typed, the display text and the paper tape. Operations
// chain left to right like a desk calculator (2 + 3 * 4 = 20); each operator key
// evaluates what was pending with TCalculadora.
//
// When a step has no result (a division by zero, a value out of range) the display
// says "Erro!" and nothing else moves: the tape keeps its lines and the pending value
// stays, so the operator types another number. An unreadable expression (a stray
// "#", a missing ")") is written off: the tape records it and the chain starts over.
#include "common/core/Money.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace zx {

class CalculadoraFita {
public:
    static QString visorInicial() { return QStringLiteral("0,"); }

    // A typed character: digits, "(", ")", "^" and "#" join the entry; "," and "."
    // add the one decimal comma. Anything else is ignored (false).
    bool digita(QChar c);
    // An operator key ("+", "-", "*", "/") typed on the keyboard: with an entry it
    // presses the operator's button; without one it changes the pending operator.
    void teclaOperador(QChar op);
    // The operator's button ("+", "-", "*", "/").
    void operador(QChar op);
    void igual(); // "= ENTER"
    void percentual(); // "%"
    void limpa(); // "C": display "0,", nothing pending, no entry
    void limpaEntrada(); // "CE": display empty and no entry; the pending expression stays
    void volta(); // "Backspace"

    QString visor() const { return m_visor; }
    QString pendente() const { return m_pendente; }
    QString entrada() const { return m_entrada; }
    const QStringList &fita() const { return m_fita; }
    // The number on the display (nullopt for "Erro!" or an empty display).
    std::optional<Money> valorVisor() const;

private:
    // Evaluates the calculator's text (decimal comma); true when it gave a result.
    bool avalia(const QString &expressao, Money &resultado, bool &ilegivel);
    void mostra(Money valor);
    void mostraErro();
    bool temEntrada() const { return !m_entrada.trimmed().isEmpty(); }
    QString valorPendente() const; // the pending expression without its operator
    void terminaPercentual();
    void trocaOperador(QChar op);

    QString m_visor = visorInicial();
    QString m_pendente;
    QString m_entrada;
    QStringList m_fita;
};

} // namespace zx
