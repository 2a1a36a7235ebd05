#pragma once
// The current card panel: one set of references to the controls that show a card
// (CPF, card number, birth date, phone, name, dependant, balance, limit) and what the
// window keeps about the card shown. The employee page and the loyalty page each bind
// their own controls when shown, so search, display, saving and status changes are
// written once against the panel.
#include "common/core/Money.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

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
        // Not among the eight, but written by the panel too: the page's status field and
        // (employee page only) the cost allowance.
        QLineEdit *situacao = nullptr;
        QLineEdit *ajuda = nullptr;
    };

    // Last read (or saved) values: they decide what counts as changed when saving.
    struct UltimaLeitura {
        QString matricula, dependente, telefone, nascimento;
        QString situacaoInterna = QStringLiteral("1");
    };

    // The one panel of the program: the employee page and the loyalty page bind it.
    static PainelCartao &compartilhado();

    // Points the panel at a page's controls (ligaPainel).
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

    // Status code of the card shown ("" when none).
    QString situacao;
    // "BLOQ. TEMPORÁRIO", "ATIVO", "CANCELADO", "BLOQUEADO"; empty for any other code.
    static QString textoSituacao(const QString &codigo);

    // Writes balance, limit and allowance into the bound controls (1.234,56).
    void mostraValores() const;
    // Empties the bound controls and forgets the card: amounts 0, last-read values
    // blank, internal situation "1"; every page disables its card actions (limpaPainel).
    void limpa();
    // Shows the status text in the bound status field (an unknown code leaves it) and
    // lets every page enable its actions for that status (mostraSituacao).
    void mostraSituacao(const QString &codigo);

    // The employer report page's card and CPF fields (edtNumCartFunc, edtCPFRelFunc):
    // a search that finds a card copies its digits there, and the cancellation term
    // reads its CPF from there.
    void ligaRelatorio(QLineEdit *cartao, QLineEdit *cpf);
    QString cpfRelatorio() const; // digits
    // Copies the digits of the bound card and CPF into the report fields.
    void copiaParaRelatorio() const;

    // What each page does with its buttons: on an emptied panel, and for a status.
    // `owner` identifies the registration (a page removes its own when it goes).
    void aoLimpar(const void *owner, std::function<void()> f);
    void aoMostrarSituacao(const void *owner, std::function<void(const QString &)> f);
    void esquece(const void *owner);

private:
    QPointer<QLineEdit> m_cpf, m_cartao, m_nascimento, m_telefone, m_nome, m_dependente, m_saldo, m_limite;
    QPointer<QLineEdit> m_situacao, m_ajuda;
    QPointer<QLineEdit> m_relCartao, m_relCpf;
    std::vector<std::pair<const void *, std::function<void()>>> m_aoLimpar;
    std::vector<std::pair<const void *, std::function<void(const QString &)>>> m_aoSituacao;
};

} // namespace zx
