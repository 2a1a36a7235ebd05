/*
 * Normalises the four fields of one credited-invoice line into fixed formats and describes the
 * banded report that lists them. The report shows invoice number, issue date, authorisation date
 * and time, and amount, with a count and a total. mapa hands each normalised column to
 * ReportColumnMap by position, rptFatFidel names the fields, columns and totals, and periodo
 * builds the text for the period label.
 */
#include "loyalty/FaturasCreditadas.h"

#include "common/core/Money.h"

#include <QDateTime>

namespace zx::faturasCreditadas {

namespace {

QDate leData(const QString &texto)
{
    // The formats are tried in order and the first valid date wins, so both "5/3/2012" and the ISO
    // form "2012-03-05" are read. If no format matches, the result is an invalid QDate.
    for (const char *f : { "d/M/yyyy", "dd/MM/yyyy", "yyyy-MM-dd" }) {
        const QDate d = QDate::fromString(texto, QLatin1String(f));
        if (d.isValid())
            return d;
    }
    return {};
}

} // namespace

QString data(const QString &texto)
{
    // Only the first space-separated part is read, so "5/3/2012 14:07" gives "05/03/2012". Text
    // that is not a date comes back trimmed but otherwise unchanged.
    const QString dia = texto.trimmed().section(u' ', 0, 0);
    const QDate d = leData(dia);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : texto.trimmed();
}

QString dataHora(const QString &texto)
{
    const QString t = texto.trimmed();
    const QDate d = leData(t.section(u' ', 0, 0));
    if (!d.isValid())
        return t;
    // SectionSkipEmpty lets several spaces between date and time still find the time.
    const QString h = t.section(u' ', 1, 1, QString::SectionSkipEmpty);
    QTime hora(0, 0);
    if (!h.isEmpty()) {
        // Seconds are optional: "14:07" gives 14:07:00. A time that matches neither form returns
        // the whole text unchanged, not a midnight stamp.
        hora = QTime::fromString(h, QStringLiteral("H:m:s"));
        if (!hora.isValid())
            hora = QTime::fromString(h, QStringLiteral("H:m"));
        if (!hora.isValid())
            return t;
    }
    return QDateTime(d, hora).toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

QString valor(const QString &texto)
{
    return ReportColumnMap::convert(texto, ReportColumnMap::As::Amount);
}

QStringList linha(const QStringList &c)
{
    // value() yields an empty string for missing fields, so a short row still gives four entries.
    return { c.value(0).trimmed(), data(c.value(1)), dataHora(c.value(2)), valor(c.value(3)) };
}

ReportColumnMap mapa()
{
    ReportColumnMap m;
    for (int i = 0; i < 4; ++i)
        m.value([i](const QStringList &c) { return linha(c).value(i); });
    return m;
}

ColumnarLayout rptFatFidel()
{
    ColumnarLayout l;
    l.name = QStringLiteral("rptFatFidel");
    l.pipeline = QStringLiteral("txtFatFidel");
    l.fields = { { "Fatura", false, 30 }, { "Emissao", false, 30 }, { "Autorizacao", false, 30 },
        { "Valor", true, 0 } };
    l.title = QStringLiteral("RELAÇÃO DE FATURAS CREDITADAS");
    l.labels = { { "lblEstabel6", {} }, { "lblPeriodo6", {} } };
    // The captions differ from the field names where accents are used, the count is taken on
    // Autorizacao, and only Valor is totalled.
    l.columns = { { "Fatura", "Fatura", 0, {} }, { "Emissão", "Emissao", 30, {} },
        { "Data da Autorização", "Autorizacao", 45, {} }, { "Valor", "Valor", 30, {} } };
    l.countCaption = QStringLiteral("QTDE:");
    l.countField = QStringLiteral("Autorizacao");
    l.totals = { "Valor" };
    return l;
}

QString periodo(const QDate &inicio, const QDate &fim)
{
    return QStringLiteral("Período: ") + inicio.toString(QStringLiteral("dd/MM/yyyy"))
        + QStringLiteral(" - ") + fim.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace zx::faturasCreditadas
