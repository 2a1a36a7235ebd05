/*
 * Serves the invoice assistant with fixed data: the company choice items, whose index picks a
 * municipal registration in inscricao, and a text listing of pending-invoice rows.
 */
#include "institution/console/RpsPendentes.h"

namespace zx {

QStringList RpsPendentes::itensEmpresa()
{
    return { QStringLiteral("ZENTRIX ADMINISTRAÇÃO LTDA"), QStringLiteral("TQB SERVIÇOS - ME"),
        QStringLiteral("Finalizar o assistente") };
}

QString RpsPendentes::inscricao(int item)
{
    switch (item) {
    case 0:
        return QStringLiteral("004728");
    case 1:
        return QStringLiteral("006381");
    // The third item, which ends the assistant, and any other index give an empty registration.
    default:
        return {};
    }
}

QString RpsPendentes::listagem(const protocol::TblTemp &rows)
{
    const auto linha = [](const QString &a, const QString &b, const QString &c, const QString &d) -> QString {
        // leftJustified pads with blanks but never cuts: "12" gets four blanks, while a
        // 25-character CNPJ value pushes the later columns right.
        return a.leftJustified(6) + b.leftJustified(11) + c.leftJustified(20) + d.leftJustified(60);
    };
    QStringList lines { linha(QStringLiteral("RPS"), QStringLiteral("DATA"), QStringLiteral("CNPJ"),
        QStringLiteral("EMPRESA")) };
    for (const protocol::TRegist &r : rows)
        lines << linha(protocol::vlrRegByName(r, QStringLiteral("CHAVE_RPS")),
            protocol::vlrRegByName(r, QStringLiteral("DATA_RPS")),
            protocol::vlrRegByName(r, QStringLiteral("CNPJ_TOMAD")),
            protocol::vlrRegByName(r, QStringLiteral("FANTA_PESSO")));
    return lines.join(QLatin1Char('\r'));
}

} // namespace zx
