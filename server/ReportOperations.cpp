/*
 * Answers six kv2 report operations. handle refuses every call whose identity failed, then gives
 * the prmCons text to the handler named by the operation. Most handlers go through admite, which
 * parses the first record, takes the owner's CNPJ as digits and validates the web user, and in its
 * second form also the competence; relAut does its own checks. Rows are built as string lists and
 * cleaned and listed under their captions by rowsReply, with the data taken from the report and
 * closing services.
 */
#include "ReportOperations.h"

#include "CardCancellations.h"
#include "DocDigits.h"
#include "ReplyText.h"
#include "service/protocol/RecordList.h"
#include "service/protocol/TRegist.h"

#include <QMap>
#include <QSqlQuery>

namespace zx::server {

// One report request as a record, its fields read trimmed.
struct ReportRequest {
    // The first record of the request; ok stays false when the text could not be parsed or held no
    // record.
    protocol::TRegist row;
    bool ok = false;
    QString operator[](const char *name) const
    {
        return protocol::vlrRegByName(row, QLatin1String(name)).trimmed();
    }
};

namespace {

using Row = QStringList;
using Request = ReportRequest;

Request parse(const QString &text)
{
    protocol::TblTemp rows;
    Request r;
    // Parses the whole XML list but keeps only its first record.
    if (protocol::setTblTempXMLSt(text, rows) && !rows.isEmpty()) {
        r.row = rows.first();
        r.ok = true;
    }
    return r;
}

// Passes each cell through replyValue before getXMLListV builds the list under the captions.
QString rowsReply(const QStringList &names, const QList<Row> &rows)
{
    QList<Row> clean;
    clean.reserve(rows.size());
    for (const Row &r : rows) {
        Row c;
        for (const QString &v : r)
            c << replyValue(v);
        clean << c;
    }
    return protocol::joinLines(protocol::getXMLListV(names, clean));
}

QString money(Money m)
{
    return m.format(2, true);
}

QString dmy(const QDate &d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

QDate parseDmy(const QString &t)
{
    return QDate::fromString(t.trimmed(), QStringLiteral("dd/MM/yyyy"));
}

const QString kInvalid = QStringLiteral("REQUISICAO INVALIDA");
const QString kCompetence = QStringLiteral("COMPETENCIA INVALIDA");

// HTML cells: the page is read by a spreadsheet program.
QString html(const QString &v)
{
    return v.toHtmlEscaped();
}

} // namespace

QList<ServiceHandler::OperationKey> ReportOperations::operations() const
{
    const QString kv2 = QStringLiteral("kv2");
    return { { kv2, QStringLiteral("getFuncSint") }, { kv2, QStringLiteral("getFuncAnalit") },
        { kv2, QStringLiteral("getAutApFec") }, { kv2, QStringLiteral("getRelAut") },
        { kv2, QStringLiteral("getERF") }, { kv2, QStringLiteral("getDebResFc") } };
}

OperationResult ReportOperations::handle(const OperationCall &call)
{
    OperationResult r;
    // The identity check comes before any parsing, for every report.
    if (!call.identityOk) {
        r.value = errorReply(kIdentityRefused);
        return r;
    }
    const QString req = call.text("prmCons");
    const QString op = call.name();
    // Any name not matched here is getERF, the only other one listed in operations().
    if (op == u"getFuncSint")
        r.value = funcSint(req);
    else if (op == u"getFuncAnalit")
        r.value = funcAnalit(req);
    else if (op == u"getAutApFec")
        r.value = autApFec(req);
    else if (op == u"getRelAut")
        r.value = relAut(req);
    else if (op == u"getDebResFc")
        r.value = debResFc(req);
    else
        r.value = erf(req);
    return r;
}

QString ReportOperations::refusal(
    const QString &login, const QString &password, const QString &company)
{
    const QString answer = m_accounts.validateUser(protocol::recordListText(
        { "LOGIN_USER", "SENHA_USER", "CNPJ_FORNE" }, { login, password, company }));
    // An empty string means admitted; otherwise validateUser's own answer is returned.
    return answer == u"SUCESSO" ? QString() : answer;
}

QString ReportOperations::admite(const QString &text, const char *ownerField, ReportRequest &q, QString &owner)
{
    // Returns empty when the request parses and the user is admitted; owner is filled before the
    // user check, so it is set even on a refusal.
    q = parse(text);
    if (!q.ok)
        return errorReply(kInvalid);
    owner = digitsOf(q[ownerField]);
    return refusal(q["LOGIN_USER"], q["SENHA_USER"], owner);
}

QString ReportOperations::admite(
    const QString &text, const char *ownerField, ReportRequest &q, QString &owner, Competence &c)
{
    if (const QString no = admite(text, ownerField, q, owner); !no.isEmpty())
        return no;
    // The competence is read only after the user is admitted; an invalid one is refused.
    c = Competence::parse(q["COMPET"]);
    return c.valid() ? QString() : errorReply(kCompetence);
}

QString ReportOperations::funcSint(const QString &text)
{
    Request q;
    QString inst;
    Competence c;
    if (const QString no = admite(text, "CNPJ_INSTI", q, inst, c); !no.isEmpty())
        return no;
    // FUNCI_AUTOR goes through ClosingService::holdersOf into every query, here and in the other
    // reports.
    const QList<EmployeeClosing> list
        = m_reports.synthetic(inst, c, ClosingService::holdersOf(q["FUNCI_AUTOR"]));
    // ARQUI_TEXTO 1 asks for the payroll form: four columns in another order, with the
    // institution's layout appended after the list as LAYOU_INSTI=.
    const bool payroll = q["ARQUI_TEXTO"] == u"1";
    QList<Row> rows;
    for (const EmployeeClosing &e : list) {
        if (payroll)
            rows << Row { e.matricula, e.cpf, e.name, money(e.net) };
        else
            rows << Row { e.cpf, e.name, money(e.gross), money(e.allowance), money(e.net),
                e.matricula };
    }
    if (payroll)
        return rowsReply({ "MATRICULA", "CPF", "DESCRICAO", "LIQUIDO" }, rows)
            + QStringLiteral("LAYOU_INSTI=") + m_closings.layout(inst);
    return rowsReply(
        { "CPF_FUNCI", "DESCR_FUNCI", "VALOR_BRUTO", "AJUDA_CUSTO", "VALOR_LIQUI", "MATRI_FUNCI" },
        rows);
}

QString ReportOperations::funcAnalit(const QString &text)
{
    Request q;
    QString inst;
    Competence c;
    if (const QString no = admite(text, "CNPJ_INSTI", q, inst, c); !no.isEmpty())
        return no;
    const QString cpf = digitsOf(q["NUMER_CPF"]);
    QList<Row> rows;
    for (const Instalment &i :
        m_closings.instalments(c, inst, {}, ClosingService::holdersOf(q["FUNCI_AUTOR"]))) {
        // An empty NUMER_CPF keeps every instalment; otherwise only those whose CPF equals its
        // digits.
        if (!cpf.isEmpty() && i.cpf != cpf)
            continue;
        rows << Row { dmy(i.saleDate), i.hora, i.name, i.card, i.autor, i.merchantName,
            money(i.value), QStringLiteral("%1/%2").arg(i.number).arg(i.count), i.matricula };
    }
    return rowsReply({ "DATA_VENDA", "HORA_VENDA", "DESCR_FUNCI", "NUMER_CARTA", "AUTOR_VENDA",
                         "LOCAL_COMPRA", "VALOR_PARCE", "PARCELA", "MATRI_FUNCI" },
        rows);
}

QString ReportOperations::autApFec(const QString &text)
{
    Request q;
    QString inst;
    if (const QString no = admite(text, "CNPJ_INSTI", q, inst); !no.isEmpty())
        return no;
    const QString card = digitsOf(q["NUMER_CARTA"]);
    const QString cpf = digitsOf(q["NUMER_CPF"]);
    const bool future = q["PARCE_FUTUR"] == u"1";
    // After the closing: the competence still open today and, when asked, the
    // instalments of the competences after it.
    const Competence open = Competence::of(m_clock().date());
    QList<Row> rows;
    // PARCE_FUTUR 1 walks twelve competences, open.plus(0) to open.plus(11); otherwise only the
    // open one.
    for (int k = 0; k < (future ? 12 : 1); ++k)
        for (const Instalment &i : m_closings.instalments(
                 open.plus(k), inst, {}, ClosingService::holdersOf(q["FUNCI_AUTOR"]))) {
            // Cards are compared as integers, so leading zeros do not matter: 0000012345 matches
            // 12345.
            if ((!card.isEmpty() && i.card.toLongLong() != card.toLongLong())
                || (!cpf.isEmpty() && i.cpf != cpf))
                continue;
            // DATA_PARCE is the instalment's date with a fixed 00:00:00 time; DATA_HORA joins sale
            // date and hour.
            rows << Row { dmy(i.date) + QStringLiteral(" 00:00:00"),
                dmy(i.saleDate) + u' ' + i.hora, i.name, i.card, i.autor, i.merchantName,
                money(i.value), QStringLiteral("%1/%2").arg(i.number).arg(i.count) };
        }
    return rowsReply({ "DATA_PARCE", "DATA_HORA", "DESCR_FUNCI", "NUMER_CARTA", "AUTOR_VENDA",
                         "LOCAL_COMPRA", "VALOR_PARCE", "PARCELA" },
        rows);
}

QString ReportOperations::relAut(const QString &text)
{
    const Request q = parse(text);
    if (!q.ok)
        return errorReply(kInvalid);
    const QString merchant = digitsOf(q["CNPJ_FORNE"]);
    const QStringList period = q["PERIO_AUTOR"].split(u';');
    const QDate from = parseDmy(period.value(0));
    const QDate to = parseDmy(period.value(1));
    const Competence c = Competence::parse(q["COMPET"]);
    // dayList holds only without COMPET and with a one-day period whose start parses.
    const bool dayList = !q["COMPET"].isEmpty() ? false : from.isValid() && from == to;
    // The day list of the station itself goes without a web user.
    if (!dayList || !q["LOGIN_USER"].isEmpty())
        if (const QString no = refusal(q["LOGIN_USER"], q["SENHA_USER"], merchant); !no.isEmpty())
            return no;
    const auto holders = ClosingService::holdersOf(q["FUNCI_AUTOR"]);
    QList<Row> rows;
    if (!q["COMPET"].isEmpty()) {
        if (!c.valid())
            return errorReply(kCompetence);
        // QUINZ goes to merchantClosing as an integer; text that is no number becomes 0.
        const int fortnight = q["QUINZ"].toInt();
        for (const Instalment &i : m_reports.merchantClosing(merchant, c, fortnight, holders)) {
            const QString parcel = QStringLiteral("%1/%2").arg(i.number).arg(i.count);
            // Both parcel columns carry the same number/count for a closing.
            rows << Row { dmy(i.date), i.institutionName, i.name, i.card, i.autor,
                money(i.value), parcel, parcel };
        }
    } else {
        // Without COMPET, PERIO_AUTOR holds two dd/MM/yyyy dates split at ';' that must parse and
        // be in order.
        if (!from.isValid() || !to.isValid() || to < from)
            return errorReply(QStringLiteral("PERIODO INVALIDO"));
        if (from.daysTo(to) > kMaxPeriodDays)
            return errorReply(QStringLiteral("O PERIODO MAXIMO PERMITIDO E DE 45 DIAS"));
        // An empty SITUA_AUTOR asks for situation A.
        const QString situation = q["SITUA_AUTOR"].isEmpty() ? QStringLiteral("A") : q["SITUA_AUTOR"];
        for (const Instalment &s : m_closings.sales(
                 merchant, from, to, situation, holders, q["PROPR_ESTAB"] == u"1")) {
            // Sales rows leave PARCE_FECHA empty and give PARCE_VENDA as 1/count.
            rows << Row { dmy(s.saleDate) + u' ' + s.hora, s.institutionName, s.name, s.card,
                s.autor, money(s.value), QString(), QStringLiteral("1/%1").arg(s.count) };
        }
    }
    // FORMATO HTML, in any letter case, returns a table instead of the list.
    if (q["FORMATO"].toUpper() == u"HTML") {
        QString page = QStringLiteral("<html><head><meta charset=\"windows-1252\"></head><body>"
                                      "<table border=\"1\"><tr><th>Data</th><th>Empresa</th>"
                                      "<th>Funcion\u00e1rio</th><th>Cart\u00e3o</th>"
                                      "<th>Autoriza\u00e7\u00e3o</th><th>Valor</th>"
                                      "<th>Parcela</th></tr>");
        Money total;
        for (const Row &r : rows) {
            page += QStringLiteral("<tr>");
            // Columns 0 to 5, then 7: PARCE_FECHA is left off the page.
            for (int i : { 0, 1, 2, 3, 4, 5 })
                page += QStringLiteral("<td>") + html(r.value(i)) + QStringLiteral("</td>");
            page += QStringLiteral("<td>") + html(r.value(7)) + QStringLiteral("</td></tr>");
            // The total parses each formatted VALOR cell back through Money::parse; a cell that
            // does not parse adds nothing.
            total += Money::parse(r.value(5)).value_or(Money());
        }
        return page + QStringLiteral("<tr><td colspan=\"5\">Total</td><td>") + money(total)
            + QStringLiteral("</td><td></td></tr></table></body></html>");
    }
    return rowsReply({ "DATA_VENDA", "DESCR_INSTI", "DESCR_FUNCI", "NUMER_CARTA", "AUTOR_VENDA",
                         "VALOR_VENDA", "PARCE_FECHA", "PARCE_VENDA" },
        rows);
}

QString ReportOperations::erf(const QString &text)
{
    Request q;
    QString merchant;
    Competence c;
    if (const QString no = admite(text, "CNPJ_FORNE", q, merchant, c); !no.isEmpty())
        return no;
    QList<Row> rows;
    for (const StatementLine &l : m_reports.statement(merchant, c, q["QUINZ"].toInt(),
             ClosingService::holdersOf(q["FUNCI_AUTOR"])))
        rows << Row { l.especific, money(l.value), l.historico, c.text() };
    return rowsReply({ "ESPECIFIC", "VALOR", "HISTORICO", "COMPET" }, rows);
}

QString ReportOperations::debResFc(const QString &text)
{
    Request q;
    QString inst;
    if (const QString no = admite(text, "CNPJ_INSTI", q, inst); !no.isEmpty())
        return no;
    const QString cpf = digitsOf(q["NUMER_CPF"]);
    // Without a CPF nothing can be summed, so the request is refused.
    if (cpf.isEmpty())
        return errorReply(QStringLiteral("CPF NAO INFORMADO"));
    // The closed month, the open one and every later one with instalments.
    const Competence open = Competence::of(m_clock().date());
    QList<Row> rows;
    Money total;
    QString name;
    // k runs from -1 to 12: fourteen competences counted from the open one.
    for (int k = -1; k <= 12; ++k) {
        const Competence c = open.plus(k);
        Money sum;
        int parts = 0;
        for (const Instalment &i : m_closings.instalments(
                 c, inst, {}, ClosingService::holdersOf(q["FUNCI_AUTOR"]))) {
            if (i.cpf != cpf)
                continue;
            sum += i.value;
            ++parts;
            // The name comes from the last matching instalment, or from KV_FUNCIONARIO when none
            // matched.
            name = i.name;
        }
        // Competences k = -1 and 0 always give a row, even a zero one; later ones only when they
        // have instalments.
        if (k > 0 && parts == 0)
            continue;
        const QString when = k < 0 ? QStringLiteral("anterior")
            : k == 0               ? QStringLiteral("atual")
                                   : QStringLiteral("futura");
        // VALOR is the competence's sum; HISTORICO gives the instalment count and the competence's
        // first and last days.
        rows << Row { QStringLiteral("COMPET\u00caNCIA %1 (%2)").arg(c.text(), when), money(sum),
            QStringLiteral("%1 parcela(s) de %2 a %3").arg(parts).arg(dmy(c.first()), dmy(c.last())),
            QString() };
        total += sum;
    }
    // An employee of the institution without purchases still has a (zero) summary: a
    // dismissal's term needs one.
    if (name.isEmpty())
        name = employeeName(inst, cpf);
    // Neither instalments nor an employee row: the reply is an empty list under the four captions.
    if (name.isEmpty())
        return rowsReply({ "ESPECIFIC", "VALOR", "HISTORICO", "DESCR_FUNCI" }, {});
    rows << Row { QStringLiteral("TOTAL DO D\u00c9BITO"), money(total),
        QStringLiteral("Compras a descontar do funcion\u00e1rio"), QString() };
    // Every row, the total included, has four cells, so the fourth is set to the name here.
    for (Row &r : rows)
        r[3] = name;
    // When a card is given, it is padded with zeros to ten digits before CardCancellations looks
    // up its moment.
    QString reply = rowsReply({ "ESPECIFIC", "VALOR", "HISTORICO", "DESCR_FUNCI" }, rows);
    // Asked with a card: when it was cancelled (empty between the tags when it is not).
    if (const QString card = digitsOf(q["NUMER_CARTA"]); !card.isEmpty())
        reply += QStringLiteral("<DADOS_CANCE>")
            + CardCancellations(m_db).momentOf(card.rightJustified(10, u'0'), inst, cpf)
            + QStringLiteral("</DADOS_CANCE>");
    return reply;
}

QString ReportOperations::employeeName(const QString &inst, const QString &cpf) const
{
    // A plain QSqlQuery, prepared on each call; a query that fails or finds no row gives an empty
    // name.
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral(
        "SELECT DESCR_FUNCI FROM KV_FUNCIONARIO WHERE CNPJ_INSTI = ? AND CPF_FUNCI = ?"));
    q.addBindValue(inst);
    q.addBindValue(cpf);
    return q.exec() && q.next() ? q.value(0).toString() : QString();
}

} // namespace zx::server
