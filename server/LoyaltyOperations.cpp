/*
 * Answers the two loyalty operations. handle sends getIndicDiret straight to referrals and, after
 * the identity check, getFatFidelid to creditedInvoices, which validates the web user before
 * reading any invoice. Both read through KeptStatement on the handler's connection and reply
 * through listReply, which cleans every cell before the protocol list is built.
 */
#include "LoyaltyOperations.h"

#include "CardService.h"
#include "DocDigits.h"
#include "KeptStatement.h"
#include "ReplyText.h"
#include "common/core/Money.h"
#include "service/protocol/RecordList.h"

namespace zx::server {

namespace {

// Copies the rows with each cell passed through replyValue, then lets getXMLListV build the list
// under the captions and joinLines make it one string.
QString listReply(const QStringList &names, const QList<QStringList> &rows)
{
    QList<QStringList> clean;
    for (const QStringList &r : rows) {
        QStringList c;
        for (const QString &v : r)
            c << replyValue(v);
        clean << c;
    }
    return protocol::joinLines(protocol::getXMLListV(names, clean));
}

// A stored text starting yyyy-MM-dd comes back starting dd/MM/yyyy, with whatever follows the
// first ten characters kept; text whose first ten characters are no date is returned unchanged.
QString dmyFromStored(const QString &stored)
{
    const QDate d = QDate::fromString(stored.left(10), QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) + stored.mid(10) : stored;
}

} // namespace

QList<ServiceHandler::OperationKey> LoyaltyOperations::operations() const
{
    return { { QStringLiteral("kv3_F"), QStringLiteral("getIndicDiret") },
        { QStringLiteral("kv2"), QStringLiteral("getFatFidelid") } };
}

OperationResult LoyaltyOperations::handle(const OperationCall &call)
{
    OperationResult r;
    // Only getFatFidelid is refused on a failed identity; the referral list is answered either
    // way.
    if (call.name() == u"getIndicDiret") {
        r.value = referrals(paddedDigits(call.text("nrCartao"), 10));
        return r;
    }
    if (!call.identityOk) {
        r.value = errorReply(kIdentityRefused);
        return r;
    }
    r.value = creditedInvoices(call.text("prmCons"));
    return r;
}

QString LoyaltyOperations::referrals(const QString &card)
{
    const QStringList names { QStringLiteral("NUMER_CARTA"), QStringLiteral("QTDE"),
        QStringLiteral("DESCR_FUNCI") };
    QString holder, cpf, institution;
    {
        // The braces end this KeptStatement, resetting its statement, before the list query runs
        // on the same connection; only the first row is read.
        KeptStatement q(m_db,
            QStringLiteral("SELECT F.DESCR_FUNCI, C.CPF_FUNCI, C.CNPJ_INSTI FROM KV_CARTAO C "
                           "JOIN KV_FUNCIONARIO F ON F.CNPJ_INSTI = C.CNPJ_INSTI AND "
                           "F.CPF_FUNCI = C.CPF_FUNCI WHERE C.NUMER_CARTA = ? AND C.TIPO_CARTA = '3'"),
            { card });
        if (q.next()) {
            holder = q.value(0).toString();
            cpf = q.value(1).toString();
            institution = q.value(2).toString();
        }
    }
    QList<QStringList> rows;
    // An empty CPF, as when no type-3 card matched, skips the list query, so the list stays empty.
    if (!cpf.isEmpty()) {
        KeptStatement q(m_db,
            QStringLiteral(
                "SELECT C.NUMER_CARTA, (SELECT count(*) FROM KV_DADCOMP N WHERE N.CNPJ_COMPL = "
                "D.CNPJ_COMPL AND N.CPFID_COMPL = D.CPF_COMPL), F.DESCR_FUNCI FROM KV_DADCOMP D "
                "JOIN KV_CARTAO C ON C.CNPJ_INSTI = D.CNPJ_COMPL AND C.CPF_FUNCI = D.CPF_COMPL "
                "AND C.TIPO_CARTA = '3' AND C.SITUA_CARTA <> '2' "
                "JOIN KV_FUNCIONARIO F ON F.CNPJ_INSTI = D.CNPJ_COMPL AND F.CPF_FUNCI = "
                "D.CPF_COMPL WHERE D.CNPJ_COMPL = ? AND D.CPFID_COMPL = ? "
                "ORDER BY F.DESCR_FUNCI, C.NUMER_CARTA"),
            { institution, cpf });
        while (q.next())
            rows << QStringList { q.value(0).toString(), q.value(1).toString(),
                q.value(2).toString() };
    }
    // The marker follows the list directly, then the cleaned name; an unknown card gives an empty
    // list and the marker alone.
    return listReply(names, rows) + kNameMarker + replyValue(holder);
}

QString LoyaltyOperations::creditedInvoices(const QString &text)
{
    protocol::TblTemp req;
    if (!protocol::setTblTempXMLSt(text, req) || req.isEmpty())
        return errorReply(QStringLiteral("REQUISICAO INVALIDA"));
    auto field = [&](const char *n) {
        return protocol::vlrRegByName(req.first(), QLatin1String(n)).trimmed();
    };
    const QString institution = digitsOf(field("CNPJ_INSTI"));
    // The institution's digits go to validateUser as CNPJ_FORNE; any answer other than SUCESSO is
    // sent back as it is.
    const QString answer = m_accounts.validateUser(protocol::recordListText(
        { "LOGIN_USER", "SENHA_USER", "CNPJ_FORNE" },
        { field("LOGIN_USER"), field("SENHA_USER"), institution }));
    if (answer != u"SUCESSO")
        return answer;
    const QDate from = QDate::fromString(field("DATA1"), QStringLiteral("dd/MM/yyyy"));
    const QDate to = QDate::fromString(field("DATA2"), QStringLiteral("dd/MM/yyyy"));
    // Both dates must parse as dd/MM/yyyy and be in order; a daysTo of 400 passes and 401 is
    // refused, and a single day (to equal to from) is allowed.
    if (!from.isValid() || !to.isValid() || to < from || from.daysTo(to) > kMaxPeriodDays)
        return errorReply(QStringLiteral("PERIODO INVALIDO"));
    // The range is half-open with the day after `to` as its bound, so stored values of the last
    // day that carry a time still fall below it when compared as yyyy-MM-dd text.
    KeptStatement q(m_db,
        QStringLiteral("SELECT NUMER_FATFI, EMISS_FATFI, DTAUT_FATFI, VALOR_FATFI FROM KV_FATFIEL "
                       "WHERE CNPJ_INSTI = ? AND DTAUT_FATFI >= ? AND DTAUT_FATFI < ? "
                       "ORDER BY DTAUT_FATFI, NUMER_FATFI"),
        { institution, from.toString(QStringLiteral("yyyy-MM-dd")),
            to.addDays(1).toString(QStringLiteral("yyyy-MM-dd")) });
    // A statement that could not be prepared or run is answered as a server error, not as an empty
    // list.
    if (!q.ok())
        return errorReply(QStringLiteral("ERRO NO SERVIDOR. TENTE NOVAMENTE"));
    QList<QStringList> rows;
    // VALOR_FATFI is read as whole cents and formatted with two decimals through Money.
    while (q.next())
        rows << QStringList { q.value(0).toString(), dmyFromStored(q.value(1).toString()),
            dmyFromStored(q.value(2).toString()),
            Money::fromCents(q.value(3).toLongLong()).format(2, true) };
    return listReply({ QStringLiteral("NUMER_FATFI"), QStringLiteral("EMISS_FATFI"),
                         QStringLiteral("DTAUT_FATFI"), QStringLiteral("VALOR_FATFI") },
        rows);
}

} // namespace zx::server
