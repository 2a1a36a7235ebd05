/*
 * Binds a columnar layout, a column map and a data file path into one printable list. The layout
 * is built once in the constructor. writeData writes the grid through the map into the data file;
 * report, records, the exports and the preview all read that file back, so they show the rows of
 * the last write. imprime chains the query, the write and the preview.
 */
#include "pagekit/ListReport.h"

#include "common/Messages.h"
#include "platform/Platform.h"
#include "printing/ReportCsv.h"
#include "printing/ReportPreview.h"

namespace zx {

ListReport::ListReport(ColumnarLayout layout, ReportColumnMap map, QString dataPath)
    : m_layout(std::move(layout))
    , m_built(m_layout.build())
    , m_map(std::move(map))
    , m_dataPath(std::move(dataPath))
{
}

bool ListReport::writeData(const protocol::GridModel &grid)
{
    ReportDataFile file(m_dataPath);
    m_map.append(grid, file);
    if (file.save())
        return true;
    MsgErro(
        QStringLiteral("Erro ao gravar ") + m_dataPath + QStringLiteral(": ") + file.errorString());
    return false;
}

QList<ReportData::Record> ListReport::records() const
{
    ReportData data;
    // Records are read through the built layout's pipeline, so the CSV sees the same fields as the
    // printed report.
    data.read(m_built.pipeline, m_dataPath);
    return data.records;
}

Report ListReport::report() const
{
    Report r(m_built);
    r.setDataFile(m_dataPath);
    // Labels and visibility are applied to a fresh Report on each call, so values set after
    // construction still reach the next preview or PDF.
    for (auto it = m_labels.constBegin(); it != m_labels.constEnd(); ++it)
        r.setLabel(it.key(), it.value());
    for (auto it = m_visible.constBegin(); it != m_visible.constEnd(); ++it)
        r.setVisible(it.key(), it.value());
    return r;
}

bool ListReport::savePdf(const QString &path) const
{
    return report().savePdf(path);
}

QByteArray ListReport::csv() const
{
    return ReportCsv::bytes(m_layout, records());
}

bool ListReport::saveCsv(const QString &path, QString *errorString) const
{
    return ReportCsv::save(path, m_layout, records(), errorString);
}

QString ListReport::csvPath()
{
    return Platform::paths().inProgram(QStringLiteral("Relatorio.csv"));
}

int ListReport::preview() const
{
    ReportPreview preview(report().build());
    preview.addExport(QStringLiteral("Salvar CSV"), QStringLiteral("ActSalvarCsv"), [this] {
        const QString path = Platform::dialogs().saveFileName(QStringLiteral("Salvar como CSV"),
            Platform::paths().programFolder(), QStringLiteral("CSV (*.csv)"), csvPath());
        // An empty path from the save dialog writes nothing.
        if (path.isEmpty())
            return;
        if (!saveCsv(path))
            MsgErro(QStringLiteral("Não foi possível gravar o arquivo ") + path);
    });
    return Platform::dialogs().runModal(preview);
}

QString ListReport::imprime(ListQuery &query, protocol::GridModel &grid, const ListConventions &c)
{
    if (query.run(grid, c) != ListOutcome::Rows)
        return {};
    if (!writeData(grid))
        return {};
    // The preview's result is ignored; the data path is returned however the preview was closed.
    preview();
    return m_dataPath;
}

} // namespace zx
