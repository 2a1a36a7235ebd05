#pragma once
// The list of the institution's active cards (relCartoesAtivos): counted first, then
// fetched in pages of 100 with the server's limit clause (buscaCartoesAtivos), sorted
// by name and printed through RptExibCartoes from "Rel.txt" in the program folder.
// Active: card status "1" and an employee not marked inactive.
#include "pagekit/ReportColumnMap.h"
#include "printing/ColumnarLayout.h"
#include "service/protocol/GridModel.h"

#include <QString>

namespace zx {

class Twc;

class ActiveCards {
public:
    static constexpr int kPage = 100;
    static constexpr int kWarnFrom = 1001;

    ActiveCards(Twc &wc, QString companyName)
        : m_wc(wc)
        , m_company(std::move(companyName))
    {
    }

    static QString countSql(const QString &cnpj);
    // The page text is the offset, a comma, a blank and 100.
    static QString pageSql(const QString &cnpj, int offset);
    static ColumnarLayout rptExibCartoes();
    // Reply columns NUMER_CARTA, CPF_FUNCI, DESCR_FUNCI, LIMIT_CARTA; the limit is 0,00
    // at food-card and loyalty institutions.
    static ReportColumnMap map(const QString &institutionType);

    // Appends one page to the grid; a failed page has shown its message and adds nothing.
    void buscaCartoesAtivos(protocol::GridModel &grid, const QString &cnpj, int offset);
    // The whole report; the data file's path, or empty when nothing was printed.
    QString relCartoesAtivos(const QString &cnpj, const QString &institutionType);

    int pagesFetched() const { return m_pages; }

private:
    Twc &m_wc;
    QString m_company;
    int m_pages = 0;
};

} // namespace zx
