/*
 * Builds the request texts for the closing, post-closing and debt calls, and describes how reply
 * rows become the columns of the synthetic and analytic report layouts. Each request pairs a list
 * of field names with a list of values of the same order. Login and password come from the
 * UsuarioWeb, the CNPJ is reduced to digits, and each yes/no choice is sent as "1" for yes and "2"
 * for no. The layout builders return fresh ColumnarLayout values whose field names must match the
 * names used by their columns, group fields and totals. The row maps list reply columns in the
 * order of those fields.
 */
#include "institution/ClosingReports.h"

#include "common/core/TextHelpers.h"
#include "service/protocol/RecordList.h"
#include "service/protocol/TextRules.h"

#include <QDateTime>

namespace zx::closing {

namespace {

using As = ReportColumnMap::As;

// Names and values pair by position, so every caller's two lists must keep the same length and
// order.
QString request(const QStringList &names, const QStringList &values)
{
    return protocol::recordListText(names, values);
}

// A date-time text of the server ("dd/mm/yyyy hh:mm:ss" or ISO) as its time.
QString timeOf(const QString &text)
{
    // Tries the dd/MM/yyyy HH:mm:ss form first, then ISO, then a bare HH:mm:ss time. A text
    // matching none of them comes back trimmed but otherwise unchanged, so "14:05:09" gives
    // "14:05:09" and "--" gives "--".
    const QString t = text.trimmed();
    QDateTime dt = QDateTime::fromString(t, QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    if (!dt.isValid())
        dt = QDateTime::fromString(t, Qt::ISODate);
    if (dt.isValid())
        return dt.time().toString(QStringLiteral("HH:mm:ss"));
    const QTime time = QTime::fromString(t, QStringLiteral("HH:mm:ss"));
    return time.isValid() ? time.toString(QStringLiteral("HH:mm:ss")) : t;
}

} // namespace

QString reportKind(const QString &institutionType)
{
    // Only the exact text "4" selects the loyalty kind; an empty, padded or other type gives "1".
    return institutionType == u"4" ? QStringLiteral("4") : QStringLiteral("1");
}

QString funcSintRequest(const UsuarioWeb &u, const QString &cnpj, const QString &kind,
    const QString &competence, bool payrollFile)
{
    // The login is trimmed but the password is sent exactly as typed. The CNPJ is reduced to
    // digits and then trimmed, and payrollFile travels as "1" or "2".
    return request({ "LOGIN_USER", "SENHA_USER", "CNPJ_INSTI", "FUNCI_AUTOR", "COMPET",
                       "ARQUI_TEXTO" },
        { u.login.trimmed(), u.senha, funcao::SoNumero(cnpj).trimmed(), kind,
            competence.trimmed(), payrollFile ? "1" : "2" });
}

QString funcAnalitRequest(const UsuarioWeb &u, const QString &cnpj, const QString &kind,
    const QString &competence, const QString &cpf, bool loyalty)
{
    // Eight names and eight values stay aligned; the empty QString holds the NUMER_CARTA slot, and
    // loyalty travels as EHFIDELID "1" or "2".
    return request({ "LOGIN_USER", "SENHA_USER", "CNPJ_INSTI", "FUNCI_AUTOR", "COMPET",
                       "NUMER_CARTA", "NUMER_CPF", "EHFIDELID" },
        { u.login.trimmed(), u.senha, funcao::SoNumero(cnpj).trimmed(), kind,
            competence.trimmed(), QString(), cpf.trimmed(), loyalty ? "1" : "2" });
}

QString autApFecRequest(const UsuarioWeb &u, const QString &cnpj, const QString &kind,
    const QString &cpf, const QString &card, bool futureInstalments)
{
    // Here the card is only trimmed and keeps any punctuation, unlike debResFcRequest.
    // futureInstalments travels as PARCE_FUTUR "1" or "2".
    return request({ "LOGIN_USER", "SENHA_USER", "CNPJ_INSTI", "FUNCI_AUTOR", "NUMER_CPF",
                       "NUMER_CARTA", "PARCE_FUTUR" },
        { u.login.trimmed(), u.senha, funcao::SoNumero(cnpj).trimmed(), kind, cpf.trimmed(),
            card.trimmed(), futureInstalments ? "1" : "2" });
}

QString debResFcRequest(const UsuarioWeb &u, const QString &cnpj, const QString &kind,
    const QString &cpf, const QString &card)
{
    // The card is reduced to digits, so a formatted number and a bare one send the same value, and
    // an empty card sends an empty NUMER_CARTA.
    return request({ "LOGIN_USER", "SENHA_USER", "CNPJ_INSTI", "FUNCI_AUTOR", "NUMER_CPF",
                       "NUMER_CARTA" },
        { u.login.trimmed(), u.senha, funcao::SoNumero(cnpj).trimmed(), kind, cpf.trimmed(),
            funcao::SoNumero(card) });
}

QString periodText(const QString &competence, const QString &kind)
{
    // Unlike the requests, the competence is inserted without trimming.
    return QStringLiteral("Fechamento relativo ao mês: ") + competence
        + (kind == u"2" ? QStringLiteral(" (Empresarial)") : QString());
}

ColumnarLayout rptFuncSint()
{
    ColumnarLayout l;
    l.name = QStringLiteral("rptFuncSint");
    l.pipeline = QStringLiteral("txtFuncSint");
    // The second member of a field is true only for the three amount fields, which are the same
    // three named in totals.
    l.fields = { { "CPF", false, 20 }, { "Matricula", false, 15 }, { "Nome", false, 60 },
        { "Valor", true, 15 }, { "AjudCusto", true, 15 }, { "Liquido", true, 15 } };
    l.title = QStringLiteral("SINTÉTICO POR FUNCIONÁRIO");
    l.labels = { { "lblEstabel3", {} }, { "lblPeriodo3", {} } };
    // Columns refer to fields by name, so renaming a field means renaming it here and in totals
    // too. The print order differs from the field order: matrícula comes before name, and CPF
    // after it.
    l.columns = { { "Matrícula", "Matricula", 20, {} }, { "Funcionário", "Nome", 0, {} },
        { "CPF", "CPF", 30, {} }, { "Vlr. Bruto", "Valor", 24, {} },
        { "Aj.Custo", "AjudCusto", 22, {} }, { "Debitar", "Liquido", 24, {} } };
    l.totalCaption = QStringLiteral("Total Geral >>>");
    l.totals = { "Valor", "AjudCusto", "Liquido" };
    return l;
}

ReportColumnMap funcSintMap()
{
    // Each call appends the next output value, so the call order is the output order. Only the
    // three money columns are formatted with As::Amount.
    return ReportColumnMap()
        .column(0)
        .column(5)
        .column(1)
        .column(2, As::Amount)
        .column(3, As::Amount)
        .column(4, As::Amount);
}

ColumnarLayout rptFuncAnalit(const QString &title)
{
    ColumnarLayout l;
    l.name = QStringLiteral("rptFuncAnalit");
    l.pipeline = QStringLiteral("txtFuncAnalit");
    // Valor is the only amount field and the only total.
    l.fields = { { "Nome", false, 60 }, { "Cartao", false, 20 }, { "Autorizacao", false, 20 },
        { "Data", false, 20 }, { "Hora", false, 20 }, { "Local", false, 20 },
        { "Valor", true, 20 }, { "Parcela", false, 15 } };
    l.title = title;
    l.titleLabel = QStringLiteral("TitRel4");
    l.labels = { { "lblEstabel4", {} }, { "lblPeriodo4", {} } };
    l.columns = { { "Data", "Data", 22, {} }, { "Hora", "Hora", 18, {} },
        { "Local da Compra", "Local", 0, {} }, { "Valor", "Valor", 24, {} },
        { "Autorização", "Autorizacao", 28, {} }, { "Parc.", "Parcela", 14, {} } };
    // Rows are grouped on the Cartao text. Both analytic maps write it through
    // protocol::fmtCartao, so all rows of one card carry the same formatted text.
    l.groupField = QStringLiteral("Cartao");
    l.groupCaption = QStringLiteral("Cartão");
    l.groupFields = { "Cartao", "Nome" };
    l.groupFooterCaption = QStringLiteral("Total do Cartão>>>");
    l.totalCaption = QStringLiteral("Total Geral >>>");
    l.totals = { "Valor" };
    return l;
}

ReportColumnMap funcAnalitMap(bool wholeInstitution)
{
    ReportColumnMap m;
    // For the whole institution, the name is reply column 8 trimmed plus column 2 as it comes, so
    // "0042 " and "NAME" give "0042 - NAME". For one CPF it is column 2 alone.
    if (wholeInstitution)
        m.value([](const QStringList &c) -> QString {
            return c.value(8).trimmed() + QStringLiteral(" - ") + c.value(2);
        });
    else
        m.column(2);
    // After the name come card (3, formatted), authorization 4, date 0, time 1, place 5, value 6
    // and instalment 7, matching the order of rptFuncAnalit's fields.
    return m.value([](const QStringList &c) { return protocol::fmtCartao(c.value(3)); })
        .column(4)
        .column(0, As::Date)
        .column(1)
        .column(5)
        .column(6, As::Amount)
        .column(7);
}

ReportColumnMap autApFecMap()
{
    // Same output order as funcAnalitMap for one CPF. The difference is that the time goes through
    // timeOf, so a full date-time text prints as its HH:mm:ss part.
    return ReportColumnMap()
        .column(2)
        .value([](const QStringList &c) { return protocol::fmtCartao(c.value(3)); })
        .column(4)
        .column(0, As::Date)
        .value([](const QStringList &c) { return timeOf(c.value(1)); })
        .column(5)
        .column(6, As::Amount)
        .column(7);
}

} // namespace zx::closing
