/*
 * Writes the monthly demo sales straight into KV_VENDA in stored form (ISO dates and integer
 * cents), without going through insertDemoRow. Each sale first looks up its card's institution and
 * CPF, so the cards must already be seeded. Both prepared queries are reused for every row.
 */
#include "DemoSalesHistory.h"

#include "DemoSeed.h"

#include <QSqlError>
#include <QSqlQuery>

namespace zx::server {

bool seedSalesHistory(QSqlDatabase db, const QDate &today, QString *error)
{
    const DemoFacts &f = demoFacts();
    const QStringList cards = { "6070001007", "6070001008", "6070001009", "6070001010",
        "6070001011", "6070001012" };
    const QDate end = today.addDays(-10);
    QSqlQuery card(db);
    card.prepare(QStringLiteral("SELECT CNPJ_INSTI, CPF_FUNCI FROM KV_CARTAO WHERE NUMER_CARTA = ?"));
    QSqlQuery ins(db);
    ins.prepare(QStringLiteral(
        "INSERT INTO KV_VENDA (AUTOR_VENDA, FORNE_VENDA, CARTA_VENDA, CNPJ_INSTI, CPF_FUNCI, "
        "DATA_VENDA, VENCI_VENDA, HORA_VENDA, VALOR_VENDA, PARCE_VENDA, SITUA_VENDA, COMD5_VENDA, "
        "FUNCI_VENDA, TIPO_VENDA, DTEST_VENDA) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    int autor = 0;
    auto fail = [&](const QSqlQuery &q) {
        if (error)
            *error = q.lastError().text();
        return false;
    };
    for (QDate month(2017, 1, 1); month <= end; month = month.addMonths(1)) {
        // m numbers the months starting from 1 for the loop's first month, and every derived value
        // below depends on it.
        const int m = (month.year() - 2017) * 12 + month.month();
        // Six employees, one corporate purchase, one at the drugstore.
        for (int i = 0; i < 8; ++i) {
            // Eight sales are spread over six cards, so the seventh and eighth reuse the first two
            // cards.
            const QString number = cards.at(i % cards.size());
            // The day runs from 1 to 28, which is valid in every month. For example, m = 1 and i =
            // 0 give day 4.
            const QDate d(month.year(), month.month(), 1 + (i * 7 + m * 3) % 28);
            if (d > end)
                continue;
            card.addBindValue(number);
            if (!card.exec() || !card.next())
                return fail(card);
            const QString inst = card.value(0).toString();
            const QString cpf = card.value(1).toString();
            // Releases the lookup's result so the same prepared query can be executed again for
            // the next sale.
            card.finish();
            // The amount lies between 1500 and 30627 cents. For example, m = 1 and i = 0 give 1500
            // + 37 * 73 = 4201.
            const qint64 cents = 1500 + ((m * 37 + i * 53) % 400) * 73;
            // The drugstore sale always has one instalment. The others get 3 when (m + i) % 5 is
            // 0, 2 when it is 1, and 1 otherwise; m = 1 and i = 0 give 2.
            const int parcels = i == 7 ? 1 : ((m + i) % 5 == 0 ? 3 : ((m + i) % 5 == 1 ? 2 : 1));
            const QString iso = d.toString(Qt::ISODate);
            // Authorization numbers run from 1 in insertion order, zero-padded to twelve digits.
            ins.addBindValue(QString::number(++autor).rightJustified(12, u'0'));
            ins.addBindValue(i == 7 ? f.otherMerchantCnpj : f.merchantCnpj);
            ins.addBindValue(number);
            ins.addBindValue(inst);
            ins.addBindValue(cpf);
            ins.addBindValue(iso);
            ins.addBindValue(iso);
            ins.addBindValue(QStringLiteral("%1:%2:%3")
                                 .arg(8 + (m + i) % 11, 2, 10, QLatin1Char('0'))
                                 .arg((m * 7 + i * 11) % 60, 2, 10, QLatin1Char('0'))
                                 .arg((m + i * 13) % 60, 2, 10, QLatin1Char('0')));
            ins.addBindValue(cents);
            ins.addBindValue(parcels);
            ins.addBindValue(QStringLiteral("A"));
            ins.addBindValue(QStringLiteral("1"));
            // The seventh sale of each month is the corporate one.
            ins.addBindValue(i == 6 ? QStringLiteral("2") : QStringLiteral("0"));
            ins.addBindValue(QStringLiteral("0"));
            ins.addBindValue(iso);
            if (!ins.exec())
                return fail(ins);
        }
    }
    return true;
}

} // namespace zx::server
