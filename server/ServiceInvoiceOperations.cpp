#include "ServiceInvoiceOperations.h"

#include "ClosingService.h"
#include "DocDigits.h"
#include "ReplyText.h"
#include "RpsFiles.h"
#include "ServiceInvoicePdf.h"
#include "KeptStatement.h"
#include "RequestRow.h"
#include "WriteTransaction.h"
#include "common/core/Cp1252.h"
#include "service/protocol/RecordList.h"
#include "service/protocol/TRegist.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

namespace zx::server {

namespace {

using Request = RequestRow;

Request parse(const QString &text)
{
    return RequestRow::parse(text);
}

const QString kInvalid = QStringLiteral("REQUISICAO INVALIDA");
const QString kStaffOnly = QStringLiteral("USUARIO SEM PERMISSAO PARA AS NOTAS FISCAIS");

QString iso(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

QDate fromIso(const QVariant &v)
{
    return QDate::fromString(v.toString().left(10), QStringLiteral("yyyy-MM-dd"));
}

// An ISS rate "2,00" (percent) as hundredths; the national range is 2 % to 5 %.
std::optional<int> parseRate(const QString &text)
{
    const auto m = Money::parse(text);
    if (!m)
        return std::nullopt;
    const qint64 hundredths = m->cents();
    if (hundredths < 200 || hundredths > 500)
        return std::nullopt;
    return int(hundredths);
}

QString address(const QString &street, const QString &number, const QString &district)
{
    QString a = street.trimmed();
    if (!number.trimmed().isEmpty())
        a += QStringLiteral(", ") + number.trimmed();
    if (!district.trimmed().isEmpty())
        a += QStringLiteral(" - ") + district.trimmed();
    return a;
}

} // namespace

QList<ServiceHandler::OperationKey> ServiceInvoiceOperations::operations() const
{
    const QString kv2 = QStringLiteral("kv2");
    return { { kv2, QStringLiteral("getTxtNFe") }, { kv2, QStringLiteral("setNF_RPS") },
        { kv2, QStringLiteral("getNfPdf") }, { kv2, QStringLiteral("addRPS") },
        { kv2, QStringLiteral("setRPSTx") }, { kv2, QStringLiteral("getCodCPTFol") } };
}

OperationResult ServiceInvoiceOperations::handle(const OperationCall &call)
{
    OperationResult r;
    if (!call.identityOk) {
        r.value = errorReply(kIdentityRefused);
        return r;
    }
    const QString op = call.name();
    if (op == u"setNF_RPS")
        r.value = setReturn(call.text("arqXML"));
    else if (op == u"getTxtNFe")
        r.value = txtNFe(call.text("prmCons"));
    else if (op == u"getNfPdf")
        r.value = nfPdf(call.text("prmCons"));
    else if (op == u"addRPS")
        r.value = addRps(call.text("prmCons"));
    else if (op == u"setRPSTx")
        r.value = setRate(call.text("prmCons"));
    else
        r.value = codCptFol(call.text("prmCons"));
    return r;
}

QString ServiceInvoiceOperations::txtNFe(const QString &text)
{
    const Request q = parse(text);
    if (!q.ok)
        return errorReply(kInvalid);
    const QString registration = q["INSCR_MUNIC"];
    KeptStatement s(m_db, QStringLiteral("SELECT R.CHAVE_RPS, R.DATA_RPS, R.CNPJ_TOMAD, R.VALOR_RPS, "
                       "D.ALIQU_RPS, D.DESCR_SERVI FROM rps R "
                       "LEFT JOIN KV_RPSDET D ON D.CHAVE_RPS = R.CHAVE_RPS "
                       "WHERE R.INSCR_MUNIC = ? AND R.SITUA_RPS = ? AND R.NOTA_RPS = 0 "
                       "ORDER BY R.CHAVE_RPS"),
        { registration, QStringLiteral("1") });
    if (!s.ok())
        return errorReply(QStringLiteral("FALHA AO LER OS RPS"));
    QList<RpsEntry> entries;
    while (s.next()) {
        RpsEntry e;
        e.key = s.value(0).toLongLong();
        e.date = fromIso(s.value(1));
        e.taker = s.value(2).toString();
        e.value = Money::fromCents(s.value(3).toLongLong());
        e.rate = s.value(4).toInt();
        e.service = s.value(5).toString();
        entries << e;
    }
    if (entries.isEmpty())
        return kNothingPending;
    return rpsBatchText(registration, m_clock().date(), entries);
}

QString ServiceInvoiceOperations::setReturn(const QString &file)
{
    QString why;
    const auto answers = parseRpsReturn(file, &why);
    if (!answers)
        return errorReply(why);
    WriteTransaction tx(m_db);
    if (!tx.ok())
        return errorReply(QStringLiteral("SERVIDOR OCUPADO, TENTE NOVAMENTE"));
    int issued = 0, refused = 0;
    // Rolled back when tx ends uncommitted.
    auto fail = [](const QString &message) { return errorReply(message); };
    for (const RpsAnswer &a : *answers) {
        // Two servers given the same return file: the second waits and finds it applied.
        if (!tx.lockRow(QStringLiteral("rps"), QStringLiteral("CHAVE_RPS"), a.key))
            return fail(QStringLiteral("FALHA AO LER OS RPS"));
        KeptStatement st(m_db, QStringLiteral("SELECT R.NOTA_RPS, R.SITUA_RPS, R.INSCR_MUNIC, D.CHAVE_RPS FROM rps R "
                           "LEFT JOIN KV_RPSDET D ON D.CHAVE_RPS = R.CHAVE_RPS "
                           "WHERE R.CHAVE_RPS = ?"),
            { a.key });
        if (!st.ok())
            return fail(QStringLiteral("FALHA AO LER OS RPS"));
        if (!st.next() || st.value(1).toString() != u"1" || st.value(0).toLongLong() != 0
            || st.value(2).toString() != kRegistration)
            return fail(QStringLiteral("RPS %1 NAO ESTA PENDENTE").arg(a.key));
        const bool hasDetail = !st.value(3).isNull();
        if (a.issued) {
            KeptStatement u(m_db, QStringLiteral("UPDATE rps SET NOTA_RPS = ? WHERE CHAVE_RPS = ?"), { a.note, a.key });
            if (!u.ok())
                return fail(QStringLiteral("FALHA AO GRAVAR A NF-E"));
        }
        const QVariantList values { a.issued ? QVariant(a.code) : QVariant(),
            a.issued ? QVariant(iso(a.issuedOn)) : QVariant(), a.issued ? QVariant() : a.message,
            a.key };
        KeptStatement d(m_db, hasDetail ? QStringLiteral("UPDATE KV_RPSDET SET CODVR_RPS = ?, DTNOT_RPS = ?, "
                                       "MENSA_RPS = ? WHERE CHAVE_RPS = ?")
                      : QStringLiteral("INSERT INTO KV_RPSDET (CODVR_RPS, DTNOT_RPS, MENSA_RPS, "
                                       "CHAVE_RPS) VALUES (?, ?, ?, ?)"),
            values);
        if (!d.ok())
            return fail(QStringLiteral("FALHA AO GRAVAR A NF-E"));
        ++(a.issued ? issued : refused);
    }
    if (!tx.commit())
        return fail(QStringLiteral("FALHA AO GRAVAR A NF-E"));
    return QStringLiteral("SUCESSO: %1 NF-e registrada(s), %2 RPS recusado(s) pela prefeitura")
        .arg(issued)
        .arg(refused);
}

QString ServiceInvoiceOperations::nfPdf(const QString &text)
{
    const Request q = parse(text);
    if (!q.ok)
        return errorReply(kInvalid);
    // Only the one where clause the stations send is understood; its values are bound.
    static const QRegularExpression shape(
        QStringLiteral(
            R"(^\s*where\s+R\.SITUA_RPS\s*=\s*'(\d+)'\s+and\s+R\.NOTA_RPS\s*>\s*0\s+and\s+)"
            R"(R\.INSCR_MUNIC\s*=\s*'(\d+)'\s+and\s+R\.DATA_RPS\s+between\s+'(\d{4}-\d\d-\d\d)')"
            R"(\s+and\s+'(\d{4}-\d\d-\d\d)'\s+and\s+R\.CNPJ_TOMAD\s*=\s*ENCRIP\[([^\]]*)\]\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = shape.match(q["SQL_WHERE"]);
    if (!m.hasMatch())
        return errorReply(QStringLiteral("CONSULTA DA NF-E INVALIDA"));
    const QDate from = QDate::fromString(m.captured(3), QStringLiteral("yyyy-MM-dd"));
    const QDate to = QDate::fromString(m.captured(4), QStringLiteral("yyyy-MM-dd"));
    const QString taker = digitsOf(m.captured(5));
    if (!from.isValid() || !to.isValid() || taker.isEmpty() || m.captured(2) != q["INSCR_MUNIC"])
        return errorReply(QStringLiteral("CONSULTA DA NF-E INVALIDA"));

    KeptStatement issuer(m_db, QStringLiteral("SELECT DESCR_PESSO, LOGRA_PESSO, NRRES_PESSO, BAIRR_PESSO FROM KV_PESSOA "
                       "WHERE CNPJ_PESSO = ?"),
        { m_operatorCnpj });
    ServiceInvoice base;
    base.issuerCnpj = m_operatorCnpj;
    base.registration = m.captured(2);
    if (issuer.ok() && issuer.next()) {
        base.issuerName = issuer.value(0).toString();
        base.issuerAddress
            = address(issuer.value(1).toString(), issuer.value(2).toString(), issuer.value(3).toString());
    }
    KeptStatement s(m_db, QStringLiteral("SELECT R.CHAVE_RPS, R.DATA_RPS, R.NOTA_RPS, R.VALOR_RPS, D.DESCR_SERVI, "
                       "D.ALIQU_RPS, D.CODVR_RPS, D.DTNOT_RPS, P.DESCR_PESSO, P.LOGRA_PESSO, "
                       "P.NRRES_PESSO, P.BAIRR_PESSO FROM rps R "
                       "LEFT JOIN KV_RPSDET D ON D.CHAVE_RPS = R.CHAVE_RPS "
                       "LEFT JOIN KV_PESSOA P ON P.CNPJ_PESSO = R.CNPJ_TOMAD "
                       "WHERE R.SITUA_RPS = ? AND R.NOTA_RPS > 0 AND R.INSCR_MUNIC = ? "
                       "AND R.DATA_RPS BETWEEN ? AND ? AND R.CNPJ_TOMAD = ? ORDER BY R.NOTA_RPS"),
        { m.captured(1), m.captured(2), iso(from), iso(to), taker });
    if (!s.ok())
        return errorReply(QStringLiteral("FALHA AO LER AS NOTAS FISCAIS"));
    QList<ServiceInvoice> list;
    while (s.next()) {
        ServiceInvoice nf = base;
        nf.rps = s.value(0).toLongLong();
        nf.rpsDate = fromIso(s.value(1));
        nf.note = s.value(2).toLongLong();
        nf.value = Money::fromCents(s.value(3).toLongLong());
        nf.service = s.value(4).toString();
        nf.rate = s.value(5).toInt();
        nf.code = s.value(6).toString();
        nf.issuedOn = s.value(7).isNull() ? nf.rpsDate : fromIso(s.value(7));
        nf.takerCnpj = taker;
        nf.takerName = s.value(8).toString();
        nf.takerAddress
            = address(s.value(9).toString(), s.value(10).toString(), s.value(11).toString());
        list << nf;
    }
    if (list.isEmpty())
        return errorReply(QStringLiteral("NENHUMA NF-E EMITIDA PARA O TOMADOR NO PERIODO"));
    // The PDF's bytes travel as the text of the same bytes.
    return cp1252::decode(serviceInvoicePdf(list));
}

QString ServiceInvoiceOperations::addRps(const QString &text)
{
    const Request q = parse(text);
    if (!q.ok)
        return errorReply(kInvalid);
    if (!m_accounts.isStaff(q["LOGIN_USER"], q["SENHA_USER"]))
        return errorReply(kStaffOnly);
    const QString taker = digitsOf(q["CNPJ_TOMAD"]);
    const auto value = Money::parse(q["VALOR_RPS"]);
    const QString service = q["DESCR_SERVI"];
    const QString dateText = q["DATA_RPS"];
    const QDate date = dateText.isEmpty()
        ? m_clock().date()
        : QDate::fromString(dateText, QStringLiteral("dd/MM/yyyy"));
    const QString rateText = q["ALIQU_RPS"];
    const auto rate = parseRate(rateText.isEmpty() ? QStringLiteral("2,00") : rateText);
    if (!value || value->raw() <= 0)
        return errorReply(QStringLiteral("VALOR DO RPS INVALIDO"));
    if (service.isEmpty() || service.size() > 500)
        return errorReply(QStringLiteral("DISCRIMINACAO DO SERVICO INVALIDA"));
    if (!date.isValid())
        return errorReply(QStringLiteral("DATA DO RPS INVALIDA"));
    if (!rate)
        return errorReply(QStringLiteral("ALIQUOTA DO ISS INVALIDA"));
    KeptStatement who(m_db, QStringLiteral("SELECT 1 FROM KV_PESSOA WHERE CNPJ_PESSO = ?"), { taker });
    if (!who.ok() || !who.next())
        return errorReply(QStringLiteral("TOMADOR NAO CADASTRADO"));

    WriteTransaction tx(m_db);
    if (!tx.ok())
        return errorReply(QStringLiteral("SERVIDOR OCUPADO, TENTE NOVAMENTE"));
    KeptStatement last(m_db, QStringLiteral("SELECT MAX(CHAVE_RPS) FROM rps"), {});
    if (!last.ok())
        return errorReply(QStringLiteral("FALHA AO GRAVAR O RPS"));
    const qint64 key = (last.next() ? last.value(0).toLongLong() : 0) + 1;
    KeptStatement r(m_db, QStringLiteral("INSERT INTO rps (CHAVE_RPS, DATA_RPS, CNPJ_TOMAD, INSCR_MUNIC, NOTA_RPS, "
                       "VALOR_RPS, SITUA_RPS) VALUES (?, ?, ?, ?, 0, ?, ?)"),
        { key, iso(date), taker, kRegistration, qint64(value->cents()), QStringLiteral("1") });
    KeptStatement d(m_db, QStringLiteral("INSERT INTO KV_RPSDET (CHAVE_RPS, DESCR_SERVI, ALIQU_RPS) VALUES (?, ?, ?)"),
        { key, service, *rate });
    if (!r.ok() || !d.ok() || !tx.commit())
        return errorReply(QStringLiteral("FALHA AO GRAVAR O RPS"));
    return QStringLiteral("SUCESSO: CHAVE_RPS=%1|").arg(key);
}

QString ServiceInvoiceOperations::setRate(const QString &text)
{
    const Request q = parse(text);
    if (!q.ok)
        return errorReply(kInvalid);
    if (!m_accounts.isStaff(q["LOGIN_USER"], q["SENHA_USER"]))
        return errorReply(kStaffOnly);
    bool keyOk = false;
    const qint64 key = q["CHAVE_RPS"].toLongLong(&keyOk);
    const auto rate = parseRate(q["ALIQU_RPS"]);
    if (!keyOk || key <= 0)
        return errorReply(QStringLiteral("RPS INVALIDO"));
    if (!rate)
        return errorReply(QStringLiteral("ALIQUOTA DO ISS INVALIDA"));
    WriteTransaction tx(m_db);
    if (!tx.ok() || !tx.lockRow(QStringLiteral("rps"), QStringLiteral("CHAVE_RPS"), key))
        return errorReply(QStringLiteral("SERVIDOR OCUPADO, TENTE NOVAMENTE"));
    KeptStatement st(m_db, QStringLiteral("SELECT R.NOTA_RPS, D.CHAVE_RPS FROM rps R "
                       "LEFT JOIN KV_RPSDET D ON D.CHAVE_RPS = R.CHAVE_RPS WHERE R.CHAVE_RPS = ?"),
        { key });
    if (!st.ok() || !st.next())
        return errorReply(QStringLiteral("RPS %1 NAO ENCONTRADO").arg(key));
    // Once the city issued the NF-e its tax is fixed.
    if (st.value(0).toLongLong() != 0)
        return errorReply(QStringLiteral("RPS %1 JA CONVERTIDO EM NF-E").arg(key));
    KeptStatement u(m_db, st.value(1).isNull()
            ? QStringLiteral("INSERT INTO KV_RPSDET (ALIQU_RPS, CHAVE_RPS) VALUES (?, ?)")
            : QStringLiteral("UPDATE KV_RPSDET SET ALIQU_RPS = ? WHERE CHAVE_RPS = ?"),
        { *rate, key });
    if (!u.ok() || !tx.commit())
        return errorReply(QStringLiteral("FALHA AO GRAVAR A ALIQUOTA"));
    return QStringLiteral("SUCESSO");
}

QString ServiceInvoiceOperations::payrollCode(const QString &cnpj, int month, int year)
{
    const QString digits = digitsOf(cnpj);
    int sum = 0, weight = 2;
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        sum += digits[i].digitValue() * weight;
        weight = weight == 9 ? 2 : weight + 1;
    }
    const int rest = 11 - sum % 11;
    const int check = rest >= 10 ? 0 : rest;
    return QStringLiteral("%1%2%3%4")
        .arg(year, 4, 10, QLatin1Char('0'))
        .arg(month, 2, 10, QLatin1Char('0'))
        .arg(digits.left(8))
        .arg(check);
}

QString ServiceInvoiceOperations::codCptFol(const QString &text)
{
    const Request q = parse(text);
    if (!q.ok)
        return errorReply(kInvalid);
    const QString inst = digitsOf(q["CNPJ_INSTI"]);
    const QString answer = m_accounts.validateUser(protocol::recordListText(
        { "LOGIN_USER", "SENHA_USER", "CNPJ_FORNE" }, { q["LOGIN_USER"], q["SENHA_USER"], inst }));
    if (answer != u"SUCESSO")
        return answer;
    const Competence c = Competence::parse(q["COMPET"]);
    if (!c.valid())
        return errorReply(QStringLiteral("COMPETENCIA INVALIDA"));
    KeptStatement who(m_db, QStringLiteral("SELECT 1 FROM KV_INSTITUICAO WHERE CNPJ_INSTI = ?"), { inst });
    if (!who.ok() || !who.next() || inst.size() != 14)
        return errorReply(QStringLiteral("INSTITUICAO NAO CADASTRADA"));
    return recordReply({ { "CNPJ_INSTI", inst }, { "COMPET", c.text() },
        { "CODIG_FOLHA", payrollCode(inst, c.month, c.year) } });
}

} // namespace zx::server
