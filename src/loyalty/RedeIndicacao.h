#pragma once
// The referral list of a loyalty card and the rules of the tree that shows it ("Demons-
// trativo do Grupo"): how the reply splits, what each node holds, its icon, and when a
// click or Enter opens it. Plain code, no window.
#include <QList>
#include <QString>
#include <optional>

namespace zx {

// The data of one tree node: the card and how many customers its holder referred.
struct TDadFid {
    QString cartao;
    int qtde = 0;
};

struct Indicado {
    QString cartao;
    int qtde = 0; // 0 when the server's value does not read as a number
    QString nome;
};

namespace redeIndicacao {

inline const QString kMarcador = QStringLiteral("MENSA_RETOR_DESCR=");

struct Resposta {
    QString lista; // the record list before the marker
    QString nome; // the given card holder's name: up to 50 characters after the marker
};

// A reply without the marker is treated as empty (nothing to show): nullopt.
std::optional<Resposta> separa(const QString &resposta);
// The rows of the list ("&" protected while parsing); nullopt when it is no record list.
std::optional<QList<Indicado>> indicados(const QString &lista);

// Icons: 0 with referrals, 1 without, 2 a node of the deepest level opened by a click
// (level 3) that still has referrals.
int icone(int nivel, int qtde);
// Only the root (not there yet) or a node whose holder referred someone is fetched.
bool buscaFilhos(bool raiz, int qtde);
// A click opens a node below level 3 that has no children yet.
bool expandeNoClique(int nivel, bool temFilhos, int qtde);
// Enter opens the selected node at any level, still only when it has referrals.
bool expandeNoEnter(int qtde);

} // namespace redeIndicacao

} // namespace zx
