/*
 * Stores and reads the moment a card was cancelled, one KV_CARTCANCE row per card number. record
 * upserts the institution, time, dismissal flag and login. momentOf returns the moment only while
 * KV_CARTAO holds that card for the same institution and CPF with status '2'. It also converts the
 * stored text into a day-first display format.
 */
#include "CardCancellations.h"

#include <QSqlError>
#include <QSqlQuery>

namespace zx::server {

bool CardCancellations::record(const QString &card, const QString &institution,
    const QDateTime &when, bool dismissal, const QString &login) const
{
    QSqlQuery q(m_db);
    // Because the conflict key is NUMER_CARTA alone, a later cancellation overwrites every other
    // column, the institution included.
    q.prepare(QStringLiteral(
        "INSERT INTO KV_CARTCANCE (NUMER_CARTA, CNPJ_INSTI, DTHOR_CANCE, DEMIS_CANCE, LOGIN_CANCE) "
        "VALUES (?, ?, ?, ?, ?) ON CONFLICT (NUMER_CARTA) DO UPDATE SET CNPJ_INSTI = "
        "excluded.CNPJ_INSTI, DTHOR_CANCE = excluded.DTHOR_CANCE, DEMIS_CANCE = "
        "excluded.DEMIS_CANCE, LOGIN_CANCE = excluded.LOGIN_CANCE"));
    q.addBindValue(card);
    q.addBindValue(institution);
    // The moment is stored as text in this fixed pattern so that momentOf can parse it with the
    // same pattern.
    q.addBindValue(when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    // '1' marks a cancellation by dismissal, '2' any other.
    q.addBindValue(dismissal ? QStringLiteral("1") : QStringLiteral("2"));
    q.addBindValue(login);
    if (!q.exec()) {
        // The failure is only logged here; undoing the caller's transaction is left to the caller.
        qWarning("zentrix-server: %s", qPrintable(q.lastError().text()));
        return false;
    }
    return true;
}

QString CardCancellations::momentOf(
    const QString &card, const QString &institution, const QString &cpf) const
{
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral(
        "SELECT X.DTHOR_CANCE FROM KV_CARTCANCE X JOIN KV_CARTAO C ON C.NUMER_CARTA = X.NUMER_CARTA "
        "AND C.CNPJ_INSTI = X.CNPJ_INSTI WHERE X.NUMER_CARTA = ? AND X.CNPJ_INSTI = ? "
        "AND C.CPF_FUNCI = ? AND C.SITUA_CARTA = '2'"));
    q.addBindValue(card);
    q.addBindValue(institution);
    q.addBindValue(cpf);
    if (!q.exec() || !q.next())
        return {};
    const QDateTime at
        = QDateTime::fromString(q.value(0).toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // A stored text that does not parse with the pattern yields empty, the same as when no moment
    // was kept.
    return at.isValid() ? at.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) : QString();
}

} // namespace zx::server
