/*
 * Builds the active-cards report. countSql gives the total, and relCartoesAtivos fetches that many
 * rows in pages of kPage through buscaCartoesAtivos. It then sorts them by name and writes them
 * through ListReport with map's column rules. fromWhere is shared by the count and page queries,
 * so both select the same rows. m_pages counts the page requests of the last report.
 */
#include "institution/ActiveCards.h"

#include "common/Messages.h"
#include "common/core/Identifiers.h"
#include "common/core/TextHelpers.h"
#include "pagekit/ListQuery.h"
#include "pagekit/ListReport.h"
#include "platform/Platform.h"
#include "service/SqlText.h"
#include "service/TFrmAguaLogin.h"
#include "service/Twc.h"
#include "service/protocol/TextRules.h"

#include <QCoreApplication>
#include <algorithm>

namespace zx {

namespace {

QString fromWhere(const QString &cnpj)
{
    // A card counts when its CPF and institution match an employee row, its status is "1" and the
    // employee's status is not "2".
    return QStringLiteral("from KV_CARTAO C join KV_FUNCIONARIO FC on C.CPF_FUNCI = FC.CPF_FUNCI "
                          "and C.CNPJ_INSTI = FC.CNPJ_INSTI where C.CNPJ_INSTI = ")
        + encrip(cnpj.trimmed()) + QStringLiteral(" and C.SITUA_CARTA = ") + encrip("1")
        + QStringLiteral(" and FC.SITUA_FUNCI <> ") + encrip("2");
}

} // namespace

QString ActiveCards::countSql(const QString &cnpj)
{
    return QStringLiteral("select count(C.NUMER_CARTA) as QTDE ") + fromWhere(cnpj);
}

QString ActiveCards::pageSql(const QString &cnpj, int offset)
{
    return QStringLiteral("select C.NUMER_CARTA, FC.CPF_FUNCI, FC.DESCR_FUNCI, C.LIMIT_CARTA ")
        + fromWhere(cnpj) + QStringLiteral(" limit ") + QString::number(offset)
        + QStringLiteral(", ") + QString::number(kPage);
}

ColumnarLayout ActiveCards::rptExibCartoes()
{
    ColumnarLayout l;
    l.name = QStringLiteral("RptExibCartoes");
    l.pipeline = QStringLiteral("TxtExibCartoes");
    l.fields = { { "Cartao", false, 30 }, { "Nome", false, 80 }, { "CPF", false, 30 },
        { "Limite", true, 0 } };
    l.title = QStringLiteral("RELAÇÃO DE CARTÕES ATIVOS");
    l.labels = { { "lblEstabel4", {} } };
    l.columns = { { "Cartão", "Cartao", 32, {} }, { "Colaborador", "Nome", 0, {} },
        { "CPF", "CPF", 34, {} }, { "Limite", "Limite", 26, {} } };
    l.countCaption = QStringLiteral("QTDE:");
    l.countField = QStringLiteral("Cartao");
    return l;
}

ReportColumnMap ActiveCards::map(const QString &institutionType)
{
    const bool zero = institutionType == u"3" || institutionType == u"4";
    ReportColumnMap m;
    // The output columns follow the report fields: the card number formatted from reply column 0,
    // the name from column 2, the CPF formatted from column 1, then the limit.
    m.value([](const QStringList &c) { return protocol::fmtCartao(c.value(0)); })
        .column(2)
        .value([](const QStringList &c) { return funcao::FmtCNPJ_CPF(c.value(1)); });
    if (zero)
        m.constant(QStringLiteral("0,00"));
    else
        m.column(3, ReportColumnMap::As::Amount);
    return m;
}

void ActiveCards::buscaCartoesAtivos(protocol::GridModel &grid, const QString &cnpj, int offset)
{
    // Counted before the request, so a page that fails still adds to pagesFetched.
    ++m_pages;
    protocol::GridModel page;
    ListQuery q(m_wc, ListQuery::sql(m_wc, pageSql(cnpj, offset)));
    ListConventions c;
    // An empty page is passed over without a warning.
    c.avisaVazio = false;
    if (q.run(page, c) != ListOutcome::Rows)
        return;
    // The captions come from the first page that has rows.
    if (grid.columnCount() == 0)
        grid.setCaptions(page.captions());
    for (int r = 0; r < page.rowCount(); ++r)
        grid.addRow(page.row(r));
}

QString ActiveCards::relCartoesAtivos(const QString &cnpj, const QString &institutionType)
{
    m_pages = 0;
    const std::optional<protocol::TRegist> row = m_wc.getRegUnicoXML(m_wc.getIDWeb(), countSql(cnpj));
    // A missing row or an empty value counts as 0, and then no page is fetched.
    const int count = row && !row->valores.isEmpty() ? row->valores.first().trimmed().toInt() : 0;
    // From kWarnFrom rows (1001) on, the user must confirm, and the default button is No.
    if (count >= kWarnFrom
        && !Platform::dialogs().yesNo(kCaption,
            QStringLiteral("Dependendo da conexão esse relatório será muito demorado. Deseja "
                           "prosseguir mesmo assim?"),
            MsgButton::No))
        return {};
    mostraAguarde(QStringLiteral("AGUARDE, montando o relatório..."), m_wc.corAguarde);
    protocol::GridModel grid;
    // A count of 250 fetches offsets 0, 100 and 200, three pages. processEvents lets the event
    // loop run between pages.
    for (int offset = 0; offset < count; offset += kPage) {
        buscaCartoesAtivos(grid, cnpj, offset);
        QCoreApplication::processEvents();
    }
    QList<QStringList> rows;
    for (int r = 0; r < grid.rowCount(); ++r)
        rows << grid.row(r);
    // Sorted by column 2, DESCR_FUNCI. The sort is stable, so equal names keep the order they were
    // fetched in.
    std::stable_sort(rows.begin(), rows.end(), [](const QStringList &a, const QStringList &b) {
        return QString::localeAwareCompare(a.value(2), b.value(2)) < 0;
    });
    grid.clearRows();
    for (const QStringList &r : rows)
        grid.addRow(r);
    ListReport rel(rptExibCartoes(), map(institutionType), ReportDataFile::programFolderPath());
    rel.setLabel(QStringLiteral("lblEstabel4"), QStringLiteral("Empresa: ") + m_company);
    const bool ok = rel.writeData(grid);
    // The wait screen is closed whether or not writing succeeded.
    fechaAguarde();
    if (!ok)
        return {};
    rel.preview();
    return rel.dataPath();
}

} // namespace zx
