/*
 * Parses the server's referral reply and answers the tree's display rules. separa splits off the
 * holder's name, indicados turns the list into rows, and the small rules decide each node's icon
 * and whether it gets fetched or expanded.
 */
#include "loyalty/RedeIndicacao.h"

#include "service/protocol/RecordList.h"
#include "service/protocol/TextRules.h"

namespace zx::redeIndicacao {

std::optional<Resposta> separa(const QString &resposta)
{
    const qsizetype at = resposta.indexOf(kMarcador);
    if (at < 0)
        return std::nullopt;
    // Everything before the marker is the list. At most 50 characters after it, trimmed, form the
    // name.
    return Resposta { resposta.left(at), resposta.mid(at + kMarcador.size(), 50).trimmed() };
}

std::optional<QList<Indicado>> indicados(const QString &lista)
{
    protocol::TblTemp linhas;
    // A copy is changed so that "&" cannot break the parse. Each field then has it restored from
    // "e_e".
    if (!protocol::setTblTempXMLSt(QString(lista).replace(u'&', QStringLiteral("e_e")), linhas))
        return std::nullopt;
    QList<Indicado> out;
    for (const protocol::TRegist &r : linhas) {
        auto campo = [&r](const char *n) {
            return protocol::vlrRegByName(r, QLatin1String(n)).replace(QStringLiteral("e_e"),
                QStringLiteral("&"));
        };
        bool ok = false;
        // A QTDE that does not read as a number becomes 0, and that node then gets no children.
        const int qtde = campo("QTDE").trimmed().toInt(&ok);
        out.append({ campo("NUMER_CARTA").trimmed(), ok ? qtde : 0, campo("DESCR_FUNCI").trimmed() });
    }
    return out;
}

int icone(int nivel, int qtde)
{
    // For example, nivel 3 with qtde 2 gives icon 2, nivel 1 with qtde 4 gives 0, and any level
    // with qtde 0 gives 1.
    if (qtde < 1)
        return 1;
    return nivel == 3 ? 2 : 0;
}

bool buscaFilhos(bool raiz, int qtde)
{
    return raiz || qtde > 0;
}

bool expandeNoClique(int nivel, bool temFilhos, int qtde)
{
    // Unlike Enter, a click never opens level 3 or a node whose children are already there.
    return nivel < 3 && !temFilhos && buscaFilhos(false, qtde);
}

bool expandeNoEnter(int qtde)
{
    return buscaFilhos(false, qtde);
}

} // namespace zx::redeIndicacao
