/*
 * Answers the two food card operations: handle checks the caller's identity and sends the call to
 * release or creditSummary by operation name. Each of those parses its request text into a
 * RequestRow and returns either a reply string or errorReply text. release finds the invoice
 * behind a bank slip inside a write transaction, checks that the invoice's institution owns the
 * slip and has type "4", and moves the invoice from state "A" to "B" with a guarded update.
 * creditSummary first has AccountService validate the web user, then totals loaded credits and
 * authorized sales per month of competence and lists them with the employee's name.
 */
#include "FoodOperations.h"

#include "ClosingService.h"
#include "DocDigits.h"
#include "ReplyText.h"
#include "KeptStatement.h"
#include "RequestRow.h"
#include "WriteTransaction.h"
#include "service/protocol/RecordList.h"
#include "service/protocol/TRegist.h"

#include <QMap>
#include <QSqlError>
#include <QSqlQuery>

namespace zx::server {

namespace {

using Request = RequestRow;

Request parse(const QString &text)
{
    return RequestRow::parse(text);
}

QDate isoDate(const QVariant &v)
{
    // Only the first ten characters are parsed, so a stored value with a time part after the date
    // still reads as its date; text not starting with yyyy-MM-dd gives an invalid QDate.
    return QDate::fromString(v.toString().left(10), QStringLiteral("yyyy-MM-dd"));
}

} // namespace

QList<ServiceHandler::OperationKey> FoodOperations::operations() const
{
    return { { QStringLiteral("kv3"), QStringLiteral("setAjusFinFood") },
        { QStringLiteral("kv2"), QStringLiteral("getResFcAl") } };
}

OperationResult FoodOperations::handle(const OperationCall &call)
{
    OperationResult r;
    // A failed identity check gets the same refusal for every operation, before any request is
    // parsed; any name other than setAjusFinFood goes to creditSummary, which relies on
    // operations() listing only these two.
    if (!call.identityOk)
        r.value = errorReply(kIdentityRefused);
    else if (call.name() == u"setAjusFinFood")
        r.value = release(call.text("prmAjfinFood"));
    else
        r.value = creditSummary(call.text("prmCons"));
    return r;
}

QString FoodOperations::release(const QString &text)
{
    const Request q = parse(text);
    if (!q.ok)
        return errorReply(QStringLiteral("REQUISICAO INVALIDA"));
    const QString bank = q["BANCO_BOLET"];
    const QString slip = q["NOSNR_BOLET"];
    const QString key = q["CHAVE_FOOD"];
    // Bank and slip number are both required; the invoice key is optional and only narrows the
    // match.
    if (bank.isEmpty() || slip.isEmpty())
        return errorReply(QStringLiteral("BOLETO DA FATURA NAO INFORMADO"));
    // The invoice is named by its slip (and its key when given): only whoever holds the
    // institution's slip of that invoice can release it.
    QString sql = QStringLiteral(
        "SELECT AL.CHAVE_FOOD, AL.SITUA_FOOD, AL.CNPJ_FOOD, B.CNPJE_BOLET, I.TIPO_INSTI "
        "FROM KV_FOOD AL JOIN boleto B ON AL.NOSNR_FOOD = B.NOSNR_BOLET AND AL.BANCO_FOOD = "
        "B.BANCO_BOLET LEFT JOIN KV_INSTITUICAO I ON I.CNPJ_INSTI = AL.CNPJ_FOOD "
        "WHERE B.BANCO_BOLET = ? AND B.NOSNR_BOLET = ?");
    QVariantList binds { bank, slip };
    // A key that is not an integer is refused rather than ignored, so a mistyped key cannot widen
    // the lookup to every invoice of the slip.
    if (!key.isEmpty()) {
        bool ok = false;
        const qint64 k = key.toLongLong(&ok);
        if (!ok)
            return errorReply(QStringLiteral("FATURA INVALIDA"));
        sql += QStringLiteral(" AND AL.CHAVE_FOOD = ?");
        binds << k;
    }
    // The transaction opens before the read, so the state checked below is read inside the same
    // transaction as the update; failing to open it is reported as a busy server.
    WriteTransaction tx(m_db);
    if (!tx.ok())
        return errorReply(QStringLiteral("SERVIDOR OCUPADO, TENTE NOVAMENTE"));
    KeptStatement s(m_db, sql, binds);
    if (!s.ok())
        return errorReply(QStringLiteral("FALHA AO LER A FATURA"));
    if (!s.next())
        return errorReply(QStringLiteral("FATURA NAO ENCONTRADA PARA O BOLETO INFORMADO"));
    const qint64 invoice = s.value(0).toLongLong();
    const QString state = s.value(1).toString();
    // The invoice's CNPJ_FOOD must equal the slip's CNPJE_BOLET and its institution must have
    // TIPO_INSTI "4"; with no institution row the LEFT JOIN yields a null type, which reads as
    // empty text and is refused too.
    if (s.value(2).toString() != s.value(3).toString() || s.value(4).toString() != u"4")
        return errorReply(QStringLiteral("A INSTITUICAO DA FATURA NAO LIBERA CREDITOS"));
    // State "B" is reported as already released, and any state other than "A" as not yet sent.
    if (state == u"B")
        return errorReply(QStringLiteral("OS CREDITOS DA FATURA %1 JA FORAM LIBERADOS").arg(invoice));
    if (state != u"A")
        return errorReply(QStringLiteral("A FATURA %1 AINDA NAO FOI ENVIADA").arg(invoice));
    // The update fails as a whole unless exactly one row changes and the commit succeeds; all
    // three cases give the same failure reply.
    KeptStatement u(m_db, QStringLiteral("UPDATE KV_FOOD SET SITUA_FOOD = ? WHERE CHAVE_FOOD = ? AND SITUA_FOOD = ?"),
        { QStringLiteral("B"), invoice, QStringLiteral("A") });
    // Matching only state "A" keeps two servers from releasing the same invoice twice.
    if (!u.ok() || u.numRowsAffected() != 1 || !tx.commit())
        return errorReply(QStringLiteral("FALHA AO LIBERAR OS CREDITOS"));
    return QStringLiteral("SUCESSO: CREDITOS DA FATURA %1 LIBERADOS").arg(invoice);
}

QString FoodOperations::creditSummary(const QString &text)
{
    const Request q = parse(text);
    if (!q.ok)
        return errorReply(QStringLiteral("REQUISICAO INVALIDA"));
    const QString inst = digitsOf(q["CNPJ_INSTI"]);
    const QString cpf = digitsOf(q["NUMER_CPF"]);
    // The web user is checked against the institution's CNPJ, passed as CNPJ_FORNE; any answer
    // other than SUCESSO goes back to the caller unchanged.
    const QString answer = m_accounts.validateUser(protocol::recordListText(
        { "LOGIN_USER", "SENHA_USER", "CNPJ_FORNE" }, { q["LOGIN_USER"], q["SENHA_USER"], inst }));
    if (answer != u"SUCESSO")
        return answer;
    // The CPF is checked only after the login, so a caller who fails validation gets the login
    // answer whatever the CPF.
    if (cpf.isEmpty())
        return errorReply(QStringLiteral("CPF NAO INFORMADO"));
    struct Totals {
        Money credit, purchases;
    };
    QMap<QString, Totals> byCompetence; // "yyyyMM" orders them
    // Returns the totals for the month of d, creating default totals on first use; the key is the
    // four-digit year followed by the month padded to two digits, so month 7 becomes "07" and QMap
    // iterates the months in order.
    auto slot = [&](const QDate &d) -> Totals & {
        const Competence c = Competence::of(d);
        return byCompetence[QStringLiteral("%1%2").arg(c.year).arg(c.month, 2, 10, QLatin1Char('0'))];
    };
    // Credits: the items of the institution's invoices whose credits were loaded.
    KeptStatement credits(m_db, QStringLiteral("SELECT AL.DTHOR_FOOD, IT.VALOR_ITFOO FROM KV_ITFOOD IT JOIN KV_FOOD AL "
                       "ON IT.CHAVE_FOOD = AL.CHAVE_FOOD WHERE AL.CNPJ_FOOD = ? AND "
                       "IT.CPF_ITFOOD = ? AND AL.SITUA_FOOD = ?"),
        { inst, cpf, QStringLiteral("B") });
    if (!credits.ok())
        return errorReply(QStringLiteral("FALHA AO LER OS CREDITOS"));
    while (credits.next()) {
        Totals &t = slot(isoDate(credits.value(0)));
        // Amounts are stored as integer cents and summed as Money in both loops.
        t.credit = t.credit + Money::fromCents(credits.value(1).toLongLong());
    }
    // Purchases: the card's authorized sales.
    KeptStatement sales(m_db, QStringLiteral("SELECT DATA_VENDA, VALOR_VENDA FROM KV_VENDA WHERE CNPJ_INSTI = ? AND "
                       "CPF_FUNCI = ? AND SITUA_VENDA = ?"),
        { inst, cpf, QStringLiteral("A") });
    if (!sales.ok())
        return errorReply(QStringLiteral("FALHA AO LER AS COMPRAS"));
    while (sales.next()) {
        Totals &t = slot(isoDate(sales.value(0)));
        t.purchases = t.purchases + Money::fromCents(sales.value(1).toLongLong());
    }
    // The name is read after the totals, and a CPF with no KV_FUNCIONARIO row for this institution
    // is refused even when it has credits or sales.
    KeptStatement who(m_db, QStringLiteral("SELECT DESCR_FUNCI FROM KV_FUNCIONARIO WHERE CNPJ_INSTI = ? AND CPF_FUNCI = ?"),
        { inst, cpf });
    if (!who.ok() || !who.next())
        return errorReply(QStringLiteral("CPF NAO E COLABORADOR DA INSTITUICAO"));
    const QString name = replyValue(who.value(0).toString());
    QList<QStringList> rows;
    // Each "yyyyMM" key becomes "MM/yyyy": mid(4) is the month and left(4) the year; every row
    // repeats the employee's name.
    for (auto it = byCompetence.cbegin(); it != byCompetence.cend(); ++it)
        rows << QStringList { it.key().mid(4) + u'/' + it.key().left(4),
            it->credit.format(2, true), it->purchases.format(2, true), name };
    return protocol::joinLines(protocol::getXMLListV(
        { "COMPET", "TOTAL_CREDITO", "TOTAL_COMPRAS", "DESCR_FUNCI" }, rows));
}

} // namespace zx::server
